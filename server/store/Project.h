#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/store/Db.h"

namespace server::store {

struct SeasonRecord {
    std::string id;
    std::string name;
    std::int64_t startMs = 0;
    std::int64_t endMs = 0;
    std::int64_t maxDaily = 0;
    std::int64_t maxWeekly = 0;
    nlohmann::json prizesDaily = nlohmann::json::array();   // list of integers
    nlohmann::json prizesWeekly = nlohmann::json::array();  // list of integers
    nlohmann::json pointsWon = nlohmann::json::object();    // game name -> integer
    nlohmann::json pointsLost = nlohmann::json::object();
    bool enableNormal = false;
    bool enableFinal = false;
};

// Server-kept settings (the project data document) and the seasons, one of them current.
class Project {
public:
    explicit Project(Db& db) : db(db) {}

    std::optional<nlohmann::json> Setting(std::string_view key);
    void PutSetting(std::string_view key, const nlohmann::json& value);

    std::optional<SeasonRecord> CurrentSeason();
    // Stores the season and makes it the only current one.
    void PutCurrentSeason(const SeasonRecord& season);
    // The player's status in the season, when the player has a season entry.
    std::optional<int> SeasonStatus(std::string_view seasonId, std::string_view playerId);

private:
    Db& db;
};

}  // namespace server::store
