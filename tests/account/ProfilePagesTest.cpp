// The profile page against the real server in process: the record it shows, the nickname that
// can be set only while there is none (empty, refused and accepted), an avatar picked in the
// gallery chooser that is uploaded and then shown on the player's badge as the same picture,
// picture files that are refused before anything is uploaded, the camera page with and
// without a camera, and the page's off-screen look.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "account/CaptureManager.h"
#include "account/Normal_Profile.h"
#include "app/scenes/AccountPages.h"
#include "core/Global.h"
#include "core/caches/CacheObjects.h"
#include "core/caches/DownloadTextureManager.h"
#include "core/caches/Player_Item.h"
#include "platform/backend/Requests.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/TextureStore.h"
#include "platform/engine/web/WebRequest.h"
#include "platform/gallery/FileChooser.h"
#include "tests/account/AccountPageFixture.h"
#include "tests/platform/engine/render/RenderFixture.h"

namespace {

namespace fs = std::filesystem;
namespace harness = engine::ui::harness;
namespace ui = engine::ui;
using server::store::Currency;

// Red above, blue below; a wide picture also turns green on its right half, so the square
// that is kept shows which part of the picture it came from.
engine::image::Image Picture(int width, int height) {
    // Only the channels set below are written, so the checks for missing green rely on the other
    // bytes starting at zero.
    engine::image::Image picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            auto* p = picture.Pixel(x, y);
            // Channel 0 is red and 2 is blue. The halves split by whole-number division, so in a
            // picture 2 rows high row 0 is red and row 1 is blue.
            p[y < height / 2 ? 0 : 2] = 255;
            // Square and tall pictures get no green at all. For 1000 x 500 the green starts at
            // column 500, and for the 320 x 240 camera frame at column 160.
            if (x >= width / 2 && width > height) p[1] = 255;
            p[3] = 255;
        }
    return picture;
}

// Creates the parent folders first, because opening an ofstream does not make them. The stream is
// a temporary that closes at the end of its statement, so the file is complete on disk before the
// path is returned to a caller that uses it at once.
fs::path Write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Stands in for the gallery chooser and answers inside PickImage itself, with whatever path the
// test has set. It ignores the size limit and the kind of file, so the page has to refuse a bad
// file on its own. An empty path acts as a cancelled choice.
class FixedPicker final : public PicturePicker {
public:
    std::string path;
    void PickImage(const std::string&, int, std::function<void(const std::string&)> done) override { done(path); }
};

// A camera that delivers one frame of the given picture.
class FakeCameras final : public camera::Cameras {
public:
    // Read afresh by each List call, so a test can fill it after the object is made.
    std::vector<camera::Device> devices;
    engine::image::Image frame = Picture(320, 240);
    std::vector<camera::Device> List() override { return devices; }
    // The device and the requested size are ignored: whichever camera is opened delivers the same
    // 320 x 240 frame.
    std::unique_ptr<camera::Stream> Open(const camera::Device&, int, int) override {
        struct OneFrame final : camera::Stream {
            engine::image::Image frame;
            bool sent = false;
            int width() const override { return frame.width; }
            int height() const override { return frame.height; }
            std::optional<engine::image::Image> NextFrame() override {
                // std::exchange returns the old value while setting the flag, so the first call
                // delivers the frame and later calls report that there is none.
                if (std::exchange(sent, true)) return std::nullopt;
                return frame;
            }
        };
        auto stream = std::make_unique<OneFrame>();
        // The stream gets its own copy of the frame and does not depend on this object living on.
        stream->frame = frame;
        return stream;
    }
};

// Builds the profile page on the account fixture, with a gallery and a camera source that a test
// can swap. The usual order is to write files and set the sources, then Open, then ShowProfile,
// and only then click or read labels.
class ProfilePages : public account_testing::AccountPageFixture {
protected:
    fs::path Folder() const { return harness.dataDir() / "pictures"; }

