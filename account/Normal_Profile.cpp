/*
 * Fills the profile page from Global once the player record has been reloaded, and sends nickname
 * and avatar changes to the backend. A new avatar moves in stages: the chosen file becomes
 * `picture`, an upload address is requested, the pixels are posted there, and the backend's
 * upload-complete message then starts the registration that updates Global. The functions in
 * namespace account make these requests for a page passed as a plain component. Replies can arrive
 * after the page is gone, so the callbacks test a Ref to it before they touch it.
 */
#include "account/Normal_Profile.h"

#include "account/Bind.h"
#include "core/Backend_Manager.h"
#include "core/Global.h"
#include "core/LoginManager.h"
#include "core/ReplyTo.h"
#include "core/ShellCalls.h"
#include "platform/backend/Requests.h"
#include "platform/engine/Log.h"
#include "platform/engine/render/TextureStore.h"
#include "platform/engine/ui/TextFormat.h"
#include "platform/engine/web/WebRequest.h"

namespace ui = engine::ui;

namespace {
constexpr int kAvatarSide = 200;
// Picked and downloaded pictures have separate texture names, and each name is reused for the next
// picture of its kind.
constexpr const char* kPickedTexture = "profile_avatar_picked";
constexpr const char* kDownloadedTexture = "profile_avatar";

void SetText(const engine::Ref<ui::Text>& label, const std::string& text) {
    if (label) label->text = text;
}
void ShowObject(const engine::Ref<ui::Button>& button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}
}  // namespace

void Normal_Profile::Start() {
    // The subscription is kept in a member so that it lasts as long as the page. Capturing a bare
    // `this` works because ReceiveUploads tests the page's Ref before it calls the lambda.
    uploadComplete_ = account::ReceiveUploads(*this, [this](const backend::Data& m) { OnGetUploadMessage(m); });
    account::Bind(*this, BTN_EDIT, &Normal_Profile::Click_Edit);
    account::Bind(*this, BTN_SAVE, &Normal_Profile::Click_SaveNick);
    account::Bind(*this, BTN_CANCEL, &Normal_Profile::Click_CancelNick);
    // An empty texture name means Global holds no avatar yet, and the scene's own picture stays
    // until a download replaces it.
    if (IMG_PIC && !Global::UserSprite.texture.empty()) IMG_PIC->sprite = Global::UserSprite;
}

// Runs each time the page is enabled. One loading panel covers two chained requests, the record
// and then the avatar's address; it comes down when the record fails, when there is no avatar to
// fetch, or when the address reply arrives.
void Normal_Profile::Set_Values() {
    if (!Backend_Manager::Instance) return;
    shell::ShowLoading("Loading");
    Backend_Manager::Instance->LoadData_Player([self = engine::Ref<Normal_Profile>(this)](bool ok) {
        Normal_Profile* page = self.get();
        if (!page) return;
        if (!ok) return shell::HideLoading();
        page->ShowRecord();
        backend::Client* client = shell::BackendClient();
        if (Global::UserImgID.empty() || !client) return shell::HideLoading();
        backend::DownloadUrlRequest(*client).SetUploadId(Global::UserImgID).Send([self](const backend::Reply& reply) {
            // The panel is lowered before the page is tested, so it goes away even if the page was
            // destroyed meanwhile. The image download that follows runs without a panel.
            shell::HideLoading();
            // An error reply and a reply without "url" both end as an empty string, which leaves
            // the present picture in place.
            const std::string url = reply.HasErrors() ? "" : reply.GetFields().GetString("url").value_or("");
            if (self && !url.empty()) self->DownLoadImage(url);
        });
    });
}

void Normal_Profile::ShowRecord() {
    SetText(TXT_PhoneNum, LoginManager::FormatPhoneDisplay(Global::UserPhone));
    SetText(TXT_CashBalance, std::string(ui::kNaira) + ui::NumberText(Global::Real_Coins));
    SetText(TXT_CoinBalance, ui::NumberText(Global::KZ_Coins));
    SetText(TXT_TotalWinCoins, "TotalWinnings:\n" + ui::NumberText(Global::TotalWinning));
    // The edit button shows only while Global::UserName is empty, so a player who already has a
    // name gets no way to edit it here.
    const bool unnamed = Global::UserName.empty();
    SetText(TXT_NickName, unnamed ? "please add username" : Global::UserName);
    ShowObject(BTN_EDIT, unnamed);
}

