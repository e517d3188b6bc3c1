#pragma once
#include "engine/scene/Component.h"

namespace engine {

class GameObject;
class Reflector;

// Fades and locks a UI subtree at once: its alpha multiplies every graphic below it, and with
// `interactable` off the controls below stop taking input; with `blocksRaycasts` off pointers pass
// through its graphics. Groups nest (multiplying) unless a group ignores the ones above it.
class CanvasGroup : public Component {
    SKY_TYPE(CanvasGroup, Component)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of the enabled groups on an object and its ancestors.
    static float GroupAlpha(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);
    static bool BlocksRaycasts(const GameObject& object);

    void Reflect(Reflector& r) override;
};

} // namespace engine
