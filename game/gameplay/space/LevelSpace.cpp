#include "game/gameplay/space/LevelSpace.h"

#include <limits>
#include <stdexcept>

#include "game/gameplay/space/Level.h"

namespace skyace {
namespace {
// Clamp with the lower bound winning when the bounds cross.
int ClampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
} // namespace

void LevelSpace::Awake() { Engine::Current().targetFrameRate = 60; }

int LevelSpace::Count() const {
    if (m_Levels.empty()) throw std::logic_error("LevelSpace has no levels");
    return static_cast<int>(m_Levels.size());
}

int LevelSpace::LevelIndex() const {
    int v = Engine::Current().prefs().GetInt(CurrentLevelKey, 0);
    // A list shortened by an update leaves a stored index beyond its end: read it as its remainder.
    int n = Count();
    if (v >= n) v %= n;
    return v < 0 ? 0 : v;
}

void LevelSpace::SetLevelIndex(int value) {
    int n = Count();
    int r = value % n; // truncating: the sign of `value`
    Engine::Current().prefs().SetInt(CurrentLevelKey, ClampInt(r, 0, n));
}

int LevelSpace::LevelCount() const {
    auto& prefs = Engine::Current().prefs();
    return prefs.HasKey(LevelCountKey) ? prefs.GetInt(LevelCountKey) : LevelIndex();
}

void LevelSpace::SetLevelCount(int value) { Engine::Current().prefs().SetInt(LevelCountKey, value); }

int LevelSpace::MaxLevel() const { return Engine::Current().prefs().GetInt(MaxLevelKey, 0); }

void LevelSpace::SetMaxLevel(int value) {
    int n = Count();
    Engine::Current().prefs().SetInt(MaxLevelKey, ClampInt(value % n, 3, n));
}

Level* LevelSpace::LoadLevel(int level) {
    if (level < 0 || level >= Count()) throw std::out_of_range("level index " + std::to_string(level) + " is out of range");
    Level* t = Assets().Get<Level>(m_Levels[static_cast<size_t>(level)]);
    if (!t) throw std::invalid_argument("no Level template at '" + m_Levels[static_cast<size_t>(level)] + "'");
    Level* created = Create(t);
    m_CurrentLevel = Ref<Level>(created);
    created->Index = LevelCount();
    return created;
}

void LevelSpace::NextLevel() {
    const int n = Count();
    // Read before the index moves: while the count has never been written it follows the index.
    const int count = LevelCount();
    if (MaxLevel() == n - 1) {
        // The last level has been reached: repeat a random level from index 3 on, never the same
        // twice in a row. With fewer than two such levels there is nothing to choose from, so play
        // goes on in order, wrapping around.
        if (n - 3 >= 2) {
            int current = LevelIndex();
            int next;
            do next = Rng().Range(3, n);
            while (next == current);
            SetLevelIndex(next);
        } else {
            SetLevelIndex(LevelIndex() + 1);
        }
    } else {
        SetLevelIndex(LevelIndex() + 1);
        SetMaxLevel(LevelIndex());
    }
    // A counter from the preferences may already be at the top; it stays there.
    if (count < std::numeric_limits<int>::max()) SetLevelCount(count + 1);
}

void LevelSpace::DestroyLevel() {
    Level* level = m_CurrentLevel.get();
    if (!level) return;
    level->gameObject().SetActive(false);
    level->Dispose();
}

void LevelSpace::Reflect(Reflector& r) {
    WorldSpace::Reflect(r);
    r.Field("m_Levels", m_Levels);
}

} // namespace skyace