    std::string Open(const std::string& phone = "08011110001", const std::string& nickname = "ace7") {
        // The config copies the two shared pointers at this moment. A test that wants another
        // gallery must assign it before Open, while changes inside the shared object still reach
        // the page afterwards.
        app::AppConfig config;
        config.gallery = gallery;
        config.cameras = cameras;
        return OpenPages(
            [config](engine::GameObject& canvas) {
                AddCacheObjects();
                app::scenes::BuildProfilePage(canvas, config, [] {}, canvas);
            },
            phone, nickname);
    }

    static Normal_Profile& Profile() { return *harness::FindByPath("Canvas_Normal/Panel_Profile")->GetComponent<Normal_Profile>(); }
    void ShowProfile() {
        harness::FindByPath("Canvas_Normal/Panel_Profile")->SetActive(true);
        // "harness." is the fixture's member and "harness::" is the namespace alias; a name before
        // "::" is looked up without regard to variables, so both can be used here.
        harness.StepFrames(1);
        // Both conditions are needed: the loading cover can be absent before the request starts,
        // and the phone label is filled only once there is something to show.
        ASSERT_TRUE(StepUntil([] { return !LoadingShown() && !Text("Panel_Profile/TXT_PhoneNum").empty(); }));
    }
    void PickFromGallery() {
        ASSERT_TRUE(Click("Panel_Profile/BTN_Picture"));
        ASSERT_TRUE(Click("Panel_Profile/Panel_Buttons/BTN_Gallery"));
    }
    // Counts rows in the server's own table, so it sees uploads whatever the page claims. Without
    // a result row it gives -1, which cannot pass for the expected 0.
    std::int64_t Uploads() {
        auto q = server->Database().Prepare("SELECT COUNT(*) FROM uploads");
        return q.Step() ? q.Int(0) : -1;
    }

    // Looks in the same folder that Folder() names. The base fixture is constructed before this
    // initialiser runs, so its data directory can already be asked for.
    std::shared_ptr<gallery::ImagePicker> gallery = std::make_shared<gallery::FileChooser>(
        std::vector<fs::path>{harness.dataDir() / "pictures"}, kMaxPictureFileBytes);
    std::shared_ptr<FakeCameras> cameras = std::make_shared<FakeCameras>();
};

TEST_F(ProfilePages, ANicknameIsSetOnlyWhileThereIsNoneAndTheServerJudgesIt) {
    std::string other;
    // Another player takes "taken1" first, so that name is refused later because it is in use and
    // not because of its form.
    EXPECT_FALSE(Event(LoggedIn("08011110009", &other), "REGISTER_PLAYER_NICK", {{"NickName", "taken1"}}).HasErrors());
    // The empty nickname leaves this player without one, which is the state in which the edit
    // button is offered.
    const std::string id = Open("08011110001", "");
    Book(id, Currency::Cash, 1234, "deposit", clock.NowMs());
    Book(id, Currency::Coin, 56, "voucher", clock.NowMs());
    ShowProfile();
    EXPECT_EQ(Text("Panel_Profile/TXT_PhoneNum"), "(0801) 111-0001");
    // The literal is split because the digits after it are also hex digits; joined, "1234" would
    // be read as part of the last escape.
    EXPECT_EQ(Text("Panel_Profile/TXT_CashBalance"), "\xE2\x82\xA6" "1234");
    EXPECT_EQ(Text("Panel_Profile/TXT_CoinBalance"), "56");
    EXPECT_EQ(Text("Panel_Profile/TXT_TotalWinCoins"), "TotalWinnings:\n0");
    EXPECT_EQ(Text("Panel_Profile/TXT_NickName"), "please add username");
    ASSERT_TRUE(Click("Panel_Profile/BTN_EDIT"));
    ASSERT_TRUE(Shown("Panel_Profile/Input_NickName"));

    // The field is still empty here, and the message is read right after the click without waiting
    // for loading to end.
    ASSERT_TRUE(Click("Panel_Profile/BTN_SAVE"));
    EXPECT_EQ(CommonCanvasManager::Instance->NotificationText(), "Please fill NickName");
    // Taken, or markup and controls that would reach other players' labels: refused alike.
    for (const char* refused : {"taken1", "<b>boss</b>", "a\xE2\x80\x8B" "b", "abcdefghijklmnopqrstuvwxyz0123456789"}) {
        SCOPED_TRACE(refused);
        harness::FindByPath("Canvas_Normal/Panel_Profile/Input_NickName")->GetComponent<ui::InputField>()->SetText(refused);
        ASSERT_TRUE(Click("Panel_Profile/BTN_SAVE"));
        // The verdict comes from the server, so the message may be read only when loading has
        // ended.
        ASSERT_TRUE(StepUntil([] { return !LoadingShown(); }));
        EXPECT_EQ(CommonCanvasManager::Instance->NotificationText(), "Nickname in use, please try another");
        // The field has to stay open after a refusal, since the next round types into it again.
        EXPECT_TRUE(Shown("Panel_Profile/Input_NickName"));
        EXPECT_EQ(Global::UserName, "");
    }
    harness::FindByPath("Canvas_Normal/Panel_Profile/Input_NickName")->GetComponent<ui::InputField>()->SetText("ace7");
    ASSERT_TRUE(Click("Panel_Profile/BTN_SAVE"));
    ASSERT_TRUE(WaitText("Panel_Profile/TXT_NickName", "ace7"));
    EXPECT_EQ(Global::UserName, "ace7");
    EXPECT_FALSE(Shown("Panel_Profile/Input_NickName"));
    EXPECT_FALSE(Shown("Panel_Profile/BTN_EDIT")) << "a nickname, once set, stays";
    // Reads the record back through a different player's login, so the name is shown to be stored
    // on the server and not merely on this page.
    auto record = Event(LoggedIn("08011110008"), "LOAD_DATA_PLAYER", {{"Player_ID", id}});
    EXPECT_EQ(record.GetScriptData().Json()["PlayerData"]["NickName"], "ace7");
}

