/*
 * Builds and drives the picture of a playing ad. Create makes a root object with a canvas, and
 * Build hangs the widgets under it once, keeping handles to the ones that change. From then on
 * Update reads the ad's state from AdMediation and writes it into those widgets. The layer keeps
 * no clock of its own: motion, progress and countdown all follow the mediation's elapsed and
 * remaining time. Taps and the back key go the other way, as calls to Click and Close.
 */
#include "engine/sdk/AdScreen.h"

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/sdk/AdMediation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::sdk {

namespace {

// The made-up games the simulated network advertises.
struct Creative {
    const char* title;
    const char* tagline;
    const char* action;
    Color sky, ground, panel, orb, accent;
};
const Creative Creatives[] = {
    {"HARBOR BLOCKS", "Stack the cargo. Sail the sea.", "PLAY NOW",
     {0.10f, 0.32f, 0.55f, 1}, {0.05f, 0.16f, 0.30f, 1}, {0.18f, 0.50f, 0.75f, 1}, {1.00f, 0.78f, 0.25f, 1},
     {0.20f, 0.80f, 0.40f, 1}},
    {"KITCHEN RUSH", "Cook fast. Serve faster.", "INSTALL",
     {0.75f, 0.28f, 0.22f, 1}, {0.40f, 0.10f, 0.12f, 1}, {0.95f, 0.55f, 0.30f, 1}, {1.00f, 0.95f, 0.80f, 1},
     {0.15f, 0.70f, 0.35f, 1}},
    {"GEM ORBIT", "Match three among the stars.", "PLAY FREE",
     {0.22f, 0.12f, 0.42f, 1}, {0.08f, 0.05f, 0.18f, 1}, {0.45f, 0.25f, 0.75f, 1}, {0.40f, 0.95f, 0.95f, 1},
     {0.95f, 0.40f, 0.65f, 1}},
    {"TINY TYCOON", "Build a city in your pocket.", "GET IT",
     {0.20f, 0.55f, 0.35f, 1}, {0.08f, 0.25f, 0.15f, 1}, {0.45f, 0.75f, 0.45f, 1}, {1.00f, 1.00f, 1.00f, 1},
     {0.95f, 0.60f, 0.10f, 1}},
};
// Taken from the table's size, so a new creative needs only a new row.
constexpr int Count = static_cast<int>(sizeof Creatives / sizeof Creatives[0]);

const Color White{1, 1, 1, 1};
const Color Shade{0, 0, 0, 0.55f};

// Used in two ways here: anchors that span an area with a zero size, so the node follows its
// parent's size, or both anchors on one point with a fixed size around it.
GameObject* Node(Scene& scene, const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                 Vector2 size = {0, 0}, Vector2 position = {0, 0}) {
    GameObject* g = scene.CreateObject(name, parent);
    auto* r = g->AddComponent<RectTransform>();
    r->SetAnchors(anchorMin, anchorMax);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(position);
    return g;
}

Image* Fill(GameObject* g, Color c, const char* sprite = "", bool catchesPointers = false) {
    auto* img = g->AddComponent<Image>();
    img->color = c;
    img->sprite.path = sprite;
    // Off unless asked for. Only the backdrop, the action button and the close button catch
    // pointers; the other images are decoration.
    img->raycastTarget = catchesPointers;
    if (img->sprite.path == "UI/Rounded") img->imageType = ImageType::Sliced; // keeps its corners round
    return img;
}

Text* Label(GameObject* g, const std::string& text, int size, TextAnchor align, bool bold = false, Color c = White) {
    auto* t = g->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = align;
    t->bold = bold;
    t->color = c;
    // Text lies over the buttons, so it must not take the pointer meant for them.
    t->raycastTarget = false;
    return t;
}

} // namespace

int AdScreen::CreativeCount() { return Count; }

GameObject* AdScreen::Create(Scene& scene, AdMediation& ads) {
    GameObject* root = Node(scene, "AdLayer", nullptr, {0, 0}, {1, 1});
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = SortingOrder;
    auto* screen = root->AddComponent<AdScreen>();
    screen->Build(ads);
    // Comes after Build so that it covers the finished tree of widgets.
    canvas->Refresh();
    return root;
}

void AdScreen::Build(AdMediation& ads) {
    m_Ads = &ads;
    const AdMediation::ShowingAd* ad = ads.Current();
    // The modulo keeps the index inside the table: with four creatives, number 5 shows entry 1.
    // With no current ad the first creative is used and the credit line names no network.
    m_Creative = ad ? ad->creative % Count : 0;
    const Creative& c = Creatives[m_Creative];
    Scene& scene = *gameObject().scene();
    Transform* root = &transform();

    // The backdrop takes every pointer: the game under the ad cannot be touched.
    Fill(Node(scene, "Backdrop", root, {0, 0}, {1, 1}), c.ground, "", true);
    Fill(Node(scene, "Sky", root, {0, 0.42f}, {1, 1}), c.sky);

    GameObject* picture = Node(scene, "Picture", root, {0.08f, 0.34f}, {0.92f, 0.72f});
    Fill(picture, c.panel, "UI/Rounded");
    Transform* pic = &picture->transform();
    GameObject* ring = Node(scene, "Ring", pic, {0.5f, 0.5f}, {0.5f, 0.5f}, {360, 360});
    Fill(ring, {c.orb.r, c.orb.g, c.orb.b, 0.6f}, "UI/Ring");
    m_Ring = ring->GetComponent<RectTransform>();
    for (int i = 0; i < 3; ++i) {
        // The orbs shrink with their index: 150, 120 and 90 units across. Their positions are left
        // to Animate.
        GameObject* orb = Node(scene, "Orb", pic, {0.5f, 0.5f}, {0.5f, 0.5f}, Vector2(150.0f - 30.0f * i));
        Fill(orb, i == 1 ? c.accent : c.orb, "UI/Circle");
        m_Orbs[i] = orb->GetComponent<RectTransform>();
    }
    GameObject* hero = Node(scene, "Hero", pic, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200});
    Fill(hero, White, "UI/Rounded");
    // A child of the hero, so it moves and tilts with it without a handle of its own.
    Fill(Node(scene, "HeroMark", &hero->transform(), {0.2f, 0.2f}, {0.8f, 0.8f}), c.accent, "UI/Circle");
    m_Hero = hero->GetComponent<RectTransform>();

    Label(Node(scene, "Title", root, {0.05f, 0.80f}, {0.95f, 0.88f}), c.title, 88, TextAnchor::MiddleCenter, true);
    Label(Node(scene, "Tagline", root, {0.05f, 0.74f}, {0.95f, 0.79f}), c.tagline, 48, TextAnchor::MiddleCenter);

    GameObject* action = Node(scene, "Action", root, {0.18f, 0.20f}, {0.82f, 0.27f});
    Fill(action, c.accent, "UI/Rounded", true);
    m_ActionButton = action->AddComponent<Button>();
    // The label changes on each tap, whether or not the mediation still reports the click, which
    // it does once per ad.
    m_ActionButton->onClick.AddListener([this] {
        if (m_Ads) m_Ads->Click();
        if (Text* t = m_Action.get()) t->SetText("OPENING STORE...");
    });
    m_Action = Label(Node(scene, "Label", &action->transform(), {0, 0}, {1, 1}), c.action, 64, TextAnchor::MiddleCenter, true);

    const std::string where = ad ? ad->info.adNetwork + "  \xC2\xB7  " + ad->placement : "";
    GameObject* credit = Node(scene, "Credit", root, {0, 0.012f}, {1, 0.06f});
    Fill(credit, Shade);
    Label(Node(scene, "Text", &credit->transform(), {0.04f, 0}, {0.96f, 1}), "Ad  \xC2\xB7  " + where, 34,
          TextAnchor::MiddleCenter);
    GameObject* track = Node(scene, "Track", root, {0, 0}, {1, 0.012f});
    Fill(track, Shade);
    m_Progress = Fill(Node(scene, "Progress", &track->transform(), {0, 0}, {1, 1}), White);
    // The filled type is what makes fillAmount show as a growing bar; Update moves it from 0 to 1.
    m_Progress->imageType = ImageType::Filled;
    m_Progress->fillAmount = 0;

    GameObject* status = Node(scene, "Status", root, {0, 0.93f}, {1, 1});
    Fill(status, Shade);
    m_Status = Label(Node(scene, "Text", &status->transform(), {0.05f, 0}, {0.75f, 1}), "", 40, TextAnchor::MiddleLeft);

    // The countdown and, in the same corner, the close control once the ad allows it.
    GameObject* badge = Node(scene, "Countdown", root, {1, 1}, {1, 1}, {110, 110}, {-80, -67});
    Fill(badge, Shade, "UI/Circle");
    m_CountdownDial = Fill(Node(scene, "Dial", &badge->transform(), {0, 0}, {1, 1}), White, "UI/Ring");
    m_CountdownDial->imageType = ImageType::Filled;
    m_CountdownDial->fillMethod = FillMethod::Radial360;
    m_CountdownDial->fillOrigin = 2;
    m_Countdown = Label(Node(scene, "Seconds", &badge->transform(), {0, 0}, {1, 1}), "", 48, TextAnchor::MiddleCenter, true);
    m_CountdownBadge = badge;

    // Same anchor, size and offset as the countdown badge. Update keeps just one of the two
    // active, so move them together.
    GameObject* close = Node(scene, "Close", root, {1, 1}, {1, 1}, {110, 110}, {-80, -67});
    Fill(close, {0.05f, 0.05f, 0.05f, 0.85f}, "UI/Circle", true);
    close->AddComponent<Button>()->onClick.AddListener([this] {
        // Asks again at the moment of the click, because the button's visibility dates from the
        // last Update. The back key skips this test on purpose: it may close the ad early.
        if (m_Ads && m_Ads->CanClose()) m_Ads->Close();
    });
    Label(Node(scene, "Cross", &close->transform(), {0, 0}, {1, 1}), "\xE2\x9C\x95", 56, TextAnchor::MiddleCenter, true);
    m_Close = close;
    close->SetActive(false);
    // Fills in the texts and bars at once, so the layer does not start with blank labels until its
    // next update.
    Update();
}

