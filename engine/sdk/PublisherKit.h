#pragma once
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class Scene;
}

namespace engine::sdk {

// Local stand-in for the publisher's second ad service: it takes its key and reports when it is
// ready. The game shows no ads through it.
class PartnerAds {
public:
    void SetSdkKey(const std::string& key) { m_Key = key; }
    const std::string& SdkKey() const { return m_Key; }
    void Initialize(std::function<void()> onInitialized);
    bool IsInitialized() const { return m_Initialized; }

private:
    std::string m_Key;
    bool m_Initialized = false;
};

// Local stand-in for the publisher's social service: app activations and advertiser tracking.
class SocialSdk {
public:
    bool IsInitialized() const { return m_Initialized; }
    void Init(std::function<void()> onInitialized);
    void ActivateApp() { ++m_Activations; }
    int Activations() const { return m_Activations; }
    void SetAdvertiserTrackingEnabled(bool enabled) { m_Tracking = enabled; }
    bool AdvertiserTrackingEnabled() const { return m_Tracking; }

private:
    bool m_Initialized = false;
    bool m_Tracking = false;
    int m_Activations = 0;
};

// The publisher kit's start-up component: once the application has loaded it sits on a scene object
// of its own name and brings up the partner ad service and the social service. The game never calls
// it. The services belong to the running engine.
class PublisherKit : public Component {
    SKY_TYPE(PublisherKit, Component)
public:
    static constexpr const char* ObjectName = "PublisherKit";

    struct Services {
        PartnerAds partnerAds;
        SocialSdk social;
        Ref<PublisherKit> instance;
    };
    static Services& Current();

    // After the application's scene has loaded: finds the kit's object by its name, or creates one.
    static void OnApplicationLoaded(Scene& scene);
    // The partner service's key: a build setting (SKYACE_PARTNER_SDK_KEY), never written into the code.
    static std::string SdkKey();

    bool initializeSocial = true;

    void Awake() override;
    void Start() override;
    void Reflect(Reflector& r) override;
};

} // namespace engine::sdk
