#include "engine/EngineTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/AutoDestroy.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& types) {
    types.Register<Camera>();
    types.Register<MeshRenderer>();
    types.Register<Light>();
    types.Register<RenderSettings>();
    types.Register<ParticleSystem>();
    types.Register<Canvas>();
    types.Register<RectTransform>();
    types.Register<AudioClip>();
    types.Register<AudioListener>();
    types.Register<AudioSource>();
    types.Register<SoundLibrary>();
    types.Register<SphereCollider>();
    types.Register<BoxCollider>();
    types.Register<PhysicsSettings>();
    types.Register<CameraRig>();
    types.Register<AutoDestroy>();
}

} // namespace engine