TEST_F(ProfilePages, AnAvatarFromTheGalleryIsUploadedAndTheBadgeShowsTheSamePicture) {
    // The picture lies in a subfolder, so the listing must go below the top folder and show the
    // relative path "holiday/wide.png".
    Write(Folder() / "holiday" / "wide.png", engine::image::EncodePng(Picture(1000, 500)));
    Write(Folder() / "notes.txt", {'h', 'i'});
    const std::string id = Open();
    ShowProfile();
    PickFromGallery();
    EXPECT_FALSE(Shown("Panel_Profile/Panel_Buttons"));
    ASSERT_EQ(harness::TextOf("Canvas_Gallery/Panel_Gallery/Item_0/Text"), "holiday/wide.png");
    EXPECT_EQ(harness::FindByPath("Canvas_Gallery/Panel_Gallery/Item_1"), nullptr) << "only pictures are listed";
    ASSERT_TRUE(harness::Click("Canvas_Gallery/Panel_Gallery/Item_0"));
    // An image ID together with no loading cover marks the end of the upload; before that the
    // avatar and the ID cannot be compared.
    ASSERT_TRUE(StepUntil([] { return !Global::UserImgID.empty() && !LoadingShown(); }));
    EXPECT_EQ(harness::FindByPath("Canvas_Gallery"), nullptr);

    // 1000 x 500 becomes 400 x 200; the avatar is its left square, red over blue, no green.
    const auto& shown = Profile().picture->pixels;
    ASSERT_EQ(shown.width, 200);
    ASSERT_EQ(shown.height, 200);
    EXPECT_EQ(shown.Pixel(150, 20)[0], 255);
    EXPECT_EQ(shown.Pixel(150, 180)[2], 255);
    // Column 199 is the last one of the left half. It comes from source columns just below 500,
    // where green begins, so even one column of drift in the cut would show here.
    EXPECT_EQ(shown.Pixel(199, 100)[1], 0);
    EXPECT_EQ(Global::UserSprite, Profile().IMG_PIC->sprite);

    // Another player reads the record's image ID and downloads exactly that picture.
    backend::Client& viewer = LoggedIn("08011110002");
    const std::string imageId = Event(viewer, "LOAD_DATA_PLAYER", {{"Player_ID", id}}).GetScriptData().Json()["PlayerData"]["ImageID"];
    EXPECT_EQ(imageId, Global::UserImgID);
    const std::string url = Call(viewer, backend::DownloadUrlRequest(viewer).SetUploadId(imageId)).GetFields().GetString("url").value_or("");
    std::optional<engine::web::Response> download;
    // The callback writes into a local by reference, so the wait that follows must finish before
    // the test leaves this scope.
    engine::web::WebRequest::Get(url).Send([&](const engine::web::Response& r) { download = r; });
    ASSERT_TRUE(StepUntil([&] { return download.has_value(); }));
    auto fetched = engine::image::Decode(download->body);
    ASSERT_TRUE(fetched.has_value());
    // Compared byte for byte. A centred square of the uncut 400 x 200 picture would cover columns
    // 100 to 299 and include green from 200 on, so this also shows that the picture was cut before
    // it was uploaded.
    EXPECT_EQ(engine::image::CropCentredSquare(*fetched).rgba, shown.rgba) << "the badge's centred square is the picture shown";

    // The player badge, as other screens show this player.
    auto& badge = harness::FindByPath("Canvas_Normal")->CreateChild("Badge").AddComponent<Player_Item>();
    // The badge is made by hand, so its image must be attached before SetPlayer gives it a player
    // to show.
    badge.IMG_Pic = ui::CreateImage(badge.gameObject(), "IMG_Pic", ui::Centre(100, 100)).GetComponent<ui::Image>();
    badge.SetPlayer(id);
    ASSERT_TRUE(StepUntil([&] { return badge.IMG_Pic->sprite.texture == DownloadTextureManager::TextureName(imageId); }));
    EXPECT_EQ(engine::render::TextureStore::Size(badge.IMG_Pic->sprite.texture), (ui::Vec2{200, 200}));
}

