#pragma once
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Scene;
class Text;
} // namespace engine

namespace engine::sdk {

class AdMediation;

// The full-screen layer of the simulated network's ad, over every canvas: a generated creative (a
// made-up game's title, a moving picture and a call to action), the network and placement, a
// countdown and a progress bar, and the close control when the ad allows it. Its backdrop catches
// every pointer, so nothing under it can be touched; the back key closes the ad at any time.
class AdScreen : public Component {
    SKY_TYPE(AdScreen, Component)
public:
    static constexpr int SortingOrder = 30000;

    // Builds the layer for the ad `ads` is showing, as a new root object of `scene`.
    static GameObject* Create(Scene& scene, AdMediation& ads);
    static int CreativeCount();

    void Update() override;

    // What the layer shows, for the player and for tests.
    Button* CloseButton() const;
    Button* ActionButton() const;
    const Text* Status() const;

private:
    void Build(AdMediation& ads);
    void Animate(float t);

    AdMediation* m_Ads = nullptr;
    Ref<Text> m_Status, m_Countdown, m_Action;
    Ref<Image> m_Progress, m_CountdownDial;
    Ref<GameObject> m_Close, m_CountdownBadge;
    Ref<Button> m_ActionButton;
    Ref<RectTransform> m_Orbs[3];
    Ref<RectTransform> m_Ring, m_Hero;
    int m_Creative = 0;
};

} // namespace engine::sdk
