/*
 * Keeps a chosen index in step with its caption and builds the option list afresh at each opening.
 * A click leads to Show, which puts a clear blocker under the root canvas and the list under the
 * dropdown itself, both on sorting layers of their own. Pressing a row sets the value and closes
 * the list; pressing the blocker only closes it. list_ doubles as the open flag, so Hide must
 * clear it before Show can build another.
 */
#include "platform/engine/ui/Dropdown.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Builders.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"

namespace engine::ui {
namespace {

// A layer of its own over every other canvas, for the open list and its blocker.
void Overlay(GameObject& o, int sortingOrder) {
    Canvas& c = o.AddComponent<Canvas>();
    c.overrideSorting = true;
    c.sortingOrder = sortingOrder;
}

// Where the open list goes, in screen pixels: below the dropdown when it fits there, else
// above, else over the screen's height; a list taller than that scrolls.
struct Span {
    float bottom, top;
};
// With a screen of 0..1000, margin 10 and a dropdown at 300..350, a 200-high list goes below at
// 100..300 and a 400-high one above at 350..750. An 800-high list fits neither way and takes
// 10..810; a 1200-high one is cut to 10..990.
Span ListSpan(const Rect& dropdown, const Rect& screen, float height, float margin) {
    const float low = screen.y + margin;
    const float high = screen.y + screen.height - margin;
    if (dropdown.y - height >= low) return {dropdown.y - height, dropdown.y};
    const float over = dropdown.y + dropdown.height;
    if (over + height <= high) return {over, over + height};
    return {low, std::min(high, low + height)};
}

}  // namespace

void Dropdown::Set(int v, bool notify) {
    const int last = static_cast<int>(options.size()) - 1;
    // With no options last is -1, and the inner max keeps the upper bound at 0, since clamp needs
    // low <= high.
    v = std::clamp(v, 0, std::max(last, 0));
    const bool changed = v != value_;
    value_ = v;
    RefreshShownValue();
    // Fired last, so a listener reads the new value and caption.
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, {}});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // Resets the index without firing onValueChanged.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    const bool has = value_ >= 0 && value_ < static_cast<int>(options.size());
    if (captionText) captionText->text = has ? options[static_cast<std::size_t>(value_)].text : "";
    if (captionImage) captionImage->sprite = has ? options[static_cast<std::size_t>(value_)].image : Sprite{};
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) Show();
}

void Dropdown::Show() {
    if (IsExpanded() || options.empty()) return;
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    const RectTransform* self = GetComponent<RectTransform>();
    if (!canvas || !self) return;
    GameObject& root = canvas->rootCanvas()->gameObject();

    const Theme& theme = Theme::Current();

    GameObject& blocker = MakeBlockingPanel(root, "Blocker", Fill(), Color::Clear());
    // One layer below the list, so the blocker covers the rest of the screen but not the rows.
    Overlay(blocker, kListSortingOrder - 1);
    blocker.AddComponent<Button>().onClick.AddListener(OwnedBy(*this), [this] { Hide(); });
    blocker_ = &blocker;

    // Sized in the dropdown's own units, placed by the screen's edges.
    Canvas::ForceUpdateCanvases();
    const Affine toWorld = self->LocalToWorld();
    // Screen pixels per unit of the dropdown's own space, read off a transformed unit vector. It
    // scales heights up for ListSpan and the span back down for the list's size.
    const float pixels = std::abs(toWorld.ApplyVector({0, 1}).y);
    const float h = itemHeight > 0 ? itemHeight : self->size().y;
    const float contentHeight = h * static_cast<float>(options.size());
    const Rect screen = root.GetComponent<RectTransform>()->WorldRect();
    const Span span = ListSpan(self->WorldRect(), screen, contentHeight * pixels, theme.listMargin * pixels);
    const float viewHeight = (span.top - span.bottom) / pixels;
    // The span's middle is taken back into the dropdown's space, then measured from its rect's
    // centre, because Centre places a box relative to its parent's centre.
    const float middle = toWorld.Inverse().Apply({0, (span.top + span.bottom) / 2}).y - self->rect().Center().y;

    GameObject& list = MakeBlockingPanel(gameObject(), "Dropdown List", Centre(self->size().x, viewHeight, 0, middle),
                                         theme.listBackground);
    Overlay(list, kListSortingOrder);
    list.AddComponent<RectMask>();
    list_ = &list;
    GameObject& content = MakePassThroughPanel(list, "Content", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, contentHeight}});
    ScrollRect& scroll = list.AddComponent<ScrollRect>();
    scroll.content = content.GetComponent<RectTransform>();
    scroll.horizontal = false;
    // Opens with the chosen option in the middle of the view, as far as the ends allow.
    const float hidden = std::max(contentHeight - viewHeight, 0.0f);
    // With h 40, ten options and a 200-high view, hidden is 200. Option 5 has its top at 200 and
    // scrolls by 200 - 80 = 120; option 0 would give -80 and stays at 0, option 9 would give 280
    // and stops at 200.
    const float chosenTop = h * static_cast<float>(value_);
    content.GetComponent<RectTransform>()->anchoredPosition.y =
        std::clamp(chosenTop - (viewHeight - h) / 2, 0.0f, hidden);

    for (std::size_t i = 0; i < options.size(); ++i) {
        const Box row{{0, 1}, {1, 1}, {0.5f, 1}, {0, -h * static_cast<float>(i)}, {-4, h - 4}};
        GameObject& item = CreateButton(content, "Item " + std::to_string(i) + ": " + options[i].text, row, options[i].text);
        item.GetComponent<Image>()->color = theme.option;
        Text& label = *item.FindChild("Text")->GetComponent<Text>();
        label.color = theme.optionText;
        label.fontSize = theme.choiceLabel.size;
        label.bold = false;
        // Copied into the listener by value, so each row keeps its own index after the loop moves
        // on.
        const int index = static_cast<int>(i);
        item.GetComponent<Button>()->onClick.AddListener(OwnedBy(*this), [this, index] {
            SetValue(index);
            Hide();
        });
    }
}

// Destruction waits for the frame's end; hidden now, the closed list takes no further press.
void Dropdown::Hide() {
    for (GameObject* o : {list_.get(), blocker_.get()}) {
        if (!o) continue;
        o->SetActive(false);
        Destroy(*o);
    }
    // Cleared now rather than at destruction, so IsExpanded is false at once and Show can reopen
    // within the same frame.
    list_ = nullptr;
    blocker_ = nullptr;
}

}  // namespace engine::ui
