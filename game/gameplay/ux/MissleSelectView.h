#pragma once
#include <string>

#include "engine/time/Scheduler.h"
#include "engine/ui/AnimationController.h"
#include "game/ui/components/Modal.h"

namespace skyace {

// Over the hangar: the missiles the player owns and has not mounted; choosing one mounts it in the
// slot the modal was opened for (the value shared by every Modal<int>) and closes the modal.
class MissleSelectView : public Modal<int> {
    SKY_TYPE(MissleSelectView, Modal<int>)
public:
    void Select(const std::string& missle);
    void OnEnable() override;
    void Dispose() override;

private:
    engine::Routine Entrance();
    engine::Routine Exit();
    engine::Ref<engine::AnimationController> animator;
};

} // namespace skyace
