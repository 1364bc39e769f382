/*
 * Turns a player record into JSON, either as an ordered_json object or through a frame writer.
 * OwnFields and PublicFields walk the fields and hand each key and value to a callback, so both
 * outputs get the same keys in the same order. A field added to one of these lists reaches both
 * outputs at once.
 */
#include "server/store/PlayerJson.h"

namespace server::store {
namespace {
// The one list of each record's fields, for both ways of writing it.
template <class Out>
void OwnFields(const PlayerRecord& p, RecordView view, Out&& field) {
    field("PlayerID", p.id);
    field("PhoneNum", p.phone);
    field("NickName", p.nickName);
    field("FullName", p.fullName);
    // Login replies skip this key entirely instead of sending it empty.
    if (view == RecordView::Own) field("DeviceID", p.deviceId);
    field("ImageID", p.imageId);
    field("SEX", p.sex);
    field("DOB", p.dob);
    field("KZCoins", p.coins);
    field("RealCoins", p.cash);
    if (view == RecordView::Own) field("TotalWinning", p.totalWinning);
    field("FirstDeposit", p.firstDeposit);
    field("FirstLogin", p.firstLogin);
    field("Email", p.email);
    field("PlayerStatus", p.status);
}

// Balances, phone and other personal fields must stay off this list, since it describes a player
// to others.
template <class Out>
void PublicFields(const PlayerRecord& p, Out&& field) {
    field("PlayerID", p.id);
    field("NickName", p.nickName);
    field("ImageID", p.imageId);
    field("TotalWinning", p.totalWinning);
}
}  // namespace

nlohmann::ordered_json OwnRecord(const PlayerRecord& p, RecordView view) {
    nlohmann::ordered_json r;
    // The generic lambda keeps the type of each value, so flags become JSON booleans and amounts
    // stay numbers. ordered_json keeps the order of insertion.
    OwnFields(p, view, [&r](const char* key, const auto& value) { r[key] = value; });
    return r;
}

nlohmann::ordered_json PublicRecord(const PlayerRecord& p) {
    nlohmann::ordered_json r;
    PublicFields(p, [&r](const char* key, const auto& value) { r[key] = value; });
    return r;
}

void WriteOwnRecord(protocol::JsonFrameWriter& out, const PlayerRecord& p, RecordView view) {
    OwnFields(p, view, [&out](const char* key, const auto& value) { out.Field(key, value); });
}

void WritePublicRecord(protocol::JsonFrameWriter& out, const PlayerRecord& p) {
    PublicFields(p, [&out](const char* key, const auto& value) { out.Field(key, value); });
}

}  // namespace server::store
