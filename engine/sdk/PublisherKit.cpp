/*
 * Starts the partner ad service and the social service once per running engine.
 * OnApplicationLoaded puts the component into the scene, Awake claims the single instance slot,
 * and Start launches the services. Their state lives in an engine module, not in the component, so
 * it can outlast one.
 */
#include "engine/sdk/PublisherKit.h"

#include <cstdlib>

#include "engine/Engine.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"

namespace engine::sdk {

namespace {
// Real time, so a stopped game clock does not hold the callback back.
void Later(std::function<void()> fn) { Engine::Current().scheduler().Invoke(0.0f, std::move(fn), nullptr, TimeBase::Real); }
} // namespace

void PartnerAds::Initialize(std::function<void()> onInitialized) {
    Later([this, done = std::move(onInitialized)] {
        // Set before the callback, which can then already see the service as ready.
        m_Initialized = true;
        if (done) done();
    });
}

void SocialSdk::Init(std::function<void()> onInitialized) {
    Later([this, done = std::move(onInitialized)] {
        m_Initialized = true;
        if (done) done();
    });
}

PublisherKit::Services& PublisherKit::Current() { return Engine::Current().Module<Services>(); }

std::string PublisherKit::SdkKey() {
    const char* key = std::getenv("SKYACE_PARTNER_SDK_KEY");
#ifdef SKYACE_PARTNER_SDK_KEY
    // Only a fallback: a variable that is set, even to an empty text, wins over the build's key.
    if (!key) key = SKYACE_PARTNER_SDK_KEY;
#endif
    return key ? key : "";
}

void PublisherKit::OnApplicationLoaded(Scene& scene) {
    if (scene.Find(ObjectName)) return;
    scene.CreateObject(ObjectName)->AddComponent<PublisherKit>();
}

void PublisherKit::Reflect(Reflector& r) { r.Field("initializeSocial", initializeSocial); }

void PublisherKit::Awake() {
    Services& s = Current();
    if (PublisherKit* first = s.instance.get(); first && first != this) {
        Log::Info("warning: PublisherKit: another start-up object is already running; this one removes itself");
        Engine::Current().scene().Destroy(&gameObject());
        return;
    }
    s.instance = this;
}

void PublisherKit::Start() {
    Services& s = Current();
    // Keeps a duplicate that Awake turned away from starting the services again.
    if (s.instance.get() != this) return;
    s.partnerAds.SetSdkKey(SdkKey());
    s.partnerAds.Initialize([] { Log::Info("PublisherKit: partner ad service initialised"); });
    if (!initializeSocial) return;
    // Already up from an earlier component: only the activation is counted.
    if (s.social.IsInitialized()) {
        s.social.ActivateApp();
        return;
    }
    // Captures the service, not this, so the callback does not depend on the component.
    s.social.Init([&social = s.social] {
        social.SetAdvertiserTrackingEnabled(true);
        social.ActivateApp();
        Log::Info("PublisherKit: social service initialised");
    });
}

} // namespace engine::sdk
