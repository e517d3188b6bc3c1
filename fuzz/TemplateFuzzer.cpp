// A template or data asset file, fuzzed: whatever it holds, the loader builds it or refuses it with
// an error, never crashes; a template that loads can be copied (as instantiating does) and destroyed.
// Prefabs and assets it names come from the shipped resources.

#include <cstddef>
#include <cstdint>

#include "engine/assets/Resources.h"
#include "engine/scene/Scene.h"
#include "fuzz/FuzzWorld.h"
#include "fuzz/JsonMutator.h"

using namespace skyace::fuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzWorld::Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzWorld& world = FuzzWorld::Get();
    WriteBytes(world.ResourceDir() + "/FuzzInput.json", data, size);
    // A loader of its own for every input: loaded resources stay for a loader's whole life.
    engine::Resources resources(world.AssetRoot(), world.Engine().types());
    world.ForgetErrors();
    engine::Object* loaded = resources.TryLoad("FuzzInput");
    if (!loaded && world.Errors() == 0) Fail("a file was refused without an error line");
    if (auto* object = dynamic_cast<engine::GameObject*>(loaded)) {
        auto copy = engine::Scene::Clone(*object);
        if (copy->transform().childCount() != object->transform().childCount() ||
            copy->Components().size() != object->Components().size())
            Fail("a copy of the template differs from it");
    }
    return 0;
}

SKYACE_JSON_MUTATOR