void Normal_Profile::DownLoadImage(const std::string& url) {
    engine::web::WebRequest::Get(url).Send(*this, [self = engine::Ref<Normal_Profile>(this)](const engine::web::Response& r) {
        // A failed download, like undecodable data below, changes neither the page nor Global.
        if (!self || !r.Succeeded()) return;
        auto image = engine::image::Decode(r.body);
        if (!image) return;
        engine::Log::Info("Avatar downloaded: " + std::to_string(image->width) + " x " + std::to_string(image->height));
        const engine::image::Image square = engine::image::CropCentredSquare(*image);
        // The size passed must be that of the square, because the packed pixels come from the
        // cropped image and not from the download.
        engine::render::TextureStore::AddPixels(kDownloadedTexture, square.width, square.height, engine::image::PackedPixels(square));
        ui::Sprite sprite = engine::render::TextureStore::MakeSprite(kDownloadedTexture);
        sprite.pivot = {0.5f, 0.5f};
        // Global takes the sprite even when the page has no IMG_PIC, so Start can show it at once
        // the next time the page is built.
        Global::UserSprite = sprite;
        if (self->IMG_PIC) self->IMG_PIC->sprite = sprite;
    });
}

void Normal_Profile::ShowInput(bool shown) {
    if (Input_NickName) Input_NickName->gameObject().SetActive(shown);
    ShowObject(BTN_SAVE, shown);
    ShowObject(BTN_CANCEL, shown);
}

void Normal_Profile::Click_Edit() { ShowInput(true); }

void Normal_Profile::Click_SaveNick() {
    const std::string nick = shell::TextOf(Input_NickName);
    if (nick.empty()) return shell::ShowNotification("Please fill NickName", 1);
    UpdatePlayerData_NickName(nick);
}

void Normal_Profile::Click_CancelNick() { ShowInput(false); }

void Normal_Profile::UpdatePlayerData_NickName(const std::string& nickName) {
    // The name is captured by value because the reply comes after this call has returned. On a
    // refusal the input stays open with its buttons, ready for another try; on success the edit
    // button goes too, since the player now has a name.
    account::RegisterNickName(*this, "Updating NickName...", nickName, [this, nickName](bool ok) {
        if (!ok) return;
        SetText(TXT_NickName, nickName);
        ShowInput(false);
        ShowObject(BTN_EDIT, false);
    });
}

void Normal_Profile::Click_From_Gallery(int maxSize) {
    shell::SetActive(Panel_Buttons, false);
    if (!gallery) return;
    // The picker may answer after the page is gone, hence the Ref. An empty path or an unreadable
    // picture ends here without an upload.
    gallery->PickImage("image/*", maxSize, [self = engine::Ref<Normal_Profile>(this)](const std::string& path) {
        if (!self || path.empty() || !self->ShowPicture(path)) return;
        self->Upload(true);
    });
}

void Normal_Profile::Click_From_Camera() {
    shell::SetActive(Panel_Buttons, false);
    shell::SetActive(Panel_Camera, true);
}

void Normal_Profile::SetAndSaveImage(const std::string& path) {
    shell::SetActive(Panel_Camera, false);
    // The upload starts only if the file could be read; otherwise Upload would send whatever
    // `picture` held before.
    if (ShowPicture(path)) Upload(false);
}

bool Normal_Profile::ShowPicture(const std::string& path) {
    auto loaded = LoadAvatarPicture(path, kAvatarSide, kPickedTexture);
    if (!loaded) {
        engine::Log::Warning("The avatar picture could not be read: " + path);
        return false;
    }
    // The member is replaced only after a successful load, so an unreadable file leaves the
    // earlier picture both shown and ready for upload.
    picture = std::move(loaded);
    if (IMG_PIC) IMG_PIC->sprite = picture->sprite;
    return true;
}

