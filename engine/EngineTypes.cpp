/*
 * Fills a type registry with the engine's classes and connects its modules to an engine instance.
 * The two functions share no state: one touches only the registry it is handed, the other only the
 * engine. Registration is an explicit list, so a class added to the engine stays out of the
 * registry filled here until it gets its own line.
 */
#include "engine/EngineTypes.h"

#include "engine/Engine.h"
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
#include "engine/render/SkyOccluder.h"
#include "engine/scene/AutoDestroy.h"
#include "engine/sdk/PublisherKit.h"
#include "engine/ui/AnimationController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/GamepadShortcut.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ReferenceFrame.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRenderer.h"


namespace engine {

void RegisterEngineTypes(TypeRegistry& types) {
    types.Register<Camera>();
    types.Register<MeshRenderer>();
    types.Register<Light>();
    types.Register<RenderSettings>();
    types.Register<SkyOccluder>();
    types.Register<ParticleSystem>();
    types.Register<Canvas>();
    types.Register<RectTransform>();
    types.Register<ReferenceFrame>();
    types.Register<AudioClip>();
    types.Register<AudioListener>();
    types.Register<AudioSource>();
    types.Register<SoundLibrary>();
    types.Register<SphereCollider>();
    types.Register<BoxCollider>();
    types.Register<PhysicsSettings>();
    types.Register<CameraRig>();
    types.Register<AutoDestroy>();
    types.Register<CanvasGroup>();
    types.Register<Image>();
    types.Register<Text>();
    types.Register<RectMask>();
    // The quoted name is a separate string from the member pointer, and the compiler doesn't
    // compare them. Renaming the C++ method leaves the registered name as it was, so data that
    // uses the string keeps its spelling.
    types.Register<Button>().Method("Press", &Button::Press);
    types.Register<Toggle>().Method("SetIsOn", &Toggle::SetIsOn);
    types.Register<ToggleGroup>().Method("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff);
    types.Register<ScrollRect>().Method("StopMovement", &ScrollRect::StopMovement);
    types.Register<HorizontalLayoutGroup>();
    types.Register<VerticalLayoutGroup>();
    types.Register<GridLayoutGroup>();
    types.Register<ContentSizeFitter>();
    types.Register<LayoutElement>();
    types.Register<EventSystem>();
    types.Register<GamepadShortcut>().Method("Press", &GamepadShortcut::Press);
    types.Register<AnimationController>();
    types.Register<sdk::PublisherKit>();
}

// Reads the options and the data directory straight away, so both must be settled on the engine
// before this call.
void InstallEngineModules(Engine& engine) {
    // Runs whatever drawUi says, so an engine without UI drawing still gets its ad settings.
    engine.ads().settings = sdk::AdNetworkSettings::Load(engine.options().assetsDir, engine.DataDir());
    // The option is tested once, here: changing drawUi later neither adds nor removes the step.
    // The lambda captures nothing, so it holds no reference to this engine.
    if (engine.options().drawUi) engine.AddFrameEndStep([] { UiRenderer::BuildFrame(); });
}

} // namespace engine
