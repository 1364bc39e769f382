#pragma once
#include <nlohmann/json.hpp>

#include "protocol/JsonWriter.h"
#include "server/store/Players.h"

namespace server::store {

enum class RecordView {
    Own,    // "LOAD_DATA_PLAYER" for oneself: every field
    Login,  // the authentication reply: no "DeviceID" and no "TotalWinning"
};

// The "PlayerData" record, keys in the order the app reads them.
nlohmann::ordered_json OwnRecord(const PlayerRecord& player, RecordView view = RecordView::Own);
// Another player's record: public fields only.
nlohmann::ordered_json PublicRecord(const PlayerRecord& player);
// The same two records written as the members of an object a reply writer has open.
void WriteOwnRecord(protocol::JsonFrameWriter& out, const PlayerRecord& player, RecordView view = RecordView::Own);
void WritePublicRecord(protocol::JsonFrameWriter& out, const PlayerRecord& player);

}  // namespace server::store
