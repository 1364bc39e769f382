#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/ChallengeText.h"
#include "server/store/Db.h"

namespace server::match {

// A challenge whose players have all accepted; its instance ID is the match group of their
// searches.
struct AcceptedChallenge {
    std::string game;  // the terms' game by name: "WHOT", ...
    protocol::ChallengeTerms terms;
    std::vector<std::string> participants;  // challenger first
};

class ChallengeGroups {
public:
    virtual ~ChallengeGroups() = default;
    virtual std::optional<AcceptedChallenge> StartedChallenge(std::string_view instanceId) const = 0;
};

// One group of a cup's bracket ("<cupID>_<round>_<group>"): who plays in it, at what stake.
struct CupGroup {
    std::string game;
    std::int64_t stake = 0;
    std::vector<std::string> members;  // the players who are to meet in the group game
};

// The cups fill this in; until then no cup group exists.
class CupGroups {
public:
    virtual ~CupGroups() = default;
    virtual std::optional<CupGroup> Group(std::string_view cupId, int round, int group) const = 0;
    // A member's search in the group was admitted: the player has come for its game.
    virtual void Searched(std::string_view cupId, int round, int group, const std::string& playerId) = 0;
};

class NoCupGroups final : public CupGroups {
public:
    std::optional<CupGroup> Group(std::string_view, int, int) const override { return std::nullopt; }
    void Searched(std::string_view, int, int, const std::string&) override {}
};

// Who may search in the "CHAMPIONSHIP" group. The seasons replace the default, which admits the
// players registered for the current season whose entry is not blocked (status 0).
class SeasonPlayers {
public:
    virtual ~SeasonPlayers() = default;
    virtual bool IsRegistered(std::string_view playerId) const = 0;
};

class StoredSeasonPlayers final : public SeasonPlayers {
public:
    explicit StoredSeasonPlayers(store::Db& db) : db(db) {}
    bool IsRegistered(std::string_view playerId) const override;

private:
    store::Db& db;
};

// "<cupID>_<round>_<group>" split at its last two underscores.
struct CupGroupName {
    std::string cupId;
    int round = 0;
    int group = 0;
};
std::optional<CupGroupName> ParseCupGroupName(std::string_view name);

}  // namespace server::match
