#pragma once
#include "engine/core/Event.h"
#include "game/ui/components/ViewBase.h"

namespace skyace {

// A screen made on request and handed to its caller, which may follow its start and its end.
class NotificationBase : public ViewBase {
    SKY_ABSTRACT_TYPE(NotificationBase, ViewBase)
public:
    engine::Event<> OnComplete;
    engine::Event<> OnStart;

    void Initialize() override;
    void Dispose() override;
};

} // namespace skyace
