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
    ForGroups(object, [&](const CanvasGroup& g) { return ok = g.interactable; });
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
