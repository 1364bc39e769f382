#include "season/SeasonUi.h"

#include "account/ScreenShotController.h"
#include "core/CommonCanvasManager.h"

namespace season::view {

void ShareScreen(engine::Component& owner) {
    auto* sharer = owner.GetComponent<ScreenShotController>();
    if (!sharer) sharer = &owner.gameObject().AddComponent<ScreenShotController>();
    const std::string site = CommonCanvasManager::Instance ? CommonCanvasManager::Instance->siteUrl : "";
    sharer->StartCoroutine(sharer->TakeScreenShotAndShare("Make Money playing WHOT, LUDO, SNOOKER, DICE. Download from " + site));
}

}  // namespace season::view
