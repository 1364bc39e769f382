/*
 * Captures the screen and opens the share sheet with a fixed text followed by the site address, or
 * by nothing while the canvas manager is absent.
 */
#include "season/SeasonUi.h"

#include "account/ScreenShotController.h"
#include "core/CommonCanvasManager.h"

namespace season::view {

namespace {

// Reuses a sharer already on the owner's object, so repeated shares don't pile up components; the
// capture runs as a coroutine on that sharer.
void ShareWithText(engine::Component& owner, const std::string& text) {
    auto* sharer = owner.GetComponent<ScreenShotController>();
    if (!sharer) sharer = &owner.gameObject().AddComponent<ScreenShotController>();
    const std::string site = CommonCanvasManager::Instance ? CommonCanvasManager::Instance->siteUrl : "";
    sharer->StartCoroutine(sharer->TakeScreenShotAndShare(text + site));
}

}  // namespace

void ShareScreen(engine::Component& owner) { ShareWithText(owner, "Make Money playing WHOT, LUDO, SNOOKER, DICE. Download from "); }

void ShareInvite(engine::Component& owner) {
    ShareWithText(owner, "Make N10,000,000 monthly playing WHOT, LUDO, SNOOKER or DICE. Download from ");
}

}  // namespace season::view
