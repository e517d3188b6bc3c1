/*
 * Moves values from a start to an end by calling a setter function with the eased value. To
 * applies the start value and queues the tween; Tick advances it, applies the new value and, at
 * the end, runs the completion. Kill and KillAll only mark tweens dead and leave their removal to
 * the end of Tick, so a callback that kills tweens does not shift the list being walked.
 */
#include "engine/time/Tweens.h"

#include <algorithm>

#include "engine/scene/Scene.h"

namespace engine {

float ApplyEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InQuad: return t * t;
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::OutBack: {
        const float c1 = 1.70158f, c3 = c1 + 1;
        float u = t - 1;
        // Overshoots before settling: t = 0.5 gives about 1.088, t = 1 gives exactly 1.
        return 1 + c3 * u * u * u + c1 * u * u;
    }
    }
    return t;
}

Tweens::Handle Tweens::To(const Object* owner, float from, float to, float duration,
                          std::function<void(float)> apply, std::function<void()> onComplete, Ease ease,
                          TimeBase base) {
    Tween t{m_NextId++, owner ? owner->Token() : LifeToken{}, owner, from, to, duration, 0, ease, base,
            std::move(apply), std::move(onComplete)};
    if (t.apply) t.apply(from);
    m_Active.push_back(std::move(t));
    return {m_Active.back().id};
}

void Tweens::Kill(Handle h) {
    for (auto& t : m_Active)
        if (t.id == h.id) t.dead = true;
}

void Tweens::KillAll(const Object* owner) {
    for (auto& t : m_Active)
        if (t.ownerPtr == owner) t.dead = true;
}

void Tweens::Tick(float gameDelta, float realDelta) {
    const size_t n = m_Active.size();
    for (size_t i = 0; i < n && i < m_Active.size(); ++i) {
        if (m_Active[i].dead) continue;
        // An ownerless tween has no life in its token and must not be taken for one whose owner is
        // gone.
        if (m_Active[i].owner.life && !m_Active[i].owner.Alive()) {
            m_Active[i].dead = true;
            continue;
        }
        m_Active[i].elapsed += m_Active[i].base == TimeBase::Game ? gameDelta : realDelta;
        Tween& t = m_Active[i];
        float k = t.duration > 0 ? t.elapsed / t.duration : 1.0f;
        float v = t.from + (t.to - t.from) * ApplyEase(t.ease, k);
        // Copied, because the callback may start a tween and make m_Active reallocate, which would
        // move the function while it runs.
        auto apply = t.apply;
        const Object* who = t.ownerPtr;
        if (apply) Scene::Guard(who, "tween", [&] { apply(v); });
        if (k >= 1.0f) {
            m_Active[i].dead = true;
            auto done = std::move(m_Active[i].onComplete);
            if (done) Scene::Guard(who, "tween completion", done);
        }
    }
    std::erase_if(m_Active, [](const Tween& t) { return t.dead; });
}

} // namespace engine
