/*
 * Start schedules the object's destruction after a delay that Reflect exposes as a field.
 */
#include "engine/scene/AutoDestroy.h"

#include "engine/Engine.h"
#include "engine/assets/Reflect.h"

namespace engine {

void AutoDestroy::Start() { Destroy(&gameObject(), lifetime); }

void AutoDestroy::Reflect(Reflector& r) { r.Field("lifetime", lifetime); }

} // namespace engine
