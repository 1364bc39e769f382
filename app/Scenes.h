#pragma once

#include <string>

#include "account/WebService.h"
#include "core/ShellObjects.h"

namespace app {

// The build's settings: where the server is, the pages and placeholders the shell needs, and
// which scene opens first and where each splash leads.
struct AppConfig {
    ShellSettings shell;
    std::string firstScene = "1_Splash_Logo";
    std::string splashLogoNext = "2_Splash_Start";
    std::string splashStartNext = "3_Login&Register";
    std::string recoveryPassword = "#KDRMQ";
    // The voucher and transfer-account services (the server's HTTP channel by default).
    account::ServiceSettings services{"http://127.0.0.1:7351", ""};
};

// Registers every scene builder of the client with the engine.
void RegisterScenes(const AppConfig& config);

}  // namespace app
