/*
 * Combines the alpha, interaction and raycast switches of the canvas groups on an object and its
 * ancestors, nearest first. The static queries walk the parents afresh on each call, while a Chain
 * keeps the groups it found and looks them up again only for another object or a changed structure
 * count. A disabled group has no effect, not even that of stopping the walk.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/assets/Reflect.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
// Visits the enabled groups from the object upward until one ignores its parents; stops early when
// `visit` returns false.
template <class Fn> void ForGroups(const GameObject& object, Fn&& visit) {
    for (const GameObject* g = &object; g; g = g->Parent()) {
        for (auto& c : g->Components()) {
            auto* group = TypeCast<const CanvasGroup>(c.get());
            if (!group || !group->enabled()) continue;
            if (!visit(*group)) return;
            // Tested after the visit, so a group that ignores its parents still applies itself:
            // alphas of 0.5 here and 0.8 above give 0.4, or 0.5 when the lower group ignores its
            // parents.
            if (group->ignoreParentGroups) return;
        }
    }
}
} // namespace

float CanvasGroup::GroupAlpha(const GameObject& object) {
    float a = 1;
    ForGroups(object, [&](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool ok = true;
    // The assignment is also the visitor's result, so the first group that is off ends the walk;
    // with no enabled group the answer stays true.
    ForGroups(object, [&](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::Chain::AllowsInteraction(const GameObject& object) const {
    if (m_Of != &object || m_Edits != GameObject::StructureEdits()) {
        m_Groups.clear();
        // Disabled groups and those above an ignoring one are listed too, because the loop below
        // reads these switches on each call without a new lookup.
        for (const GameObject* g = &object; g; g = g->Parent())
            for (auto& c : g->Components())
                if (auto* group = TypeCast<const CanvasGroup>(c.get())) m_Groups.push_back(group);
        m_Of = &object;
        m_Edits = GameObject::StructureEdits();
    }
    // As ForGroups visits them.
    bool ok = true;
    for (const CanvasGroup* group : m_Groups) {
        if (!group->enabled()) continue;
        ok = group->interactable;
        if (!ok || group->ignoreParentGroups) break;
    }
    return ok;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& object) {
    bool ok = true;
    ForGroups(object, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

void CanvasGroup::Reflect(Reflector& r) {
    r.Field("alpha", alpha);
    r.Field("interactable", interactable);
    r.Field("blocksRaycasts", blocksRaycasts);
    r.Field("ignoreParentGroups", ignoreParentGroups);
}

} // namespace engine
