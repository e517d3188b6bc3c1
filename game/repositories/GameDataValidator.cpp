/*
 * Cross-checks part names, counts and ranges in the game data and reports each problem as a line
 * of text. Run gathers the registered catalogue, the shop and player storages and the enemy
 * assets, passes them to Validate, and logs the result behind its own load errors. Validate drives
 * one Checker over the catalogue, shop, player and enemies in turn. The checks all report through
 * Error, which counts per file, so SumUp has to come after the last of them and before the list is
 * moved out.
 */
#include "game/repositories/GameDataValidator.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "engine/Engine.h"
#include "engine/assets/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "game/core/StaticInstances.h"
#include "game/repositories/EnemyData.h"
#include "game/repositories/PartsStorage.h"
#include "game/repositories/PlayerStorage.h"
#include "game/repositories/ShopStorage.h"
#include "game/repositories/StorageRepository.h"

namespace skyace {

namespace {

// The file an asset was authored in, for messages.
std::string FileOf(const engine::DataAsset& asset) {
    if (asset.resourcePath.empty()) return std::string(asset.TypeName()) + " (made in code)";
    return engine::Engine::Current().resources().FileOf(asset.resourcePath);
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

std::string Indexed(const char* list, size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

// The number of MissleSlot components in a template, inactive ones included.
int CountMissleSlots(const engine::GameObject& t) {
    int n = 0;
    // Following the base chain by type name also counts components derived from MissleSlot. The
    // break stops at the first match, so one component adds at most one.
    for (engine::Component* c : t.GetComponentsInChildren<engine::Component>(true))
        for (const engine::TypeInfo* type = &c->GetType(); type; type = type->base)
            if (std::string(type->name) == "MissleSlot") {
                ++n;
                break;
            }
    return n;
}

// Gathers the errors of a single validation pass. It keeps a reference to the catalogue, which
// must therefore outlive it.
class Checker {
public:
    explicit Checker(const PartsStorage& parts) : m_Parts(parts) {}

    // The first few errors of each file; a list with thousands of bad entries gets one line more.
    static constexpr size_t SHOWN_PER_FILE = 10;
    void Error(const std::string& file, const std::string& entry, const std::string& problem) {
        // The count rises even when the message is dropped, which is how SumUp knows the
        // remainder: 25 errors in one file give 10 lines and then "15 more errors not shown".
        if (++m_PerFile[file] <= SHOWN_PER_FILE) m_Errors.push_back("data error: " + file + ": " + entry + ": " + problem);
    }
    void SumUp() {
        for (auto& [file, count] : m_PerFile)
            if (count > SHOWN_PER_FILE)
                m_Errors.push_back("data error: " + file + ": " + std::to_string(count - SHOWN_PER_FILE) +
                                   " more errors not shown");
    }

    void KnownPart(const std::string& file, const std::string& entry, const std::string& name) {
        if (!m_Parts.Contains(name)) Error(file, entry, Quoted(name) + " is not in the parts catalogue");
    }

    void Catalogue() {
        const std::string file = FileOf(m_Parts);
        const engine::Resources& resources = engine::Engine::Current().resources();
        for (size_t i = 0; i < m_Parts.parts.size(); ++i) {
            const PartsStorage::PartData& p = m_Parts.parts[i];
            const std::string entry = Indexed("parts", i) + " " + Quoted(p.Name);
            if (p.Name.empty() || PartsStorage::GetCategory(p.Name).empty())
                Error(file, entry, "a part name is a category word, '_' or '-', and a suffix");
            const std::pair<const char*, float> stats[] = {
                {"Speed", p.Speed}, {"React", p.React}, {"Armor", p.Armor}, {"Power", p.Power}};
            // The range test is negated as a whole so that NaN, which fails both comparisons, is
            // reported too.
            for (auto& [stat, value] : stats)
                if (!(value >= 0.0f && value <= 1.0f))
                    Error(file, entry, std::string(stat) + " " + std::to_string(value) + " is outside 0..1");
            const std::pair<const char*, const engine::Sprite*> icons[] = {{"Icon", &p.Icon},
                                                                           {"IconAlternative", &p.IconAlternative}};
            for (auto& [field, sprite] : icons) {
                // An unset icon gets one error and no lookup. For a set one, the path is tested
                // before it is joined into a disk path, so an unsafe path is never looked up and
                // is reported as not found.
                if (!sprite->IsSet()) Error(file, entry, std::string("no ") + field);
                else if (!engine::Resources::IsSafePath(sprite->path) ||
                         !engine::files::Exists(engine::files::Join(engine::files::Join(resources.Root(), "resources"),
                                                                    sprite->path + engine::Sprite::FILE_EXTENSION)))
                    Error(file, entry, std::string(field) + " image " + Quoted(sprite->path) + " not found");
            }
            if (p.MissleMounts < 0) Error(file, entry, "MissleMounts is negative");
            if (PartsStorage::GetCategory(p.Name) == "Wing") WingTemplate(file, entry, p);
        }
    }

    // The wing's template is what the aircraft is built from; the catalogue's count must match it.
    void WingTemplate(const std::string& file, const std::string& entry, const PartsStorage::PartData& p) {
        const engine::Resources& resources = engine::Engine::Current().resources();
        // A wing's template is looked up under the part name itself. When that name is not a safe
        // path or has no file, the method returns without an error, so GetAsset is asked only for
        // files that exist.
        if (!engine::Resources::IsSafePath(p.Name) || !engine::files::Exists(resources.FileOf(p.Name))) return;
        const engine::GameObject* t = m_Parts.GetAsset(p.Name);
        if (!t) return; // a broken template is reported by the loader
        const int slots = CountMissleSlots(*t);
        if (slots != p.MissleMounts)
            Error(file, entry,
                  "MissleMounts is " + std::to_string(p.MissleMounts) + " but the template has " +
                      std::to_string(slots) + " missile mounts");
    }

    int MostMounts() const {
        int most = 0;
        for (const auto& p : m_Parts.parts)
            if (PartsStorage::GetCategory(p.Name) == "Wing") most = std::max(most, p.MissleMounts);
        return most;
    }

    // Names are checked in both kinds of list, but counts and prices only in the authored one. The
    // label tells them apart: "m_Data[2]" for an authored entry, "entry[2]" for a saved one.
    void Inventory(const std::string& file, const std::vector<ShopPartData>& list, bool authored) {
        for (size_t i = 0; i < list.size(); ++i) {
            const ShopPartData& e = list[i];
            const std::string entry = Indexed(authored ? "m_Data" : "entry", i) + " " + Quoted(e.Name);
            KnownPart(file, entry, e.Name);
            if (!authored) continue;
            if (e.MaxCount < 1) Error(file, entry, "MaxCount must be at least 1");
            // Independent of the MaxCount test above, so an entry with MaxCount 0 and CurrentCount
            // 1 yields two errors.
            if (e.CurrentCount < 0 || e.CurrentCount > e.MaxCount)
                Error(file, entry, "CurrentCount " + std::to_string(e.CurrentCount) + " is outside 0.." +
                                       std::to_string(e.MaxCount));
            if (e.Price < 0) Error(file, entry, "Price is negative");
        }
    }

    // `where` is put in front of each field name: "m_Data." makes "m_Data.Body" for the asset, and
    // an empty prefix leaves "Body" for a save file or an enemy.
    void Loadout(const std::string& file, const std::string& where, const ICombatAircraftSettings& l,
                 bool withColor) {
        const std::pair<const char*, const std::string*> parts[] = {
            {"Body", &l.Body()}, {"Wings", &l.Wings()}, {"Tail", &l.Tail()}, {"Gun", &l.Gun()}};
        for (auto& [field, name] : parts) KnownPart(file, where + field, *name);
        // On an EnemyData, Color() would draw and keep a random scheme, or throw when m_Colors is
        // empty. Enemy therefore passes false and checks the whole list itself.
        if (withColor) KnownPart(file, where + "Color", l.Color());
        for (size_t i = 0; i < l.Slots().size(); ++i)
            if (!l.Slots()[i].empty()) KnownPart(file, where + Indexed("Slots", i), l.Slots()[i]);
    }

    // The player's slot list must cover every wing the player can fit.
    void SlotCount(const std::string& file, const std::string& where, const PlayerStorageData& d) {
        // Goes through every wing in the catalogue, not just the fitted one, and reports each that
        // has too many mounts. With two slot entries, a wing with two mounts passes and one with
        // three is an error.
        for (const auto& p : m_Parts.parts) {
            if (PartsStorage::GetCategory(p.Name) != "Wing" || p.MissleMounts <= static_cast<int>(d.Slots().size()))
                continue;
            Error(file, where + "Slots",
                  std::to_string(d.Slots().size()) + " entries, but wing " + Quoted(p.Name) + " has " +
                      std::to_string(p.MissleMounts) + " missile mounts");
        }
    }

    // The defaults are reported against the asset and the live record against the save path, so
    // each message points at the file that holds the bad value.
    void Player(const PlayerStorage& player) {
        const std::string asset = FileOf(player);
        Loadout(asset, "m_Data.", player.DefaultData(), true);
        SlotCount(asset, "m_Data.", player.DefaultData());
        const std::string save = player.FilePath();
        // A loaded save file is checked too; without one the live record is the default one.
        if (!(player.Data() == player.DefaultData())) {
            Loadout(save, "", player.Data(), true);
            SlotCount(save, "", player.Data());
        }
    }

    void Shop(const ShopStorage& shop, const PlayerStorage* player) {
        const std::vector<ShopPartData>& authored = shop.DefaultData();
        const std::string asset = FileOf(shop);
        Inventory(asset, authored, true);
        // A live list equal to the authored one is skipped, as its names have just been checked.
        if (!(shop.Data() == authored)) Inventory(shop.FilePath(), shop.Data(), false);
        if (!player) return;
        // The new player's loadout has to be owned.
        const PlayerStorageData& d = player->DefaultData();
        // A part fails both when it is absent from the authored list and when it is listed with
        // CurrentCount 0. The missile slots take no part in this test.
        for (const std::string* name : {&d.Body(), &d.Wings(), &d.Tail(), &d.Gun(), &d.Color()}) {
            auto it = std::find_if(authored.begin(), authored.end(),
                                   [&](const ShopPartData& e) { return e.Name == *name; });
            if (it == authored.end() || it->CurrentCount < 1)
                Error(asset, "m_Data", "the default loadout's " + Quoted(*name) + " is not owned at the start");
        }
    }

    void Enemy(const EnemyData& enemy) {
        const std::string file = FileOf(enemy);
        if (enemy.Colors().empty()) Error(file, "m_Colors", "no colour scheme to choose from");
        Loadout(file, "", enemy, false);
        for (size_t i = 0; i < enemy.Colors().size(); ++i)
            KnownPart(file, Indexed("m_Colors", i), enemy.Colors()[i]);
    }

    std::vector<std::string> m_Errors;

private:
    const PartsStorage& m_Parts;
    // Errors found per file, including those not shown. The map is sorted, so SumUp adds its lines
    // in order of file name.
    std::map<std::string, size_t> m_PerFile;
};

} // namespace

// Without a catalogue there is nothing to compare names with, so that one error is the whole
// result. A null shop, player or enemy is skipped, and the shop can be checked without a player.
std::vector<std::string> GameDataValidator::Validate(const Input& input) {
    if (!input.parts) return {"data error: no parts catalogue (PartsStorage) in the storage list"};
    Checker check(*input.parts);
    check.Catalogue();
    if (input.shop) check.Shop(*input.shop, input.player);
    if (input.player) check.Player(*input.player);
    for (const EnemyData* enemy : input.enemies)
        if (enemy) check.Enemy(*enemy);
    check.SumUp();
    // The list is a member of a local object, so a plain return would copy it.
    return std::move(check.m_Errors);
}

namespace {
// Whether `text` holds the string "<name>", quotes included. The search keys on the name's first
// letter: a quote, the commonest character of JSON, would stop it at every string.
bool NamesClass(std::string_view text, std::string_view name) {
    // Starting at 1 guarantees a character before each match. In {"type":"EnemyData"} the name is
    // found at 9, with quotes at 8 and 18, so it counts. In "EnemyDataX" the closing quote is
    // missing and the search goes on one character further.
    for (size_t at = text.find(name, 1); at != std::string_view::npos; at = text.find(name, at + 1))
        if (text[at - 1] == '"' && at + name.size() < text.size() && text[at + name.size()] == '"') return true;
    return false;
}
} // namespace

std::vector<std::string> GameDataValidator::Run(const IStorageAccessible& storages) {
    if (!StaticInstances::HasInstance<PartsStorage>()) return {};
    Input input;
    input.parts = StaticInstances::GetInstance<PartsStorage>();
    input.shop = storages.Get<ShopStorage>();
    input.player = storages.Get<PlayerStorage>();

    std::vector<std::string> errors;
    engine::Resources& resources = engine::Engine::Current().resources();
    for (const std::string& path : resources.List()) {
        // What is loaded already (the whole scene is, by now) is judged by what it is, unread.
        if (engine::Object* loaded = resources.Loaded(path)) {
            if (auto* enemy = dynamic_cast<EnemyData*>(loaded)) input.enemies.push_back(enemy);
            continue;
        }
        // Only files that name the class are parsed; everything else is left to its own loader.
        auto text = engine::files::ReadText(resources.FileOf(path));
        // Only a cheap filter: the string may stand anywhere in the file, so the "type" field is
        // still compared after parsing.
        if (!text || !NamesClass(*text, "EnemyData")) continue;
        // Measured on the raw text, so that a file nested too deeply never reaches the parser.
        if (engine::json_text::NestingDepth(*text) > engine::json_text::MAX_DEPTH) continue; // refused by its loader
        // With exceptions turned off, malformed JSON gives a discarded value. That is not an
        // object, so the next line skips the file.
        nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
        if (!j.is_object() || !j.contains("type") || j["type"] != "EnemyData") continue;
        // A file that declares itself an EnemyData but does not load is reported here, outside the
        // Checker, so the limit per file does not apply to it.
        if (auto* enemy = resources.TryLoadAsset<EnemyData>(path)) input.enemies.push_back(enemy);
        else errors.push_back("data error: " + resources.FileOf(path) + ": the enemy loadout cannot be loaded");
    }

    std::vector<std::string> found = Validate(input);
    errors.insert(errors.end(), found.begin(), found.end());
    for (const std::string& e : errors) engine::Log::Error(e);
    return errors;
}

} // namespace skyace
