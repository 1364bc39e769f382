/*
 * Lists bots a page at a time, creates new ones and gives them avatars, with the name field shared
 * by all three jobs. A list reply makes OnList rebuild the rows and the four bot lists through
 * AddRow, which also queues the names and pictures to fetch. An avatar goes from the picker to
 * OnPicked, which asks for an upload address and posts the pixels; a separate client message then
 * leads OnGetUploadMessage to attach the image to the bot. Creating a bot and updating a picture
 * both end in a fresh list load.
 */
#include "account/UploadBotImage.h"

#include <algorithm>

#include "account/Bind.h"
#include "core/Backend_Manager.h"
#include "core/Global.h"
#include "core/ReplyTo.h"
#include "core/ShellCalls.h"
#include "core/caches/DownloadPlayerInfoManager.h"
#include "core/caches/DownloadTextureManager.h"
#include "platform/backend/Requests.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace ui = engine::ui;

namespace {
constexpr const char* kBadName = "Please Input botXXXX style!";
constexpr const char* kPickedTexture = "bot_avatar_picked";
constexpr int kGallerySize = 1024;
constexpr int kAvatarSide = 200;
}  // namespace

// The length counts bytes, and the last four may be anything: "bot0042" and "botabcd" pass,
// "bot42" does not.
bool UploadBotImage::IsBotName(const std::string& name) { return name.size() == 7 && name.starts_with("bot"); }

void UploadBotImage::Start() {
    // An empty phone number is refused even if the list holds an empty entry. The return skips the
    // rest of the set-up, so no button is wired for a refused player.
    if (std::find(administrators.begin(), administrators.end(), Global::UserPhone) == administrators.end() ||
        Global::UserPhone.empty()) {
        engine::Log::Warning("Bot administration refused to a player who is not an administrator");
        return engine::Application::Quit();
    }
    if (Backend_Manager::Instance) Backend_Manager::Instance->UpdatePlayerStatus("HOME", "");
    // Saved before any avatar replaces it; click_item puts it back for bots whose picture is
    // absent or not loaded yet.
    if (IMG_PIC) default_sprite = IMG_PIC->sprite;
    if (backend::Client* client = shell::BackendClient())
        uploadComplete_ = client->UploadComplete().Set([self = engine::Ref<UploadBotImage>(this)](const backend::Data& m) {
            if (self) self->OnGetUploadMessage(m);
        });
    if (BTN_Gallery)
        BTN_Gallery->onClick.AddListener(ui::OwnedBy(*this), [this] { Click_From_Gallery(kGallerySize); });
    account::Bind(*this, BTN_LOAD, &UploadBotImage::Click_Load);
    account::Bind(*this, BTN_CREATE, &UploadBotImage::Click_Create);
    LoadBotList("bot");
}

void UploadBotImage::Click_Load() {
    const std::string name = shell::TextOf(Input_LastBot);
    // Looser than IsBotName: the bare prefix "bot" is accepted here, since the text is a place to
    // list from and need not be a whole name.
    if (name.find("bot") == std::string::npos) return shell::ShowNotification(kBadName, 2);
    LoadBotList(name);
}

void UploadBotImage::Click_Create() {
    const std::string name = shell::TextOf(Input_LastBot);
    if (!IsBotName(name)) return shell::ShowNotification(kBadName, 2);
    // Only the rows now loaded are searched. A name outside them goes on to the backend, and
    // OnCreated logs any errors it returns.
    if (std::find(BotPhoneList.begin(), BotPhoneList.end(), name) != BotPhoneList.end())
        return shell::ShowNotification("Bot Exist", 2);
    backend::Client* client = shell::BackendClient();
    if (!client) return;
    shell::ShowLoadingOverlay();
    backend::LogEventRequest(*client)
        .SetEventKey("BOT_CREATE_PLAYER")
        .SetEventAttribute("botID", name)
        .Send(ReplyTo(*this, &UploadBotImage::OnCreated));
}

void UploadBotImage::Click_From_Gallery(int maxSize) {
    // Checked before the picker opens, because the picture will be attached to the bot named in
    // this field.
    if (!IsBotName(shell::TextOf(Input_LastBot))) return shell::ShowNotification(kBadName, 2);
    if (!gallery) return;
    gallery->PickImage("image/*", maxSize, [self = engine::Ref<UploadBotImage>(this)](const std::string& path) {
        if (self && !path.empty()) self->OnPicked(path);
    });
}

