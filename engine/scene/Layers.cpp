/*
 * Turns layer names into numbers and back through one shared table, which grows when an unknown
 * name is looked up.
 */
#include "engine/scene/Layers.h"

#include <map>
#include <stdexcept>

namespace engine::layers {
namespace {
std::map<std::string, int>& Table() {
    static std::map<std::string, int> table{{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2},
                                            {"Water", 4},   {"UI", 5}};
    return table;
}
} // namespace

int NameToLayer(const std::string& name) {
    auto& t = Table();
    auto it = t.find(name);
    if (it != t.end()) return it->second;
    // Built-in numbers end at 5, so the first new name gets 8, the next 9.
    int next = 8;
    for (auto& [n, l] : t) next = std::max(next, l + 1);
    if (next > 31) throw std::runtime_error("too many layers: " + name);
    t[name] = next;
    return next;
}

std::string LayerToName(int layer) {
    for (auto& [n, l] : Table())
        if (l == layer) return n;
    // A number without a name comes back as its digits.
    return std::to_string(layer);
}

} // namespace engine::layers
