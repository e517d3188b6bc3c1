#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/gl/GlFunctions.h"

namespace engine::gl {

// A ball around something drawn, in world space.
struct Sphere {
    Vector3 centre{0};
    float radius = 0;
};

// A ball that hides the sky behind it (see SkyOccluder), in world space.
struct SkyBall {
    Vector3 centre{0};
    float radius = 0;
    unsigned layerBit = 1;
};

// Whether the opaque ball seen from `eye` hides the whole sphere (centre, radius): the sphere lies
// inside the cone of sight lines that touch the ball, and farther along each of them than the point
// where it touches, so every sight line to it passes through the ball first. `nearest` is how far
// from the eye the near plane may cut a sight line: a ball that comes as close shows its inside.
inline bool BallHides(Vector3 eye, float nearest, const SkyBall& ball, Vector3 centre, float radius) {
    const Vector3 toBall = ball.centre - eye;
    const float d2 = glm::dot(toBall, toBall), R = ball.radius;
    if (R <= 0 || d2 <= R * R) return false; // from inside, its outer faces are culled: it hides nothing
    const float d = std::sqrt(d2);
    if (d - R <= nearest) return false;
    const float touch = std::sqrt(d2 - R * R);
    const Vector3 toSphere = centre - eye;
    const float e = glm::length(toSphere);
    const float r = radius * 1.01f + 1e-3f * R; // a margin for rounding, at the limb above all
    if (e - r < touch) return false;
    const float along = glm::dot(toSphere, toBall) / d;
    if (along <= 0) return false;
    const float across = std::sqrt(std::max(e * e - along * along, 0.0f));
    // How far the centre lies inside the cone's side (its half angle a has sin a = R / d).
    return (along * R - across * touch) / d >= r;
}

// What every pass needs to know about the camera it draws for.
struct CameraFrame {
    Matrix4 view{1}, projection{1}, viewProjection{1}, inverseViewProjection{1};
    Vector3 position{0}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    float nearPlane = 0.3f, farPlane = 1000.0f;
    unsigned cullingMask = ~0u;
    int x = 0, y = 0, width = 1, height = 1; // viewport in pixels
    Vector4 frustum[6];                      // planes, inside where dot(plane, (p, 1)) >= 0
    GLuint depthTexture = 0;                 // the opaque scene's depth, when the camera renders one
    float depthTextureScale = 1;             // its texels per framebuffer pixel
    const std::vector<Sphere>* depthBounds = nullptr; // around each shape the depth texture holds
    const std::vector<SkyBall>* occluders = nullptr;   // opaque balls that hide what lies behind them
    float nearReach = 0; // the farthest from the camera a sight line in view meets the near plane

    // A sphere at least partly inside the view.
    bool Sees(Vector3 centre, float radius) const {
        for (const Vector4& p : frustum)
            if (glm::dot(Vector3(p), centre) + p.w < -radius) return false;
        return true;
    }
    // A sphere wholly behind one of the occluding balls this camera draws.
    bool Hidden(Vector3 centre, float radius) const {
        if (!occluders) return false;
        for (const SkyBall& ball : *occluders)
            if ((ball.layerBit & cullingMask) && BallHides(position, nearReach, ball, centre, radius)) return true;
        return false;
    }
};

// The scene's light and look, resolved once per frame.
struct Lighting {
    Vector3 lightDirection{0, -1, 0}; // where the light travels
    Vector3 lightColor{1, 1, 1};      // colour times intensity
    Vector3 ambient{0.4f, 0.4f, 0.4f};
    Vector3 skyTop{0.2f, 0.4f, 0.8f}, skyHorizon{0.7f, 0.8f, 0.9f}, skyBottom{0.4f, 0.5f, 0.6f};
    bool fog = true;
    float fogStart = 100, fogEnd = 1000, fogDensity = 1;
    float rim = 0.3f;
};

// Draw calls and primitives of one frame.
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int meshInstances = 0;
    int particles = 0;
    int softParticles = 0; // of them, drawn fading into the geometry they come close to
    int cameras = 0;
    int uiBatches = 0;
    int skyCells = 0; // of the sky's grid, drawn: the rest was hidden
    int occluded = 0; // mesh renderers in view left out, wholly behind an occluding ball
};

} // namespace engine::gl
