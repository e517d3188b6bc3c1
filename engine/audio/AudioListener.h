#pragma once
#include "engine/assets/Reflect.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

// Where the game is heard from (usually on the camera). The global volume belongs to the listener,
// as every sound passes through it; it lives in the running engine's audio backend.
class AudioListener : public Component {
    SKY_TYPE(AudioListener, Component)
public:
    // How far to one side a sound has to be to come only from that side.
    float panRange = 40.0f;

    static float volume();
    static void SetVolume(float value);
    // The active listener: the first one enabled that is still enabled; none when there is none.
    static AudioListener* Current();

    // Stereo position -1 (left) .. 1 (right) of a world point as heard from here.
    float PanOf(Vector3 worldPoint) const;

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Reflector& r) override;
};

} // namespace engine
