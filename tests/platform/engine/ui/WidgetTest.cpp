/*
 * Exercises widgets end to end: canvases, buttons, toggles, input fields, labels and layout
 * groups, driven by simulated pointer and keyboard input. The fixture puts one button at the
 * centre of a 1920 by 1080 screen and counts its clicks. Tests then cover, disable, move or
 * restack things and check whether input still arrives. Most input goes through the harness
 * helpers, which find widgets by their path in the hierarchy; some tests call the event system
 * directly to get past the harness's own checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Harness.h"
#include "platform/engine/ui/Builders.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/Screen.h"
#include "platform/engine/testing/UiHarness.h"

namespace engine::ui {
namespace {

namespace h = harness;

struct Widgets : ::testing::Test {
    Widgets() {
        Screen::SetSize(1920, 1080);
        canvas = &CreateCanvas("Canvas");
        // PressCentre and several tests dereference EventSystem::current, so an event system has
        // to exist before they run.
        GameObject::Create("EventSystem").AddComponent<EventSystem>();
        button = &CreateButton(*canvas, "BTN_Next", Centre(200, 80), "Next");
        button->GetComponent<Button>()->onClick.AddListener([this] { ++clicks; });
    }

    // Members are built before the constructor body runs, so the engine is already up when the
    // canvas and button are created.
    engine::testing::Harness engine;
    // A press at the button's centre through the event system, for when the harness (rightly)
    // refuses to press a covered widget.
    void PressCentre() {
        const Vec2 c = h::CenterOf(*button);
        EventSystem::current->Click(c.x, c.y);
    }

    GameObject* canvas = nullptr;
    GameObject* button = nullptr;
    // Raised by the listener the constructor adds to the button, so it counts clicks that got
    // through, however they were sent.
    int clicks = 0;
};

TEST_F(Widgets, ClickReachesTheButtonAndReadsItsLabel) {
    EXPECT_TRUE(h::Click("Canvas/BTN_Next"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(h::TextOf("Canvas/BTN_Next/Text"), "Next");
}

TEST_F(Widgets, AnOverlayImageTakesTheClick) {
    // Created after the button on the same canvas, so it lies on top and catches the press.
    CreateImage(*canvas, "Panel_Cover", Fill(), Color::Black());
    EXPECT_FALSE(h::CanReach("Canvas/BTN_Next"));
    PressCentre();
    EXPECT_EQ(clicks, 0);
}

TEST_F(Widgets, AnOverlayThatDoesNotBlockRaycastsLetsTheClickThrough) {
    GameObject& cover = CreateImage(*canvas, "Panel_Cover", Fill(), Color::Black());
    // The image is still drawn on top; only its part in hit testing is switched off, so the button
    // below is reachable again.
    cover.AddComponent<CanvasGroup>().blocksRaycasts = false;
    EXPECT_TRUE(h::Click("Canvas/BTN_Next"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, NoClickUnderANonInteractableGroupOrAnInactivePanel) {
    GameObject& panel = MakePassThroughPanel(*canvas, "Panel_Login");
    // Moving the button also changes its path, hence the longer path in the calls below.
    button->SetParent(&panel, false);
    CanvasGroup& group = panel.AddComponent<CanvasGroup>();
    group.interactable = false;
    h::Click("Canvas/Panel_Login/BTN_Next");
    EXPECT_EQ(clicks, 0);
    // Switched back on so that the inactive panel is the one thing left that can stop the click.
    // The panel is likewise reactivated before the button itself is disabled.
    group.interactable = true;
    panel.SetActive(false);
    EXPECT_FALSE(h::CanReach("Canvas/Panel_Login/BTN_Next"));
    PressCentre();
    EXPECT_EQ(clicks, 0);
    panel.SetActive(true);
    button->GetComponent<Button>()->interactable = false;
    h::Click("Canvas/Panel_Login/BTN_Next");
    EXPECT_EQ(clicks, 0);
}

TEST_F(Widgets, HigherSortingOrderCanvasIsOnTop) {
    GameObject& top = CreateCanvas("Canvas_Notification", kLandscape, 10);
    CreateImage(top, "Panel_Notification", Fill());
    EXPECT_FALSE(h::CanReach("Canvas/BTN_Next"));
    // Changing the order on a live canvas takes effect at once: the same panel drops below the
    // button with no frame stepped in between.
    top.GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_TRUE(h::Click("Canvas/BTN_Next"));
}

TEST_F(Widgets, ReleaseAwayFromThePressIsNoClick) {
    auto& events = *EventSystem::current;
    events.PointerDown(960, 540);
    // The button covers x 860 to 1060 and y 500 to 580, so the press lands on it and the release
    // falls well outside.
    events.PointerUp(10, 10);
    EXPECT_EQ(clicks, 0);
}

TEST_F(Widgets, ListenerOwnedByADestroyedComponentStops) {
    GameObject& owner = GameObject::Create("Owner");
    auto& marker = owner.AddComponent<CanvasGroup>();
    int owned = 0;
    // The component serves purely as a lifetime marker: the listener is tied to it, not to the
    // button.
    button->GetComponent<Button>()->onClick.AddListener(OwnedBy(marker), [&] { ++owned; });
    h::Click("Canvas/BTN_Next");
    Destroy(owner);
    // Steps a frame after Destroy so the removal has been carried out before the second click. The
    // button's own listener still fires then, which is why clicks reaches 2 while owned stays at
    // 1.
    engine.StepFrames(1);
    h::Click("Canvas/BTN_Next");
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(Widgets, ToggleFiresOnlyOnRealChanges) {
    GameObject& t = CreateToggle(*canvas, "Toggle_Again", Centre(40, 40, 300, 0));
    Toggle& toggle = *t.GetComponent<Toggle>();
    std::vector<bool> changes;
    toggle.onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    toggle.SetIsOnWithoutNotify(true);
    // The toggle is already on from the silent call above, so this is no change and fires nothing.
    // The click then turns it off, which gives the single false entry.
    toggle.SetIsOn(true);
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(toggle.isOn());
    h::Click("Canvas/Toggle_Again");
    EXPECT_EQ(changes, (std::vector<bool>{false}));
    EXPECT_FALSE(toggle.graphic->enabled());
}

TEST_F(Widgets, ToggleGroupKeepsOneOn) {
    ToggleGroup& group = canvas->AddComponent<ToggleGroup>();
    // The last argument starts A switched on, so the group already has its one active toggle
    // before any click.
    Toggle& a = *CreateToggle(*canvas, "A", Centre(40, 40, -300, 0), true).GetComponent<Toggle>();
    Toggle& b = *CreateToggle(*canvas, "B", Centre(40, 40, 300, 0)).GetComponent<Toggle>();
    a.SetGroup(&group);
    b.SetGroup(&group);
    int aChanges = 0;
    a.onValueChanged.AddListener([&](bool) { ++aChanges; });
    h::Click("Canvas/A");  // clicking the one that is on keeps it on
    EXPECT_TRUE(a.isOn());
    h::Click("Canvas/B");
    EXPECT_TRUE(b.isOn());
    EXPECT_FALSE(a.isOn());
    // The one change is A going off when B is clicked; the earlier click on A itself raised none.
    EXPECT_EQ(aChanges, 1);
}

TEST_F(Widgets, InputFieldTypesWithinLimitAndEndsEditOnFocusLoss) {
    GameObject& f = CreateInputField(*canvas, "Input_PhoneNumber", Centre(400, 60, 0, 200), ContentType::Phone);
    InputField& field = *f.GetComponent<InputField>();
    field.characterLimit = 11;
    std::vector<std::string> changes;
    std::vector<std::string> ended;
    field.onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    field.onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    // The false leaves the field focused afterwards, which lets the next TypeText continue the
    // same edit.
    ASSERT_TRUE(h::Type("Canvas/Input_PhoneNumber", "0803abc", false));
    EXPECT_TRUE(field.isFocused());
    EXPECT_EQ(field.text(), "0803");
    // The whole typed run is filtered first and reported as one change, not one per character.
    EXPECT_EQ(changes, (std::vector<std::string>{"0803"}));
    EventSystem::current->TypeText("12345678");
    // Four digits plus seven reach the limit of 11, so the 8 is dropped. The edit is still open,
    // so onEndEdit has not fired yet.
    EXPECT_EQ(field.text(), "08031234567");
    EXPECT_TRUE(ended.empty());
    h::Click("Canvas/BTN_Next");  // pressing elsewhere ends the edit
    EXPECT_EQ(ended, (std::vector<std::string>{"08031234567"}));
    EXPECT_FALSE(field.isFocused());
    // With no field focused the typed character goes nowhere, and the text stays as it was.
    EventSystem::current->TypeText("9");
    EXPECT_EQ(field.text(), "08031234567");
}

TEST_F(Widgets, PasswordShowsMaskAndCountsCharacters) {
    GameObject& f = CreateInputField(*canvas, "Input_Password", Centre(400, 60, 0, -200), ContentType::Password, "Password");
    InputField& field = *f.GetComponent<InputField>();
    field.characterLimit = 4;
    EXPECT_TRUE(field.placeholder->enabled());
    h::Type("Canvas/Input_Password", "₦a₦bc");
    // The limit counts characters, so the two three-byte signs use up two of the four places and
    // the c is dropped. The mask likewise shows four stars.
    EXPECT_EQ(field.text(), "₦a₦b");
    EXPECT_EQ(h::TextOf("Canvas/Input_Password/Text"), "****");
    EXPECT_FALSE(field.placeholder->enabled());
    // Backspace takes no target and acts on the focused field, so focus is set here first.
    EventSystem::current->SetFocus(&field);
    EventSystem::current->Backspace();
    EXPECT_EQ(field.text(), "₦a₦");
}

TEST_F(Widgets, RichLabelKeepsSpritesAndPlainTextDropsMarkup) {
    GameObject& label = CreateText(*canvas, "TXT_Chat", Centre(300, 60), "<color=red>Hi</color> <sprite=7>");
    const auto& runs = label.GetComponent<Text>()->Runs();
    // The runs are the red "Hi", the uncoloured space and the sprite. TextOf drops the sprite but
    // keeps the space.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[2].sprite, 7);
    EXPECT_EQ(h::TextOf("Canvas/TXT_Chat"), "Hi ");
}

TEST_F(Widgets, CanvasScalerMapsTheReferenceResolution) {
    Screen::SetSize(960, 540);
    const RectTransform& rt = *button->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 0.5f);
    // Half scale shrinks the 200 by 80 button to 100 by 40 around the new centre (480, 270), so
    // its corner is at (430, 250).
    EXPECT_EQ(rt.WorldRect(), (Rect{430, 250, 100, 40}));
    Screen::SetOrientation(Orientation::Portrait);
    EXPECT_EQ(Screen::width(), 540);
    // The screen size is static state, so the usual size is put back for whatever runs next.
    Screen::SetSize(1920, 1080);
}

TEST_F(Widgets, TransformWritesMoveTheWidget) {
    RectTransform& rt = *button->GetComponent<RectTransform>();
    // Brings the two positions into step first, so the write below is the one difference the later
    // Sync has to pick up.
    rt.Sync();
    button->transform.localPosition = {100, 50, 0};
    // Writing to the transform does not touch the anchored position until Sync runs.
    EXPECT_EQ(rt.anchoredPosition, (Vec2{0, 0}));
    rt.Sync();
    EXPECT_EQ(rt.anchoredPosition, (Vec2{100, 50}));
    // This is the screen centre (960, 540) plus the offset (100, 50), so it names the place the
    // widget already holds, now in world coordinates.
    rt.SetPosition({1060, 590});
    EXPECT_EQ(rt.position(), (Vec2{1060, 590}));
    button->transform.localScale = {0, 1, 1};  // hidden by scale: no longer clickable
    EXPECT_FALSE(h::CanReach("Canvas/BTN_Next"));
}

TEST_F(Widgets, VerticalLayoutStacksChildrenWithoutOverlapAndFitterSizesTheList) {
    // Starts 10 high, so the height checked below has to come from the fitter.
    GameObject& list = MakePassThroughPanel(*canvas, "Panel_List", Centre(300, 10));
    auto& group = list.AddComponent<VerticalLayoutGroup>();
    group.spacing = 8;
    group.padding = {4, 4, 4, 4};
    group.childForceExpandHeight = false;
    auto& fitter = list.AddComponent<ContentSizeFitter>();
    fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 4; ++i) CreateImage(list, "Item" + std::to_string(i), Centre(200, 50));
    GameObject& hidden = CreateImage(list, "Hidden", Centre(200, 50));
    // Inactive children take no room: counting this one would make the list 290 high instead of
    // 232.
    hidden.SetActive(false);
    // Runs the layout now, so sizes can be read without stepping a frame.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*list.GetComponent<RectTransform>());
    EXPECT_FLOAT_EQ(list.GetComponent<RectTransform>()->size().y, 4 * 50 + 3 * 8 + 8);
    std::vector<Rect> rects;
    for (int i = 0; i < 4; ++i) rects.push_back(list.GetChild(i)->GetComponent<RectTransform>()->WorldRect());
    for (std::size_t i = 0; i + 1 < rects.size(); ++i) {
        EXPECT_FALSE(rects[i].Overlaps(rects[i + 1]));
        EXPECT_GT(rects[i].y, rects[i + 1].y);  // first child on top
    }
}

}  // namespace
}  // namespace engine::ui
