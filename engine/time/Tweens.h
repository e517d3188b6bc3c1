#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/time/Clock.h"

namespace engine {

enum class Ease { Linear, OutQuad, InQuad, InOutQuad, OutBack };
float ApplyEase(Ease ease, float t);

// Value animations over a duration, driven once per frame: in game time (standing still while the
// game is paused) or in real time. A tween is tied to the object whose value it animates and stops
// silently when that object is destroyed.
class Tweens {
public:
    struct Handle {
        int id = 0;
    };

    Handle To(const Object* owner, float from, float to, float duration, std::function<void(float)> apply,
              std::function<void()> onComplete = {}, Ease ease = Ease::OutQuad, TimeBase base = TimeBase::Game);
    void Kill(Handle h);
    void KillAll(const Object* owner);
    void Tick(float gameDelta, float realDelta);
    void Clear() { m_Active.clear(); }
    size_t ActiveCount() const { return m_Active.size(); }

private:
    struct Tween {
        int id;
        LifeToken owner; // none when the tween has no owner
        const Object* ownerPtr;
        float from, to, duration, elapsed;
        Ease ease;
        TimeBase base;
        std::function<void(float)> apply;
        std::function<void()> onComplete;
        bool dead = false;
    };
    std::vector<Tween> m_Active;
    int m_NextId = 1;
};

} // namespace engine
