/*
 * Builds the challenge panel in code and hands its parts to a new InviteManager on the same
 * canvas. The panel's picture, ring and text are filled by the manager later, and its three
 * buttons call straight into it.
 */
#include "match/challenge/InviteObjects.h"

#include "match/challenge/InviteManager.h"
#include "platform/engine/ui/Builders.h"
#include "platform/engine/ui/Selectable.h"

namespace ui = engine::ui;

namespace {

constexpr ui::Color kCard{0.12f, 0.12f, 0.16f, 0.95f};
constexpr ui::Color kRing{0.2f, 0.8f, 0.3f, 1};
// Below the shared canvas, so its loading panel covers a closing challenge panel.
constexpr int kSortingOrder = 90;

void Bind(InviteManager& m, engine::GameObject& parent, const char* name, const ui::Box& box, const char* label,
          void (InviteManager::*click)()) {
    auto& button = ui::CreateButton(parent, name, box, label);
    button.GetComponent<ui::Button>()->onClick.AddListener(ui::OwnedBy(m), [&m, click] { (m.*click)(); });
}

}  // namespace

void AddInviteObjects() {
    // Makes a repeated call harmless: a second canvas is not built while a manager exists.
    if (InviteManager::Instance) return;
    auto& canvas = ui::CreateCanvas("InviteManager", ui::kLandscape, kSortingOrder);
    auto& m = canvas.AddComponent<InviteManager>();
    auto& panel = ui::CreateImage(canvas, "Panel_Accept", ui::Centre(1100, 420), kCard);
    // Zero scale is the closed state OpenPanel tweens to and from, so the panel starts hidden
    // while staying active.
    panel.transform.localScale = {0, 0, 0};
    m.Panel_Accept = panel;
    // Shares its centre with the 170-unit picture, which leaves a rim of 15 units to show the
    // time.
    auto& ring = *ui::CreateImage(panel, "IMG_OUT", ui::Centre(200, 200, -400, 40), kRing).GetComponent<ui::Image>();
    ring.type = ui::Image::Type::Filled;
    ring.fillMethod = ui::Image::FillMethod::Radial360;
    ring.fillAmount = 0;
    m.IMG_OUT = &ring;
    m.IMG_PIC = ui::CreateImage(panel, "IMG_PIC", ui::Centre(170, 170, -400, 40)).GetComponent<ui::Image>();
    auto& text = *ui::CreateText(panel, "TXT_Msg", ui::Centre(680, 200, 120, 60), "", 36).GetComponent<ui::Text>();
    text.alignment = ui::TextAnchor::MiddleLeft;
    m.TXT_Msg = &text;
    // Buttons 280 wide with centres 320 apart leave gaps of 40.
    Bind(m, panel, "BTN_Accept", ui::Centre(280, 90, -320, -140), "Accept", &InviteManager::Click_Accept);
    Bind(m, panel, "BTN_Decline", ui::Centre(280, 90, 0, -140), "Decline", &InviteManager::Click_Decline);
    Bind(m, panel, "BTN_Mute", ui::Centre(280, 90, 320, -140), "Mute", &InviteManager::Click_Mute);
}
