/*
 * Tests small UI components by stepping frames on a 1920 x 1080 screen and reading transforms and
 * active flags. UiScene sets the screen size, starts the engine and creates a canvas, in that
 * order; a test then puts a widget on the canvas, adds the component and steps. Expected angles,
 * scales and sizes are worked out from the clock, the frame count or the distance to the screen's
 * centre, so the tables below only make sense together with the frame length and the screen size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Global.h"
#include "core/ui/MaterialAssigner.h"
#include "core/ui/ModeItem.h"
#include "core/ui/OfflineUIController.h"
#include "core/ui/Rotator.h"
#include "core/ui/ScaleAnimator.h"
#include "core/ui/UpdateParentByContent.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Math.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Builders.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/testing/UiHarness.h"
#include "platform/engine/ui/Screen.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Time;
using engine::ui::Centre;
using engine::ui::RectTransform;
using engine::ui::Vec2;

// Does its work in the constructor. As the first member of UiScene it sets the size before the
// harness and the canvas are built.
struct Screen1920 {
    Screen1920() { engine::ui::Screen::SetSize(1920, 1080); }
};

// A landscape screen of 1920 x 1080 with one canvas covering it.
struct UiScene {
    // The step is the length of a frame in seconds. Tests that count frames rely on the default.
    explicit UiScene(double step = engine::Runner::kDefaultStep) : engine(step) {}
    // The mode is static and the notice tests change it, so it is put back for whatever runs next.
    ~UiScene() { Global::GameMode = GAME_MODE::NONE; }

    Screen1920 screen;
    engine::testing::Harness engine;
    // Created after the harness, because the canvas needs a running engine. The members must keep
    // this order.
    GameObject& canvas = engine::ui::CreateCanvas("Canvas");

    // x and y are offsets from the centre of the screen, not from a corner.
    GameObject& Widget(const char* name, float w = 100, float h = 100, float x = 0, float y = 0) {
        return engine::ui::CreateImage(canvas, name, Centre(w, h, x, y));
    }
};

RectTransform& Rect(GameObject& o) { return *o.GetComponent<RectTransform>(); }

void ExpectSize(GameObject& o, Vec2 size, const char* what) {
    EXPECT_NEAR(Rect(o).size().x, size.x, 1e-3) << what;
    EXPECT_NEAR(Rect(o).size().y, size.y, 1e-3) << what;
}

// ---- OfflineUIController ----

// A hidden notice with its two variants wired.
struct OfflineNotice {
    explicit OfflineNotice(UiScene& s) : notice(s.Widget("Panel_Offline")) {
        // Hidden before the component is added, so no look is picked until a test shows the
        // notice.
        notice.SetActive(false);
        auto& offline = notice.AddComponent<OfflineUIController>();
        offline.Panel_Normal = normal;
        offline.Panel_Competition = competition;
    }
    GameObject& notice;
    // Both variants are created under the notice, so it has to be declared, and so initialised,
    // before them. The constructor body can then wire them.
    GameObject& normal = notice.CreateChild("Panel_Normal");
    GameObject& competition = notice.CreateChild("Panel_Competition");
};

TEST(OfflineUIControllerTest, EachShowPicksTheLookOfTheCurrentMode) {
    struct Case {
        GAME_MODE mode;
        bool normal;
        bool competition;
    };
    // NONE gets the normal look, so only CHAMPIONSHIP brings up the competition variant.
    const Case cases[] = {
        {GAME_MODE::CHAMPIONSHIP, false, true},
        {GAME_MODE::NORMAL, true, false},
        {GAME_MODE::NONE, true, false},
        {GAME_MODE::CHAMPIONSHIP, false, true},  // back again on the same notice
    };
    UiScene s;
    OfflineNotice n(s);
    GameObject& notice = n.notice;
    GameObject& normal = n.normal;
    GameObject& competition = n.competition;
    for (const Case& c : cases) {
        // The mode is set before the notice is shown, since the look is picked at that moment. The
        // flags are checked with no frame in between.
        Global::GameMode = c.mode;
        notice.SetActive(true);
        EXPECT_EQ(normal.activeSelf(), c.normal) << ToString(c.mode);
        EXPECT_EQ(competition.activeSelf(), c.competition) << ToString(c.mode);
        // A mode change while the notice shows waits for the next show.
        Global::GameMode = c.mode == GAME_MODE::CHAMPIONSHIP ? GAME_MODE::NORMAL : GAME_MODE::CHAMPIONSHIP;
        s.engine.StepFrames(2);
        EXPECT_EQ(competition.activeSelf(), c.competition) << ToString(c.mode);
        notice.SetActive(false);
    }
}

TEST(OfflineUIControllerTest, AVariantThatIsGoneIsSkipped) {
    UiScene s;
    OfflineNotice n(s);
    // The step lets the destruction complete. From here on n.normal refers to a destroyed object,
    // so only the other variant is checked.
    engine::Destroy(n.normal);
    s.engine.StepFrames(1);
    Global::GameMode = GAME_MODE::NORMAL;
    n.notice.SetActive(true);
    EXPECT_FALSE(n.competition.activeSelf());
}

// ---- Rotator ----

TEST(RotatorTest, TurnsWithTheClockInEitherDirectionWhateverTheFrameRate) {
    struct Case {
        double step;
        int speed;
        int dir;
        double seconds;
        float expectedZ;
    };
    // The angle is seconds x speed x dir: half a second at 90 gives 45 degrees, and three seconds
    // at 40 with dir -1 give -120. A fixed turn per frame would give different angles at 30 and 60
    // frames a second.
    const Case cases[] = {
        {1.0 / 60, 40, 1, 1.0, 40},   {1.0 / 30, 40, 1, 1.0, 40},    {1.0 / 60, 40, -1, 1.0, -40},
        {1.0 / 20, 90, 1, 0.5, 45},   {1.0 / 60, 40, 1, 3.0, 120},   {1.0 / 60, 40, -1, 3.0, -120},
    };
    for (const Case& c : cases) {
        UiScene s(c.step);
        GameObject& spinner = s.Widget("IMG_Spinner");
        auto& rotator = spinner.AddComponent<Rotator>();
        rotator.speed = c.speed;
        rotator.dir = c.dir;
        s.engine.StepSeconds(c.seconds);
        // The angle comes from the clock's total and not from the time since the last frame, so
        // the clock has to have started at zero.
        ASSERT_NEAR(Time::timeAsDouble(), c.seconds, 1e-6);
        // The spinner keeps a fixed half turn about y. Rotations are compared by the angle between
        // them, because one rotation can be written with different Euler values.
        const Quaternion expected = Quaternion::Euler(0, 180, c.expectedZ);
        EXPECT_LT(engine::Angle(spinner.transform.rotation(), expected), 0.05f)
            << "step " << c.step << " dir " << c.dir << " after " << c.seconds;
    }
}

TEST(RotatorTest, DefaultsTurnFortyDegreesASecondAndAStoppedSpinnerStaysPut) {
    UiScene s;
    GameObject& spinner = s.Widget("IMG_Spinner");
    auto& rotator = spinner.AddComponent<Rotator>();
    EXPECT_EQ(rotator.speed, 40);
    EXPECT_EQ(rotator.dir, 1);
    s.engine.StepSeconds(0.25);
    // A quarter of a second at 40 degrees a second is 10 degrees.
    EXPECT_LT(engine::Angle(spinner.transform.rotation(), Quaternion::Euler(0, 180, 10)), 0.05f);
    rotator.SetEnabled(false);
    s.engine.StepSeconds(0.25);
    EXPECT_LT(engine::Angle(spinner.transform.rotation(), Quaternion::Euler(0, 180, 10)), 0.05f);
    // Enabled again it jumps to where the clock says, not where it stopped.
    rotator.SetEnabled(true);
    s.engine.StepFrames(1);
    // The clock kept running while the spinner was off and is now one frame past 0.5 s, so the
    // angle is about 20.7 degrees. Carrying on from the stop would give about 10.7.
    const float z = static_cast<float>(Time::timeAsDouble() * 40);
    EXPECT_LT(engine::Angle(spinner.transform.rotation(), Quaternion::Euler(0, 180, z)), 0.05f);
}

// ---- ScaleAnimator ----

struct Pulse {
    // The limits start far outside any scale used here, so the first frame replaces both. A frame
    // number of -1 means not reached yet.
    float min = 1e9f;
    float max = -1e9f;
    int firstTop = -1;     // first frame at the top of the pulse
    int firstBottom = -1;  // first frame back at the bottom after the top
};

// Steps one frame at a time and notes the range of the scale and when it first reaches the top and
// then the bottom. The pulse also starts at the bottom, so the bottom counts only once the top has
// been seen. The slack of 1e-4 takes up rounding.
Pulse Trace(UiScene& s, GameObject& w, float start, float top, int frames) {
    Pulse p;
    for (int frame = 1; frame <= frames; ++frame) {
        s.engine.StepFrames(1);
        const float x = w.transform.localScale.x;
        EXPECT_FLOAT_EQ(w.transform.localScale.y, x) << "frame " << frame;
        p.min = std::min(p.min, x);
        p.max = std::max(p.max, x);
        if (p.firstTop < 0 && x >= top - 1e-4f) p.firstTop = frame;
        if (p.firstTop > 0 && p.firstBottom < 0 && x <= start + 1e-4f) p.firstBottom = frame;
    }
    return p;
}

TEST(ScaleAnimatorTest, PulsesBetweenTheOwnScaleAndItsIntensityAtTheGivenSpeed) {
    struct Case {
        float scale;
        float intensity;
        float animSpeed;
        float timeScale;
        int topFrame;  // at 60 frames a second
    };
    // The way up takes 40 / animSpeed frames: 20 at speed 2 and 80 at 0.5. Scale and intensity set
    // the height but not the timing: a scale of 2 with intensity 1.5 rises to 3.
    const Case cases[] = {
        {1, 1.2f, 1, 1, 40},     // two thirds of a second per half-pulse
        {1, 1.2f, 1, 0.25f, 40},  // the game's time scale does not slow it
        {1, 1.2f, 1, 0, 40},      // nor stop it
        {1, 1.2f, 2, 1, 20},
        {2, 1.5f, 0.5f, 1, 80},
    };
    for (const Case& c : cases) {
        UiScene s;
        Time::SetTimeScale(c.timeScale);
        GameObject& w = s.Widget("BTN_Play");
        // z gets a value of its own, which shows below that the pulse changes only x and y.
        w.transform.localScale = {c.scale, c.scale, 0.7f};
        auto& pulse = w.AddComponent<ScaleAnimator>();
        pulse.intensity = c.intensity;
        pulse.animSpeed = c.animSpeed;
        const float top = c.scale * c.intensity;
        // Room for the way up and the way down with 20 frames to spare. With a top frame of 40
        // that is 100 frames, and the bottom is due at about 82.
        const Pulse p = Trace(s, w, c.scale, top, 2 * c.topFrame + 20);
        // Put back before the next case builds its scene.
        Time::SetTimeScale(1);
        EXPECT_NEAR(p.max, top, 1e-4) << c.topFrame;
        EXPECT_NEAR(p.min, c.scale, 1e-4) << c.topFrame;
        // The first frame only takes the scales; the extra frame is the switch of direction.
        EXPECT_NEAR(p.firstTop, c.topFrame + 1, 1) << c.topFrame;
        EXPECT_NEAR(p.firstBottom - p.firstTop, c.topFrame + 1, 1) << c.topFrame;
        EXPECT_FLOAT_EQ(w.transform.localScale.z, 0.7f);
        EXPECT_FLOAT_EQ(pulse.startScaleX, c.scale);
        EXPECT_FLOAT_EQ(pulse.endScaleY, top);
    }
}

TEST(ScaleAnimatorTest, EasesInAndOutAndTurnsAtTheTop) {
    UiScene s;
    GameObject& w = s.Widget("BTN_Play");
    auto& pulse = w.AddComponent<ScaleAnimator>();
    s.engine.StepFrames(1);  // Start, then t = 1/40
    // The smooth step is 3t^2 - 2t^3: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625. It is
    // multiplied by the default rise of 0.2, from 1 to 1.2.
    s.engine.StepFrames(9);  // t = 0.25: smooth step 0.15625
    EXPECT_NEAR(w.transform.localScale.x, 1 + 0.2f * 0.15625f, 1e-4);
    s.engine.StepFrames(10);  // t = 0.5: half way
    EXPECT_NEAR(w.transform.localScale.x, 1.1f, 1e-4);
    EXPECT_TRUE(pulse.isScale);
    // 42 frames in all, just past the top at 40 or 41. The direction has switched and t has
    // started again from near zero.
    s.engine.StepFrames(22);
    EXPECT_FALSE(pulse.isScale);
    EXPECT_LT(pulse.t, 0.1f);
    EXPECT_LT(w.transform.localScale.x, 1.2f);
}

TEST(ScaleAnimatorTest, ADisabledPulseHoldsItsScale) {
    UiScene s;
    GameObject& w = s.Widget("BTN_Play");
    auto& pulse = w.AddComponent<ScaleAnimator>();
    s.engine.StepFrames(20);
    pulse.SetEnabled(false);
    const float held = w.transform.localScale.x;
    s.engine.StepFrames(30);
    EXPECT_FLOAT_EQ(w.transform.localScale.x, held);
    pulse.SetEnabled(true);
    // The pulse was half way up when it stopped, so one more frame makes it larger. Starting over
    // from the bottom would make it smaller than the held scale.
    s.engine.StepFrames(1);
    EXPECT_GT(w.transform.localScale.x, held);
}

// ---- UpdateParentByContent ----

TEST(UpdateParentByContentTest, TheFrameFollowsItsFirstChildWithMargins) {
    UiScene s;
    GameObject& frame = s.Widget("Panel_Bubble", 10, 10);
    GameObject& content = engine::ui::CreateText(frame, "TXT_Message", Centre(300, 50), "Hello");
    // A second child, there to show that only the first one sets the size.
    engine::ui::CreateImage(frame, "IMG_Tail", Centre(20, 20));
    auto& fit = frame.AddComponent<UpdateParentByContent>();
    s.engine.StepFrames(1);
    // The default margins add 100 each way: 300 x 50 becomes 400 x 150.
    ExpectSize(frame, {400, 150}, "defaults");
    EXPECT_EQ(fit.Obj_Child.get(), content.GetComponent<RectTransform>());
    // The content is measured again after the first frame, and so are the margins: 120 + 30 is 150
    // and 40 + 10 is 50.
    Rect(content).SetSize({120, 40});
    fit.Extend_Width = 30;
    fit.Extend_Height = 10;
    s.engine.StepFrames(1);
    ExpectSize(frame, {150, 50}, "followed");
    // Once the content is gone the frame keeps its last size.
    engine::Destroy(content);
    s.engine.StepFrames(3);
    ExpectSize(frame, {150, 50}, "content gone");
}

TEST(UpdateParentByContentTest, WithoutAChildTheFrameIsLeftAlone) {
    UiScene s;
    GameObject& frame = s.Widget("Panel_Bubble", 10, 20);
    frame.AddComponent<UpdateParentByContent>();
    s.engine.StepFrames(1);
    // A child added later is not taken up: the content is chosen on the first frame.
    engine::ui::CreateText(frame, "TXT_Message", Centre(300, 50), "Hello");
    s.engine.StepFrames(2);
    ExpectSize(frame, {10, 20}, "no child");
}

// ---- ModeItem ----

TEST(ModeItemTest, GrowsLinearlyTowardsTheScreenCentreAndHoldsOutsideIt) {
    struct Move {
        float x;  // offset of the item's centre from the screen's centre
        float size;
    };
    // The size is 200 + 100 x (1 - |x| / 960): at 480 that is 250, at 240 it is 275. Out of range
    // the last size stays, so the rows depend on their order: 1100 keeps the 275 that came from
    // 240.
    const Move moves[] = {
        {0, 300},      // 1.5 times the starting size on the centre
        {480, 250},    // half way to the edge
        {-720, 225},   // a quarter from the left edge
        {-960, 200},   // on the edge: the normal size
        {-1200, 200},  // past it: as it left the range
        {240, 275},
        {1100, 275},   // past the right edge, kept from the last place in range
    };
    UiScene s;
    GameObject& item = s.Widget("Item_Whot", 200, 200);
    auto& mode = item.AddComponent<ModeItem>();
    for (const Move& m : moves) {
        Rect(item).anchoredPosition = {m.x, 0};
        s.engine.StepFrames(1);
        ExpectSize(item, {m.size, m.size}, "horizontal");
    }
    // These were taken from the widget and the screen on the first frame: 1.5 x 200 is 300, where
    // an item that has not run yet still has 320.
    EXPECT_FLOAT_EQ(mode.screen_width, 1920);
    EXPECT_FLOAT_EQ(mode.normalSize.x, 200);
    EXPECT_FLOAT_EQ(mode.zoomSize.y, 300);
}

TEST(ModeItemTest, DraggingTheCarouselMovesTheZoomToTheItemThatReachesTheCentre) {
    UiScene s;
    // The drag below needs an event system, and UiScene does not create one.
    GameObject::Create("EventSystem").AddComponent<engine::ui::EventSystem>();
    GameObject& view = engine::ui::CreateImage(s.canvas, "Scroll_Modes", engine::ui::Fill());
    auto& scroll = view.AddComponent<engine::ui::ScrollRect>();
    scroll.vertical = false;
    // Anchored and pivoted at the left edge, so x on the strip counts from the left of the screen.
    // The slots at 960, 1440 and 1920 are then the centre, half way and the right edge.
    const engine::ui::Box strip{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {3000, 200}};
    GameObject& content = engine::ui::MakePassThroughPanel(view, "Content", strip);
    scroll.content = Rect(content);
    std::vector<GameObject*> items;
    for (int i = 0; i < 3; ++i) {
        const engine::ui::Box slot{{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {960.0f + 480 * i, 0}, {200, 200}};
        GameObject& item = engine::ui::CreateImage(content, "Item_" + std::to_string(i), slot);
        item.AddComponent<ModeItem>();
        items.push_back(&item);
    }
    s.engine.StepFrames(1);
    ExpectSize(*items[0], {300, 300}, "centre");
    ExpectSize(*items[1], {250, 250}, "half way");
    ExpectSize(*items[2], {200, 200}, "edge");
    // The items move to 480, 960 and 1440. The strip is 1080 wider than the view, so a drag of 480
    // stays within its scroll range.
    ASSERT_TRUE(engine::ui::harness::Drag("Canvas/Scroll_Modes", {-480, 0}));
    s.engine.StepFrames(1);
    ExpectSize(*items[0], {250, 250}, "left half way");
    ExpectSize(*items[1], {300, 300}, "dragged to the centre");
    ExpectSize(*items[2], {250, 250}, "right half way");
}

TEST(ModeItemTest, TheVerticalItemShrinksTwoUnitsPerUnitOffTheCentreLine) {
    struct Move {
        float y;
        float size;
    };
    // The size is 330 - 2 x |y|: at 20 that is 290 and at -55 it is 220, the normal size. Beyond
    // 55 it stays as it was, so 60 and -400 keep the 310 from -10.
    const Move moves[] = {
        {0, 330},    // 1.5 times 220
        {20, 290},
        {-55, 220},  // the edge of its range: (330 - 220) / 2
        {-10, 310},
        {60, 310},   // out of range: kept
        {-400, 310},
    };
    UiScene s;
    GameObject& item = s.Widget("Item_Mode", 220, 220);
    item.AddComponent<ModeItem_Vertical>();
    for (const Move& m : moves) {
        Rect(item).anchoredPosition = {0, m.y};
        s.engine.StepFrames(1);
        ExpectSize(item, {m.size, m.size}, "vertical");
    }
}

TEST(ModeItemTest, ANewItemStartsFromTheDefaultsAndADestroyedOneIsLeftBehind) {
    UiScene s;
    GameObject& item = s.Widget("Item_Whot", 200, 200);
    auto& mode = item.AddComponent<ModeItem>();
    auto& vertical = s.Widget("Item_Mode", 220, 220).AddComponent<ModeItem_Vertical>();
    // Read before any frame has run, so these are the values the components are built with. The
    // first frame replaces the zoom size with one worked out from the widget.
    EXPECT_FLOAT_EQ(mode.normalSize.x, 200);
    EXPECT_FLOAT_EQ(mode.zoomSize.x, 320);
    EXPECT_FLOAT_EQ(vertical.normalSize.y, 220);
    EXPECT_FLOAT_EQ(vertical.zoomSize.y, 320);
    item.AddComponent<MaterialAssigner>();
    engine::Destroy(item);
    // Frames run on with the first item gone and the vertical one still updating. The mode
    // reference is dead by now and is not read again.
    s.engine.StepFrames(3);
    EXPECT_EQ(engine::GameObject::Find("Canvas/Item_Whot", true), nullptr);
}

}  // namespace
