#pragma once
#include <string>

#include "engine/time/Scheduler.h"
#include "engine/ui/AnimationController.h"
#include "game/ui/components/Modal.h"

namespace skyace {

// The hangar's missile choice for an empty slot, opened with the slot's index: it lists the missiles
// owned and not yet mounted (MissleItem), and choosing one mounts it in the slot and closes.
class MissleSelectView : public Modal<int> {
    SKY_TYPE(MissleSelectView, Modal<int>)
public:
    void OnEnable() override;
    void Dispose() override;

    // Mounts `missle` in the slot this modal was opened for, then closes (once).
    void Select(const std::string& missle);

private:
    engine::Routine EnterRoutine();
    engine::Routine ExitRoutine();

    Ref<engine::AnimationController> animator;
};

} // namespace skyace
