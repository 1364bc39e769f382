/*
 * Posts JSON to a partner service and reduces each outcome to either a JSON object or nothing, so
 * that callers have one failure case to handle. The loading overlay goes up before the request is
 * sent and comes down as soon as the response is handled.
 */
#include "account/WebService.h"

#include "core/CommonCanvasManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/web/WebRequest.h"

namespace account {
namespace {
// Does nothing when the canvas manager or its panel does not exist.
void ShowOverlay(bool shown) {
    if (CommonCanvasManager::Instance && CommonCanvasManager::Instance->Panel_AlphaLoading)
        CommonCanvasManager::Instance->Panel_AlphaLoading->SetActive(shown);
}
}  // namespace

void PostToService(const engine::Component& owner, const ServiceSettings& service, const std::string& path,
                   const std::string& body, std::function<void(const std::optional<protocol::Json>&)> onReply) {
    ShowOverlay(true);
    engine::web::WebRequest::Post(service.url + path, body, "application/json")
        .SetHeader("apiKey", service.apiKey)
        .Send(owner, [path, onReply = std::move(onReply)](const engine::web::Response& response) {
            // Hidden before onReply runs, so a handler that starts another request keeps the
            // overlay that request shows.
            ShowOverlay(false);
            if (!response.error.empty()) {
                engine::Log::Info("Service " + path + " unreachable: " + response.error);
                return onReply(std::nullopt);
            }
            // The body names voucher codes and account numbers: only its size goes to the log.
            engine::Log::Info("Raw upload complete! (" + std::to_string(response.body.size()) + " bytes)");
            // The last argument turns exceptions off: text that is not JSON gives a discarded
            // value instead.
            protocol::Json json = protocol::Json::parse(response.Text(), nullptr, false);
            // Handlers look members up by key, so an array such as [1,2] or a bare string is
            // passed on as no reply.
            if (json.is_discarded() || !json.is_object()) return onReply(std::nullopt);
            onReply(json);
        });
}

}  // namespace account
