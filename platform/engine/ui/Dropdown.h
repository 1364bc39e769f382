#pragma once

#include <string>
#include <vector>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

namespace engine::ui {

// A choice among options. Pressing it opens a list of the options over everything (and a
// blocker over the rest of the screen that closes it); pressing an option chooses it. The
// list stays within the screen: a list longer than the screen scrolls (drag or wheel).
// onValueChanged fires only when the chosen index really changes.
class Dropdown : public Selectable {
public:
    struct OptionData {
        std::string text;
        Sprite image;
    };

    std::vector<OptionData> options;
    Event<int> onValueChanged;
    engine::Ref<Text> captionText;
    engine::Ref<Image> captionImage;
    float itemHeight = 0;  // 0: the dropdown's own height

    int value() const { return value_; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }

    unsigned HandledPointerEvents() const override { return kClick; }
    void OnPointerClick(PointerEventData&) override;
    void Start() override { RefreshShownValue(); }
    void OnDisable() override { Hide(); }

    static constexpr int kListSortingOrder = 30000;

private:
    void Set(int v, bool notify);

    int value_ = 0;
    engine::Ref<GameObject> list_;
    engine::Ref<GameObject> blocker_;
};

}  // namespace engine::ui
