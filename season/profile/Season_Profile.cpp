/*
 * Shows the player's championship profile and lets them register a nickname and then an avatar.
 * Show redraws the page from Global and is run by the "Show" message and again after a nickname
 * attempt. An avatar passes through three steps: the gallery returns a path, the loaded picture is
 * displayed and uploaded, and the backend's upload message, subscribed to in Start, triggers its
 * registration.
 */
#include "season/profile/Season_Profile.h"

#include "account/Normal_Profile.h"
#include "account/Normal_Top.h"
#include "core/Global.h"
#include "core/ShellCalls.h"
#include "platform/engine/Log.h"
#include "season/SeasonUi.h"

using season::view::Bind;
using season::view::Put;
using season::view::SetShown;

namespace {
constexpr int kAvatarSide = 200;
constexpr const char* kPickedTexture = "season_avatar_picked";
}  // namespace

Season_Profile::Season_Profile() { RegisterMessage("Show", [this] { Show(); }); }

void Season_Profile::Start() {
    // The subscription is kept in a member so that listening lasts as long as the page.
    uploadComplete_ = account::ReceiveUploads(*this, [this](const backend::Data& m) { OnGetUploadMessage(m); });
    Bind(*this, BTN_Nick, [this] { Click_Nick(); });
    Bind(*this, BTN_IMG, [this] { Click_From_Gallery(); });
}

void Season_Profile::Show() {
    Put(TXT_Cash, "<color=yellow>Cash Balance:</color> " + account::CoinText(Global::Real_Coins));
    Put(TXT_Coin, "<color=yellow>Coin Balance:</color> " + account::CoinText(Global::KZ_Coins));
    Put(TXT_WP_Daily, "<color=yellow>Daily Wuzo Points:</color> " + std::to_string(Global::WP_Daily));
    Put(TXT_WP_Total, "<color=yellow>Weekly Wuzo Points:</color> " + std::to_string(Global::WP_Weekly));
    Put(TXT_NickName, Global::UserName);
    if (IMG_USER && Global::UserSprite.IsSet()) IMG_USER->sprite = Global::UserSprite;
    // The avatar is registered against the nickname, so it comes second.
    const bool unnamed = Global::UserName.empty();
    // The nickname controls and the avatar button are never shown together.
    SetShown(Input_NickName, unnamed);
    SetShown(BTN_Nick, unnamed);
    SetShown(BTN_IMG, !unnamed);
}

void Season_Profile::Click_Nick() { UpdatePlayerData_NickName(shell::TextOf(Input_NickName)); }

void Season_Profile::UpdatePlayerData_NickName(const std::string& nick) {
    // The result is ignored because Show reads Global::UserName again: while it is still empty,
    // the input stays up for another try.
    account::RegisterNickName(*this, "Registerring nick name", nick, [this](bool) { Show(); });
}

void Season_Profile::Click_From_Gallery() {
    if (!gallery) return;
    // The pick can finish after the page is gone, so the callback holds a Ref and tests it first.
    // An empty path means there is nothing to load.
    gallery->PickImage("image/*", 1024, [self = engine::Ref<Season_Profile>(this)](const std::string& path) {
        if (!self || path.empty()) return;
        engine::Log::Info(path);
        auto loaded = LoadAvatarPicture(path, kAvatarSide, kPickedTexture);
        if (!loaded) return engine::Log::Warning("No Texture");
        // Kept in the member because both the displayed sprite and the upload use it after this
        // callback ends.
        self->picture = std::move(loaded);
        if (self->IMG_USER) self->IMG_USER->sprite = self->picture->sprite;
        account::UploadAvatar(*self, [page = self.get()] { return page->picture ? &*page->picture : nullptr; }, true);
    });
}

void Season_Profile::OnGetUploadMessage(const backend::Data& message) {
    account::RegisterAvatarUpload(*this, "Uploading avatar image", message, IMG_USER, [](bool ok) {
        if (!ok) shell::ShowNotification("Failed Uploading avatar image -- 0", 3);
    });
}
