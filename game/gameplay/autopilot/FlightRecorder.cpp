/*
 * Hooks into the engine's physics step and turns each step into CSV rows. The hook runs the
 * callback that was there before, then Record, which moves the kill subscription over when the
 * level changes and writes that level's aircraft and missiles. Kills arrive separately through
 * OnKill. Both paths end in Row and share the step counter, level number and id table. Until Open
 * has succeeded, steps are counted but nothing is written.
 */
#include "game/gameplay/autopilot/FlightRecorder.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "game/core/CoreBehaviour.h"
#include "game/core/CoreEngine.h"
#include "game/core/StaticInstances.h"
#include "game/gameplay/space/EnemyCombatAircraft.h"
#include "game/gameplay/space/Level.h"
#include "game/gameplay/space/Missle.h"
#include "game/gameplay/space/PlayerCombatAircraft.h"

namespace skyace {

bool FlightRecorder::Open(const std::string& path) {
    m_File = std::fopen(path.c_str(), "w");
    if (!m_File) {
        Log::Error("cannot write the flight record '" + path + "'");
        return false;
    }
    std::fputs("step,time,level,id,kind,x,y,z,fx,fy,fz,tortle,roll,armor,total_armor,target\n", m_File);
    return true;
}

FlightRecorder::~FlightRecorder() {
    Detach();
    if (m_File) std::fclose(m_File);
}

void FlightRecorder::Attach(engine::Engine& engine) {
    // Undoes an earlier attachment first: otherwise m_Previous could become this recorder's own
    // hook, which would then call itself without end.
    Detach();
    m_Engine = &engine;
    m_Previous = engine.onPhysicsStep;
    engine.onPhysicsStep = [this](float dt) {
        if (m_Previous) m_Previous(dt);
        Record();
    };
}

void FlightRecorder::Detach() {
    if (!m_Engine) return;
    // Puts the saved callback back over whatever is there now, so a hook chained on later has to
    // be removed before this one.
    m_Engine->onPhysicsStep = m_Previous;
    m_Engine = nullptr;
    if (Level* old = m_Level.get()) old->OnKill.Remove(this, &FlightRecorder::OnKill);
}

int FlightRecorder::IdOf(const engine::Component* c) {
    if (!c) return -1;
    const void* key = c;
    auto it = m_Ids.find(key);
    // A freed address may come back for a new object: a dead handle means a new id.
    if (it != m_Ids.end() && it->second.ref) return it->second.id;
    int id = m_NextId++;
    m_Ids[key] = Known{engine::Ref<engine::Component>(const_cast<engine::Component*>(c)), id};
    return id;
}

void FlightRecorder::Row(const char* kind, const engine::Component& c, float tortle, float roll, float armor,
                         float total, int target) {
    const engine::Transform& t = c.transform();
    engine::Vector3 p = t.position();
    engine::Vector3 f = t.forward();
    engine::Engine& e = engine::Engine::Current();
    std::fprintf(m_File, "%ld,%.3f,%d,%d,%s,%.3f,%.3f,%.3f,%.4f,%.4f,%.4f,%.2f,%.2f,%.2f,%.2f,%d\n", m_Step,
                 e.clock().fixedTime, m_LevelNumber, IdOf(&c), kind, p.x, p.y, p.z, f.x, f.y, f.z, tortle, roll,
                 armor, total, target);
    ++m_Rows;
}

// m_Step advances only in Record, so a kill raised before the current step's Record carries the
// previous step's number.
void FlightRecorder::OnKill(Aircraft* owner, Aircraft* value) {
    if (!m_File || !value) return;
    Row("kill", *value, value->tortle, value->ModelRoll(), value->Armor(), value->TotalArmor(), IdOf(owner));
}

void FlightRecorder::Record() {
    ++m_Step;
    if (!m_File || !StaticInstances::HasInstance<CoreEngine>()) return;
    Level* level = StaticInstances::GetInstance<CoreEngine>()->Entities().Get<Level>();
    if (!level) return;
    if (!(m_Level == level)) {
        if (Level* old = m_Level.get()) old->OnKill.Remove(this, &FlightRecorder::OnKill);
        m_Level = engine::Ref<Level>(level);
        ++m_LevelNumber;
        level->OnKill.Add(this, &FlightRecorder::OnKill);
    }
    for (ISpaceObject* o : level->SpaceObjects()) {
        auto* a = dynamic_cast<CombatAircraft*>(o);
        if (!a || a->IsDisposed()) continue;
        const char* kind = dynamic_cast<PlayerCombatAircraft*>(a) ? "player" : "enemy";
        // The target's id is looked up before Row asks for the aircraft's own, so ids follow first
        // mention: if the very first row is a player with a target, the target gets 1 and the
        // player 2.
        Row(kind, *a, a->tortle, a->ModelRoll(), a->Armor(), a->TotalArmor(), IdOf(a->Target()));
    }
    for (Missle* m : level->GetComponentsInChildren<Missle>()) {
        if (!m->isMoved() || m->IsDisposed()) continue;
        ISpaceObject* focus = m->FocusedTarget();
        // The cast yields the Component address that the target's own row is keyed by, so both
        // share one id; no focus gives -1.
        Row("missile", *m, 0, 0, 0, 0, IdOf(dynamic_cast<engine::Component*>(focus)));
    }
}

} // namespace skyace
