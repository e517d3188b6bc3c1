#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/time/Scheduler.h"
#include "game/core/Interfaces.h"

namespace skyace {

using namespace engine;

// A one-shot sound player: plays its clip once from the first frame, follows a target while it
// plays, and disposes of itself when the clip has run out. Its object carries an audio source.
class SoundBehaviour : public Component, public IDispose {
    SKY_TYPE(SoundBehaviour, Component)
    SKY_RECYCLABLE(SoundBehaviour)
public:
    SoundBehaviour() = default;
    SoundBehaviour(const SoundBehaviour& o) : Component(o), m_Clip(o.m_Clip) {}
    SoundBehaviour& operator=(const SoundBehaviour&) = default;

    // Follows `target` from now on, starting at its position.
    void ApplyTarget(Transform* target);
    void Dispose();
    bool IsDisposed() const override { return m_IsDisposed; }
    bool IsTargetSetted() const { return m_IsTargetSetted; }
    AudioClip* clip() const { return m_Clip.get(); }
    AudioSource* audioSource() const { return m_AudioSource.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override {
        if (r.RefsOnly()) return; // the clip is an asset, never a part of a hierarchy
        r.Field("m_Clip", m_Clip);
    }

private:
    Ref<AudioClip> m_Clip;
    Ref<AudioSource> m_AudioSource;
    Ref<Transform> m_Target;
    bool m_IsTargetSetted = false;
    bool m_IsDisposed = false;
};

} // namespace skyace
