#pragma once
#include <string>
#include <vector>

#include "engine/math/Curve.h"
#include "engine/scene/Component.h"

namespace engine {

class GameObject;
class Reflector;

// One animated value: a property of the object at `path` (child names joined by '/', "" for the
// controller's own object) following a curve over the state's time. Properties: "scale" (uniform),
// "scaleX", "scaleY", "alpha" (the object's canvas group, else its graphic's colour),
// "anchoredPositionX", "anchoredPositionY", "rotationZ" (degrees).
struct AnimationTrack {
    std::string path;
    std::string property;
    Curve curve; // [[time, value], ...]
    void Reflect(Reflector& r);
};

// A clip played by name. Its length is authored or, when left at -1, the last key's time.
struct AnimationState {
    std::string name;
    float length = -1;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    float Length() const;
    void Reflect(Reflector& r);
};

// Plays authored clips by state name ("Show", "Hide"): the state starts at once from its beginning,
// replacing the one playing, and holds its last frame when it ends (unless it loops). Clips run
// in real time: screens play on over a paused game.
class AnimationController : public Component {
    SKY_RECYCLABLE(AnimationController)
    SKY_TYPE(AnimationController, Component)
public:
    std::vector<AnimationState> states;
    std::string defaultState; // played on activation when set
    float speed = 1;

    // Starts a state; an unknown name is logged and changes nothing.
    void Play(const std::string& state, float normalizedTime = 0);
    bool HasState(const std::string& state) const;
    // A state's length in seconds; -1 for an unknown state.
    float GetStateLength(const std::string& state) const;
    const std::string& currentState() const { return m_Current; }
    float time() const { return m_Time; }
    // Whether the current state is still running (a looping state always is).
    bool IsPlaying() const;
    // Applies the current state at its current time.
    void Sample();

    void OnEnable() override;
    void Update() override;
    void OnValidate() override;
    void Reflect(Reflector& r) override;

private:
    const AnimationState* Find(const std::string& name) const;
    // The state named m_Current, or null.
    const AnimationState* CurrentState() const;
    void Sample(const AnimationState& s);
    GameObject* Resolve(const std::string& path) const;
    std::string m_Current;
    static constexpr size_t NoState = static_cast<size_t>(-1);
    mutable size_t m_CurrentIndex = NoState; // where CurrentState found it last
    float m_Time = 0;
};

} // namespace engine
