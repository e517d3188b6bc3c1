#include "game/sound/SoundBehaviour.h"

#include "engine/Engine.h"
#include "game/sound/SoundSystem.h"

namespace skyace {

void SoundBehaviour::Awake() {
    // The player cannot sound without a source: a template authored without one gets it here.
    if (!GetComponent<AudioSource>()) gameObject().AddComponent<AudioSource>();
}

void SoundBehaviour::Start() {
    m_AudioSource = Ref<AudioSource>(GetComponent<AudioSource>());
    AudioSource* source = m_AudioSource.get();
    if (source) source->clip = m_Clip;
    if (auto* system = GetComponentInParent<SoundSystem>()) system->AddBehaviour(this);
    if (source) source->Play();
    const float length = m_Clip ? m_Clip->length() : 0.0f;
    if (length <= 0) {
        Dispose();
        return;
    }
    // The clip plays on while the game is paused, so its end comes in real time. A call that holds
    // only `this` is kept without allocating, which matters for sounds played with every shot.
    Engine::Current().scheduler().Invoke(length, [this] { Dispose(); }, this, TimeBase::Real);
}

void SoundBehaviour::ApplyTarget(Transform* target) {
    // No target leaves the player where it is.
    if (!target) return;
    m_Target = Ref<Transform>(target);
    transform().SetPosition(target->position());
    m_IsTargetSetted = true;
}

void SoundBehaviour::Update() {
    if (!m_IsTargetSetted) return;
    // Once the target is gone the sound plays on where it last was.
    if (Transform* target = m_Target.get()) transform().SetPosition(target->position());
}

void SoundBehaviour::Dispose() {
    if (m_IsDisposed) return;
    m_IsDisposed = true;
    if (HasGameObject() && gameObject().IsAlive()) {
        gameObject().SetActive(false);
        engine::Destroy(&gameObject());
    }
    m_IsTargetSetted = false;
}

void SoundBehaviour::OnDestroy() {
    if (auto* system = GetComponentInParent<SoundSystem>(true)) system->RemoveBehaviour(this);
}

} // namespace skyace
