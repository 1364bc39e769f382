#include "platform/engine/ui/Dropdown.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Builders.h"

namespace engine::ui {
namespace {

// A layer of its own over every other canvas, for the open list and its blocker.
void Overlay(GameObject& o, int sortingOrder) {
    Canvas& c = o.AddComponent<Canvas>();
    c.overrideSorting = true;
    c.sortingOrder = sortingOrder;
}

}  // namespace

void Dropdown::Set(int v, bool notify) {
    const int last = static_cast<int>(options.size()) - 1;
    v = std::clamp(v, 0, std::max(last, 0));
    const bool changed = v != value_;
    value_ = v;
    RefreshShownValue();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, {}});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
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

    GameObject& blocker = CreateImage(root, "Blocker", Fill(), Color::Clear());
    Overlay(blocker, kListSortingOrder - 1);
    blocker.AddComponent<Button>().onClick.AddListener(OwnedBy(*this), [this] { Hide(); });
    blocker_ = &blocker;

    const float h = itemHeight > 0 ? itemHeight : self->size().y;
    const float count = static_cast<float>(options.size());
    GameObject& list = CreateImage(gameObject(), "Dropdown List", {{0, 0}, {1, 0}, {0.5f, 1}, {0, 0}, {0, h * count}});
    Overlay(list, kListSortingOrder);
    list_ = &list;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const Box row{{0, 1}, {1, 1}, {0.5f, 1}, {0, -h * static_cast<float>(i)}, {0, h}};
        GameObject& item = CreateButton(list, "Item " + std::to_string(i) + ": " + options[i].text, row, options[i].text);
        const int index = static_cast<int>(i);
        item.GetComponent<Button>()->onClick.AddListener(OwnedBy(*this), [this, index] {
            SetValue(index);
            Hide();
        });
    }
}

void Dropdown::Hide() {
    if (list_) Destroy(*list_);
    if (blocker_) Destroy(*blocker_);
    list_ = nullptr;
    blocker_ = nullptr;
}

}  // namespace engine::ui
