#pragma once

#include <string>

namespace engine {

// Saved settings: int, float and string values by key in one file ("prefs.json") in the
// app's data folder. Values are kept in memory; changes are written at the end of the frame
// they were made in (and by Save), atomically, so a crash leaves the previous or the new file.
// A missing, truncated or corrupt file reads as empty. A key holds one type: reading it as
// another type gives the default.
class PlayerPrefs {
public:
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes pending changes now (nothing when there are none).
    static void Save();

    // Saves pending changes, then drops the in-memory copy so that the next read loads the
    // file of the current data folder.
    static void Reload();
    static std::string FilePath();
};

}  // namespace engine
