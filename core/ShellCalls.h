#pragma once

// The calls every screen makes on the persistent managers, safe when a manager is not there
// (a scene tested on its own, or the first frame before the managers wake).

#include <string>

#include "platform/backend/Data.h"

namespace shell {

void ShowNotification(const std::string& message, float seconds);
void ShowLoading(const std::string& message);
void HideLoading();
void GoToLogin();
void LoadScene(const std::string& sceneName);
// The errors record as JSON text in the diagnostic log.
void LogErrors(const backend::Data& errors);

// The update notice shown when the server refuses the app's version.
std::string UpdateNotice(const std::string& requiredVersion, const std::string& updatePageUrl);

}  // namespace shell
