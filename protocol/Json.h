#pragma once

#include <nlohmann/json.hpp>

namespace protocol {

// JSON of the API channel. Objects keep their keys in insertion order, so requests go out with
// their fields (and an event's attributes) in the order the sender added them, and a logged
// reply reads as it arrived. Converts implicitly to and from nlohmann::json.
using Json = nlohmann::ordered_json;

}  // namespace protocol
