#include "game/gameplay/space/DepthTexture.h"

#include "engine/scene/GameObject.h"

namespace skyace {

void DepthTexture::Start() {
    cam = Ref<Camera>(GetComponent<Camera>());
    if (Camera* c = cam.get()) c->depthTextureMode = DepthTextureMode::Depth;
}

} // namespace skyace
