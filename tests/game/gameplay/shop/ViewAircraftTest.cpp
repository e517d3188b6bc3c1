/*
 * Drives the hangar's preview aircraft against the player's stored loadout. A test prepares the
 * loadout through Player(), then Open() loads the preview, which builds its models from what is
 * stored. After that, changes run both ways: fitting a part through the preview writes to the
 * loadout, and a missile change made on the loadout shows up in the preview. Paint and the removal
 * of old models need a frame to take effect, so tests step one before checking them.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Layers.h"
#include "game/gameplay/shop/ViewAircraft.h"
#include "game/gameplay/space/Gun.h"
#include "game/gameplay/space/Missle.h"
#include "game/gameplay/space/Slot.h"
#include "game/gameplay/shop/HangarTest.h"

using namespace skyace;
using namespace hangar_testing;

namespace {
class ViewAircraftTest : public HangarTest {
protected:
    // StartCore must have run first, and loadout changes meant to be part of the initial build
    // must be made before this call.
    ViewAircraft& Open() {
        auto objs = LoadObjects(json::array({Preview()}));
        preview = objs[0]->GetComponent<ViewAircraft>();
        // The counter is attached after loading, so whatever is raised during the load itself is
        // not counted.
        preview->OnChange.Add([this] { ++changes; });
        return *preview;
    }
    // Whether every active object of a model is on the "UI" layer.
    static bool OnUiLayer(engine::GameObject* model) {
        // A missing model counts as a failure, so a null pointer cannot pass as being on the
        // layer.
        if (!model) return false;
        bool all = model->layer == engine::layers::UI;
        for (size_t i = 0; i < model->transform().childCount(); ++i) {
            engine::GameObject& c = model->transform().GetChild(i).gameObject();
            // An inactive child is skipped together with everything below it, so its layer does
            // not matter.
            if (c.activeInHierarchy()) all = all && OnUiLayer(&c);
        }
        return all;
    }
    engine::Color BodyColor() { return preview->BodyModel()->GetComponent<engine::MeshRenderer>()->materials[0]->color; }
    const std::vector<std::string>& Slots() { return Player().Data().Slots(); }

    ViewAircraft* preview = nullptr;
    int changes = 0;
};
} // namespace

TEST_F(ViewAircraftTest, TheStoredLoadoutIsBuiltOnTheUiLayer) {
    StartCore();
    // Stored before the preview exists, so the missile can only appear if the initial build reads
    // the slots.
    Player().ApplyMissle(1, H("Missle_A"));
    Open();
    ASSERT_TRUE(preview->IsInitialized());
    EXPECT_EQ(preview->WingModel()->name, "Wing_A");
    EXPECT_EQ(preview->BodyModel()->name, "Body_A");
    EXPECT_EQ(preview->TailModel()->name, "Tail_A");
    EXPECT_EQ(preview->WingModel()->Parent()->name, "Main");
    ASSERT_NE(preview->GunModel(), nullptr);
    EXPECT_EQ(preview->GunModel()->gameObject().Parent()->name, "GunMount"); // the preview's own mount
    EXPECT_EQ(preview->SlotCount(), 2);
    ASSERT_NE(preview->MissleModel(1), nullptr);
    EXPECT_EQ(preview->MissleModel(1)->gameObject().Parent()->name, "Mount1");
    EXPECT_EQ(preview->MissleModel(0), nullptr);
    for (engine::GameObject* model : {preview->WingModel(), preview->BodyModel(), preview->TailModel(),
                                      &preview->GunModel()->gameObject(), &preview->MissleModel(1)->gameObject()})
        EXPECT_TRUE(OnUiLayer(model)) << model->name;
    Frames(1); // the colour scheme paints the models before its first frame
    EXPECT_EQ(BodyColor(), engine::Color(1, 0, 0, 1));
}

TEST_F(ViewAircraftTest, NewWingsDropEveryMissileAndEmptyEverySlot) {
    StartCore();
    Player().ApplyMissle(0, H("Missle_A"));
    Player().ApplyMissle(1, H("Missle_B"));
    Open();
    // Kept to inspect after the refit. It is read before the next frame, while the object is
    // switched off but still there; the scene search after the frame then finds no missile left.
    engine::GameObject* oldModel = &preview->MissleModel(0)->gameObject();
    preview->ApplyWing(H("Wing_B"));
    EXPECT_EQ(Player().Data().Wings(), H("Wing_B"));
    // The loadout holds four slots although these wings have three mounts, so the slot list is not
    // cut to the mount count.
    EXPECT_EQ(Slots(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(preview->SlotCount(), 3);
    EXPECT_EQ(preview->MissleModel(0), nullptr);
    EXPECT_EQ(preview->MissleModel(1), nullptr);
    EXPECT_FALSE(oldModel->activeSelf());
    Frames(1);
    EXPECT_TRUE(scene().FindObjectsOfType<Missle>().empty());
}

TEST_F(ViewAircraftTest, ABodyFitRepaintsTheStoredSchemeAndAGunFitDoesNot) {
    StartCore();
    Open();
    Player().ApplyColor(H("Color_B")); // stored only: nothing repaints yet
    Frames(1);
    EXPECT_EQ(BodyColor(), engine::Color(1, 0, 0, 1));
    // The stored scheme is already Color_B here, so a body that stays red proves the gun fit left
    // the paint alone.
    preview->ApplyGun(H("Gun_B"));
    Frames(1);
    EXPECT_EQ(BodyColor(), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(Player().Data().Gun(), H("Gun_B"));
    changes = 0;
    preview->ApplyBody(H("Body_B"));
    Frames(1);
    // Blue is the scheme stored earlier, picked up only now that the body has been refitted.
    EXPECT_EQ(BodyColor(), engine::Color(0, 0, 1, 1));
    EXPECT_EQ(Player().Data().Body(), H("Body_B"));
    EXPECT_GT(changes, 1); // its own layer pass and the colour's
}

TEST_F(ViewAircraftTest, EmptyingOneSlotLeavesTheOthersInPlace) {
    StartCore();
    Player().ApplyWings(H("Wing_B"));
    for (int i = 0; i < 3; ++i) Player().ApplyMissle(i, H("Missle_A"));
    Open();
    // Used below only for comparing addresses; the missile it points to may be gone once the slots
    // are re-applied.
    Missle* first = preview->MissleModel(0);
    // Without a name the call empties the slot.
    Player().ApplyMissle(1);
    EXPECT_EQ(preview->MissleModel(1), nullptr);
    ASSERT_NE(preview->MissleModel(0), nullptr);
    ASSERT_NE(preview->MissleModel(2), nullptr);
    EXPECT_NE(preview->MissleModel(0), first); // every change re-applies the stored slots
    // Filling a slot through the loadout shows it.
    Player().ApplyMissle(1, H("Missle_B"));
    ASSERT_NE(preview->MissleModel(1), nullptr);
    EXPECT_EQ(preview->MissleModel(1)->gameObject().name, "Missle_B");
}

TEST_F(ViewAircraftTest, AMissileBeyondTheWingsMountsIsNotShownAndTheLoadoutKeepsIt) {
    StartCore();
    Player().ApplyWings(H("Wing_B"));
    // These wings have mounts 0 to 2, so slot 3 can be stored but has nowhere to hang.
    Player().ApplyMissle(3, H("Missle_A"));
    Open();
    EXPECT_EQ(preview->MissleModel(3), nullptr);
    EXPECT_EQ(Slots()[3], H("Missle_A"));
}

TEST_F(ViewAircraftTest, ANameMissingFromTheCatalogueOrWithoutATemplateTouchesNeitherLoadoutNorListeners) {
    StartCore();
    Open();
    // A copy, not a reference, so it still holds the old values if one of the calls below changes
    // the loadout.
    const PlayerStorage::StorageData before = Player().Data();
    changes = 0;
    EXPECT_THROW(preview->ApplyBody("Hangar/Body_Z"), KeyNotFoundError);
    // Both refusals have to come before anything is stored or raised; the error type tells an
    // unknown name from an unsuitable template.
    EXPECT_THROW(preview->ApplyGun(H("Body_A")), std::invalid_argument); // a template without a gun
    EXPECT_EQ(Player().Data(), before);
    EXPECT_EQ(changes, 0);
}

TEST_F(ViewAircraftTest, InitialisingTwiceBuildsOnce) {
    StartCore();
    Open();
    engine::GameObject* wing = preview->WingModel();
    // A rebuild would replace the wing object, so the same pointer afterwards shows that the
    // second call built nothing.
    preview->Initialize();
    EXPECT_EQ(preview->WingModel(), wing);
    // One listener on the loadout: one re-apply per change.
    changes = 0;
    // Had the second Initialize subscribed again, this single change would count 2.
    Player().ApplyMissle(0, H("Missle_A"));
    EXPECT_EQ(changes, 1); // only the filled slot raises it, once per listener
}
