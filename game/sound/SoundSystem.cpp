/*
 * Turns sound names into spawned players. Awake builds the lookup map from the authored rows, Play
 * copies the matching template and announces it through OnPlay, and the players enter and leave
 * m_Playing by calling AddBehaviour and RemoveBehaviour from their own Start and OnDestroy.
 */
#include "game/sound/SoundSystem.h"

#include <algorithm>

#include "engine/ui/Selectable.h"
#include "game/core/StaticInstances.h"
#include "game/sound/SoundBehaviour.h"

namespace skyace {

bool SoundSystem::SoundOn() {
    return engine::AudioListener::volume() > 0;
}

void SoundSystem::SetSoundOn(bool value) {
    engine::AudioListener::SetVolume(value ? 1.0f : 0.0f);
}

void SoundSystem::Awake() {
    m_Playing.clear();
    std::map<std::string, Ref<SoundBehaviour>> map;
    // Built in a local map and moved over only when complete, so a duplicate name throws before
    // the member map is replaced.
    for (auto& row : m_SoundBehaviours) {
        if (map.count(row.Name))
            throw DuplicateKeyError("An item with the same key has already been added. Key: " + row.Name);
        map[row.Name] = row.Behaviour;
    }
    m_SoundBehavioursMap = std::move(map);
    m_AudioListener = Ref<engine::AudioListener>(
        engine::Engine::Current().scene().FindObjectOfType<engine::AudioListener>());
    StaticInstances::AddInstance<SoundSystem>(this);
    engine::Selectable::OnAnyClick().Add(engine::DelegateKey::Of(this), [this](engine::Selectable&) {
        if (Has(ClickSound)) Play(ClickSound);
    });
}

// The click event is shared by all selectables and its handler captures this, so it must not
// outlast the object.
void SoundSystem::OnDestroy() { engine::Selectable::OnAnyClick().Remove(engine::DelegateKey::Of(this)); }

SoundBehaviour* SoundSystem::Play(const std::string& name) {
    auto it = m_SoundBehavioursMap.find(name);
    if (it == m_SoundBehavioursMap.end())
        throw KeyNotFoundError("The given key '" + name + "' was not present in the dictionary.");
    SoundBehaviour* original = it->second.get();
    if (!original) throw std::invalid_argument("the sound '" + name + "' has no player template");
    SoundBehaviour* player = Spawn(original);
    // A template without a clip reports length 0, which MusicPlayer's Duck ignores.
    OnPlay.Raise(name, original->clip() ? original->clip()->length() : 0.0f);
    return player;
}

SoundBehaviour* SoundSystem::Play(const std::string& name, Transform* target) {
    SoundBehaviour* player = Play(name);
    // A null target is ignored by ApplyTarget, so the sound then plays from where it was spawned.
    if (player) player->ApplyTarget(target);
    return player;
}

void SoundSystem::AddBehaviour(SoundBehaviour* behaviour) {
    if (!behaviour) return;
    for (auto& r : m_Playing)
        if (r == behaviour) return;
    m_Playing.emplace_back(behaviour);
}

void SoundSystem::RemoveBehaviour(SoundBehaviour* behaviour) {
    std::erase_if(m_Playing, [&](const Ref<SoundBehaviour>& r) { return r.Raw() == behaviour; });
}

} // namespace skyace
