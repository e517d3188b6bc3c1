#include "game/gameplay/space/BackgroundCamera.h"

#include "engine/assets/Reflect.h"
#include "game/gameplay/space/CloudLayer.h"
#include "game/gameplay/space/PlayerCombatAircraft.h"

namespace skyace {
namespace {
// The point of view turns over the earth, so the earth turns the opposite way under the aircraft.
// Half a turn about z besides lines the headings up: along z or x alike the ground passes backwards.
const Quaternion ViewToBattle = glm::angleAxis(math::Pi, Vector3(0, 0, 1));
} // namespace

void BackgroundCamera::Initialize() {
    CoreBehaviour::Initialize();
    if (Transform* scenery = m_Scenery.get()) {
        m_SceneryHeight = scenery->position().y;
        m_Beneath = scenery->position();
    }
}

void BackgroundCamera::Play(PlayerCombatAircraft* t) {
    target = Ref<PlayerCombatAircraft>(t);
    direction = Vector3(0);
    onUpdate().Add(this, &BackgroundCamera::Spin);
    Place();
    Transform* clouds = _clouds.get();
    Transform* earth = _earth.get();
    if (!clouds) return;
    // A fresh sky for every battle: the clouds' sizes would otherwise multiply up level after level.
    if (auto* layer = clouds->gameObject().GetComponent<CloudLayer>()) layer->Scatter();
    for (size_t i = 0; i < clouds->childCount(); ++i) {
        Transform& cloud = clouds->GetChild(i);
        if (earth) {
            cloud.LookAt(earth->position(), math::Normalized(earth->right()));
            // Each turned its own way about the line to the earth (by the golden angle, so neighbours
            // differ): lined up, the long clouds read as a row of white posts.
            cloud.RotateLocal(Vector3(0, 0, 1), 137.5f * static_cast<float>(i));
        }
        cloud.SetLocalScale(cloud.localScale() * Rng().Range(1.0f, 3.0f));
    }
}

void BackgroundCamera::Stop() { onUpdate().Remove(this, &BackgroundCamera::Spin); }

void BackgroundCamera::Spin() {
    PlayerCombatAircraft* t = target.get();
    if (t && t->isMoved()) {
        Vector3 d = t->Direction();
        direction = {-d.z, 0, -d.x};
        transform().RotateLocal(direction, t->GetSpeed() / 10.0f * Time().fixedDeltaTime);
    }
    Place();
}

void BackgroundCamera::Place() {
    Transform* scenery = m_Scenery.get();
    if (!scenery) return;
    if (PlayerCombatAircraft* t = target.get()) m_Beneath = t->transform().position();
    scenery->SetPosition({m_Beneath.x, m_SceneryHeight, m_Beneath.z});
    scenery->SetRotation(ViewToBattle * glm::inverse(transform().localRotation()));
}

void BackgroundCamera::Reflect(Reflector& r) {
    CoreBehaviour::Reflect(r);
    r.Field("_clouds", _clouds);
    r.Field("_earth", _earth);
    r.Field("m_Scenery", m_Scenery);
}

} // namespace skyace