Button* AdScreen::CloseButton() const {
    GameObject* g = m_Close.get();
    return g ? g->GetComponent<Button>() : nullptr;
}
Button* AdScreen::ActionButton() const { return m_ActionButton.get(); }
const Text* AdScreen::Status() const { return m_Status.get(); }

// Places everything as a function of t alone, with no state carried between frames, so uneven
// frame times cannot make the motion drift.
void AdScreen::Animate(float t) {
    const float w = 0.8f;
    for (int i = 0; i < 3; ++i) {
        if (RectTransform* orb = m_Orbs[i].get()) {
            // Each orb gets its own speed and starting angle, which keeps them apart: orb 0 runs
            // at 0.9 radians a second from 0, orb 1 at 1.25 from 2.1.
            const float phase = t * (0.9f + 0.35f * i) + i * 2.1f;
            orb->SetAnchoredPosition({std::sin(phase) * 300.0f, std::sin(phase * 1.7f + i) * 220.0f});
        }
    }
    if (RectTransform* ring = m_Ring.get()) {
        // Swings between 0.85 and 1.15, so the 360 unit ring pulses from 306 to 414.
        const float s = 1.0f + 0.15f * std::sin(t * 3.0f);
        ring->transform().SetLocalScale(Vector3(s, s, 1));
    }
    if (RectTransform* hero = m_Hero.get()) {
        hero->SetAnchoredPosition({0, std::sin(t * 2.0f * w) * 40.0f});
        hero->transform().SetLocalEulerAngles({0, 0, std::sin(t * 1.3f) * 18.0f});
    }
}

