// What is worked out from world poses is kept while a ChainWatch says nothing on the way up moved.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/ChainWatch.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// root > mid > leaf > below, and two objects beside them.
struct Objects {
    GameObject *root, *mid, *leaf, *below, *other, *aside;
    explicit Objects(Scene& scene) {
        root = scene.CreateObject("root");
        mid = scene.CreateObject("mid", &root->transform());
        leaf = scene.CreateObject("leaf", &mid->transform());
        below = scene.CreateObject("below", &leaf->transform());
        other = scene.CreateObject("other");
        aside = scene.CreateObject("aside");
    }
};

using ChainWatchTest = EngineTest;

} // namespace

TEST_F(ChainWatchTest, ChangedByAPoseWrittenOnTheWayUpOrAShapeChangeOnly) {
    struct Case {
        const char* what;
        // The scene is handed over as well because destroying goes through it; the other actions
        // need only the objects.
        std::function<void(Objects&, Scene&)> act;
        bool changed;
    };
    // The watch reports writes, not differences: putting the root at the position it already has
    // still counts. It looks upwards only, so `below`, a child of the watched leaf, can move
    // without notice.
    const Case cases[] = {
        {"nothing", [](Objects&, Scene&) {}, false},
        {"the leaf moved", [](Objects& o, Scene&) { o.leaf->transform().SetLocalPosition({1, 0, 0}); }, true},
        {"the middle turned", [](Objects& o, Scene&) { o.mid->transform().SetLocalEulerAngles({0, 0, 30}); }, true},
        {"the root scaled", [](Objects& o, Scene&) { o.root->transform().SetLocalScale({2, 2, 2}); }, true},
        {"the root put where it was", [](Objects& o, Scene&) { o.root->transform().SetLocalPosition({0, 0, 0}); }, true},
        {"the other watched one moved", [](Objects& o, Scene&) { o.other->transform().SetPosition({0, 3, 0}); }, true},
        {"a child of the leaf moved", [](Objects& o, Scene&) { o.below->transform().SetLocalPosition({5, 0, 0}); }, false},
        {"an unrelated object moved", [](Objects& o, Scene&) { o.aside->transform().SetLocalPosition({5, 0, 0}); }, false},
        {"the leaf given another parent",
         [](Objects& o, Scene&) { o.leaf->transform().SetParent(&o.aside->transform()); }, true},
        {"the middle destroyed",
[](Objects& o, Scene& scene) { scene.Destroy(o.mid); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Objects o(scene());
        ChainWatch watch;
        // A watch that has been given nothing says changed, so a user who keeps a result works it
        // out the first time.
        EXPECT_TRUE(watch.Changed()) << "before watching";
        // Two separate chains are watched by one call, leaf with mid and root, and `other`. The
        // null among them must be accepted and skipped.
        watch.Watch({&o.leaf->transform(), &o.other->transform(), nullptr});
        EXPECT_FALSE(watch.Changed());
        c.act(o, scene());
        Frames(1); // destruction done; nothing else moves
        EXPECT_EQ(watch.Changed(), c.changed);
        // Watching again starts afresh from the poses as they are now.
        watch.Watch({&o.other->transform()});
        EXPECT_FALSE(watch.Changed());
        o.other->transform().SetLocalPosition({0, 9, 0});
        EXPECT_TRUE(watch.Changed());
        // All rounds share the fixture's scene, so each one clears away its top-level objects.
        // `aside` matters too, because in one case the leaf hangs under it by now.
        scene().Destroy(o.root);
        scene().Destroy(o.other);
        scene().Destroy(o.aside);
        Frames(1);
    }
}

TEST_F(ChainWatchTest, ACopyOrAClearedWatchSaysChangedAndAGoneOneLeavesTheTransformsAlone) {
    Objects o(scene());
    auto watch = std::make_unique<ChainWatch>();
    watch->Watch({&o.leaf->transform()});
    ChainWatch copy(*watch);
    // A copy does not take over what the source watches. It says changed, so its holder works the
    // result out anew, and the source goes on undisturbed.
    EXPECT_TRUE(copy.Changed());
    EXPECT_FALSE(watch->Changed());
    watch->Clear();
    EXPECT_TRUE(watch->Changed());
    // Unlinked when it goes: a later write or destruction must not reach it (the sanitizer build
    // catches a dangling link).
    watch->Watch({&o.leaf->transform()});
    // Assignment follows the same rule as copying: the source has only just begun to watch and has
    // seen no change, yet the copy says changed.
    copy = *watch;
    EXPECT_TRUE(copy.Changed());
    // The watch goes first, while the transforms still live. The write and the destruction that
    // follow would each run into a link it had left behind.
    watch.reset();
    o.leaf->transform().SetLocalPosition({1, 1, 1});
    scene().Destroy(o.root);
    Frames(1);
    EXPECT_TRUE(copy.Changed());
}
