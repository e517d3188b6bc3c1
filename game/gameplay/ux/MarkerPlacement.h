#pragma once
#include "engine/math/Math.h"

namespace engine {
class Camera;
class GameObject;
class RectTransform;
class Transform;
} // namespace engine

namespace skyace {

class CoreBehaviour;

// Where the aircraft markers go on the flight view: the world point seen by `camera`, on the view
// manager's current canvas, relative to its centre. The markers are anchored at the centre of a
// container that covers the canvas.
namespace marker_placement {

// Writes the canvas point of `world` into `rect`'s anchored position; false (nothing written) when
// there is no canvas or no camera.
bool Place(const CoreBehaviour& marker, engine::Camera* camera, engine::RectTransform& rect, engine::Vector3 world);

// The marker turned like the aircraft: its z rotation is minus the aircraft's yaw. Returns the
// Euler angles written.
engine::Vector3 Turn(engine::Transform& marker, const engine::Transform& aircraft, engine::Vector3 euler);

// Draws the marker's parts or not. The marker itself stays active, so it keeps following its aircraft.
void SetDrawn(engine::GameObject& marker, bool drawn);

} // namespace marker_placement
} // namespace skyace
