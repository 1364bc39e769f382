#pragma once
// The account pages' builders, shared by the home scene and the match scenes: the header and
// bottom bars, the money page with its pop-up panels, and the funds panel.

#include <functional>

#include "account/WebService.h"
#include "app/Scenes.h"
#include "platform/engine/GameObject.h"

namespace app::scenes {

// The header bar "Panel_Top" on `canvas`, hidden; it talks to the component on `canvas`.
engine::GameObject& BuildTopBar(engine::GameObject& canvas);
// The normal home's bottom bar "Panel_Bottom", hidden.
engine::GameObject& BuildBottomBar(engine::GameObject& canvas);
// The money page "Panel_More", hidden; `back` is its way back.
engine::GameObject& BuildMoneyPage(engine::GameObject& canvas, const account::ServiceSettings& services,
                                   std::function<void()> back, const engine::Object& owner,
                                   const std::string& chatUrl = AppConfig{}.chatUrl);
// The profile page "Panel_Profile" with its camera page and the weekly statistics, hidden.
engine::GameObject& BuildProfilePage(engine::GameObject& canvas, const AppConfig& config, std::function<void()> back,
                                     const engine::Object& owner);
// The settings page "Panel_Setting" with the cash-lock prompt and the help line, hidden.
engine::GameObject& BuildSettingsPage(engine::GameObject& canvas, const AppConfig& config, std::function<void()> back,
                                      const engine::Object& owner);
// The camera capture page "name" on `parent`, hidden; its picture goes to `host`.
engine::GameObject& BuildCapturePage(engine::GameObject& parent, const std::string& name, const AppConfig& config,
                                     engine::GameObject& host, const engine::Object& owner);
// The funds panel `name`, hidden, on `canvas`.
engine::GameObject& BuildFundsPanel(engine::GameObject& canvas, const std::string& name, const account::ServiceSettings& services,
                                    std::function<void()> back, const engine::Object& owner);

}  // namespace app::scenes
