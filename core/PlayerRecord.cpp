/*
 * Turns a reply's player data into a PlayerRecord and copies that into Global. The calls run in
 * the order Of, Read, then one of the Store methods, so Global is untouched if either of the first
 * two throws.
 */
#include "core/PlayerRecord.h"

#include "core/Global.h"

namespace {
// A missing text becomes "", so it cannot be told apart from an empty one.
std::string Text(const backend::Data& d, const char* key) { return d.GetString(key).value_or(""); }
}  // namespace

PlayerRecord PlayerRecord::Read(const backend::Data& d, Kind kind) {
    PlayerRecord r;
    r.PlayerID = Text(d, "PlayerID");
    r.PhoneNum = Text(d, "PhoneNum");
    r.NickName = Text(d, "NickName");
    r.FullName = Text(d, "FullName");
    // Kept to Load because the login's record lacks this field; the same test on TotalWinning
    // prevents a throw there.
    if (kind == Kind::Load) r.DeviceID = Text(d, "DeviceID");
    r.ImageID = Text(d, "ImageID");
    r.SEX = Text(d, "SEX");
    r.DOB = Text(d, "DOB");
    r.KZCoins = static_cast<double>(d.GetLong("KZCoins"));
    r.RealCoins = static_cast<double>(d.GetLong("RealCoins"));
    if (kind == Kind::Load) r.TotalWinning = static_cast<double>(d.GetLong("TotalWinning"));
    r.FirstDeposit = d.GetBoolean("FirstDeposit");
    r.FirstLogin = d.GetBoolean("FirstLogin");
    r.Email = Text(d, "Email");
    r.PlayerStatus = d.GetInt("PlayerStatus");
    return r;
}

backend::Data PlayerRecord::Of(const backend::Data& scriptData) {
    auto record = scriptData.GetData("PlayerData");
    if (!record) throw backend::MalformedData("no PlayerData");
    return *record;
}

void PlayerRecord::StoreLogin() const {
    Global::UserId = PlayerID;
    Global::UserName = NickName;
    Global::KZ_Coins = KZCoins;
    Global::Real_Coins = RealCoins;
    Global::UserDOB = DOB;
    Global::FirstDeposit = FirstDeposit;
    Global::FirstLogin = FirstLogin;
    Global::UserEmail = Email;
    Global::UserPhone = PhoneNum;
    Global::UserFullName = FullName;
    Global::UserSex = SEX;
    Global::UserImgID = ImageID;
    Global::UserStatus = PlayerStatus;
}

// After StoreLogin alone, these two Global fields keep their earlier values.
void PlayerRecord::StoreLoaded() const {
    StoreLogin();
    Global::LoadDeviceID = DeviceID;
    Global::TotalWinning = TotalWinning;
}