TEST_F(ProfilePages, APictureFileThatIsNoUsablePictureUploadsNothing) {
    auto picker = std::make_shared<FixedPicker>();
    // Assigned before Open, which copies the pointer into the config. The typed pointer is kept so
    // that each case can change the path.
    gallery = picker;
    Open();
    ShowProfile();
    const ui::Sprite before = Profile().IMG_PIC->sprite;
    const auto png = engine::image::EncodePng(Picture(300, 300));
    const auto jpeg = engine::image::EncodeJpeg(Picture(300, 300));
    // A whole valid PNG followed by zeros, one byte over the limit, so its length is the reason
    // for refusal and not its content.
    std::vector<std::uint8_t> huge(kMaxPictureFileBytes + 1, 0);
    std::copy(png.begin(), png.end(), huge.begin());
    // Each case isolates one reason: no image data, a PNG cut in half, a JPEG that keeps two
    // thirds of its bytes, too many bytes, and one column too many. The last is only 2 rows high.
    struct Case { const char* name; std::vector<std::uint8_t> bytes; } cases[] = {
        {"text.png", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}},
        {"cut.png", {png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2)}},
        {"cut.jpg", {jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() * 2 / 3)}},
        {"huge.png", huge},
        {"wide.png", engine::image::EncodePng(Picture(kMaxPictureSide + 1, 2))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        picker->path = Write(Folder() / c.name, c.bytes).string();
        PickFromGallery();
        // Nothing is supposed to happen, so there is no condition to wait for; a fixed 30 frames
        // gives a wrongly started upload time to show itself.
        harness.StepFrames(30);
        EXPECT_FALSE(LoadingShown());
        EXPECT_EQ(Profile().IMG_PIC->sprite, before);
        EXPECT_FALSE(Profile().picture.has_value());
    }
    EXPECT_EQ(Uploads(), 0);
    EXPECT_TRUE(Global::UserImgID.empty());
    // Cancelling the picker changes nothing either.
    picker->path = "";
    PickFromGallery();
    EXPECT_EQ(Profile().IMG_PIC->sprite, before);
}

