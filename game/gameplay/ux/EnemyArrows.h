#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/ChainWatch.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/CoreBehaviour.h"

namespace skyace {

class EnemyCombatAircraft;

// One arrow at the screen's edge: the head turns toward the enemy, the distance stays upright.
class EnemyArrow : public CoreBehaviour {
    SKY_TYPE(EnemyArrow, CoreBehaviour)
public:
    Ref<Image> m_Head;
    Ref<Text> m_Distance;

    void Reflect(Reflector& r) override {
        CoreBehaviour::Reflect(r);
        r.Field("m_Head", m_Head);
        r.Field("m_Distance", m_Distance);
    }
};

// Points at every live enemy the camera does not show: an arrow on the edge of the flight view, on
// the line from the player's aircraft to the enemy, the locked enemy's arrow in its own colour and
// larger. Placed before the frame is drawn, once the camera has moved (a run that draws nothing
// places none).
class EnemyArrows : public CoreBehaviour {
    SKY_TYPE(EnemyArrows, CoreBehaviour)
public:
    std::string m_Arrow = "EnemyArrow"; // template of one arrow
    Color m_Color{1, 1, 1, 1};
    Color m_LockedColor{1, 0.3f, 0.2f, 1};
    float m_LockedScale = 1.3f;
    // Canvas units kept clear at the left and bottom edges, and at the right and top edges (the top
    // bar is deep).
    Vector2 m_InsetLowerLeft{70, 120};
    Vector2 m_InsetUpperRight{70, 250};
    // How far beyond the picture's edge an enemy's centre may be and still count as seen (viewport
    // units): a wing tip in view is enough.
    float m_SeenMargin = 0.02f;
    // Canvas units an enemy's marker reaches out from the enemy, across and up and down (its ring
    // and the heading mark that circles it), and the locked enemy's sight with its ticks. A marker
    // that would reach under a kept-clear rectangle is not drawn: the enemy gets an arrow instead.
    float m_MarkerRadius = 145;
    float m_LockedMarkerRadius = 190;
    // Arrows closer together than this (canvas units) share one distance label, the nearest's.
    float m_LabelSpacing = 110;
    // Rectangles the arrows and markers keep out of (the counters at the top, the buttons, the
    // hints): an arrow that would sit on one slides along the edge past it, and an enemy whose
    // marker would reach under one gets an arrow instead. Arrows also keep this far apart (centre to centre, canvas
    // units), and this far from a kept-clear rectangle's border.
    std::vector<Ref<RectTransform>> m_KeepClear;
    float m_Spacing = 100;
    float m_Radius = 85; // the distance label reaches out sideways further than the head

    // What the last placement showed, for whoever needs to know (tests, the bot's recorder).
    struct Shown {
        EnemyCombatAircraft* enemy;
        Vector2 position; // canvas units from the view's centre
        float angle;      // degrees, counter-clockwise from screen right
        float distance;   // world units from the player's aircraft
        bool locked;
    };
    const std::vector<Shown>& shown() const { return m_Shown; }
    // Whether the arrow of shown()[i] tells its distance.
    bool IsLabelled(size_t i) const { return i < m_Labelled.size() && m_Labelled[i]; }

    void Initialize() override;
    void OnDisable() override;
    void PlaceHandler();

    void Reflect(Reflector& r) override {
        CoreBehaviour::Reflect(r);
        r.Field("m_Arrow", m_Arrow);
        r.Field("m_Color", m_Color);
        r.Field("m_LockedColor", m_LockedColor);
        r.Field("m_LockedScale", m_LockedScale);
        r.Field("m_InsetLowerLeft", m_InsetLowerLeft);
        r.Field("m_InsetUpperRight", m_InsetUpperRight);
        r.Field("m_SeenMargin", m_SeenMargin);
        r.Field("m_MarkerRadius", m_MarkerRadius);
        r.Field("m_LockedMarkerRadius", m_LockedMarkerRadius);
        r.Field("m_LabelSpacing", m_LabelSpacing);
        r.Field("m_KeepClear", m_KeepClear);
        r.Field("m_Spacing", m_Spacing);
        r.Field("m_Radius", m_Radius);
    }

private:
    EnemyArrow* ArrowAt(size_t i);
    // Slides the arrows along the inset edge [lo, hi] out of the kept-clear rectangles and apart.
    void SpreadAlongEdge(Vector2 lo, Vector2 hi);
    // The way into the view from the inset edge nearest `p`.
    Vector2 Inward(Vector2 p) const;
    // Fills m_KeptClear with the kept-clear rectangles shown now, as (min, max) corners in this view's
    // frame (`rect`, `size` across).
    void CollectKeptClear(const RectTransform& rect, Vector2 size);

    std::vector<Ref<EnemyArrow>> m_Pool;
    std::vector<Shown> m_Shown;
    std::vector<bool> m_Labelled;
    // Per-placement working lists, kept so a frame's placement allocates nothing once warmed up.
    std::vector<std::pair<Vector2, Vector2>> m_KeptClear;
    // What m_KeptClear was worked out from: the rectangles (each shown or not) and the view's size.
    // They move only with the layout, so it holds until a pose on the way up from one of them or
    // from the view is written, the hierarchy changes shape, or one of them comes or goes.
    std::vector<std::pair<const RectTransform*, bool>> m_KeptFrom;
    Vector2 m_KeptSize{-1};
    engine::ChainWatch m_KeptWatch;
    std::vector<const Transform*> m_KeptChains; // scratch of the watch
    std::vector<std::pair<float, float>> m_Blocked, m_Merged;
    std::vector<std::pair<float, size_t>> m_Order;
    Vector2 m_Lo{0}, m_Hi{0}; // the inset edge of the last placement
};

} // namespace skyace
