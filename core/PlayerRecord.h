#pragma once

// The "PlayerData" record of "LOAD_DATA_PLAYER" and of the login reply, read whole before any
// of it is stored: a missing number or flag throws backend::MalformedData, so a handler that
// meets a malformed record stops before it has changed anything.

#include <cstdint>
#include <string>

#include "platform/backend/Data.h"

struct PlayerRecord {
    std::string PlayerID, PhoneNum, NickName, FullName, DeviceID, ImageID, SEX, DOB, Email;
    double KZCoins = 0, RealCoins = 0, TotalWinning = 0;
    bool FirstDeposit = false, FirstLogin = false;
    std::int32_t PlayerStatus = 0;

    enum class Kind { Load, Login };  // the login's record has no "DeviceID" and no "TotalWinning"
    static PlayerRecord Read(const backend::Data& record, Kind kind);
    // The "PlayerData" record of a reply's script data; throws MalformedData when it is missing.
    static backend::Data Of(const backend::Data& scriptData);

    // Fills Global the way a record load does (every field, the device and winnings included).
    void StoreLoaded() const;
    // Fills Global the way a login does (no device ID, no total winnings).
    void StoreLogin() const;
};