TEST_F(ProfilePages, TheCameraPageCapturesForTheProfileOnlyWithAFrontCamera) {
    // The last value marks a front camera. The rear one comes first, so being first in the list is
    // not what makes a camera usable.
    cameras->devices = {{"/dev/video0", "rear", false}, {"/dev/video1", "front", true}};
    Open();
    // Pages without a usable camera say so and offer no capture.
    struct Case { const char* page; std::vector<camera::Device> devices; const char* status; } cases[] = {
        {"Camera_None", {}, "No Camera deveice"},
        {"Camera_Back", {{"/dev/video0", "rear", false}}, "Unable to find front camera!"},
    };
    auto& canvas = *harness::FindByPath("Canvas_Normal");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        app::AppConfig config;
        // Each case has its own camera source, which leaves the profile page's source with its
        // front camera for the capture below.
        auto devices = std::make_shared<FakeCameras>();
        devices->devices = c.devices;
        config.cameras = devices;
        app::scenes::BuildCapturePage(canvas, c.page, config, canvas, canvas).SetActive(true);
        harness.StepFrames(2);
        EXPECT_EQ(Text(std::string(c.page) + "/TXT_Status"), c.status);
        EXPECT_FALSE(Shown(std::string(c.page) + "/BTN_Capture"));
        // Hidden again so that it does not stay in front of the pages used next on the same
        // canvas.
        harness::FindByPath("Canvas_Normal/" + std::string(c.page))->SetActive(false);
    }
    // This machine's device folder as the system's cameras read it: no camera.
    EXPECT_TRUE(camera::SystemCameras(harness.dataDir())->List().empty());

    ShowProfile();
    ASSERT_TRUE(Click("Panel_Profile/BTN_Picture"));
    ASSERT_TRUE(Click("Panel_Profile/Panel_Buttons/BTN_Camera"));
    harness.StepFrames(2);
    auto* page = harness::FindByPath("Canvas_Normal/Panel_Profile/Panel_Camera")->GetComponent<CaptureManager>();
    // Sends the capture into the test's data directory. It is set after the camera page has opened
    // and before the click that writes the file.
    page->folder = (harness.dataDir() / "captures").string();
    fs::create_directories(page->folder);
    ASSERT_TRUE(Click("Panel_Profile/Panel_Camera/BTN_Capture"));
    EXPECT_FALSE(Shown("Panel_Profile/Panel_Camera"));
    EXPECT_TRUE(fs::exists(fs::path(page->folder) / "capture_1.jpg"));
    ASSERT_TRUE(StepUntil([] { return !Global::UserImgID.empty() && !LoadingShown(); }));
    // The preview is mirrored: the camera's right half (green) is on the left.
    const auto& shown = Profile().picture->pixels;
    // A lower bound instead of an exact 255 leaves room for JPEG loss, as the capture is saved as
    // a .jpg.
    EXPECT_GT(shown.Pixel(20, 100)[1], 200);
    EXPECT_EQ(Uploads(), 1);
}

TEST_F(ProfilePages, OffScreenRenderOfTheProfilePage) {
    Write(Folder() / "me.png", engine::image::EncodePng(Picture(400, 400)));
    const std::string id = Open();
    Book(id, Currency::Cash, 2500, "deposit", clock.NowMs());
    ShowProfile();
    auto renderer = engine::render::Renderer::CreateOffscreen(960, 540);
    // When this variable is set the picture is also written to that folder for viewing; otherwise
    // the checks run without leaving a file.
    const char* dump = std::getenv("TARMOLIN_RENDER_DUMP");
    harness.StepFrames(5);
    renderer->RenderFrame();
    if (dump) renderer->Capture(std::string(dump) + "/ProfilePage.png");
    const auto frame = renderer->Capture();
    const auto& theme = ui::Theme::Current();
    // The sample points are pixels of the 960 x 540 frame, so a change of that size or of the
    // layout moves what they hit.
    EXPECT_TRUE(engine::render::testing::Near(frame.At(480, 20), theme.dialog)) << "the page covers the screen";
    // Only a difference from the dialog colour is asked for, so the avatar's own colours can
    // change without breaking this.
    EXPECT_FALSE(engine::render::testing::Near(frame.At(230, 330), theme.dialog)) << "the avatar, left";
    EXPECT_TRUE(engine::render::testing::Near(frame.At(230, 190), theme.button)) << "the change-picture button";
}

}  // namespace
