/*
 * Plays keyframed states on the object and the children below it. Play picks a state and sets the
 * time, Update moves the time on, and both end in Sample, which evaluates each track's curve and
 * writes the value to the object its path leads to. Paths and property names stay text and are
 * resolved again at every sample, so no pointers to children are kept between frames. OnValidate
 * turns bad names into errors, which sampling would pass over in silence.
 */
#include "engine/ui/AnimationController.h"

#include <algorithm>
#include <cmath>
#include <string_view>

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
enum class Property { Unknown, Scale, ScaleX, ScaleY, Alpha, AnchoredPositionX, AnchoredPositionY, RotationZ };

// Which property a track names: looked at by length first, as every clip's tracks are read each frame.
Property PropertyOf(std::string_view p) {
    switch (p.size()) {
    case 5:
        if (p == "scale") return Property::Scale;
        if (p == "alpha") return Property::Alpha;
        break;
    case 6:
        if (p == "scaleX") return Property::ScaleX;
        if (p == "scaleY") return Property::ScaleY;
        break;
    case 9:
        if (p == "rotationZ") return Property::RotationZ;
        break;
    case 17:
        if (p == "anchoredPositionX") return Property::AnchoredPositionX;
        if (p == "anchoredPositionY") return Property::AnchoredPositionY;
        break;
    default:
        break;
    }
    return Property::Unknown;
}

bool KnownProperty(const std::string& p) { return PropertyOf(p) != Property::Unknown; }

// Writes one sampled value. A target without the needed component is left alone, and the
// single-axis cases read the other axes back first so that tracks on different axes can be
// combined.
void Apply(GameObject& g, Property property, float v) {
    Transform& t = g.transform();
    switch (property) {
    case Property::Scale:
        t.SetLocalScale(Vector3(v));
        break;
    case Property::ScaleX:
        t.SetLocalScale({v, t.localScale().y, t.localScale().z});
        break;
    case Property::ScaleY:
        t.SetLocalScale({t.localScale().x, v, t.localScale().z});
        break;
    case Property::RotationZ: {
        Vector3 e = t.localEulerAngles();
        t.SetLocalEulerAngles({e.x, e.y, v});
        break;
    }
    case Property::Alpha:
        if (auto* group = g.GetComponent<CanvasGroup>()) group->alpha = v;
        else if (auto* graphic = g.GetComponent<Graphic>()) graphic->SetAlpha(v);
        break;
    case Property::AnchoredPositionX:
    case Property::AnchoredPositionY:
        if (auto* rt = g.GetComponent<RectTransform>()) {
            Vector2 p = rt->anchoredPosition;
            (property == Property::AnchoredPositionX ? p.x : p.y) = v;
            rt->SetAnchoredPosition(p);
        }
        break;
    case Property::Unknown:
        break;
    }
}
} // namespace

void AnimationTrack::Reflect(Reflector& r) {
    r.Field("path", path);
    r.Field("property", property);
    r.Field("curve", curve);
}

// The authored length wins, even when it is 0. Otherwise the latest end of the tracks counts: keys
// ending at 0.3 and 0.5 give 0.5, and a state without keys gives 0.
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

// With duplicate names the first state wins. The pointer leads into `states` and is good only
// until that vector changes.
const AnimationState* AnimationController::Find(const std::string& name) const {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimationState* AnimationController::CurrentState() const {
    // The state found last time, as long as it still has the current name; else looked up again.
    if (m_CurrentIndex < states.size() && states[m_CurrentIndex].name == m_Current) return &states[m_CurrentIndex];
    const AnimationState* s = Find(m_Current);
    // The index is kept rather than the pointer, which would dangle if `states` reallocated.
    // NoState is the largest size_t, so it fails the range check above and forces a new lookup.
    m_CurrentIndex = s ? static_cast<size_t>(s - states.data()) : NoState;
    return s;
}

bool AnimationController::HasState(const std::string& state) const { return Find(state) != nullptr; }

float AnimationController::GetStateLength(const std::string& state) const {
    const AnimationState* s = Find(state);
    return s ? s->Length() : -1.0f;
}

bool AnimationController::IsPlaying() const {
    const AnimationState* s = CurrentState();
    return s && (s->loop || m_Time < s->Length());
}

// Walks down one path segment at a time and gives null as soon as one has no matching child.
// "Panel/Icon" looks for "Panel" among the children, then for "Icon" among that child's own; an
// empty path skips the loop and gives the controller's object. Among children of the same name the
// first is taken.
GameObject* AnimationController::Resolve(const std::string& path) const {
    GameObject* g = &gameObject();
    const std::string_view all(path);
    size_t start = 0;
    while (g && start < all.size()) {
        size_t end = all.find('/', start);
        std::string_view part = all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        GameObject* next = nullptr;
        const Transform& t = g->transform();
        for (size_t i = 0; i < t.childCount() && !next; ++i)
            if (t.GetChild(i).gameObject().name == part) next = &t.GetChild(i).gameObject();
        g = next;
        // The last segment is done. Without this break, npos + 1 would wrap to 0 and the walk
        // would start over from the first segment.
        if (end == std::string_view::npos) break;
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
    m_CurrentIndex = static_cast<size_t>(s - states.data());
    // The start is a fraction of the length: 0.5 in a state of 0.4 seconds begins at 0.2. Playing
    // the current state again restarts it.
    m_Time = normalizedTime * s->Length();
    // Sampled here so that the new state shows at once instead of at the next Update.
    Sample(*s);
}

void AnimationController::Sample() {
    if (const AnimationState* s = CurrentState()) Sample(*s);
}

void AnimationController::Sample(const AnimationState& s) {
    float len = s.Length();
    float t = m_Time;
    // Only the local time wraps, m_Time keeps growing: 4.5 in a loop of 2 seconds samples at 0.5.
    // A loop of length 0 goes to the other branch, as fmod by zero gives NaN.
    if (s.loop && len > 0) t = std::fmod(t, len);
    else t = std::min(t, len);
    // Tracks are applied in order, so of two on the same property the later one stands.
    for (auto& track : s.tracks)
        if (GameObject* g = Resolve(track.path)) Apply(*g, PropertyOf(track.property), track.curve.Evaluate(t));
}

void AnimationController::OnEnable() {
    if (!defaultState.empty()) Play(defaultState);
}

void AnimationController::Update() {
    if (m_Current.empty()) return;
    const AnimationState* s = CurrentState();
    if (!s) return;
    if (!s->loop && m_Time >= s->Length()) return; // holding the last frame
    m_Time += Engine::Current().clock().unscaledDeltaTime * speed;
    // Sampled even when this step passed the end: Sample clamps to the length, so the last pose is
    // reached exactly before the check above stops further updates.
    Sample(*s);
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
    // Play would only log an unknown default state; here it stops validation with an error.
    if (!defaultState.empty() && !Find(defaultState))
        throw AssetError("AnimationController on '" + gameObject().name + "': no state '" + defaultState + "'");
}

void AnimationController::Reflect(Reflector& r) {
    m_CurrentIndex = NoState; // the states may be read anew
    r.Field("states", states);
    r.Field("defaultState", defaultState);
    r.Field("speed", speed);
}

} // namespace engine
