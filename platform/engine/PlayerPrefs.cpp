/*
 * Keeps typed settings in a map that is filled from a JSON file on first use and written back only
 * when marked as changed. Getters and setters reach the map through Loaded, so the file is read
 * before the first lookup or change. Changes set a dirty flag, which Save clears before it writes
 * the whole map. Reload saves, then empties the map, and the next access reads the file again.
 */
#include "platform/engine/PlayerPrefs.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "platform/engine/Application.h"
#include "platform/engine/FileUtil.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {

using Value = std::variant<int, float, std::string>;

struct Store {
    std::map<std::string, Value> values;
    bool loaded = false;
    bool dirty = false;
};

Store& S() {
    static Store store;
    return store;
}

// An entry names its type: {"int": 5} loads as int 5. {"int": 3000000000} is over the 32-bit range
// and {"int": 5.0} is not an integer, so both give nullopt, while {"float": 5} is accepted because
// whole numbers count as numbers.
std::optional<Value> ParseEntry(const nlohmann::json& entry) {
    if (!entry.is_object() || entry.size() != 1) return std::nullopt;
    auto it = entry.begin();
    const std::string& type = it.key();
    const nlohmann::json& v = it.value();
    if (type == "int" && v.is_number_integer()) {
        auto n = v.get<long long>();
        if (n >= INT32_MIN && n <= INT32_MAX) return Value{static_cast<int>(n)};
    } else if (type == "float" && v.is_number()) {
        return Value{v.get<float>()};
    } else if (type == "string" && v.is_string()) {
        return Value{v.get<std::string>()};
    }
    return std::nullopt;
}

// Anything that is not a well-formed prefs file counts as no file at all.
std::map<std::string, Value> Parse(const std::string& text) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    std::map<std::string, Value> out;
    if (doc.is_discarded() || !doc.is_object()) return {};
    for (const auto& [key, entry] : doc.items()) {
        std::optional<Value> v = ParseEntry(entry);
        // One bad entry drops the entries already read too, so a file loads whole or not at all.
        if (!v) return {};
        out.emplace(key, std::move(*v));
    }
    return out;
}

std::string Serialize(const std::map<std::string, Value>& values) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, v] : values) {
        if (const int* i = std::get_if<int>(&v)) doc[key] = {{"int", *i}};
        if (const float* f = std::get_if<float>(&v)) doc[key] = {{"float", *f}};
        if (const std::string* s = std::get_if<std::string>(&v)) doc[key] = {{"string", *s}};
    }
    return doc.dump(1);
}

Store& Loaded() {
    Store& s = S();
    if (!s.loaded) {
        // Set whether or not the file exists, so a missing file is looked for once and not on each
        // access.
        s.loaded = true;
        std::optional<std::string> text = ReadFile(PlayerPrefs::FilePath());
        s.values = text ? Parse(*text) : std::map<std::string, Value>{};
    }
    return s;
}

void Put(const std::string& key, Value v) {
    Store& s = Loaded();
    s.values[key] = std::move(v);
    s.dirty = true;
}

template <class T>
T Read(const std::string& key, const T& defaultValue) {
    Store& s = Loaded();
    auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    // No conversion between types: after SetInt("a", 1), GetFloat("a", 2) returns 2.
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : defaultValue;
}

}  // namespace

std::string PlayerPrefs::FilePath() { return Application::persistentDataPath() + "/prefs.json"; }

void PlayerPrefs::SetInt(const std::string& key, int value) { Put(key, value); }
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Read(key, defaultValue); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Put(key, value); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return Read(key, defaultValue); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Put(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Read(key, defaultValue);
}

bool PlayerPrefs::HasKey(const std::string& key) { return Loaded().values.count(key) > 0; }

void PlayerPrefs::DeleteKey(const std::string& key) {
    Store& s = Loaded();
    // Deleting an absent key changes nothing and causes no write.
    if (s.values.erase(key) > 0) s.dirty = true;
}

void PlayerPrefs::DeleteAll() {
    Store& s = Loaded();
    s.values.clear();
    s.dirty = true;
}

void PlayerPrefs::Save() {
    // S() is enough here: dirty is set only after Loaded() has run, so an unloaded store has
    // nothing to write and the file need not be read.
    Store& s = S();
    if (!s.dirty) return;
    s.dirty = false;  // a failed write is retried with the next change, not every frame
    if (!WriteFileAtomic(FilePath(), Serialize(s.values))) Log::Error("cannot save settings to " + FilePath());
}

void PlayerPrefs::Reload() {
    Save();
    Store& s = S();
    s.values.clear();
    s.loaded = false;
}

}  // namespace engine
