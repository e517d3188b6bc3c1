#pragma once
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CoreBehaviour.h"
#include "game/ui/components/IData.h"
#include "game/ui/components/IViewManager.h"
#include "game/ui/components/ModalBase.h"
#include "game/ui/components/Notification.h"
#include "game/ui/components/NotificationBase.h"
#include "game/ui/components/ViewBase.h"

namespace skyace {

// A view name with no screen template behind it.
struct ViewNameError : std::invalid_argument {
    ViewNameError() : std::invalid_argument("Неверное имя, проверьте соответствие имен") {}
};

// Parents of the three kinds of screen; which draws over which is the scene's order of them.
struct ViewManagerInternalSettings {
    engine::Ref<engine::RectTransform> ViewsRoot;
    engine::Ref<engine::RectTransform> ModalRoot;
    engine::Ref<engine::RectTransform> NotificationRoot;
    void Reflect(engine::Reflector& r) {
        r.Field("ViewsRoot", ViewsRoot);
        r.Field("ModalRoot", ModalRoot);
        r.Field("NotificationRoot", NotificationRoot);
    }
};

// The game's screens: a stack of view names of which only the top exists (the others are built
// again from their templates when they come back), at most one modal over it, and notifications
// handed to whoever asks. Screens fade themselves in and out; the manager forgets a screen when it
// disposes it.
class ViewManager : public CoreBehaviour, public IViewManager {
    SKY_TYPE(ViewManager, CoreBehaviour)
public:
    void Push(const std::string& view) override;
    template <class T> void Modal(const std::string& view, const T& data) {
        PopModals();
        RecordModal(view, CreateView<T>(view, data));
    }
    void Modal(const std::string& view, int data) override { Modal<int>(view, data); }
    void Pop() override;
    engine::Canvas* CurrentCanvas() const override { return m_CurrentCanvas.get(); }

    // The open modal opened under T's class name, or none.
    template <class T> T* GetModal() {
        const char* name = T::StaticType().name;
        engine::Log::Info(std::string("modal => ") + name);
        auto it = m_ModalsMap.find(name);
        if (it == m_ModalsMap.end()) return nullptr;
        ModalBase* modal = it->second.get();
        if (!modal) return nullptr;
        T* typed = engine::TypeCast<T>(modal);
        if (!typed) throw std::bad_cast();
        return typed;
    }
    // Pops until the stack is empty.
    void Home();
    // Pop, handing `data` to the screen that becomes current.
    template <class T> void Pop(const T& data) {
        PopWith([&](ViewBase& live) { DataOf<T>(live).SetData(data); },
                [&](const std::string& view) { return CreateView<T>(view, data); });
    }
    template <class T> void Push(const std::string& view, const T& data) {
        PushWith(view, [&] { return CreateView<T>(view, data); });
    }
    NotificationBase* Notification(const std::string& view);
    template <class T> skyace::Notification<T>* Notification(const std::string& view, const T& data) {
        auto* n = engine::TypeCast<skyace::Notification<T>>(CreateView<T>(view, data));
        if (!n) throw std::bad_cast();
        return n;
    }
    void Modal(const std::string& view);

    // What the manager holds, for the screens and for tests.
    const std::vector<std::string>& ViewsStack() const { return m_ViewsStack; }
    // The live instance of a view on the stack, or none.
    ViewBase* Live(const std::string& view) const;
    size_t LiveViewCount() const { return m_ViewsMap.size(); }
    size_t OpenModalCount() const { return m_ModalsMap.size(); }
    // The name of the screen in front: the open modal's, else the top view's; "" with neither.
    std::string TopScreen() const;
    const std::string& InitialView() const { return m_InitialView; }

    void Awake() override;
    void Initialize() override;
    void Reflect(engine::Reflector& r) override {
        CoreBehaviour::Reflect(r);
        r.Field("m_InitialView", m_InitialView);
        r.Field("m_ViewManagerInternalSettings", m_ViewManagerInternalSettings);
    }
    void OnValidate() override;

protected:
    ViewBase* CreateView(const std::string& view, bool initialize);
    template <class T> ViewBase* CreateView(const std::string& view, const T& data) {
        ViewBase* instance = CreateView(view, false);
        DataOf<T>(*instance).SetData(data);
        if (!instance->IsInitialized()) instance->Initialize();
        return instance;
    }
    void DestroyView(const std::string& view);
    bool PopModals();

private:
    // The steps Pop and Pop<T> share: `hand` gives the data to the view under a closed modal before
    // its Restore; `create` builds the view that comes back to the top.
    void PopWith(const std::function<void(ViewBase&)>& hand, const std::function<ViewBase*(const std::string&)>& create);
    void PushWith(const std::string& view, const std::function<ViewBase*()>& create);
    template <class T> static IData<T>& DataOf(ViewBase& screen) {
        auto* data = screen.GetComponent<IData<T>>();
        if (!data)
            throw std::invalid_argument("the screen '" + screen.gameObject().name + "' is not opened with data of this kind");
        return *data;
    }
    void RecordModal(const std::string& view, ViewBase* instance);

    std::string m_InitialView;
    ViewManagerInternalSettings m_ViewManagerInternalSettings;
    std::vector<std::string> m_ViewsStack;
    std::map<std::string, engine::Ref<ViewBase>> m_ViewsMap;
    std::map<std::string, engine::Ref<ModalBase>> m_ModalsMap;
    std::map<std::string, engine::Ref<NotificationBase>> m_NotificationsMap;
    engine::Ref<engine::Canvas> m_CurrentCanvas;
};

} // namespace skyace