void UploadBotImage::LoadBotList(const std::string& lastInfo) {
    backend::Client* client = shell::BackendClient();
    if (!client) return;
    // Shown only once a client is known to exist, since it is the reply that hides it again.
    shell::ShowLoadingOverlay();
    backend::LogEventRequest(*client)
        .SetEventKey("LOAD_PLAYER_LIST")
        .SetEventAttribute("lastInfo", lastInfo)
        .SetEventAttribute("condition", "PhoneNum")
        .Send(ReplyTo(*this, &UploadBotImage::OnList));
}

void UploadBotImage::OnList(const backend::Reply& reply) {
    // Hidden first, so that none of the early returns below leaves the overlay up.
    shell::HideLoading();
    if (reply.HasErrors()) return shell::LogErrors(reply.GetErrors());
    // Malformed data ends up like a missing list: rows stays empty and the page already shown is
    // kept.
    std::optional<std::vector<backend::Data>> rows;
    try {
        rows = reply.GetScriptData().GetDataList("Result");
    } catch (const backend::MalformedData&) {
    }
    if (!rows) return;
    if (Panel_Content)
        for (engine::GameObject* row : Panel_Content->Children()) {
            row->SetActive(false);
            engine::Destroy(*row);
        }
    // The four lists run in parallel, index i being the same bot in each. They are cleared
    // together here and extended together in AddRow; a change to one alone would break click_item.
    BotIDList.clear(), BotPhoneList.clear(), BotNameList.clear(), BotImageIDList.clear();
    for (const backend::Data& row : *rows) {
        auto id = row.GetString("PlayerID"), phone = row.GetString("PhoneNum");
        // A row without an ID or a phone is skipped whole. A missing nickname or image becomes an
        // empty text, and an empty image means the bot has no avatar.
        if (!id || !phone) continue;
        AddRow(*id, *phone, row.GetString("NickName").value_or(""), row.GetString("ImageID").value_or(""));
    }
}

void UploadBotImage::AddRow(const std::string& id, const std::string& phone, const std::string& name, const std::string& image) {
    // The visible row is optional; the lists, the name field and the queue are handled even
    // without a panel or prefab.
    if (Panel_Content && Prefab_Bot.build) {
        engine::GameObject& row = engine::Instantiate(Prefab_Bot, Panel_Content.get());
        if (auto* text = row.GetChild(0) ? row.GetChild(0)->GetComponent<ui::Text>() : nullptr) text->text = phone + "/" + name;
        // Grey marks a bot without an avatar, green one that has it.
        if (auto* mark = row.GetChild(1) ? row.GetChild(1)->GetComponent<ui::Image>() : nullptr)
            mark->color = image.empty() ? ui::Color{0.5f, 0.5f, 0.5f, 1} : ui::Color{0, 1, 0, 1};
        // The button keeps a copy of the ID rather than an index, and click_item looks it up
        // again, so a rebuilt list cannot make it point at another bot.
        if (auto* button = row.GetComponent<ui::Button>())
            button->onClick.AddListener(ui::OwnedBy(*this), [this, id] { click_item(id); });
    }
    // Each row overwrites the field, so after a load it holds the last bot's name and pressing
    // Load again continues from there.
    if (Input_LastBot) Input_LastBot->SetTextWithoutNotify(phone);
    BotIDList.push_back(id), BotPhoneList.push_back(phone), BotNameList.push_back(name), BotImageIDList.push_back(image);
    Queue(id, image);
}

// Asks the two shared caches for what they have not been asked for yet, so calling it again for
// the same bot does no harm. It skips a cache that does not exist and a bot without an image.
void UploadBotImage::Queue(const std::string& id, const std::string& image) const {
    if (auto* names = DownloadPlayerInfoManager::Instance.get();
        names && std::find(names->PlayerIDList.begin(), names->PlayerIDList.end(), id) == names->PlayerIDList.end())
        names->Insert_PlayerID(id);
    if (auto* avatars = DownloadTextureManager::Instance.get(); avatars && !image.empty() && !avatars->IsAsked(image))
        avatars->Insert_ImageID(image);
}

