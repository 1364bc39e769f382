#pragma once

// Lists of player IDs as packets, challenge replies and stored rows carry them: joined by "/".

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace protocol {

std::string JoinIds(std::span<const std::string> ids);
// Every part in order, empty ones included, since a part's position can carry meaning (a place,
// an unfilled seat); "" is the empty list.
std::vector<std::string> SplitIds(std::string_view joined);

}  // namespace protocol
