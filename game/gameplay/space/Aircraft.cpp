/*
 * Assembles a battle aircraft from named part templates, flies it one physics step at a time and
 * takes it down when its armour runs out. ApplyParts builds the models under the model root;
 * ApplyMove subscribes MoveHandler to the fixed update, and that step moves and turns the aircraft
 * but leans only the model root. StopMove only sets the commanded direction that later steps turn
 * toward. ApplyImpact ends in DestroyBehaviour once no armour is left. DescribeObject gives
 * components a text form for log lines.
 */
#include "game/gameplay/space/Aircraft.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/Log.h"
#include "game/gameplay/space/Level.h"
#include "game/sound/EngineSound.h"

namespace skyace {

std::string DescribeObject(const Component* c) {
    std::string out;
    return DescribeObject(out, "", c);
}

// Overwrites whatever `out` held. With the prefix "hit ", a Gun on the object Fox gives "hit Fox
// (Gun)"; a null, dead or detached component gives "hit null", tested before its object is
// touched.
const std::string& DescribeObject(std::string& out, std::string_view prefix, const Component* c) {
    out.assign(prefix);
    if (!c || !c->IsAlive() || !c->HasGameObject()) return out.append("null");
    return out.append(c->gameObject().name).append(" (").append(c->TypeName()).append(")");
}

void Aircraft::Initialize() {
    CoreBehaviour::Initialize();
    // Every aircraft in a level is heard: one authored without an engine sound gets the default.
    if (!GetComponent<EngineSound>()) gameObject().AddComponent<EngineSound>();
    direction = Vector3(0);
    tortle = 0;
    // The wreck appears beside the aircraft.
    if (GameObject* effect = _internalSettings.Destroy.get())
        m_WreckRoom.Take(Engine::Current().scene(), *effect, 1, transform().parent());
}

void Aircraft::ApplyParts(const std::string& wingName, const std::string& bodyName, const std::string& tailName,
                          const std::string& color) {
    if (Transform* m = _internalSettings.main.get()) {
        for (size_t i = 0; i < m->childCount(); ++i) engine::Destroy(&m->GetChild(i).gameObject());
    }
    ApplyWing(wingName);
    ApplyBody(bodyName);
    ApplyTail(tailName);
    Log::Info("COLOR => " + color);
    // Last, since the scheme colours the part models that are there when it runs.
    ApplyColor(color);
}

GameObject* Aircraft::InstantiatePart(const std::string& name, Transform& parent, const char* what) {
    // A name without a template is skipped: the aircraft is built from the other parts.
    GameObject* t = name.empty() ? nullptr : Assets().Get(name);
    if (!t) {
        Log::Error(std::string("Aircraft '") + Component::gameObject().name + "': no template for the " + what +
                   " '" + name + "'");
        return nullptr;
    }
    return Engine::Current().scene().Instantiate(*t, &parent);
}

void Aircraft::ReplacePart(Ref<GameObject>& field, const std::string& name, const char* what) {
    if (GameObject* old = field.get()) engine::Destroy(old);
    // Emptied first, so that a missing model root or template leaves the field null instead of
    // referring to the old model.
    field.Reset();
    Transform* m = _internalSettings.main.get();
    if (!m) {
        Log::Error("Aircraft '" + Component::gameObject().name + "' has no model root");
        return;
    }
    field = Ref<GameObject>(InstantiatePart(name, *m, what));
}

void Aircraft::ApplyWing(const std::string& name) { ReplacePart(wing, name, "wing"); }
void Aircraft::ApplyBody(const std::string& name) { ReplacePart(body, name, "body"); }
void Aircraft::ApplyTail(const std::string& name) { ReplacePart(tail, name, "tail"); }

void Aircraft::ApplyColor(const std::string& name) { InstantiatePart(name, transform(), "colour scheme"); }

void Aircraft::ApplyArmor(float armor) {
    m_Armor += armor;
    m_TotalArmor = m_Armor;
}

void Aircraft::ApplyMove(bool value) {
    // A second subscription would run the flight step twice per physics step.
    if (value == m_IsMoved) return;
    m_IsMoved = value;
    if (value) onFixedUpdate().Add(this, &Aircraft::MoveHandler);
    else onFixedUpdate().Remove(this, &Aircraft::MoveHandler);
}

Vector3 Aircraft::Direction() const { return IsDisposed() ? Vector3(0) : transform().forward(); }

void Aircraft::StopMove() {
    if (IsDisposed()) return;
    // Ends the turn, not the flight: the aircraft goes on along its present heading until
    // ApplyMove(false).
    direction = transform().forward();
}

void Aircraft::MoveHandler() {
    const float dt = Time().fixedDeltaTime;
    Transform& t = transform();
    Vector3 f = t.forward();
    // The move uses the heading from before this step's turn. At speed 8 and a step of 0.02 it
    // covers 0.16 units, and the turn limit below is 8 * 0.25 * 0.02 = 0.04.
    const Vector3 moved = t.position() + f * m_Speed * dt;
    Vector3 turned = math::RotateTowards(f, direction, m_Speed * 0.25f * dt);
    t.SetPositionAndRotation(moved, math::LookRotation(turned, math::Up()));

    // Which side the commanded direction lies on, seen from above (positive: to the right).
    float c = turned.z * direction.x - turned.x * direction.z;
    // For a unit direction c is the sine of the angle left, so within about 1.4 degrees of
    // straight ahead the heading counts as held.
    if (c < -0.025f) {
        tortle = 45;
        // Phase for the rocking that follows the turn: from 1 the wave starts near 0 and rises to
        // 10 at phase 2, while the 0 set by a right turn starts it near -10.
        time = 1;
    } else if (c > 0.025f) {
        tortle = -45;
        time = 0;
    } else {
        // Heading held: a triangle wave of period 4 in `time` rocks the model between -10 and +10.
        float r = math::Clamp(time - 4.0f * std::floor(time / 4.0f), 0.0f, 4.0f);
        float p = 2.0f - std::abs(r - 2.0f);
        tortle = 10.0f * (p - 1.0f);
    }
    time += 2.0f * dt;

    if (Transform* m = _internalSettings.main.get()) {
        // A held bank is the same rotation step after step: worked out again only when the lean
        // changes (by its bits: -0 and 0 give rotations apart in the sign of a zero).
        uint32_t lean;
        std::memcpy(&lean, &tortle, sizeof lean); // the web build's library has no std::bit_cast
        if (!m_BankKept || lean != m_BankLean) {
            m_Bank = math::AngleAxis(tortle, math::Forward());
            m_BankLean = lean;
            m_BankKept = true;
        }
        // Limited to 180 * dt per step, so the model eases into a new lean instead of jumping to
        // it.
        m->SetLocalRotation(math::RotateTowards(m->localRotation(), m_Bank, 180.0f * dt));
    }
}

float Aircraft::ModelRoll() const {
    Transform* m = _internalSettings.main.get();
    if (!m) return 0;
    const Quaternion q = m->localRotation();
    if (!m_RollKept || std::memcmp(&q, &m_RollOf, sizeof q) != 0) {
        float z = math::ToEuler(q).z;
        // Brings the angle into the signed range: 350 becomes -10, while 10 stays.
        m_Roll = z > 180.0f ? z - 360.0f : z;
        m_RollOf = q;
        m_RollKept = true;
    }
    return m_Roll;
}

void Aircraft::ApplyImpact(const IWeaponInfo& w) {
    // Armour of exactly 0 counts as destroyed: a hit of 30 on 30 left is enough.
    m_Armor -= w.GetDamage();
    if (m_Armor <= 0) DestroyBehaviour(w);
}

void Aircraft::DestroyBehaviour(const IWeaponInfo& w) {
    if (GameObject* effect = _internalSettings.Destroy.get()) {
        Transform* parent = transform().parent();
        GameObject* fx = Engine::Current().scene().Spawn(*effect, parent);
        fx->transform().SetPosition(transform().position());
        fx->transform().SetRotation(effect->transform().rotation());
    }
    if (Level* level = Entities().Get<Level>()) level->ApplyKill(w.Owner(), this);
    // Comes last, because the effect is placed from this aircraft's transform and the level is
    // handed the aircraft itself.
    Dispose();
}

void Aircraft::Reflect(Reflector& r) {
    CoreBehaviour::Reflect(r);
    r.Field("_internalSettings", _internalSettings);
}

} // namespace skyace
