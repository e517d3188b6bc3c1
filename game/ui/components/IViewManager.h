#pragma once
#include <string>

namespace skyace {

// The screen stack, as the rest of the game sees it.
class IViewManager {
public:
    virtual ~IViewManager() = default;
    virtual void Push(const std::string& view) = 0;
    virtual void Pop() = 0;
    virtual void Modal(const std::string& view, int data) = 0;
};

} // namespace skyace
