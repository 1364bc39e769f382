#pragma once

// The two partner web services of the money pages (vouchers, transfer accounts): a JSON body
// posted with the services' key in the "apiKey" header, the shared transparent overlay over the
// panel while it runs. A reply with a "data" member is a success whatever its status code.

#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "protocol/Json.h"

namespace account {

// The services' address and key: settings of the build, never logged.
struct ServiceSettings {
    std::string url;
    std::string apiKey;
};

// Posts `body` to the service's `path` for `owner`. `onReply` runs with the reply body read as a
// JSON object, or with none when no reply arrived or the body is not an object; it never runs
// once the owner is gone.
void PostToService(const engine::Component& owner, const ServiceSettings& service, const std::string& path,
                   const std::string& body, std::function<void(const std::optional<protocol::Json>&)> onReply);

}  // namespace account
