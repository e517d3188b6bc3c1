#pragma once
#include <string>

namespace engine::layers {

constexpr int Default = 0;
constexpr int UI = 5;

// Layer number of a name ("Default", "UI", or any name a template uses, numbered on first use up to 31).
int NameToLayer(const std::string& name);
std::string LayerToName(int layer);
inline unsigned Mask(int layer) { return 1u << layer; }

} // namespace engine::layers
