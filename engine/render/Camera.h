#pragma once
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Reflector;

enum class CameraClear { Skybox = 0, SolidColor = 1, Depth = 2, Nothing = 3 };
enum class DepthTextureMode { None = 0, Depth = 1 };

// A perspective camera looking along its object's +z. Its viewport rectangle is a normalised part of
// the screen; cameras draw in `depth` order, each showing the layers in its culling mask.
class Camera : public Component {
    SKY_TYPE(Camera, Component)
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 2000.0f;
    Vector4 rect{0, 0, 1, 1}; // x, y, width, height in 0..1 of the screen
    float depth = 0;
    unsigned cullingMask = 0xffffffffu;
    CameraClear clearFlags = CameraClear::Skybox;
    Color backgroundColor{0.35f, 0.6f, 0.9f, 1};
    DepthTextureMode depthTextureMode = DepthTextureMode::None;
    unsigned depthTextureCullingMask = 0xffffffffu; // of the layers it shows, those its depth texture holds
    bool isMain = false; // the scene's main camera
    bool fog = true;     // the scene's haze applies to what it shows (off for close-up views)

    // Screen size in pixels, shared by every camera (set by the backend).
    static Vector2& ScreenSize();
    // The active camera marked main, else the first active camera; none when there is no camera.
    static Camera* Main();

    float Aspect() const;
    // World point → viewport: x, y from 0 (bottom-left) to 1 (top-right) of this camera's rectangle,
    // z = distance in front of the camera.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // World point → screen pixels (origin bottom-left), z as above.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // View and projection matrices for a left-handed view space (+z ahead), OpenGL clip space.
    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix() const;

    void Reflect(Reflector& r) override;
};

} // namespace engine
