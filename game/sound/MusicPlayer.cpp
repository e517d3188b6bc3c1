/*
 * Chooses the music from the state of the level and keeps its loudness in step with ducking.
 * Update asks Wanted for the track that fits now, hands a change to Switch, then eases m_Level
 * towards its target and sends it to the playing voice. Sounds reach it through the OnPlay event
 * of SoundSystem, which OnSound turns into a deadline in m_DuckUntil.
 */
#include "game/sound/MusicPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "game/gameplay/space/Level.h"
#include "game/sound/SoundSystem.h"

namespace skyace {

void MusicPlayer::Start() {
    // Rendered now, while the game starts, so switching to the battle never stalls a frame (nor
    // leaves a gap in the sound) at the moment the level comes up.
    if (engine::Engine::Current().audio().IsAudible()) {
        for (auto* clip : {m_Hangar.get(), m_Battle.get(), m_Victory.get(), m_Defeat.get()})
            if (clip) clip->Samples();
    }
    if (auto* sounds = GetComponent<SoundSystem>())
        sounds->OnPlay.Add(engine::DelegateKey::Of(this),
                           [this](const std::string& name, float length) { OnSound(name, length); });
}

void MusicPlayer::OnSound(const std::string& name, float length) {
    if (std::find(m_DuckUnder.begin(), m_DuckUnder.end(), name) != m_DuckUnder.end()) Duck(length);
}

// Overlapping calls keep the later end: with m_DuckUntil at 10, a call for 0.5 s at time 9 would
// end at 9.5 and so changes nothing.
void MusicPlayer::Duck(float seconds) {
    // Written this way round so that NaN is turned away along with zero and negative lengths.
    if (!(seconds > 0)) return;
    m_DuckUntil = std::max(m_DuckUntil, engine::Time().time + seconds);
}

MusicPlayer::Track MusicPlayer::Wanted() const {
    Level* level = Entities().Get<Level>();
    if (!level || level->IsDisposed()) return Track::Hangar;
    if (!level->IsComplete()) return Track::Battle;
    // A sting must stay the wanted track while the decided level remains, or Update would see a
    // change and cut it off. After OnDisable has reset m_Track this gives None, so the sting is
    // not played twice.
    if (m_StingDone) return m_Track == Track::Victory || m_Track == Track::Defeat ? m_Track : Track::None;
    return level->IsFailed() ? Track::Defeat : Track::Victory;
}

void MusicPlayer::Update() {
    Track wanted = Wanted();
    if (wanted != m_Track) Switch(wanted);
    // Ducking drops within a twentieth of a second and swells back over half a second.
    const float now = engine::Time().time;
    const float target = volume * (now < m_DuckUntil ? duckedShare : 1.0f);
    const float dt = std::max(0.0f, engine::Time().unscaledDeltaTime);
    const float rate = target < m_Level ? 20.0f : 2.0f;
    // With the default fields a duck aims at 0.35 * 0.35 = 0.1225. The step is capped at the whole
    // gap, so a frame longer than 0.05 s lands on the target instead of overshooting it.
    m_Level += (target - m_Level) * std::min(1.0f, rate * dt);
    // Compared with the last level sent, not with last frame's, so small steps add up until they
    // are worth a call.
    if (m_Voice != engine::Audio::NoVoice && std::abs(m_Level - m_SentLevel) > 0.005f) {
        engine::Engine::Current().audio().SetVoice(m_Voice, m_Level, 0);
        m_SentLevel = m_Level;
    }
}

void MusicPlayer::Switch(Track to) {
    Stop();
    m_Track = to;
    if (to == Track::Hangar || to == Track::Battle) m_StingDone = false;
    if (to == Track::Victory || to == Track::Defeat) m_StingDone = true;
    AudioClip* clip = nullptr;
    switch (to) {
    case Track::Hangar: clip = m_Hangar.get(); break;
    case Track::Battle: clip = m_Battle.get(); break;
    case Track::Victory: clip = m_Victory.get(); break;
    case Track::Defeat: clip = m_Defeat.get(); break;
    case Track::None: break;
    }
    if (!clip) return;
    engine::Audio& audio = engine::Engine::Current().audio();
    // A new track starts at the present level: a sting during an explosion stays ducked.
    if (m_Level <= 0) m_Level = volume;
    const bool loops = to == Track::Hangar || to == Track::Battle;
    m_Voice = loops ? audio.PlayLoop(*clip, m_Level) : audio.Play(*clip, m_Level);
    m_SentLevel = m_Level;
}

void MusicPlayer::Stop() {
    // The engine may already be gone when this runs during teardown; the voice is forgotten either
    // way.
    if (m_Voice != engine::Audio::NoVoice && engine::Engine::HasCurrent()) engine::Engine::Current().audio().Stop(m_Voice);
    m_Voice = engine::Audio::NoVoice;
}

void MusicPlayer::OnDisable() {
    Stop();
    // Makes the first Update after enabling see a change and start the fitting track afresh.
    m_Track = Track::None;
    CoreBehaviour::OnDisable();
}

void MusicPlayer::OnDestroy() {
    Stop();
    if (auto* sounds = GetComponent<SoundSystem>()) sounds->OnPlay.Remove(engine::DelegateKey::Of(this));
}

void MusicPlayer::Reflect(Reflector& r) {
    CoreBehaviour::Reflect(r);
    r.Field("m_Hangar", m_Hangar);
    r.Field("m_Battle", m_Battle);
    r.Field("m_Victory", m_Victory);
    r.Field("m_Defeat", m_Defeat);
    r.Field("m_DuckUnder", m_DuckUnder);
    r.Field("volume", volume);
    r.Field("duckedShare", duckedShare);
}

} // namespace skyace
