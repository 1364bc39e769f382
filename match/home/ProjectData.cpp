/*
 * Fetches the project data from the backend and copies it field by field into Global, where other
 * screens read it. Load_ProjectData sends the request, and its reply goes through
 * Apply_ProjectData unless it carries errors. The two text helpers turn a missing key into an
 * exception, so a required field is never silently left blank.
 */
#include "match/home/ProjectData.h"


#include "core/Backend_Manager.h"
#include "core/Global.h"
#include "core/ShellCalls.h"
#include "platform/backend/Requests.h"
#include "platform/engine/Log.h"

namespace {

std::vector<std::string> Texts(const backend::Data& data, const std::string& key) {
    auto list = data.GetStringList(key);
    if (!list) throw backend::MalformedData("missing \"" + key + "\"");
    return *list;
}

std::string Text(const backend::Data& data, const std::string& key) {
    auto text = data.GetString(key);
    if (!text) throw backend::MalformedData("missing \"" + key + "\"");
    return *text;
}

}  // namespace

// Fields are stored as they are read, with no rollback: if "SocialUrls" is missing, the three
// number lists and both switches are already replaced when the exception leaves, while the
// addresses and chat templates keep their old values.
void Apply_ProjectData(const backend::Data& data) {
    Global::NumbersBuyVoucher = Texts(data, "BuyNumbers");
    Global::NumbersReseller = Texts(data, "ProfitNumbers");
    Global::NumbersHelp = Texts(data, "SupportNumbers");
    Global::IsEnableMTN = data.GetBoolean("EnableMTN");
    Global::IsEnableReseller = data.GetBoolean("EnableReseller");
    auto social = data.GetData("SocialUrls");
    if (!social) throw backend::MalformedData("missing \"SocialUrls\"");
    Global::URL_Facebook = Text(*social, "Facebook");
    Global::URL_Instagram = Text(*social, "Instagram");
    Global::URL_Twitter = Text(*social, "Twitter");
    Global::TempleteChatItems = Texts(data, "ChatTemplete");
}

void Load_ProjectData(const engine::Component& screen) {
    if (!Backend_Manager::Instance) return;
    // The callback holds the screen's liveness record rather than the screen itself, so it can be
    // checked after the screen is gone.
    backend::LogEventRequest(Backend_Manager::Instance->Client())
        .SetEventKey("LOAD_DATA_PROJECT")
        .Send([alive = screen.Liveness()](const backend::Reply& reply) {
            if (!alive->alive) return;
            if (reply.HasErrors()) return shell::LogErrors(reply.GetErrors());
            engine::Log::Info("Project data received from the backend");
            Apply_ProjectData(reply.GetScriptData());
            engine::Log::Info(reply.GetScriptData().ToJson());
        });
}
