/*
 * Keeps the stack of views and the modals over it. m_ViewsStack holds the names of the whole path
 * back, while m_ViewsMap holds the built screens, normally just the top one: pushing A then B
 * leaves the stack as A, B and only B in the map. Push and Pop run through PushWith and PopWith,
 * whose callbacks let a caller decide how a screen is built or given data. Views below the top are
 * built anew from their names when they come up again.
 */
#include "game/ui/components/ViewManager.h"

#include "engine/Engine.h"
#include "engine/assets/AssetError.h"
#include "game/core/Utils.h"

namespace skyace {

void ViewManager::Awake() {
    m_CurrentCanvas = engine::Ref<engine::Canvas>(GetComponent<engine::Canvas>());
    m_ViewsStack.clear();
    m_ViewsMap.clear();
    m_ModalsMap.clear();
    m_NotificationsMap.clear();
}

void ViewManager::OnValidate() {
    const auto& s = m_ViewManagerInternalSettings;
    const char* missing = !s.ViewsRoot.IsSet()          ? "ViewsRoot"
                          : !s.ModalRoot.IsSet()        ? "ModalRoot"
                          : !s.NotificationRoot.IsSet() ? "NotificationRoot"
                                                        : nullptr;
    if (missing)
        throw engine::AssetError("ViewManager on '" + gameObject().name + "': m_ViewManagerInternalSettings." + missing +
                                 " is not set");
    if (!GetComponent<engine::RectTransform>())
        throw engine::AssetError("ViewManager on '" + gameObject().name + "' needs a RectTransform on its object");
}

void ViewManager::Initialize() {
    CoreBehaviour::Initialize();
    // A manager without an initial view starts with an empty stack.
    if (!m_InitialView.empty()) Push(m_InitialView);
}

// Null both for a name with no entry and for an entry whose screen is no longer there.
ViewBase* ViewManager::Live(const std::string& view) const {
    auto it = m_ViewsMap.find(view);
    return it == m_ViewsMap.end() ? nullptr : it->second.get();
}

// An open modal takes precedence over the view beneath it; with nothing open the name is empty.
std::string ViewManager::TopScreen() const {
    if (!m_ModalsMap.empty()) return m_ModalsMap.begin()->first;
    return m_ViewsStack.empty() ? std::string() : m_ViewsStack.back();
}

ViewBase* ViewManager::CreateView(const std::string& view, bool initialize) {
    ViewBase* screen = Assets().Get<ViewBase>(view);
    if (!screen) throw ViewNameError();
    const engine::GameObject& original = screen->gameObject();
    const auto& s = m_ViewManagerInternalSettings;
    // The component on the template picks the root: modal first, then notification, otherwise
    // view. An unset root falls back to the manager's own transform.
    engine::RectTransform* root = original.GetComponent<ModalBase>()          ? s.ModalRoot.get()
                                  : original.GetComponent<NotificationBase>() ? s.NotificationRoot.get()
                                                                              : s.ViewsRoot.get();
    engine::Transform* parent = root ? &root->transform() : &transform();
    engine::GameObject* copy = engine::Engine::Current().scene().Instantiate(original, parent);
    copy->transform().SetParent(parent, true);
    ViewBase* instance = copy->GetComponent<ViewBase>();
    // Passing initialize as false leaves the caller to call Initialize, for instance after handing
    // over data.
    if (initialize && !instance->IsInitialized()) instance->Initialize();
    if (auto* rect = GetComponent<engine::RectTransform>()) Utils::UpdateLayout(*rect);
    return instance;
}

void ViewManager::DestroyView(const std::string& view) {
    engine::Log::Info("Destroy => " + view);
    auto it = m_ViewsMap.find(view);
    if (it == m_ViewsMap.end()) return;
    // The reference is copied and the entry erased before Dispose runs, so the map no longer lists
    // the closing screen if disposal leads back here.
    engine::Ref<ViewBase> instance = it->second;
    m_ViewsMap.erase(it);
    if (ViewBase* v = instance.get()) v->Dispose();
}

bool ViewManager::PopModals() {
    // Disposing may open or close screens: work on a copy and empty the map first.
    auto modals = std::move(m_ModalsMap);
    m_ModalsMap.clear();
    for (auto& [name, modal] : modals)
        if (ModalBase* m = modal.get()) m->Dispose();
    // Tests the local copy, which still has its entries, so a modal that was recorded but is
    // already gone counts as well.
    return !modals.empty();
}

void ViewManager::RecordModal(const std::string& view, ViewBase* instance) {
    // A screen without ModalBase is recorded as none: the next PopModals counts it but leaves it.
    m_ModalsMap[view] = engine::Ref<ModalBase>(engine::TypeCast<ModalBase>(instance));
}

void ViewManager::Push(const std::string& view) {
    PushWith(view, [&] { return CreateView(view, true); });
}

// The name goes on the stack only after create has returned. If create throws, the old view is
// already closing but its name is still on top, and the next Pop builds it again.
void ViewManager::PushWith(const std::string& view, const std::function<ViewBase*()>& create) {
    PopModals();
    if (!m_ViewsStack.empty()) DestroyView(m_ViewsStack.back());
    ViewBase* created = create();
    m_ViewsStack.push_back(view);
    m_ViewsMap[view] = engine::Ref<ViewBase>(created);
}

void ViewManager::Pop() {
    PopWith([](ViewBase&) {}, [this](const std::string& view) { return CreateView(view, true); });
}

void ViewManager::PopWith(const std::function<void(ViewBase&)>& hand,
                          const std::function<ViewBase*(const std::string&)>& create) {
    bool hadModal = PopModals();
    std::string top;
    bool hasTop = Utils::Peek(m_ViewsStack, top);
    if (hadModal) {
        // The view under the modal stays as it is.
        if (ViewBase* live = hasTop ? Live(top) : nullptr) {
            // The data is handed over first, so that Restore can refresh the view with it.
            hand(*live);
            live->Restore();
        }
        return;
    }
    // A top without a built screen is not removed; the step below builds it instead.
    if (hasTop && m_ViewsMap.count(top)) {
        DestroyView(top);
        m_ViewsStack.pop_back();
    }
    if (!m_ViewsStack.empty() && !m_ViewsMap.count(m_ViewsStack.back()))
        m_ViewsMap[m_ViewsStack.back()] = engine::Ref<ViewBase>(create(m_ViewsStack.back()));
}

// Ends with an empty stack and no view. A pass that finds modals open closes only those, so A, B
// and a modal take three passes.
void ViewManager::Home() {
    // Each pass disposes the top and builds the view below it, which the next pass disposes.
    while (!m_ViewsStack.empty()) Pop();
}

// The screen is recorded neither on the stack nor among the modals, so Pop does not close it; it
// stays until its own Dispose.
NotificationBase* ViewManager::Notification(const std::string& view) {
    auto* n = engine::TypeCast<NotificationBase>(CreateView(view, true));
    if (!n) throw std::bad_cast();
    return n;
}

void ViewManager::Modal(const std::string& view) {
    // Runs before the new modal is recorded, which would otherwise be closed with the old ones.
    // The view beneath is left alone.
    PopModals();
    RecordModal(view, CreateView(view, true));
}

} // namespace skyace
