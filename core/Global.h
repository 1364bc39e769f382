#pragma once

// The application-wide state through which every screen leaves data for the others. Static
// members only; each launch starts from the values below (nothing here is saved). Main thread
// only.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/DateTime.h"
#include "platform/engine/ui/Graphic.h"

enum class GAME_NAME : std::int32_t { NONE = 0, WHOT = 1, SOCCER = 2, SNOOKER = 3, DICE = 4, LUDO = 5, DRAUGHTS = 6 };
enum class GAME_MODE : std::int32_t { NONE = 0, NORMAL = 1, CHAMPIONSHIP = 2 };
enum class SCENE_MODE : std::int32_t { LOGIN = 0, HOME = 1, MAIN = 2, GAME = 3, TOURNAMENT = 4 };
enum class CONNECT_SOURCE : std::int32_t { BACKEND = 0, REAL_TIME = 1, APP_PAUSE = 2, REACHABLE = 3 };

// The value's name in capitals as declared: it forms scene names, short codes and reports.
std::string_view ToString(GAME_NAME value);
std::string_view ToString(GAME_MODE value);
std::string_view ToString(SCENE_MODE value);
std::string_view ToString(CONNECT_SOURCE value);

class Global {
public:
    Global() = delete;

    // User and account
    static inline std::string UserId;
    static inline std::string UserName = "Player";
    static inline std::string UserPass;  // memory only: never logged or saved
    static inline std::string UserFullName;
    static inline std::string UserEmail;
    static inline std::string UserSex;
    static inline std::string UserDOB;
    static inline std::string UserPhone;
    static inline std::string UserImgID;
    static inline engine::ui::Sprite UserSprite;  // unset until an avatar is known
    static inline std::string UserDeviceID;
    static inline std::string LoadDeviceID;
    static inline std::int32_t UserStatus = 0;

    // Money, in whole naira
    static inline double KZ_Coins = 0;
    static inline double Real_Coins = 0;
    static inline double TotalWinning = 0;
    static inline bool FirstDeposit = false;
    static inline bool FirstLogin = false;
    static inline std::string LAST_TRAN_ID;

    // Connection
    static inline bool IsOnline = false;

    // Match and choices
    static inline GAME_MODE GameMode = GAME_MODE::NONE;
    static inline GAME_NAME GameName = GAME_NAME::NONE;
    static inline SCENE_MODE SceneMode = SCENE_MODE::HOME;
    static inline std::int32_t MaxPlayers = 2;
    static inline std::int32_t BetPlace = 0;
    static inline std::int32_t MinPlace = 100;
    static inline std::int32_t MaxPlace = 1000;
    static std::vector<std::int32_t> BetPlaceList;
    static inline bool IsMultiMode = false;
    static inline bool IsFriendMode = false;
    static inline std::string AccessToken;
    static inline std::string HostURL;
    static inline std::string MatchID;
    static inline std::int32_t PortNum = 0;
    static inline std::int32_t UserPeerId = 0;
    static inline std::vector<std::string> PlayerIdList;
    static inline std::vector<std::string> PlayerNameList;
    static inline std::vector<std::int32_t> PlayerPeerIdList;
    static inline std::map<std::string, std::int64_t> PlayerBuzzTimeDic;
    static inline std::map<std::string, std::int64_t> PlayerMuteTimeDic;

    // Switches
    static inline bool IsSoundEffect = true;
    static inline bool IsMusic_Menu = true;
    static inline bool IsMusic_Game = false;
    static inline bool IsVibrating = true;
    static inline bool IsCashLocking = false;
    static inline bool IsPlayedWinEffect = false;
    static inline bool IsPlayedStakeEffect = false;

    // Season (times in Unix seconds)
    static inline std::string SeasonID;
    static inline std::string SeasonName;
    static inline std::int64_t SeasonStartTime = 0;
    static inline std::int64_t SeasonEndTime = 0;
    static inline std::int32_t SeasonCastedCount_Daily = 0;
    static inline std::int32_t SeasonCastedCount_Weekly = 0;
    static inline std::vector<std::int32_t> PrizesDaily;
    static inline std::vector<std::int32_t> PrizesWeekly;
    static inline std::map<std::string, std::int32_t> PointsWon;
    static inline std::map<std::string, std::int32_t> PointsLost;
    static inline std::int32_t WP_Daily = 0;
    static inline std::int32_t WP_Weekly = 0;
    static inline std::int32_t Last_Rank = 0;
    static inline std::int32_t StatusInSeason = 0;
    static inline bool IsEnableNormalMode = false;
    static inline bool IsEnableFinal = false;

    // Project data
    static inline bool IsEnableMTN = false;
    static inline bool IsEnableReseller = false;
    static inline std::vector<std::string> NumbersHelp;
    static inline std::vector<std::string> NumbersBuyVoucher;
    static inline std::vector<std::string> NumbersReseller;
    static inline std::string URL_Facebook;
    static inline std::string URL_Instagram;
    static inline std::string URL_Twitter;
    static std::vector<std::string> TempleteChatItems;

    // Constants and tokens
    static inline const std::string VERSION = "2.24.0";
    static inline std::int32_t COUNT_SERVER_RECALL = 5;
    static inline std::string PUSH_TOKEN;

    // The spendable balance: coins alone while the cash lock is on, else coins plus cash.
    static double GetCoins();
    // Whole seconds since 1970-01-01 00:00:00 UTC, truncated toward zero; a value not marked
    // as UTC is local time. 64-bit so dates after 2038 work.
    static std::int64_t ConvertToTimestamp(const DateTime& value);
    // 1970-01-01 00:00:00 UTC plus the seconds, as local time.
    static DateTime ConvertToDateTime(double unixTimeStamp);
    // Restores the physics and quality settings the game tables change.
    static void Set_Physics_Default();
};