void UploadBotImage::click_item(const std::string& bot_id) {
    auto it = std::find(BotIDList.begin(), BotIDList.end(), bot_id);
    if (it == BotIDList.end()) return;
    const std::size_t i = static_cast<std::size_t>(it - BotIDList.begin());
    Queue(BotIDList[i], BotImageIDList[i]);
    shell::SetActive(TXT_LoadingIMG, false);
    const std::string& image = BotImageIDList[i];
    // A picture can be chosen only for a bot that has none.
    if (BTN_Gallery) BTN_Gallery->interactable = image.empty();
    if (IMG_PIC) IMG_PIC->sprite = default_sprite;
    if (!image.empty()) {
        DownloadTextureManager* avatars = DownloadTextureManager::Instance.get();
        // Without a cache this is an empty iterator that must not be compared, which is why the
        // next test checks the pointer first.
        auto cached = avatars ? avatars->ImageDic.find(image) : decltype(avatars->ImageDic.end()){};
        if (avatars && cached != avatars->ImageDic.end()) {
            if (IMG_PIC) IMG_PIC->sprite = cached->second;
        } else {
            // The picture is not in the cache yet. A later click on the row shows it if it has
            // arrived by then.
            shell::SetActive(TXT_LoadingIMG, true);
        }
    }
    // Puts the clicked bot's name in the field, from which the avatar upload takes its target.
    if (Input_LastBot) Input_LastBot->SetTextWithoutNotify(BotPhoneList[i]);
    selected_id = BotIDList[i], selected_phone = BotPhoneList[i], selected_name = BotNameList[i], selected_image = image;
}

void UploadBotImage::OnCreated(const backend::Reply& reply) {
    shell::HideLoading();
    if (reply.HasErrors())
        shell::LogErrors(reply.GetErrors());
    else
        engine::Log::Info("Bot created");
    // Runs after a failure too. The reload starts from the last listed name, or from the bare
    // prefix when the list is empty.
    LoadBotList(BotPhoneList.empty() ? "bot" : BotPhoneList.back());
}

void UploadBotImage::OnPicked(const std::string& path) {
    // Loaded into a local first, so an unreadable file leaves the previous picture in place.
    auto loaded = LoadAvatarPicture(path, kAvatarSide, kPickedTexture);
    if (!loaded) return engine::Log::Warning("The bot's picture could not be read: " + path);
    // Kept in a member because the pixels are needed later, when the upload address arrives.
    picture = std::move(loaded);
    if (IMG_PIC) IMG_PIC->sprite = picture->sprite;
    backend::Client* client = shell::BackendClient();
    if (!client) return;
    shell::ShowLoadingOverlay();
    // Marks the upload as this page's own; OnGetUploadMessage ignores completions that arrive
    // while it is false.
    uploading_ = true;
    backend::UploadUrlRequest(*client).Send([self = engine::Ref<UploadBotImage>(this)](const backend::Reply& reply) {
        if (!self || !self->picture) return;
        // Undoes both the flag and the overlay. A successful post calls nothing here: the overlay
        // stays up until OnImageUpdated hides it.
        auto fail = [self] {
            if (self) self->uploading_ = false;
            shell::HideLoading();
        };
        if (reply.HasErrors()) return fail();
        PostAvatar(reply.GetFields().GetString("url").value_or(""), self->picture->pixels, *self, [fail](bool ok) {
            if (!ok) fail();
        });
    });
}

void UploadBotImage::OnGetUploadMessage(const backend::Data& message) {
    backend::Client* client = shell::BackendClient();
    if (!client || !uploading_) return;
    // Dropped at once, so a second message does not send a second update.
    uploading_ = false;
    // Also handed on to OnImageUpdated, so the reload works with the name that was sent, whatever
    // the field holds by then.
    const std::string bot = shell::TextOf(Input_LastBot);
    backend::LogEventRequest(*client)
        .SetEventKey("BOT_UPDATE_IMG")
        .SetEventAttribute("botID", bot)
        .SetEventAttribute("imageID", message.GetString("uploadId").value_or(""))
        .Send(ReplyTo(*this, &UploadBotImage::OnImageUpdated, bot));
}

void UploadBotImage::OnImageUpdated(const std::string& bot, const backend::Reply& reply) {
    shell::HideLoading();
    if (reply.HasErrors())
        shell::LogErrors(reply.GetErrors());
    else
        engine::Log::Info("Bot picture updated: " + bot);
    // The updated bot heads the next page.
    auto it = std::find(BotPhoneList.begin(), BotPhoneList.end(), bot);
    // The name before the updated one is sent: with bot0001, bot0002 and bot0003 listed, updating
    // bot0003 sends "bot0002". The first bot, or one no longer listed, falls back to "bot".
    LoadBotList(it == BotPhoneList.end() || it == BotPhoneList.begin() ? "bot" : *(it - 1));
}