void Normal_Profile::Upload(bool withLoadingText) {
    // The lambda is called when the address reply arrives, not now. If picture A is chosen and
    // then B before that reply, B is what gets posted.
    account::UploadAvatar(*this, [this] { return picture ? &*picture : nullptr; }, withLoadingText);
}

void Normal_Profile::OnGetUploadMessage(const backend::Data& message) {
    // IMG_PIC is passed along so that the sprite on the page becomes Global's avatar once the
    // backend accepts the registration.
    account::RegisterAvatarUpload(*this, "Saving Image", message, IMG_PIC, {});
}

namespace account {

// Without a backend client this returns at once and `done` is not called, so callers must not rely
// on it for cleanup.
void RegisterNickName(engine::Component& page, const std::string& loadingText, const std::string& nickName,
                      std::function<void(bool)> done) {
    backend::Client* client = shell::BackendClient();
    if (!client) return;
    shell::ShowLoading(loadingText);
    backend::LogEventRequest(*client)
        .SetEventKey("REGISTER_PLAYER_NICK")
        .SetEventAttribute("NickName", nickName)
        .Send([self = engine::Ref<engine::Component>(&page), nickName, done = std::move(done)](const backend::Reply& reply) {
            shell::HideLoading();
            if (!self) return;
            const bool ok = !reply.HasErrors();
            if (ok) {
                // Global is updated before `done` runs, so the callback already sees the new name.
                Global::UserName = nickName;
            } else {
                shell::LogErrors(reply.GetErrors());
                shell::ShowNotification("Nickname in use, please try another", 2);
            }
            if (done) done(ok);
        });
}

void UploadAvatar(engine::Component& page, std::function<const AvatarPicture*()> picture, bool withLoadingText) {
    backend::Client* client = shell::BackendClient();
    if (!client) return;
    if (withLoadingText) shell::ShowLoading("Uploading");
    backend::UploadUrlRequest(*client).Send([self = engine::Ref<engine::Component>(&page), picture = std::move(picture)](const backend::Reply& reply) {
        if (!self) return;
        if (reply.HasErrors()) {
            shell::LogErrors(reply.GetErrors());
            return shell::HideLoading();
        }
        const AvatarPicture* shown = picture();
        if (!shown) return;
        // This panel shows whatever withLoadingText says; that flag only governs the wait for the
        // address.
        shell::ShowLoading("Uploading Image");
        // The end of the post only lowers the panel, whether or not it succeeded. Registration
        // waits for the upload-complete message, which carries the upload ID.
        PostAvatar(reply.GetFields().GetString("url").value_or(""), shown->pixels, *self, [](bool) { shell::HideLoading(); });
    });
}

backend::MessageListeners::Subscription ReceiveUploads(engine::Component& page, std::function<void(const backend::Data&)> receive) {
    backend::Client* client = shell::BackendClient();
    // Without a client the caller gets an empty subscription, and `receive` is not registered
    // anywhere.
    if (!client) return {};
    return client->UploadComplete().Set([self = engine::Ref<engine::Component>(&page), receive = std::move(receive)](const backend::Data& m) {
        if (self) receive(m);
    });
}

void RegisterAvatarUpload(engine::Component& page, const std::string& loadingText, const backend::Data& message,
                          const engine::Ref<engine::ui::Image>& shown, std::function<void(bool)> done) {
    backend::Client* client = shell::BackendClient();
    if (!client) return;
    shell::ShowLoading(loadingText);
    const std::string uploadId = message.GetString("uploadId").value_or("");
    backend::LogEventRequest(*client)
        .SetEventKey("REGISTER_PLAYER_IMG_ID")
        .SetEventAttribute("ImageID", uploadId)
        .Send([self = engine::Ref<engine::Component>(&page), shown, uploadId, done = std::move(done)](const backend::Reply& reply) {
            shell::HideLoading();
            if (!self) return;
            const bool ok = !reply.HasErrors();
            if (ok) {
                // The sprite is read when the reply arrives, not when the request was sent. Sprite
                // and ID change only on success, so a refusal leaves Global with the earlier pair.
                if (shown) Global::UserSprite = shown->sprite;
                Global::UserImgID = uploadId;
            } else {
                shell::LogErrors(reply.GetErrors());
            }
            if (done) done(ok);
        });
}

}  // namespace account
