#include "game/gameplay/ux/EnemyArrows.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/render/Camera.h"
#include "game/gameplay/space/EnemyCombatAircraft.h"
#include "game/gameplay/space/Level.h"
#include "game/gameplay/space/PlayerCombatAircraft.h"

namespace skyace {
namespace {
struct ScreenPoint {
    Vector2 at;    // canvas units from the centre; only a direction when behind the camera
    bool inFront;
};

// The camera's matrices, worked out once for all the enemies of a placement.
struct View {
    Matrix4 view, proj;
    explicit View(const engine::Camera& cam) : view(cam.ViewMatrix()), proj(cam.ProjectionMatrix()) {}
};

// Where `world` is seen, in canvas units from the centre of a view `size` across; a point behind
// the camera keeps the side it lies on instead of the mirrored projection.
ScreenPoint Project(const View& cam, Vector3 world, Vector2 size) {
    Vector4 p = cam.view * Vector4(world, 1);
    const Matrix4& proj = cam.proj;
    Vector2 s{proj[0][0] * p.x * size.x * 0.5f, proj[1][1] * p.y * size.y * 0.5f};
    if (p.z > 1e-3f) return {s / p.z, true};
    return {s * 1e4f, false};
}

// The inset edge as one line, counter-clockwise from its lower-left corner: bottom, right, top, left.
struct Perimeter {
    Vector2 lo, hi;
    float w() const { return hi.x - lo.x; }
    float h() const { return hi.y - lo.y; }
    float length() const { return 2 * (w() + h()); }
    float At(Vector2 p) const {
        const float d[4] = {std::abs(p.y - lo.y), std::abs(p.x - hi.x), std::abs(p.y - hi.y), std::abs(p.x - lo.x)};
        int e = static_cast<int>(std::min_element(d, d + 4) - d);
        switch (e) {
        case 0: return p.x - lo.x;
        case 1: return w() + (p.y - lo.y);
        case 2: return w() + h() + (hi.x - p.x);
        default: return 2 * w() + h() + (hi.y - p.y);
        }
    }
    Vector2 Point(float s) const {
        s = std::clamp(s, 0.0f, length());
        if (s <= w()) return {lo.x + s, lo.y};
        if (s <= w() + h()) return {hi.x, lo.y + s - w()};
        if (s <= 2 * w() + h()) return {hi.x - (s - w() - h()), hi.y};
        return {lo.x, hi.y - (s - 2 * w() - h())};
    }
    // The stretches of the line inside `r` (min, max corners).
    void Blocked(Vector2 rmin, Vector2 rmax, std::vector<std::pair<float, float>>& out) const {
        // Bottom and top run along x, right and left along y.
        auto span = [&](float a, float b, float min, float max) { return std::pair{std::max(a, min), std::min(b, max)}; };
        if (rmin.y <= lo.y && lo.y <= rmax.y) {
            auto [a, b] = span(rmin.x, rmax.x, lo.x, hi.x);
            if (a <= b) out.push_back({a - lo.x, b - lo.x});
        }
        if (rmin.x <= hi.x && hi.x <= rmax.x) {
            auto [a, b] = span(rmin.y, rmax.y, lo.y, hi.y);
            if (a <= b) out.push_back({w() + a - lo.y, w() + b - lo.y});
        }
        if (rmin.y <= hi.y && hi.y <= rmax.y) {
            auto [a, b] = span(rmin.x, rmax.x, lo.x, hi.x);
            if (a <= b) out.push_back({w() + h() + hi.x - b, w() + h() + hi.x - a});
        }
        if (rmin.x <= lo.x && lo.x <= rmax.x) {
            auto [a, b] = span(rmin.y, rmax.y, lo.y, hi.y);
            if (a <= b) out.push_back({2 * w() + h() + hi.y - b, 2 * w() + h() + hi.y - a});
        }
    }
};
} // namespace

void EnemyArrows::Initialize() {
    CoreBehaviour::Initialize();
    auto& beforeDraw = engine::Engine::Current().onBeforeDraw();
    beforeDraw.Remove(this, &EnemyArrows::PlaceHandler);
    beforeDraw.Add(this, &EnemyArrows::PlaceHandler);
}

void EnemyArrows::OnDisable() {
    engine::Engine::Current().onBeforeDraw().Remove(this, &EnemyArrows::PlaceHandler);
    CoreBehaviour::OnDisable();
}

EnemyArrow* EnemyArrows::ArrowAt(size_t i) {
    while (m_Pool.size() <= i) {
        EnemyArrow* made = nullptr;
        if (EnemyArrow* t = Assets().Get<EnemyArrow>(m_Arrow)) made = Create(t, transform());
        if (!made) return nullptr;
        m_Pool.emplace_back(made);
    }
    return m_Pool[i].get();
}

void EnemyArrows::PlaceHandler() {
    m_Shown.clear();
    bool measured = false; // distances from a player still in play
    Level* level = Entities().Get<Level>();
    engine::Camera* cam = engine::Camera::Main();
    auto* rect = GetComponent<RectTransform>();
    if (level && cam && rect) {
        const Vector2 size = rect->size();
        const View view(*cam);
        PlayerCombatAircraft* player = level->Player();
        bool playerInPlay = player && !player->IsDisposed();
        measured = playerInPlay;
        // The arrows start from the player's aircraft, which the camera keeps near the middle.
        Vector2 from{0};
        if (playerInPlay) {
            ScreenPoint p = Project(view, player->transform().position(), size);
            if (p.inFront) from = p.at;
        }
        const Vector2 lo = m_Lo = -size * 0.5f + m_InsetLowerLeft;
        const Vector2 hi = m_Hi = size * 0.5f - m_InsetUpperRight;
        from = glm::clamp(from, lo, hi);
        const Vector2 seen = size * (0.5f + m_SeenMargin);
        CollectKeptClear(*rect, size);
        const auto& hidden = m_KeptClear;
        Aircraft* locked = playerInPlay ? player->Target() : nullptr;
        for (const auto& ref : level->EnemyList()) {
            EnemyCombatAircraft* enemy = ref.get();
            if (!enemy || enemy->IsDisposed()) continue;
            ScreenPoint p = Project(view, enemy->transform().position(), size);
            const bool isLocked = enemy == locked;
            // A marker reaching under a counter at the top or a button is as good as out of view:
            // the enemy gets an arrow beside it instead.
            const float reach = isLocked ? m_LockedMarkerRadius : m_MarkerRadius;
            const bool covered = std::any_of(hidden.begin(), hidden.end(), [&](const auto& r) {
                return glm::all(glm::greaterThan(p.at, r.first - reach)) && glm::all(glm::lessThan(p.at, r.second + reach));
            });
            const bool inView = p.inFront && !covered && std::abs(p.at.x) <= seen.x && std::abs(p.at.y) <= seen.y;
            if (IEnemyMarker* marker = enemy->enemyInfo()) marker->Show(inView);
            if (isLocked)
                if (IPlayerMarker* sight = player->userInterface()) sight->ShowTarget(inView);
            if (inView) continue;
            Vector2 d = p.at - from;
            if (glm::length(d) < 1e-4f) continue;
            // Out along d from the start point to the first inset edge.
            float t = std::numeric_limits<float>::max();
            for (int a = 0; a < 2; ++a) {
                if (d[a] > 1e-6f) t = std::min(t, (hi[a] - from[a]) / d[a]);
                else if (d[a] < -1e-6f) t = std::min(t, (lo[a] - from[a]) / d[a]);
            }
            float distance = playerInPlay ? glm::distance(enemy->transform().position(), player->transform().position()) : 0;
            m_Shown.push_back({enemy, from + d * t, glm::degrees(std::atan2(d.y, d.x)), distance, isLocked});
        }
    }
    // Drawn farthest first, so the nearest arrows, and the locked one above all, come out on top;
    // where arrows crowd together (a group of enemies) only the nearest of them tells its distance.
    std::stable_sort(m_Shown.begin(), m_Shown.end(), [](const Shown& a, const Shown& b) {
        if (a.locked != b.locked) return b.locked;
        return a.distance > b.distance;
    });
    m_Labelled.assign(m_Shown.size(), false);
    for (size_t i = m_Shown.size(); i-- > 0;) {
        bool crowded = false;
        for (size_t j = i + 1; j < m_Shown.size() && !crowded; ++j)
            crowded = m_Labelled[j] && glm::distance(m_Shown[i].position, m_Shown[j].position) < m_LabelSpacing;
        m_Labelled[i] = measured && !crowded;
    }
    SpreadAlongEdge(m_Lo, m_Hi);
    // The arrows hang in this view's rectangle and their labels in the arrows' own: worked out once.
    auto* area = GetComponent<RectTransform>();
    const RectTransform::Rect areaRect = area && !m_Shown.empty() ? area->rect() : RectTransform::Rect{};
    for (size_t i = 0; i < std::max(m_Shown.size(), m_Pool.size()); ++i) {
        if (i >= m_Shown.size()) {
            if (EnemyArrow* unused = m_Pool[i].get()) unused->gameObject().SetActive(false);
            continue;
        }
        EnemyArrow* arrow = ArrowAt(i);
        if (!arrow) break;
        const Shown& s = m_Shown[i];
        arrow->gameObject().SetActive(true);
        auto* r = arrow->GetComponent<RectTransform>();
        const bool inArea = r && area && arrow->transform().parent() == &area->transform();
        if (inArea) r->SetAnchoredPosition(s.position, areaRect);
        else if (r) r->SetAnchoredPosition(s.position);
        arrow->transform().SetLocalScale(Vector3(s.locked ? m_LockedScale : 1.0f));
        if (Image* head = arrow->m_Head.get()) {
            head->transform().SetLocalEulerAngles({0, 0, s.angle});
            head->color = s.locked ? m_LockedColor : m_Color;
        }
        if (Text* label = arrow->m_Distance.get()) {
            label->gameObject().SetActive(m_Labelled[i]);
            label->SetText(std::to_string(static_cast<int>(std::lround(s.distance))));
            label->color = s.locked ? m_LockedColor : m_Color;
            // Straight in from the edge the arrow sits on, so along the edge it reaches no further
            // than the arrow's own keep-clear radius; farther out sideways, as the digits run so.
            if (auto* lr = label->GetComponent<RectTransform>()) {
                const Vector2 at = Inward(s.position) * Vector2{88, 66};
                if (inArea && label->transform().parent() == &arrow->transform()) lr->SetAnchoredPosition(at, r->RectIn(areaRect));
                else lr->SetAnchoredPosition(at);
            }
        }
    }
}

Vector2 EnemyArrows::Inward(Vector2 p) const {
    const float d[4] = {std::abs(p.y - m_Lo.y), std::abs(p.x - m_Hi.x), std::abs(p.y - m_Hi.y), std::abs(p.x - m_Lo.x)};
    switch (std::min_element(d, d + 4) - d) {
    case 0: return {0, 1};
    case 1: return {-1, 0};
    case 2: return {0, -1};
    default: return {1, 0};
    }
}

void EnemyArrows::CollectKeptClear(const RectTransform& rect, Vector2 size) {
    bool same = !m_KeptWatch.Changed() && size == m_KeptSize && m_KeptFrom.size() == m_KeepClear.size();
    for (size_t i = 0; same && i < m_KeepClear.size(); ++i) {
        const RectTransform* r = m_KeepClear[i].get();
        same = r == m_KeptFrom[i].first && (r && r->gameObject().activeInHierarchy()) == m_KeptFrom[i].second;
    }
    if (same) return;
    std::vector<std::pair<Vector2, Vector2>>& out = m_KeptClear;
    out.clear();
    m_KeptFrom.clear();
    m_KeptChains.clear();
    m_KeptChains.push_back(&rect.transform());
    for (const auto& keep : m_KeepClear) {
        RectTransform* r = keep.get();
        const bool shown = r && r->gameObject().activeInHierarchy();
        m_KeptFrom.push_back({r, shown});
        if (!shown) continue;
        m_KeptChains.push_back(&r->transform());
        Vector3 corners[4];
        r->GetWorldCorners(corners);
        Vector2 a = rect.WorldToLocal(corners[0]), b = rect.WorldToLocal(corners[2]);
        out.push_back({glm::min(a, b), glm::max(a, b)});
    }
    m_KeptSize = size;
    m_KeptWatch.Watch(m_KeptChains);
}

void EnemyArrows::SpreadAlongEdge(Vector2 lo, Vector2 hi) {
    if (m_Shown.empty() || hi.x <= lo.x || hi.y <= lo.y) return;
    const Perimeter edge{lo, hi};
    // m_KeptClear was collected by this frame's placement, which found the arrows to spread.
    std::vector<std::pair<float, float>>& blocked = m_Blocked;
    blocked.clear();
    for (const auto& [min, max] : m_KeptClear) edge.Blocked(min - m_Radius, max + m_Radius, blocked);
    std::sort(blocked.begin(), blocked.end());
    std::vector<std::pair<float, float>>& merged = m_Merged;
    merged.clear();
    for (const auto& b : blocked) {
        if (!merged.empty() && b.first <= merged.back().second) merged.back().second = std::max(merged.back().second, b.second);
        else merged.push_back(b);
    }
    const float length = edge.length();
    // Out of a blocked stretch by its nearer end (one that stays on the line); forward only: past it.
    auto clear = [&](float s, bool forwardOnly) {
        // Pushed past the line's end, an arrow carries on from its start.
        const float lap = std::floor(s / length) * length;
        s -= lap;
        for (const auto& [a, b] : merged) {
            // A stretch from the line's start takes its start too: that corner is its own.
            if ((a > 0 ? s <= a : s < a) || s >= b) continue;
            bool back = !forwardOnly && a > 0 && (s - a < b - s || b >= length);
            s = back ? a : b;
        }
        return s + lap;
    };
    std::vector<std::pair<float, size_t>>& order = m_Order;
    order.clear();
    for (size_t i = 0; i < m_Shown.size(); ++i) order.push_back({clear(edge.At(m_Shown[i].position), false), i});
    std::sort(order.begin(), order.end());
    float last = -std::numeric_limits<float>::max();
    for (auto& [s, i] : order) {
        s = std::max(s, last + m_Spacing);
        // Pushed into a blocked stretch by its neighbour: past it.
        for (float before = -1; before != s;) {
            before = s;
            s = clear(s, true);
            // Round a corner the straight gap is shorter than the way along the edge.
            while (last > -length && glm::distance(edge.Point(std::fmod(s, length)), edge.Point(std::fmod(last, length))) < m_Spacing) s += 4;
        }
        last = s;
        m_Shown[i].position = edge.Point(std::fmod(s, length));
    }
}

} // namespace skyace
