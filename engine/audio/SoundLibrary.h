#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/audio/AudioClip.h"

namespace engine {

// The game's sounds in one data asset: named synthesis recipes, so a designer tunes every sound in
// one file. Fields refer to one clip as {"asset": "<library path>", "entry": "<clip name>"}.
class SoundLibrary : public DataAsset {
    SKY_TYPE(SoundLibrary, DataAsset)
public:
    struct Entry {
        std::string Name;
        SynthRecipe recipe;
        void Reflect(Reflector& r) {
            r.Field("Name", Name);
            recipe.Reflect(r);
        }
    };

    SoundLibrary() = default;
    SoundLibrary(const SoundLibrary& o) : DataAsset(o), m_Clips(o.m_Clips) {}

    // The clip named `name`, or none. Throws std::invalid_argument when two entries share a name.
    AudioClip* GetClip(const std::string& name);
    Object* FindEntry(const std::string& name) override { return GetClip(name); }
    std::vector<std::string> Names() const;

    void Reflect(Reflector& r) override { r.Field("m_Clips", m_Clips); }

private:
    void Build();
    std::vector<Entry> m_Clips;
    std::map<std::string, std::unique_ptr<AudioClip>> m_Built; // made once, then shared by every reference
    bool m_IsBuilt = false;
};

} // namespace engine
