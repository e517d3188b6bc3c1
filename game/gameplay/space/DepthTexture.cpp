/*
 * Turns on the depth texture of the camera on the same object and takes the listed layers out of
 * it; without a camera it does nothing.
 */
#include "game/gameplay/space/DepthTexture.h"

#include "engine/assets/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"

namespace skyace {

void DepthTexture::Start() {
    cam = Ref<Camera>(GetComponent<Camera>());
    Camera* c = cam.get();
    if (!c) return;
    c->depthTextureMode = DepthTextureMode::Depth;
    for (const std::string& layer : m_SkipLayers) c->depthTextureCullingMask &= ~layers::Mask(layers::NameToLayer(layer));
}

void DepthTexture::Reflect(Reflector& r) { r.Field("m_SkipLayers", m_SkipLayers); }

} // namespace skyace
