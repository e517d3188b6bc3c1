#pragma once
#include "engine/math/Math.h"

namespace engine {
class Camera;
class RectTransform;
class Transform;
} // namespace engine

namespace skyace {

class CoreBehaviour;

// Where the aircraft markers go: a world point seen by the main camera, as an anchored position
// from the centre of the screens' canvas; and the marker turned with the aircraft's heading.
namespace marker_placement {
// False when there is no canvas to place on.
bool Place(const CoreBehaviour& marker, engine::RectTransform& rect, engine::Camera* camera, engine::Vector3 world);
// Local z rotation = minus the aircraft's yaw; returns the Euler angles written.
engine::Vector3 Turn(engine::Transform& marker, const engine::Transform& aircraft, engine::Vector3 euler);
} // namespace marker_placement

} // namespace skyace
