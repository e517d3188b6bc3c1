/*
 * Hands the occluder's radius to a Reflector under its own name.
 */
#include "engine/render/SkyOccluder.h"

#include "engine/assets/Reflect.h"

namespace engine {

void SkyOccluder::Reflect(Reflector& r) { r.Field("radius", radius); }

} // namespace engine
