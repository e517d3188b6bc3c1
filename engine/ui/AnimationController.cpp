#include "engine/ui/AnimationController.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
const char* const Properties[] = {"scale", "scaleX", "scaleY", "alpha", "anchoredPositionX", "anchoredPositionY",
                                  "rotationZ"};

bool KnownProperty(const std::string& p) {
    return std::find(std::begin(Properties), std::end(Properties), p) != std::end(Properties);
}

void Apply(GameObject& g, const std::string& property, float v) {
    Transform& t = g.transform();
    if (property == "scale") t.SetLocalScale(Vector3(v));
    else if (property == "scaleX") t.SetLocalScale({v, t.localScale().y, t.localScale().z});
    else if (property == "scaleY") t.SetLocalScale({t.localScale().x, v, t.localScale().z});
    else if (property == "rotationZ") {
        Vector3 e = t.localEulerAngles();
        t.SetLocalEulerAngles({e.x, e.y, v});
    } else if (property == "alpha") {
        if (auto* group = g.GetComponent<CanvasGroup>()) group->alpha = v;
        else if (auto* graphic = g.GetComponent<Graphic>()) graphic->SetAlpha(v);
    } else if (property == "anchoredPositionX" || property == "anchoredPositionY") {
        if (auto* rt = g.GetComponent<RectTransform>()) {
            Vector2 p = rt->anchoredPosition;
            (property == "anchoredPositionX" ? p.x : p.y) = v;
            rt->SetAnchoredPosition(p);
        }
    }
}
} // namespace

void AnimationTrack::Reflect(Reflector& r) {
    r.Field("path", path);
    r.Field("property", property);
    r.Field("curve", curve);
}

float AnimationState::Length() const {
    if (length >= 0) return length;
    float end = 0;
    for (auto& t : tracks)
        if (!t.curve.Keys().empty()) end = std::max(end, t.curve.Keys().back().time);
    return end;
}

void AnimationState::Reflect(Reflector& r) {
    r.Field("name", name);
    r.Field("length", length);
    r.Field("loop", loop);
    r.Field("tracks", tracks);
}

const AnimationState* AnimationController::Find(const std::string& name) const {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

bool AnimationController::HasState(const std::string& state) const { return Find(state) != nullptr; }

float AnimationController::GetStateLength(const std::string& state) const {
    const AnimationState* s = Find(state);
    return s ? s->Length() : -1.0f;
}

bool AnimationController::IsPlaying() const {
    const AnimationState* s = Find(m_Current);
    return s && (s->loop || m_Time < s->Length());
}

GameObject* AnimationController::Resolve(const std::string& path) const {
    GameObject* g = &gameObject();
    size_t start = 0;
    while (g && start < path.size()) {
        size_t end = path.find('/', start);
        std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        GameObject* next = nullptr;
        for (size_t i = 0; i < g->transform().childCount() && !next; ++i)
            if (g->transform().GetChild(i).gameObject().name == part) next = &g->transform().GetChild(i).gameObject();
        g = next;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return g;
}

void AnimationController::Play(const std::string& state, float normalizedTime) {
    const AnimationState* s = Find(state);
    if (!s) {
        Log::Error("AnimationController on '" + gameObject().name + "': no state '" + state + "'");
        return;
    }
    m_Current = state;
    m_Time = normalizedTime * s->Length();
    Sample();
}

void AnimationController::Sample() {
    const AnimationState* s = Find(m_Current);
    if (!s) return;
    float len = s->Length();
    float t = m_Time;
    if (s->loop && len > 0) t = std::fmod(t, len);
    else t = std::min(t, len);
    for (auto& track : s->tracks)
        if (GameObject* g = Resolve(track.path)) Apply(*g, track.property, track.curve.Evaluate(t));
}

void AnimationController::OnEnable() {
    if (!defaultState.empty()) Play(defaultState);
}

void AnimationController::Update() {
    if (m_Current.empty()) return;
    const AnimationState* s = Find(m_Current);
    if (!s) return;
    if (!s->loop && m_Time >= s->Length()) return; // holding the last frame
    m_Time += Engine::Current().clock().unscaledDeltaTime * speed;
    Sample();
}

void AnimationController::OnValidate() {
    for (auto& s : states) {
        for (auto& t : s.tracks) {
            if (!KnownProperty(t.property))
                throw AssetError("AnimationController on '" + gameObject().name + "': state '" + s.name +
                                 "' animates unknown property '" + t.property + "'");
            if (!Resolve(t.path))
                throw AssetError("AnimationController on '" + gameObject().name + "': state '" + s.name +
                                 "' animates '" + t.path + "', which is not below it");
        }
    }
    if (!defaultState.empty() && !Find(defaultState))
        throw AssetError("AnimationController on '" + gameObject().name + "': no state '" + defaultState + "'");
}

void AnimationController::Reflect(Reflector& r) {
    r.Field("states", states);
    r.Field("defaultState", defaultState);
    r.Field("speed", speed);
}

} // namespace engine
