#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Harness.h"
#include "platform/engine/ui/Builders.h"
#include "platform/engine/ui/Dropdown.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/Screen.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/UiHarness.h"

namespace engine::ui {
namespace {

namespace h = harness;

struct Controls : ::testing::Test {
    Controls() {
        Screen::SetSize(1920, 1080);
        canvas = &CreateCanvas("Canvas");
        GameObject::Create("EventSystem").AddComponent<EventSystem>();
    }
    engine::testing::Harness engine;
    GameObject* canvas = nullptr;
};

TEST_F(Controls, SliderFollowsThePointerAndSnapsToWholeNumbers) {
    GameObject& s = CreateImage(*canvas, "Slider_Force", Centre(400, 40));
    Slider& slider = s.AddComponent<Slider>();
    slider.minValue = 0;
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    GameObject& fill = CreateImage(s, "Fill", Fill());
    fill.GetComponent<Image>()->raycastTarget = false;
    slider.fillRect = fill.GetComponent<RectTransform>();
    std::vector<float> values;
    slider.onValueChanged.AddListener([&](float v) { values.push_back(v); });
    EventSystem::current->PointerDown(760 + 400 * 0.26f, 540);  // 2.6 -> 3
    EventSystem::current->PointerMove(760 + 400 * 0.27f, 540);  // within the drag threshold
    EventSystem::current->PointerMove(760 + 400 * 2.0f, 540);   // past the end -> 10
    EventSystem::current->PointerUp(760 + 400 * 2.0f, 540);
    EXPECT_EQ(values, (std::vector<float>{3, 10}));
    slider.SetValueWithoutNotify(5);
    slider.SetValue(5);
    EXPECT_EQ(values.size(), 2u);
    EXPECT_FLOAT_EQ(slider.fillRect->anchorMax.x, 0.5f);
}

TEST_F(Controls, ScrollViewDragsWithinItsContentAndReportsNormalizedPosition) {
    GameObject& view = CreateImage(*canvas, "Scroll_View", Centre(300, 200));
    view.AddComponent<RectMask>();
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    scroll.horizontal = false;
    GameObject& content = CreatePanel(view, "Content", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 600}});
    scroll.content = content.GetComponent<RectTransform>();
    GameObject& bar = CreateImage(*canvas, "Scrollbar", Centre(20, 200, 200, 0));
    Scrollbar& scrollbar = bar.AddComponent<Scrollbar>();
    scrollbar.direction = Slider::Direction::BottomToTop;
    scroll.verticalScrollbar = &scrollbar;
    auto& group = content.AddComponent<VerticalLayoutGroup>();
    group.childForceExpandHeight = false;
    for (int i = 0; i < 6; ++i) CreateButton(content, "Row" + std::to_string(i), Centre(300, 100));
    engine.StepFrames(1);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1.0f, 1e-4f);  // the top shows first
    EXPECT_NEAR(scrollbar.size, 1.0f / 3, 1e-4f);
    EXPECT_FALSE(h::Click("Canvas/Scroll_View/Content/Row4"));  // outside the mask: not clickable
    h::Drag("Canvas/Scroll_View", {0, 200});
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.5f, 1e-3f);
    EXPECT_NEAR(scrollbar.value(), 0.5f, 1e-3f);
    h::Drag("Canvas/Scroll_View", {0, 1000});
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.0f, 1e-3f);
    scrollbar.SetValue(1.0f);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1.0f, 1e-3f);
    EXPECT_TRUE(h::Click("Canvas/Scroll_View/Content/Row0"));
}

TEST_F(Controls, DropdownOpensAListAndChoosesAnOption) {
    GameObject& d = CreateImage(*canvas, "Dropdown_Skin", Centre(200, 40));
    Dropdown& dropdown = d.AddComponent<Dropdown>();
    dropdown.captionText = CreateText(d, "Label", Fill()).GetComponent<Text>();
    dropdown.AddOptions({"Red", "Blue", "Gold"});
    std::vector<int> chosen;
    dropdown.onValueChanged.AddListener([&](int v) { chosen.push_back(v); });
    EXPECT_EQ(h::TextOf("Canvas/Dropdown_Skin/Label"), "Red");
    ASSERT_TRUE(h::Click("Canvas/Dropdown_Skin"));
    EXPECT_TRUE(dropdown.IsExpanded());
    EXPECT_TRUE(h::Click("Canvas/Dropdown_Skin/Dropdown List/Item 2: Gold"));
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(chosen, (std::vector<int>{2}));
    EXPECT_EQ(h::TextOf("Canvas/Dropdown_Skin/Label"), "Gold");
    engine.StepFrames(1);
    h::Click("Canvas/Dropdown_Skin");
    EventSystem::current->Click(10, 10);  // outside the list: closes without a choice
    EXPECT_FALSE(dropdown.IsExpanded());
    dropdown.SetValue(2);
    dropdown.SetValue(7);  // clamped to the last option: no change
    EXPECT_EQ(chosen.size(), 1u);
}

}  // namespace
}  // namespace engine::ui
