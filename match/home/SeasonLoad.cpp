/*
 * Requests the current season behind the loading panel and stores the answer before telling the
 * caller. A failure schedules the caller's own retry, so repeated failures keep the cycle going
 * for as long as the screen lives.
 */
#include "match/home/SeasonLoad.h"

#include "core/Backend_Manager.h"
#include "core/ShellCalls.h"
#include "match/season/SeasonData.h"
#include "platform/backend/Requests.h"
#include "platform/engine/Routine.h"

namespace {

constexpr float kRetrySeconds = 5;

// Both parameters are taken by value so that the suspended routine owns the action; a reference
// could dangle during the wait.
engine::Routine After(float seconds, std::function<void()> action) {
    co_await engine::WaitForSecondsRealtime{seconds};
    action();
}

}  // namespace

void Send_SeasonLoad(engine::Component& screen, std::function<void()> retry, std::function<void()> onSeason) {
    shell::ShowLoading("Loading");
    if (!Backend_Manager::Instance) return;
    backend::LogEventRequest(Backend_Manager::Instance->Client())
        .SetEventKey("COMPETITION_SEASON_LOAD")
        .Send([self = engine::Ref<engine::Component>(&screen), retry, onSeason](const backend::Reply& reply) {
            if (!self) return;
            shell::HideLoading();
            if (reply.HasErrors()) {
                shell::LogErrors(reply.GetErrors());
                self->StartCoroutine(After(kRetrySeconds, retry));
                return;
            }
            // Stored first, so onSeason can read the new season.
            season::ApplySeasonLoad(reply.GetScriptData());
            onSeason();
        });
}
