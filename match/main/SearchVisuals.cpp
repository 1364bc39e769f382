/*
 * Fills a player slot and runs the picture reel of an empty one. SetPlayer only stores the ID and
 * resets the visuals; Update then polls the name cache and after it the avatar cache, asking once
 * and picking up the answer in a later frame. The reel moves three stacked images upwards and
 * jumps back before they run out.
 */
#include "match/main/SearchVisuals.h"

#include <cctype>
#include <random>

#include "core/Global.h"
#include "core/caches/DownloadPlayerInfoManager.h"
#include "core/caches/DownloadTextureManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/RectTransform.h"

bool IsEmptySeat(const std::string& playerId) {
    std::string lower;
    for (char c : playerId) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.empty() || lower == "no";
}

void Normal_Main_SearchItem::SetPlayer(const std::string& playerId) {
    PlayerID = playerId;
    if (IMG_PIC) IMG_PIC->sprite = DefaultSprite;
    if (TXT_Name) TXT_Name->text = "";
    if (TXT_Fee) TXT_Fee->text = std::to_string(Global::BetPlace);
    ImageID = "";
}

void Normal_Main_SearchItem::Update() {
    const bool empty = IsEmptySeat(PlayerID);
    if (IMG_PIC) IMG_PIC->gameObject().SetActive(!empty);
    if (AnimatedPanel) AnimatedPanel->SetActive(empty);
    auto& names = DownloadPlayerInfoManager::Instance;
    if (empty || !names) return;
    // An unknown player is requested and the frame ends there; later frames pass this line and
    // wait for the entry to appear in the dictionary.
    if (!names->IsKnown(PlayerID)) return names->Insert_PlayerID(PlayerID);
    auto info = names->PlayerInfoDic.find(PlayerID);
    if (info == names->PlayerInfoDic.end()) return;
    if (TXT_Name) TXT_Name->text = info->second[0];
    auto& avatars = DownloadTextureManager::Instance;
    // The player's record holds the name first and the image ID second, so the avatar cannot be
    // requested before the record has arrived.
    ImageID = info->second[1];
    if (!avatars) return;
    if (!avatars->IsAsked(ImageID)) return avatars->Insert_ImageID(ImageID);
    auto picture = avatars->ImageDic.find(ImageID);
    if (picture != avatars->ImageDic.end() && IMG_PIC) IMG_PIC->sprite = picture->second;
}

void Normal_Main_SearchingAnim::Start() {
    static std::mt19937 random{std::random_device{}()};
    // A random start lets several reels show different pictures. Next wraps it to the list: 57
    // with ten sprites begins at index 7.
    index_sprite = std::uniform_int_distribution<int>(0, 99)(random);
    if (auto* rect = GetComponent<engine::ui::RectTransform>()) size_width = rect->size().x;
    for (auto& cell : Images) Next(cell);
    Place();
}

void Normal_Main_SearchingAnim::Next(engine::Ref<engine::ui::Image>& cell) {
    if (sprites.empty()) return;
    index_sprite %= static_cast<int>(sprites.size());
    if (cell) cell->sprite = sprites[static_cast<std::size_t>(index_sprite)];
    index_sprite += 1;
}

void Normal_Main_SearchingAnim::Place() {
    // The width also serves as the vertical step. With a width of 120 and prev_y at -120 the cells
    // sit at 0, -120 and -240.
    const float ys[3] = {prev_y + size_width, prev_y, prev_y - size_width};
    for (int i = 0; i < 3; ++i)
        if (auto& cell = Images[static_cast<std::size_t>(i)]; cell) cell->rectTransform()->anchoredPosition = {0, ys[i]};
}

void Normal_Main_SearchingAnim::Update() {
    prev_y += Speed_Move * 10 * engine::Time::deltaTime();
    Place();
    if (prev_y < size_width) return;
    // Cell 0 takes over the picture that cell 2 showed at the same height, so nothing jumps.
    if (Images[0] && Images[2]) Images[0]->sprite = Images[2]->sprite;
    // At prev_y 120 cell 2 is at height 0; after the jump to -120 cell 0 is there. Subtracting
    // instead of assigning keeps the overshoot, so 125 becomes -115.
    prev_y -= 2 * size_width;
    Place();
    Next(Images[1]);
    Next(Images[2]);
}
