/*
 * Loads resources by path through the engine's Resources and checks the object trees built from
 * them: components, children, poses and references between objects. A path is checked before it is
 * used, then the resource is built once and later requests share it, while instances made from a
 * template get references of their own. Failures are kept as well; TryLoad logs them and returns
 * null, and Load throws.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;
using testing_support::LogCapture;

using ResourcesTest = EngineTest;

// The expected numbers repeat what the Test/Box resource holds, so the two have to be changed
// together.
TEST_F(ResourcesTest, LoadsATemplateWithComponentsChildrenAndPose) {
    GameObject* t = engine().resources().TryLoadTemplate("Test/Box");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->IsTemplate());
    EXPECT_EQ(t->transform().localPosition(), Vector3(1, 2, 3));
    auto* mr = t->GetComponent<MeshRenderer>();
    ASSERT_NE(mr, nullptr);
    ASSERT_EQ(mr->materials.size(), 1u);
    EXPECT_EQ(mr->materials[0]->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(mr->primitives[0].scale, Vector3(2, 1, 1));
    ASSERT_EQ(t->transform().childCount(), 1u);
    auto* cam = t->transform().GetChild(0).gameObject().GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 45);
    // Loaded once, shared afterwards.
    EXPECT_EQ(engine().resources().TryLoadTemplate("Test/Box"), t);
}

TEST_F(ResourcesTest, WhatIsLoadedIsFoundWithoutLoadingAnything) {
    Resources& resources = engine().resources();
    EXPECT_EQ(resources.Loaded("Test/Box"), nullptr); // not loaded yet, and looking does not load it
    Object* box = resources.TryLoad("Test/Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(resources.Loaded("Test/Box"), box);
    LogCapture log;
    EXPECT_EQ(resources.TryLoad("Test/Missing"), nullptr);
    EXPECT_EQ(resources.Loaded("Test/Missing"), nullptr); // a failed load leaves nothing
    EXPECT_EQ(resources.Loaded("../outside"), nullptr);
}

TEST_F(ResourcesTest, InternalReferencesAndPrefabChildrenResolve) {
    GameObject* t = engine().resources().TryLoadTemplate("Test/Linked");
    ASSERT_NE(t, nullptr);
    auto* canvas = t->GetComponent<Canvas>();
    GameObject& holder = t->transform().GetChild(1).gameObject();
    // The canvas refers to a camera on the second child, so the reference can be settled only once
    // that child and its components exist.
    EXPECT_EQ(canvas->worldCamera.get(), holder.GetComponent<Camera>());
    GameObject& copy = t->transform().GetChild(0).gameObject();
    EXPECT_EQ(copy.name, "Copy");
    EXPECT_EQ(copy.transform().localPosition(), Vector3(5, 0, 0));
    EXPECT_NE(copy.GetComponent<MeshRenderer>(), nullptr);
    // An instance points at its own camera, not the template's.
    GameObject* live = scene().Instantiate(*t);
    EXPECT_EQ(live->GetComponent<Canvas>()->worldCamera.get(),
              live->transform().GetChild(1).gameObject().GetComponent<Camera>());
}

TEST_F(ResourcesTest, BadResourcesGiveClearErrorsAndNone) {
    struct Case {
        const char* path;
        const char* message;
    };
    // The first six fail while the resource is found or built, the rest on the path itself. The
    // form of the path decides: `Test\..\x` is refused though it would not climb out of the
    // folder.
    const Case cases[] = {
        {"Test/Missing", "resource 'Test/Missing' not found"},
        {"Test/Unknown", "unknown type 'Nope'"},
        {"Test/BadField", "fieldOfView"},
        {"Test/Broken", "resource 'Test/Broken' is malformed"},
        {"Test/BadRef", "no object with id 'nobody'"},
        {"Test/WrongRef", "has no Camera"},
        {"../Test/Box", "leaves the resource folder"},
        {"/etc/passwd", "leaves the resource folder"},
        {"Test/../../secret", "leaves the resource folder"},
        {"Test\\..\\x", "leaves the resource folder"},
        {"", "leaves the resource folder"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps an earlier case's identical message from satisfying
        // the check.
        LogCapture log;
        EXPECT_EQ(engine().resources().TryLoad(c.path), nullptr) << c.path;
        EXPECT_TRUE(log.ContainsError(c.message)) << c.path;
        // A failed load is remembered: the same error again, no second read.
        EXPECT_THROW(engine().resources().Load(c.path), AssetError) << c.path;
    }
}

TEST_F(ResourcesTest, SafePaths) {
    EXPECT_TRUE(Resources::IsSafePath("Body_0"));
    EXPECT_TRUE(Resources::IsSafePath("Views/StartView"));
    // Empty and `.` segments are refused although they lead nowhere outside, so one resource
    // cannot be asked for under several spellings.
    EXPECT_FALSE(Resources::IsSafePath("a//b"));
    EXPECT_FALSE(Resources::IsSafePath("./a"));
    EXPECT_FALSE(Resources::IsSafePath("C:/x"));
    EXPECT_FALSE(Resources::IsSafePath("~/x"));
}
