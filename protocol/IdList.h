#pragma once

// Lists of player IDs as packets, challenge replies and stored rows carry them: joined by "/";
// and the decimal numbers that such lists and texts carry beside the IDs.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace protocol {

std::string JoinIds(std::span<const std::string> ids);
// Every part in order, empty ones included, since a part's position can carry meaning (a place,
// an unfilled seat); "" is the empty list.
std::vector<std::string> SplitIds(std::string_view joined);

// The whole text as a decimal integer (an optional minus, digits), or none.
std::optional<std::int32_t> ReadDecimal(std::string_view text);

}  // namespace protocol
