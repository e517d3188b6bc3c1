#pragma once
#include <cstdint>
#include <vector>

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

    // The groups on an object and on those above it, as AllowsInteraction finds them, looked up
    // again only after the hierarchy changed shape (a control asks every frame whether it may be
    // used); their switches are read as they are. Each owner keeps its own: a copy starts with
    // nothing looked up.
    class Chain {
    public:
        Chain() = default;
        Chain(const Chain&) {}
        Chain& operator=(const Chain&) {
            m_Of = nullptr;
            return *this;
        }
        bool AllowsInteraction(const GameObject& object) const;

    private:
        mutable uint64_t m_Edits = 0;
        mutable const GameObject* m_Of = nullptr;
        mutable std::vector<const CanvasGroup*> m_Groups;
    };

    // Adding or removing a group changes what the objects below it find.
    bool ShapesHierarchyLookups() const override { return true; }
    void Reflect(Reflector& r) override;
};

} // namespace engine
