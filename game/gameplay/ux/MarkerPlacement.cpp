/*
 * Shared helpers that place, turn and show or hide aircraft markers on the canvas. They keep no
 * state: PlayerInfo calls Place and Turn before each draw and carries the Euler angles from one
 * call to the next.
 */
#include "game/gameplay/ux/MarkerPlacement.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CoreBehaviour.h"
#include "game/core/Utils.h"
#include "game/ui/components/IViewManager.h"

namespace skyace::marker_placement {

bool Place(const CoreBehaviour& marker, engine::Camera* camera, engine::RectTransform& rect, engine::Vector3 world) {
    if (!camera) return false;
    IViewManager* manager = marker.Manager();
    engine::Canvas* canvas = manager ? manager->CurrentCanvas() : nullptr;
    if (!canvas) return false;
    engine::Vector3 p = Utils::WorldToCanvasPosition(*canvas, world, camera, true);
    rect.SetAnchoredPosition({p.x, p.y});
    return true;
}

engine::Vector3 Turn(engine::Transform& marker, const engine::Transform& aircraft, engine::Vector3 euler) {
    // A yaw of 90 gives a z of -90; x and y go through as the caller passed them.
    euler.z = -aircraft.localEulerAngles().y;
    marker.SetLocalEulerAngles(euler);
    return euler;
}

void SetDrawn(engine::GameObject& marker, bool drawn) {
    engine::Transform& t = marker.transform();
    for (size_t i = 0; i < t.childCount(); ++i) {
        engine::GameObject& part = t.GetChild(i).gameObject();
        // Compared first, so repeated calls with the same value switch nothing.
        if (part.activeSelf() != drawn) part.SetActive(drawn);
    }
}

} // namespace skyace::marker_placement
