/*
 * Places the child clouds at random in a shell around the layer's origin and restores the sizes
 * remembered from the first call.
 */
#include "game/gameplay/space/CloudLayer.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/assets/Reflect.h"
#include "engine/scene/GameObject.h"

namespace skyace {

void CloudLayer::Scatter() {
    Transform& layer = transform();
    // Sizes are matched to children by index, so they are read anew when the count differs.
    if (m_AuthoredScales.size() != layer.childCount()) {
        m_AuthoredScales.clear();
        for (size_t i = 0; i < layer.childCount(); ++i) m_AuthoredScales.push_back(layer.GetChild(i).localScale());
    }
    for (size_t i = 0; i < layer.childCount(); ++i) {
        Transform& cloud = layer.GetChild(i);
        // Uniform over the sphere: height uniform in -1..1, longitude uniform.
        float y = Rng().Range(-1.0f, 1.0f);
        float longitude = Rng().Range(0.0f, 2.0f * math::Pi);
        // Radius of the circle at that height, which keeps the direction at unit length: y = 0.6
        // gives 0.8.
        float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
        Vector3 direction{ring * std::cos(longitude), y, ring * std::sin(longitude)};
        cloud.SetLocalPosition(direction * Rng().Range(m_MinRadius, m_MaxRadius));
        cloud.SetLocalScale(m_AuthoredScales[i]);
    }
}

void CloudLayer::Reflect(Reflector& r) {
    r.Field("m_MinRadius", m_MinRadius);
    r.Field("m_MaxRadius", m_MaxRadius);
}

} // namespace skyace
