#include "server/store/PlayerJson.h"

namespace server::store {

nlohmann::ordered_json OwnRecord(const PlayerRecord& p, RecordView view) {
    nlohmann::ordered_json r;
    r["PlayerID"] = p.id;
    r["PhoneNum"] = p.phone;
    r["NickName"] = p.nickName;
    r["FullName"] = p.fullName;
    if (view == RecordView::Own) r["DeviceID"] = p.deviceId;
    r["ImageID"] = p.imageId;
    r["SEX"] = p.sex;
    r["DOB"] = p.dob;
    r["KZCoins"] = p.coins;
    r["RealCoins"] = p.cash;
    if (view == RecordView::Own) r["TotalWinning"] = p.totalWinning;
    r["FirstDeposit"] = p.firstDeposit;
    r["FirstLogin"] = p.firstLogin;
    r["Email"] = p.email;
    r["PlayerStatus"] = p.status;
    return r;
}

nlohmann::ordered_json PublicRecord(const PlayerRecord& p) {
    nlohmann::ordered_json r;
    r["PlayerID"] = p.id;
    r["NickName"] = p.nickName;
    r["ImageID"] = p.imageId;
    r["TotalWinning"] = p.totalWinning;
    return r;
}

}  // namespace server::store