void AdScreen::Update() {
    AdMediation* ads = m_Ads;
    // Past this check Current() is not null, which the dereference below relies on.
    if (!ads || !ads->IsShowingAd()) return;
    // The phone's back button (Escape on a desktop, B on a controller) closes the ad at any time.
    const Input& in = Engine::Current().input();
    if (in.GetKeyDown(Key::Escape) || in.GetPadButtonDown(PadButton::B)) {
        ads->Close(); // destroys this layer
        return;
    }
    const AdMediation::ShowingAd& ad = *ads->Current();
    const float elapsed = ads->Elapsed();
    const float length = ads->settings.adDuration;
    Animate(elapsed);
    // A duration of zero is a permitted setting; the bar is then full instead of dividing by zero.
    // The cap holds it at 1 when the elapsed time runs past the length.
    if (Image* p = m_Progress.get()) p->fillAmount = length > 0 ? std::min(1.0f, elapsed / length) : 1.0f;
    // Rounded up, so 4.2 seconds left reads as 5 and the count reaches 0 only when no time
    // remains.
    const int left = static_cast<int>(std::ceil(ads->Remaining()));
    const bool canClose = ads->CanClose();
    // Both toggles act only on a change, so SetActive is not called every frame.
    if (GameObject* close = m_Close.get(); close && close->activeSelf() != canClose) close->SetActive(canClose);
    if (GameObject* badge = m_CountdownBadge.get(); badge && badge->activeSelf() == canClose) badge->SetActive(!canClose);
    if (Text* t = m_Countdown.get()) t->SetText(std::to_string(left));
    // Runs opposite to the progress bar: full at the start, empty at the end, and empty for an ad
    // of zero length.
    if (Image* dial = m_CountdownDial.get()) dial->fillAmount = length > 0 ? ads->Remaining() / length : 0;
    std::string status;
    if (ad.format == AdFormat::RewardedVideo) {
        status = ad.completed ? "Reward earned! Close to collect" : "Reward in " + std::to_string(left) + " s";
    } else {
        status = canClose ? "You can close this ad" : "Ad";
    }
    // Set only when the wording differs, which for a rewarded countdown is about once a second.
    if (Text* t = m_Status.get(); t && t->text != status) t->SetText(status);
}

} // namespace engine::sdk
