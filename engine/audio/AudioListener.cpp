/*
 * Finds the listener in use and works out panning from its place, while the volume calls go
 * straight to the engine's audio. OnEnable and OnDisable keep a shared reference, and Current
 * searches the scene when that one is of no use.
 */
#include "engine/audio/AudioListener.h"

#include "engine/Engine.h"

namespace engine {

namespace {
Ref<AudioListener>& Active() {
    static Ref<AudioListener> active;
    return active;
}
} // namespace

float AudioListener::volume() {
    return Engine::Current().audio().ListenerVolume();
}
void AudioListener::SetVolume(float value) {
    Engine::Current().audio().SetListenerVolume(value);
}

AudioListener* AudioListener::Current() {
    AudioListener* l = Active().get();
    if (l && l->isActiveAndEnabled()) return l;
    if (!Engine::HasCurrent()) return nullptr;
    // With no listener about, the scene is searched at most once a frame.
    static const Engine* searchedIn = nullptr;
    static long searchedAt = -1;
    Engine& engine = Engine::Current();
    // Both engine and frame must match, so another engine is searched even at the same frame
    // number.
    if (searchedIn == &engine && searchedAt == engine.clock().frameCount) return nullptr;
    l = engine.scene().FindObjectOfType<AudioListener>();
    Active() = Ref<AudioListener>(l);
    if (!l) {
        searchedIn = &engine;
        searchedAt = engine.clock().frameCount;
    }
    return l;
}

float AudioListener::PanOf(Vector3 worldPoint) const {
    // Zero would divide by zero below; such a listener hears everything in the centre.
    if (panRange <= 0) return 0;
    Vector3 local = transform().InverseTransformPoint(worldPoint);
    // With a range of 40, a local x of 20 gives 0.5, and 60 is held at 1.
    return math::Clamp(local.x / panRange, -1.0f, 1.0f);
}

void AudioListener::OnEnable() {
    // A listener enabled later does not displace the one in place.
    if (!Active()) Active() = Ref<AudioListener>(this);
}

void AudioListener::OnDisable() {
    if (Active() == this) Active().Reset();
}

void AudioListener::Reflect(Reflector& r) {
    r.Field("panRange", panRange);
}

} // namespace engine
