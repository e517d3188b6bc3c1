#pragma once
#include <string>

namespace engine {
class RectTransform;
}

namespace testing_support {

// What a rebuild of every layout group under `root` and a placement of every rectangle would still
// change (rectangle fields, local position and scale of any object below it), as "name: what" lines;
// empty when the layout is already what a full rebuild gives. The rebuild is kept.
std::string ChangedByFullRebuild(engine::RectTransform& root);

} // namespace testing_support
