/*
 * Sets up the camera so that the canvas plane exactly fills its view, and recomputes this on every
 * Place call, so a change of screen size is followed.
 */
#include "game/gameplay/shop/PreviewCamera.h"

#include <cmath>

#include "engine/assets/AssetError.h"
#include "engine/assets/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace skyace {

void PreviewCamera::Place() {
    engine::Camera* camera = GetComponent<engine::Camera>();
    engine::Vector2 screen = engine::Camera::ScreenSize();
    if (!camera || screen.y <= 0) return;
    const float d = distance * screen.y;
    transform().SetPosition({screen.x * 0.5f, screen.y * 0.5f, -d});
    transform().SetRotation(engine::math::Identity());
    camera->rect = {0, 0, 1, 1};
    // Twice the angle of half the screen height seen from d, in degrees. The height cancels out: a
    // distance of 3 gives 2 * atan(0.5 / 3), about 18.9 degrees on every screen.
    camera->fieldOfView = 2.0f * std::atan(screen.y * 0.5f / d) * 57.29578f;
    // Models reach about half a screen height in front of and behind the canvas.
    camera->nearClipPlane = d - screen.y;
    camera->farClipPlane = d + screen.y;
}

void PreviewCamera::Reflect(engine::Reflector& r) { r.Field("distance", distance); }

void PreviewCamera::OnValidate() {
    if (!GetComponent<engine::Camera>()) throw engine::AssetError("PreviewCamera on '" + gameObject().name + "' needs a Camera");
    // The near plane lies distance - 1 screen heights away, so it stays in front of the camera
    // only above 1. The negated test also rejects NaN.
    if (!(distance > 1)) throw engine::AssetError("PreviewCamera on '" + gameObject().name + "': distance must be above 1");
}

} // namespace skyace
