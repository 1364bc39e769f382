/*
 * Operates user interface controls as a player would and checks their values, notifications and
 * visible state. Input goes either straight to the EventSystem in screen pixels or through
 * path-based helpers that find an object and refuse it when it can't be reached. The fixture
 * provides a screen, a canvas and the EventSystem that both ways need. Column and PageSet, which
 * arrange and switch groups of objects, are checked through their results alone.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Harness.h"
#include "platform/engine/ui/Builders.h"
#include "platform/engine/ui/Column.h"
#include "platform/engine/ui/Dropdown.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/PageSet.h"
#include "platform/engine/ui/Screen.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/testing/UiHarness.h"

namespace engine::ui {
namespace {

namespace h = harness;

struct Controls : ::testing::Test {
    Controls() {
        // The screen has the canvas's own size, so one canvas unit is one pixel and the tests can
        // work out pointer positions directly.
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
    // The fill lies over the slider, so it is taken out of pointer hits and the slider's own image
    // receives them.
    fill.GetComponent<Image>()->raycastTarget = false;
    slider.fillRect = fill.GetComponent<RectTransform>();
    std::vector<float> values;
    slider.onValueChanged.AddListener([&](float v) { values.push_back(v); });
    // The slider is 400 wide around x = 960, so it runs from 760 to 1160; 0.26 of the range 0..10
    // is 2.6, which rounds to 3.
    EventSystem::current->PointerDown(760 + 400 * 0.26f, 540);  // 2.6 -> 3
    EventSystem::current->PointerMove(760 + 400 * 0.27f, 540);  // within the drag threshold
    EventSystem::current->PointerMove(760 + 400 * 2.0f, 540);   // past the end -> 10
    EventSystem::current->PointerUp(760 + 400 * 2.0f, 540);
    // One entry for the press and one for the drag past the end: values that don't change aren't
    // reported.
    EXPECT_EQ(values, (std::vector<float>{3, 10}));
    // Stores 5 silently. The SetValue after it finds the value already there, so it doesn't notify
    // either.
    slider.SetValueWithoutNotify(5);
    slider.SetValue(5);
    EXPECT_EQ(values.size(), 2u);
    // The fill still follows the silent change: 5 of 10 puts its right anchor in the middle.
    EXPECT_FLOAT_EQ(slider.fillRect->anchorMax.x, 0.5f);
}

TEST_F(Controls, ScrollViewDragsWithinItsContentAndReportsNormalizedPosition) {
    GameObject& view = CreateImage(*canvas, "Scroll_View", Centre(300, 200));
    view.AddComponent<RectMask>();
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    scroll.horizontal = false;
    // Anchored along the top edge with its pivot there: as wide as the view, 600 high and growing
    // downward.
    GameObject& content = MakePassThroughPanel(view, "Content", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 600}});
    scroll.content = content.GetComponent<RectTransform>();
    GameObject& bar = CreateImage(*canvas, "Scrollbar", Centre(20, 200, 200, 0));
    Scrollbar& scrollbar = bar.AddComponent<Scrollbar>();
    // With this direction the value 1 is at the top, which matches the scroll view's normalized
    // position.
    scrollbar.direction = Slider::Direction::BottomToTop;
    scroll.verticalScrollbar = &scrollbar;
    auto& group = content.AddComponent<VerticalLayoutGroup>();
    group.childForceExpandHeight = false;
    for (int i = 0; i < 6; ++i) CreateButton(content, "Row" + std::to_string(i), Centre(300, 100));
    // One frame lets the layout place the rows before anything is measured or clicked.
    engine.StepFrames(1);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1.0f, 1e-4f);  // the top shows first
    // The view shows 200 of 600 units.
    EXPECT_NEAR(scrollbar.size, 1.0f / 3, 1e-4f);
    EXPECT_FALSE(h::CanReach("Canvas/Scroll_View/Content/Row4"));  // outside the mask: not clickable
    h::Drag("Canvas/Scroll_View", {0, 200});
    // The content can travel 600 - 200 = 400, so dragging up by 200 goes half the way from 1 to 0.
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.5f, 1e-3f);
    EXPECT_NEAR(scrollbar.value(), 0.5f, 1e-3f);
    h::Drag("Canvas/Scroll_View", {0, 1000});
    // The drag is far longer than what is left, so the position stops at the end.
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.0f, 1e-3f);
    // The link works both ways: moving the bar scrolls the content back to the top.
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
    // The caption shows the first option before anything has been chosen.
    EXPECT_EQ(h::TextOf("Canvas/Dropdown_Skin/Label"), "Red");
    ASSERT_TRUE(h::Click("Canvas/Dropdown_Skin"));
    EXPECT_TRUE(dropdown.IsExpanded());
    // List entries are named by index and text, with the index starting at 0.
    EXPECT_TRUE(h::Click("Canvas/Dropdown_Skin/Dropdown List/Content/Item 2: Gold"));
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(chosen, (std::vector<int>{2}));
    EXPECT_EQ(h::TextOf("Canvas/Dropdown_Skin/Label"), "Gold");
    engine.StepFrames(1);
    h::Click("Canvas/Dropdown_Skin");
    EventSystem::current->Click(10, 10);  // outside the list: closes without a choice
    EXPECT_FALSE(dropdown.IsExpanded());
    dropdown.SetValue(2);
    // Clamping 7 gives 2, the current value, so the listener isn't called again.
    dropdown.SetValue(7);  // clamped to the last option: no change
    EXPECT_EQ(chosen.size(), 1u);
}

// How far apart two colours are in brightness, 0..1.
float Contrast(Color a, Color b) {
    // The weights add up to 1, so channels within 0..1 give a brightness in the same range: black
    // on white has a contrast of 1.
    const auto luma = [](Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    return std::abs(luma(a) - luma(b));
}

TEST_F(Controls, ALongDropdownListFitsTheScreenScrollsAndShowsReadableLabels) {
    // Near the bottom of the screen, as the registration's date of birth is.
    GameObject& d = CreateImage(*canvas, "Drop_Day", Centre(110, 56, 0, -300));
    Dropdown& dropdown = d.AddComponent<Dropdown>();
    // The placeholder takes index 0, so the index of each later option equals its day number.
    std::vector<std::string> days{"--"};
    for (int i = 1; i <= 31; ++i) days.push_back(std::to_string(i));
    dropdown.AddOptions(days);
    ASSERT_TRUE(h::Click("Canvas/Drop_Day"));
    const std::string list = "Canvas/Drop_Day/Dropdown List";
    const Rect view = h::FindByPath(list)->GetComponent<RectTransform>()->WorldRect();
    EXPECT_GE(view.y, 0);
    EXPECT_LE(view.y + view.height, 1080);
    // The dropdown's lower edge is at 540 - 300 - 28 = 212, so a list this high can't fit below it
    // and has to extend upward as well.
    EXPECT_GT(view.height, 56 * 10);  // uses the screen's height, not just the space below

    const std::string last = list + "/Content/Item 31: 31";
    EXPECT_FALSE(h::CanReach(last));
    EXPECT_TRUE(h::Scroll(list, -3));  // the wheel turned down: the first rows leave the view
    EXPECT_FALSE(h::CanReach(list + "/Content/Item 0: --"));
    EXPECT_TRUE(h::CanReach(list + "/Content/Item 14: 14"));
    // Longer than the remaining content, so the list stops at its last row.
    EXPECT_TRUE(h::Drag(list + "/Content/Item 14: 14", {0, 2000}));
    EXPECT_TRUE(h::Click(last));
    EXPECT_EQ(dropdown.value(), 31);
    engine.StepFrames(1);

    // Opened again, the list starts at the chosen option.
    ASSERT_TRUE(h::Click("Canvas/Drop_Day"));
    // Reachable without scrolling, although the same row was out of view when the list first
    // opened.
    EXPECT_TRUE(h::CanReach(last));
    const auto* item = h::FindByPath(last);
    EXPECT_GT(Contrast(item->FindChild("Text")->GetComponent<Text>()->color, item->GetComponent<Image>()->color), 0.5f);
}

TEST_F(Controls, DefaultButtonsAndFieldsAreReadable) {
    GameObject& button = CreateButton(*canvas, "BTN_Plain", Centre(200, 80), "OK");
    EXPECT_GT(Contrast(button.FindChild("Text")->GetComponent<Text>()->color, button.GetComponent<Image>()->color), 0.5f);
    GameObject& field = CreateInputField(*canvas, "Input_Plain", Centre(200, 80, 0, 200));
    EXPECT_GT(Contrast(field.FindChild("Text")->GetComponent<Text>()->color, field.GetComponent<Image>()->color), 0.5f);
    EXPECT_GT(Contrast(CreateText(*canvas, "TXT", Fill()).GetComponent<Text>()->color, Theme::Current().background), 0.5f);
}

TEST_F(Controls, TheHarnessRefusesWhatAPlayerCannotPress) {
    // Its centre is at x = 960 + 1200 = 2160, and even its left edge at 2060 is beyond the 1920
    // wide screen.
    CreateButton(*canvas, "BTN_Off", Centre(200, 80, 1200, 0));
    CreateButton(*canvas, "BTN_Under", Centre(200, 80));
    // Added after the button and larger than it, so it lies on top and takes the click.
    MakeBlockingPanel(*canvas, "Panel_Cover", Centre(400, 400));
    // Lies over everything else, yet the message expected below names the cover, so pass-through
    // panels don't count as being in the way.
    MakePassThroughPanel(*canvas, "Panel_Group", Fill());
    // The macro passes when the statement reports exactly one non-fatal failure containing this
    // text, so the helper's refusal is itself the expected result.
    EXPECT_NONFATAL_FAILURE(h::Click("Canvas/BTN_Off"), "off the 1920x1080 screen");
    EXPECT_NONFATAL_FAILURE(h::Click("Canvas/BTN_Under"), "Canvas/Panel_Cover is on top there");
    EXPECT_NONFATAL_FAILURE(h::Click("Canvas/BTN_Missing"), "no object at Canvas/BTN_Missing");
}

TEST(ColumnTest, RowsStackDownwardAndCellsSplitARowAroundItsCentre) {
    // The top edge, the width and the gap after each row.
    Column form(300, 760, 20);
    const Box first = form.Next(100);
    // The first row took 300 down to 200 and the gap leads to 180, so this one is centred at 150.
    // The two cells and the gap fill 370 + 20 + 370 = 760, which puts the first centre at -380 +
    // 185 = -195.
    const auto cells = form.Next(60, {370, 370});
    form.Space(40);
    // The cells end at 120, then the gap of 20 and the space of 40 lead to 60, so a height of 80
    // is centred at 20.
    const Box narrow = form.Next(80, 200, -280);
    EXPECT_EQ(first.size, (Vec2{760, 100}));
    EXPECT_EQ(first.position, (Vec2{0, 250}));
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].position, (Vec2{-195, 150}));
    EXPECT_EQ(cells[1].position, (Vec2{195, 150}));
    EXPECT_EQ(narrow.position, (Vec2{-280, 20}));
    // The row ends at -20, and the gap after it is already counted.
    EXPECT_EQ(form.top(), -40);
}

TEST_F(Controls, PageSetShowsOnePageWithItsCompanionsAndHidesTheRest) {
    Ref<GameObject> top = &MakePassThroughPanel(*canvas, "Panel_Top");
    Ref<GameObject> mode = &MakePassThroughPanel(*canvas, "Panel_Mode");
    Ref<GameObject> games = &MakePassThroughPanel(*canvas, "Panel_Games");
    Ref<GameObject> unset;
    // Built from the addresses of the references, one of which is empty; the set has to cope with
    // a page that was never assigned.
    PageSet pages{&top, &mode, &games, &unset};
    const auto shown = [&] { return std::vector<bool>{top->activeSelf(), mode->activeSelf(), games->activeSelf()}; };
    // The first argument becomes the current page, and the others are shown beside it.
    pages.Open(mode, top);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(pages.Current(), mode.get());
    pages.Open(games);
    // A companion isn't kept from the previous page: the top panel goes too unless it is named
    // again.
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    // With an empty page the companion is still shown and the old page hidden, but no page is
    // current.
    pages.Open(unset, top);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(pages.Current(), nullptr);
    // Opened again so that HideAll has a visible page and a current one to clear.
    pages.Open(games);
    pages.HideAll();
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(pages.Current(), nullptr);
}

}  // namespace
}  // namespace engine::ui
