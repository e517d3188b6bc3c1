/*
 * Checks how LevelSpace keeps the player's progress, chooses the next level, and loads and
 * destroys levels. Progress lives in the engine's prefs under CurrentLevel, MaxLevel and
 * LevelCount, so the tests can write it there directly or through the setters. The index stays
 * inside the level list, while the count goes on rising with each NextLevel and numbers the loaded
 * level. Loading makes the level a child of the space; a caller destroys the old one before
 * loading again.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/scene/BindableEvent.h"

#include "game/gameplay/space/Level.h"
#include "game/gameplay/space/LevelSpace.h"
#include "SpaceTest.h"

using namespace space_testing;

namespace {

class LevelSpaceTest : public SpaceTest {
protected:
    // The same level is listed several times, as only the length of the list matters to the index
    // rules. The first object given to StartScene is root 1, not root 0.
    LevelSpace& Space(int levels) {
        json names = json::array();
        for (int i = 0; i < levels; ++i) names.push_back("Space/Level_T");
        StartScene({{{"name", "LevelSpace"}, {"components", {{{"type", "LevelSpace"}, {"m_Levels", names}}}}}});
        return *m_Roots[1]->GetComponent<LevelSpace>();
    }
    // The index after each of `calls` NextLevel calls.
    std::vector<int> Sequence(LevelSpace& s, int calls) {
        std::vector<int> out;
        for (int i = 0; i < calls; ++i) {
            s.NextLevel();
            out.push_back(s.LevelIndex());
        }
        return out;
    }
};
using Ints = std::vector<int>;

} // namespace

TEST_F(LevelSpaceTest, AFreshPlayerStartsAtZeroAndTheCountFollowsTheIndexUntilWritten) {
    LevelSpace& s = Space(10);
    EXPECT_EQ(s.LevelIndex(), 0);
    EXPECT_EQ(s.MaxLevel(), 0);
    EXPECT_EQ(s.LevelCount(), 0);
    EXPECT_EQ(engine().targetFrameRate, 60);
    // Written past the component on purpose: the getter reads the prefs anew, and LevelCount falls
    // back to CurrentLevel while it has no value of its own.
    engine().prefs().SetInt("CurrentLevel", 4);
    EXPECT_EQ(s.LevelCount(), 4);
    s.SetLevelCount(2);
    EXPECT_EQ(s.LevelCount(), 2);
}

TEST_F(LevelSpaceTest, WritingRulesOfTheIndexAndTheHighestLevel) {
    LevelSpace& s = Space(10);
    struct Case {
        int written;
        int index;    // stored for LevelIndex
        int maxLevel; // stored for MaxLevel
    };
    // With ten levels the index is the remainder, 13 % 10 = 3, and a negative value gives 0. The
    // highest level uses the same result but never less than 3. It does not remember a larger
    // earlier value: after 9 was stored, writing 10 stores 3.
    const Case cases[] = {{0, 0, 3}, {1, 1, 3}, {5, 5, 5}, {9, 9, 9}, {10, 0, 3}, {13, 3, 3}, {19, 9, 9}, {-1, 0, 3}, {-12, 0, 3}};
    for (const Case& c : cases) {
        s.SetLevelIndex(c.written);
        s.SetMaxLevel(c.written);
        // The default of -100 is no case's expected value, so a key that was never written fails
        // the check.
        EXPECT_EQ(engine().prefs().GetInt("CurrentLevel", -100), c.index) << c.written;
        EXPECT_EQ(engine().prefs().GetInt("MaxLevel", -100), c.maxLevel) << c.written;
    }
    s.SetLevelCount(-7);
    EXPECT_EQ(engine().prefs().GetInt("LevelCount", 0), -7); // stored as given
}

TEST_F(LevelSpaceTest, ALevelCountAtTheTopStaysThere) {
    LevelSpace& s = Space(10);
    // This is the largest 32-bit int. Adding one would overflow, which is undefined for signed
    // integers, so the count has to hold while the index moves on.
    s.SetLevelCount(2147483647);
    s.NextLevel();
    EXPECT_EQ(s.LevelCount(), 2147483647);
    EXPECT_EQ(s.LevelIndex(), 1); // play goes on
}

TEST_F(LevelSpaceTest, AStoredIndexBeyondAShortenedListReadsAsItsRemainder) {
    LevelSpace& s = Space(4);
    // 9 % 4 = 1, so the stored index still names an existing level and LoadLevel can use it.
    engine().prefs().SetInt("CurrentLevel", 9);
    EXPECT_EQ(s.LevelIndex(), 1);
    Level* level = s.LoadLevel();
    ASSERT_NE(level, nullptr);
}

TEST_F(LevelSpaceTest, TenLevelsPlayInOrderThenRepeatRandomlyFromTheFourthOn) {
    LevelSpace& s = Space(10);
    s.NextLevel();
    EXPECT_EQ(s.LevelIndex(), 1);
    EXPECT_EQ(s.MaxLevel(), 3); // the floor of 3
    for (int i = 0; i < 8; ++i) s.NextLevel();
    EXPECT_EQ(s.LevelIndex(), 9);
    EXPECT_EQ(s.MaxLevel(), 9);
    EXPECT_EQ(s.LevelCount(), 9);
    s.NextLevel();
    EXPECT_GE(s.LevelIndex(), 3);
    // The repeat range includes 9, but the level just played is left out of the draw, and here
    // that was 9.
    EXPECT_LT(s.LevelIndex(), 9);
    EXPECT_EQ(s.LevelCount(), 10);
    EXPECT_EQ(s.MaxLevel(), 9);

    std::set<int> seen;
    int previous = s.LevelIndex();
    // So many draws make it practically impossible to miss one of the seven indices by chance.
    for (int i = 0; i < 300; ++i) {
        s.NextLevel();
        int now = s.LevelIndex();
        EXPECT_NE(now, previous);
        EXPECT_GE(now, 3);
        EXPECT_LE(now, 9);
        seen.insert(now);
        previous = now;
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6, 7, 8, 9}));
    // Ten calls before the loop and 300 in it.
    EXPECT_EQ(s.LevelCount(), 310);
}

TEST_F(LevelSpaceTest, ShortListsAlwaysMoveOnAndWrapAround) {
    struct Case {
        int levels;
        Ints sequence;
    };
    // The expected sequences can be exact even where the repeat is random: with five levels the
    // range is 3 to 4, and leaving out the current one leaves a single choice.
    const Case cases[] = {
        {1, {0, 0, 0, 0}},
        {2, {1, 0, 1, 0, 1}},
        {3, {1, 2, 0, 1, 2, 0}},
        // Four levels: the repeat would have only index 3 to choose; play goes on in order instead.
        {4, {1, 2, 3, 0, 1, 2, 3, 0}},
        // Five: indices 3 and 4 alternate once the last has been reached.
        {5, {1, 2, 3, 4, 3, 4, 3, 4}},
    };
    for (const Case& c : cases) {
        Restart();
        engine().prefs().DeleteAll(); // a fresh install for every list
        engine().types().Register<FakeViews>();
        LevelSpace& s = Space(c.levels);
        EXPECT_EQ(Sequence(s, static_cast<int>(c.sequence.size())), c.sequence) << c.levels << " levels";
        // The count rises with each call, even for the one-level list whose index stays at 0.
        EXPECT_EQ(s.LevelCount(), static_cast<int>(c.sequence.size()));
    }
}

TEST_F(LevelSpaceTest, LoadingCreatesTheLevelAsAChildNumberedByTheCountAndDestroyingDisposesIt) {
    LevelSpace& s = Space(3);
    s.SetLevelCount(7);
    Level* level = s.LoadLevel(1);
    ASSERT_NE(level, nullptr);
    // The level is numbered by the count of 7, not by its list index of 1.
    EXPECT_EQ(level->Index, 7);
    EXPECT_EQ(level->transform().parent(), &s.transform());
    EXPECT_EQ(s.CurrentLevel(), level);
    // Becomes false once the level is gone. DestroyLevel only disposes the level; it is freed by
    // the following frame, so reading it through the pointer just after the call is still valid.
    engine::Ref<Level> ref(level);
    s.DestroyLevel();
    EXPECT_TRUE(level->IsDisposed());
    Frames(1);
    EXPECT_FALSE(ref);
    s.DestroyLevel(); // nothing left to destroy
    // Valid indices are 0 to 2. An index passed in is not wrapped round as a stored one is.
    EXPECT_THROW(s.LoadLevel(3), std::out_of_range);
}

TEST_F(LevelSpaceTest, AnEventBoundToRestartLoadsTheCurrentIndexAgain) {
    LevelSpace& s = Space(3);
    s.SetLevelIndex(2);
    Level* first = s.LoadLevel();
    engine::BindableEvent<> pressed;
    pressed.bindings.push_back({engine::Ref<engine::Component>(&s), "Restart", {}});
    ASSERT_NO_THROW(pressed.Validate("a restart button"));
    // No frame runs before the restart, so the old level still occupies its memory and the new one
    // cannot get the same address; the comparison below relies on that.
    s.DestroyLevel(); // callers tear the old level down first
    pressed.Invoke();
    Level* again = s.CurrentLevel();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first);
    EXPECT_EQ(s.LevelIndex(), 2);
    EXPECT_EQ(again->transform().parent(), &s.transform());
}
