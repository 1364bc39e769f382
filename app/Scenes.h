#pragma once

#include <memory>
#include <string>
#include <vector>

#include "account/WebService.h"
#include "core/ShellObjects.h"
#include "platform/camera/Camera.h"
#include "platform/gallery/ImagePicker.h"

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
    // The messaging service's chat address; a contact's number follows it.
    std::string chatUrl = "https://wa.me/";
    // Phone numbers of the accounts that may open the bot administration.
    std::vector<std::string> adminPhones;
    // The platform's picture sources; when unset, the chooser over the user's pictures folder
    // and the data folder, and the system's cameras.
    std::shared_ptr<gallery::ImagePicker> gallery;
    std::shared_ptr<camera::Cameras> cameras;
};

// Registers every scene builder of the client with the engine.
void RegisterScenes(const AppConfig& config);

}  // namespace app
