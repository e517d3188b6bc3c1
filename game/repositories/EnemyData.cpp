/*
 * Maps an enemy loadout asset's fields to members and draws its colour late: the first Color call
 * on an object picks one and keeps it.
 */
#include "game/repositories/EnemyData.h"

#include <stdexcept>

#include "engine/Engine.h"

namespace skyace {

void EnemyData::Reflect(engine::Reflector& r) {
    r.Field("Body", m_Body);
    r.Field("Wings", m_Wings);
    r.Field("Tail", m_Tail);
    r.Field("Gun", m_Gun);
    r.Field("Slots", m_Slots);
    r.Field("m_Colors", m_Colors);
}

const std::string& EnemyData::Color() const {
    if (color.empty()) {
        if (m_Colors.empty())
            throw std::out_of_range("EnemyData '" + resourcePath + "' has no colour schemes in m_Colors");
        const int size = static_cast<int>(m_Colors.size());
        color = m_Colors[engine::Engine::Current().random().Range(0, size)];
    }
    return color;
}

std::shared_ptr<EnemyData> EnemyData::Get() const {
    auto copy = std::make_shared<EnemyData>(*this);
    // Without this, a colour already drawn on the source would pass to its copies.
    copy->color.clear();
    return copy;
}

} // namespace skyace
