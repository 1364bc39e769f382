#pragma once
// The matchmaking search page, written once and fed by the game's row: it asks the backend for
// opponents at the chosen count and stake, shows the seats filling, and once the match is
// complete hands it over (session data and the seat order to Global, the message to the match
// context) to the versus page, the game scene or the cup. It also withdraws the search.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/main/GameTraits.h"
#include "match/main/SeatGrid.h"
#include "platform/backend/Client.h"
#include "platform/backend/Data.h"
#include "platform/backend/Matchmaking.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

// The participants of a found match, when it carries its session and every participant has a
// peer ID of its own and the user is among them; none otherwise.
std::optional<std::vector<backend::MatchParticipant>> CheckedParticipants(const backend::MatchMessage& found);

class Main_Search : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::GameObject> Panel_Normal, Panel_Tournament;
    match_main::SeatGrid Seats;
    match_main::CupLights Lights;
    engine::Ref<engine::ui::Text> TXT_PRIZE_Normal;
    std::array<engine::Ref<engine::ui::Text>, 2> TXT_PRIZE_Tournament;
    // The count beside the seats or lights, where the game shows one.
    engine::Ref<engine::ui::Text> TXT_Search_Normal, TXT_Search_Tournament;
    engine::Ref<engine::ui::Button> BTN_Cancel;
    std::vector<std::shared_ptr<engine::audio::AudioClip>> Clips_Search;  // searching, found

    std::string win_amounts;
    std::vector<std::string> PlayerNames, PlayerIds;
    std::vector<std::int32_t> PlayerPeerIds;
    std::optional<backend::Data> MatchMessage;

    void Start() override;
    void OnEnable() override;
    void OnApplicationPause(bool paused) override;

    void Show();
    void OnMatchFoundMessage(const backend::Data& message);
    void OnMatchUpdatedMessage(const backend::Data& message);
    void OnMatchNotFoundMessage(const backend::Data& message);
    void click_cancel();

    void Show_Players_Normal();
    void Show_Players_Tournament();
    void Show_Prize_Normal();
    void Show_Prize_Tournament();
    void SetInfo();
    // The hand-off of a lobby without a versus page: the game scene loads at once.
    void PlayGame();
    void GoToTournament();
    void OrderLists();
    void MatchMakingRequest(const std::string& code);
    void MatchMakingRequest_Group(const std::string& code, const std::string& group);
    // returnAfter: the reply then leaves for the stake page (the back button has left already).
    void MatchMakingCancelRequest(std::string code, bool returnAfter = true);

    // The short code of the search this page runs.
    std::string ShortCode() const;

protected:
    explicit Main_Search(const match_main::GameTraits& gameRow);

private:
    void Send(const std::string& code, const std::string& group);
    void OnRequestReply(const backend::Reply& reply);
    void OnCancelReply(bool returnAfter, const backend::Reply& reply);
    void ReturnToStake();
    void Refused(const backend::Data& errors);
    void DrawSeats();
    void HandOffLists();
    bool Searching() const;
    engine::Routine RedrawLater();

    const match_main::GameTraits& traits_;
    std::string code_;
};

class Whot_Main_Search final : public Main_Search {
public:
    Whot_Main_Search() : Main_Search(match_main::kWhotTraits) {}
    void Click_Back() { click_cancel(); }
};
class Ludo_Main_Search final : public Main_Search {
public:
    Ludo_Main_Search() : Main_Search(match_main::kLudoTraits) {}
};
class Dice_Main_Search final : public Main_Search {
public:
    Dice_Main_Search() : Main_Search(match_main::kDiceTraits) {}
    void Show_Prizes_Normal() { Show_Prize_Normal(); }
    void Show_Prizes_Tournament() { Show_Prize_Tournament(); }
};
class Snooker_Main_Search final : public Main_Search {
public:
    Snooker_Main_Search() : Main_Search(match_main::kSnookerTraits) {}
};
// Soccer's lobby calls its search page directly, and the page searches whenever it opens.
class Soccer_SearchManager final : public Main_Search {
public:
    static engine::Ref<Soccer_SearchManager> Instance;
    Soccer_SearchManager() : Main_Search(match_main::kSoccerTraits) {}
    void Awake() override { Instance = this; }
    void show_Items_24() { Show_Players_Normal(); }
    void show_Items_8() { Show_Players_Tournament(); }
    void show_prize_24() { Show_Prize_Normal(); }
    void show_prize_8() { Show_Prize_Tournament(); }
};

// The red "Matchmaking failed" of a search the backend refused for another reason than money.
inline constexpr const char* kMatchmakingFailed = "Matchmaking failed";
