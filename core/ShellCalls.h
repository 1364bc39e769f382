#pragma once

// The calls every screen makes on the persistent managers, safe when a manager is not there
// (a scene tested on its own, or the first frame before the managers wake).

#include <string>

#include "platform/backend/Data.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/InputField.h"

namespace backend {
class Client;
}

namespace shell {

void ShowNotification(const std::string& message, float seconds);
void ShowLoading(const std::string& message);
// The transparent loading overlay: it blocks the screen without a message.
void ShowLoadingOverlay();
void HideLoading();
void GoToLogin();
void LoadScene(const std::string& sceneName);
// The errors record as JSON text in the diagnostic log.
void LogErrors(const backend::Data& errors);

// Form helpers of the login and registration screens, safe on fields a scene left unset.
std::string TextOf(const engine::Ref<engine::ui::InputField>& field);
void Clear(const engine::Ref<engine::ui::InputField>& field);
void SetActive(const engine::Ref<engine::GameObject>& object, bool active);

// The backend client and the update page's address of the persistent backend manager; none
// while it is not there.
backend::Client* BackendClient();
std::string UpdatePageUrl();

// A page of the product site (its base address followed by `path`): in the in-app web view on
// a phone, in the system browser elsewhere.
void OpenSitePage(const std::string& path);

// The update notice shown when the server refuses the app's version.
std::string UpdateNotice(const std::string& requiredVersion, const std::string& updatePageUrl);

}  // namespace shell
