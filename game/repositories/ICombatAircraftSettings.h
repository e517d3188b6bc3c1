#pragma once
#include <string>
#include <vector>

namespace skyace {

// An aircraft loadout: five part names and one missile part name per missile mount ("" for an empty
// mount). The player's stored record and the enemies' loadout assets both provide one.
class ICombatAircraftSettings {
public:
    virtual ~ICombatAircraftSettings() = default;
    virtual const std::string& Body() const = 0;
    virtual const std::string& Wings() const = 0;
    virtual const std::string& Tail() const = 0;
    virtual const std::string& Gun() const = 0;
    virtual const std::string& Color() const = 0;
    virtual const std::vector<std::string>& Slots() const = 0;
};

} // namespace skyace
