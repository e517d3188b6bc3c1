#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/SpawnReservation.h"
#include "game/core/CoreBehaviour.h"
#include "game/gameplay/space/SpaceInterfaces.h"

namespace skyace {

// The editor-set references of an aircraft's body.
struct AircraftBodySettings {
    Ref<GameObject> Destroy; // destruction effect template
    Ref<Transform> main;     // the model root: part models hang under it and it carries the bank
    std::string wing, body, tail;
    void Reflect(Reflector& r) {
        r.Field("Destroy", Destroy);
        r.Field("main", main);
        r.Field("wing", wing);
        r.Field("body", body);
        r.Field("tail", tail);
    }
};

// The common body of every aircraft in a level: assembled from part models and a colour scheme by
// name, it flies along its forward axis, turns toward a commanded direction at a rate set by its
// speed, banks its model into the turn, takes damage, and reports its destruction to the level.
class Aircraft : public CoreBehaviour, public IMoveable, public IDamageable {
    SKY_TYPE(Aircraft, CoreBehaviour)
public:
    Aircraft() = default;
    Aircraft(const Aircraft& o) : CoreBehaviour(o), _internalSettings(o._internalSettings) {}

    void Initialize() override;

    void ApplyParts(const std::string& wing, const std::string& body, const std::string& tail,
                    const std::string& color);
    void ApplyWing(const std::string& name);
    void ApplyBody(const std::string& name);
    void ApplyTail(const std::string& name);
    void ApplyColor(const std::string& name);
    void ApplySpeed(float speed) { m_Speed += speed; }
    void ApplyArmor(float armor);
    // Switches the flight step on or off (a subscription to the physics step).
    void ApplyMove(bool value);

    // IMoveable
    bool isMoved() const override { return m_IsMoved; }
    Vector3 Direction() const override;
    float GetSpeed() const override { return m_Speed; }
    void Move(Vector2 d) override { direction = {d.x, 0, d.y}; }
    void StopMove() override;

    // ISpaceObject
    Transform& transform() const override { return Component::transform(); }
    GameObject& gameObject() const override { return Component::gameObject(); }
    bool IsDisposed() const override { return CoreBehaviour::IsDisposed(); }

    virtual float Speed() const { return m_Speed; }
    virtual float Armor() const { return m_Armor; }
    float TotalArmor() const { return m_TotalArmor; }

    // One flight step.
    virtual void MoveHandler();
    void ApplyImpact(const IWeaponInfo& w) override;
    virtual void DestroyBehaviour(const IWeaponInfo& w);

    const AircraftBodySettings& internalSettings() const { return _internalSettings; }
    GameObject* wingModel() const { return wing.get(); }
    GameObject* bodyModel() const { return body.get(); }
    GameObject* tailModel() const { return tail.get(); }
    // The model root's bank about its forward axis, in degrees (-180..180).
    float ModelRoll() const;

    Vector3 direction{0};  // commanded flight direction in world space
    float tortle = 0;      // bank the model turns toward, degrees about its forward axis
    float time = 0;        // phase of the idle rocking

    void Reflect(Reflector& r) override;

protected:
    AircraftBodySettings _internalSettings;

private:
    // Instantiates the named template under `parent`; none (logged) when there is no template.
    GameObject* InstantiatePart(const std::string& name, Transform& parent, const char* what);
    void ReplacePart(Ref<GameObject>& field, const std::string& name, const char* what);

    Ref<GameObject> wing, body, tail;
    bool m_IsMoved = false;
    float m_Speed = 0;
    float m_Armor = 0;
    float m_TotalArmor = 0;
    engine::SpawnReservation m_WreckRoom; // its destruction effect, ready in the pool
    // The model's bank for the lean whose bits are m_BankLean, once one was worked out.
    bool m_BankKept = false;
    uint32_t m_BankLean = 0;
    Quaternion m_Bank{1, 0, 0, 0};
    // The roll of the model rotation whose bits are m_RollOf, once one was worked out.
    mutable bool m_RollKept = false;
    mutable Quaternion m_RollOf{1, 0, 0, 0};
    mutable float m_Roll = 0;
};

// The text form of a component in log lines: "name (Type)", or "null".
std::string DescribeObject(const Component* c);
// The same, written after `prefix` into `out` (a buffer kept by the caller, so a log line of every
// target change allocates nothing once it has grown).
const std::string& DescribeObject(std::string& out, std::string_view prefix, const Component* c);

} // namespace skyace
