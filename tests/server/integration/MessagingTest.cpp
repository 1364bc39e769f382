/*
 * Tests picture upload and download over HTTP, script messages pushed between players, and how the
 * server answers bad or unanswered requests. A client first asks over its API connection for an
 * address, and a blocking HTTP call on another thread then uses it while the test thread keeps the
 * server running. Upload notices and pushed messages arrive separately from replies, so
 * subscriptions collect them in local variables that the tests poll before checking.
 */
#include "tests/server/integration/ServerFixture.h"

#include <future>

#include "platform/engine/image/Image.h"
#include "protocol/Frame.h"
#include "server/store/Media.h"
#include "server/store/Players.h"
#include "tests/server/integration/HttpTestClient.h"

namespace server::testing {
namespace {

using protocol::Json;
namespace http = boost::beast::http;

// The boundary XyZ must match the Content-Type that Http sends. A plain field comes before the
// file, the file name tries to climb out of its folder, and the part is labelled image/png
// whatever bytes it carries, so the tests show that none of these decides the outcome.
std::string Form(const std::string& file) {
    return "--XyZ\r\nContent-Disposition: form-data; name=\"somefiled\"\r\n\r\nsomedata\r\n"
           "--XyZ\r\nContent-Disposition: form-data; name=\"file\"; filename=\"../../etc/profile.png\"\r\n"
           "Content-Type: image/png\r\n\r\n" +
           file + "\r\n--XyZ--\r\n";
}

// A real picture: uploads are decoded whole.
std::string Png(int width = 4, int height = 4) {
    engine::image::Image image(width, height);
    // Gives the pixels varying values, so a mixed-up picture would not compare equal. The cast
    // wraps: i = 37 gives 259, stored as 3.
    for (std::size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = static_cast<std::uint8_t>(i * 7);
    auto bytes = engine::image::EncodePng(image);
    return {bytes.begin(), bytes.end()};
}

// Empty when the bytes do not decode, which lets a test assert that a download is a real picture
// before comparing pixels.
std::optional<engine::image::Image> Picture(const std::string& bytes) {
    return engine::image::Decode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

// Cuts a full URL down to the path HttpCall needs, as that function picks the host itself. With
// host:80/upload/x behind the scheme, the search starts at index 7, finds the slash at 14 and
// leaves /upload/x. A URL with no slash after its host would make substr throw.
std::string Target(const std::string& url) { return url.substr(url.find('/', std::string("http://").size())); }

class MessagingTest : public ServerFixture {
protected:
    HttpAnswer Http(backend::Client& client, http::verb verb, const std::string& target, std::string body = "") {
        // The async policy forces a real thread; a deferred call would never become ready and
        // would later block the thread the server needs. All six arguments are spelled out because
        // default arguments do not apply when a function is called through a pointer.
        auto answer = std::async(std::launch::async, HttpCall, server->HttpPort(), verb, target,
                                 "multipart/form-data; boundary=XyZ", std::move(body),
                                 std::map<std::string, std::string>());
        EXPECT_TRUE(backend::testing::PollUntil(client, [&] {
            // A zero wait only looks at the state, so the polling loop is never held up.
            return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        }));
        // Rethrows here whatever HttpCall threw on its thread, such as a failed connection.
        return answer.get();
    }
};

TEST_F(MessagingTest, UploadRoundTrip) {
    backend::Client& client = LoggedIn("08031234567");
    std::vector<std::string> completed;
    auto subscription1 = client.UploadComplete().Add([&](const backend::Data& m) { completed.push_back(*m.GetString("uploadId")); });
    auto url = Call(client, backend::UploadUrlRequest(client)).GetFields().GetString("url");
    ASSERT_TRUE(url);
    const std::string png = Png();
    EXPECT_EQ(Http(client, http::verb::post, Target(*url), Form(png)).status, 200u);
    // The HTTP answer does not carry the upload's id; it comes only in this notice, which may
    // arrive after the 200.
    ASSERT_TRUE(backend::testing::PollUntil(client, [&] { return completed.size() == 1; }));
    std::string id = completed[0];
    // The address was single-use.
    EXPECT_EQ(Http(client, http::verb::post, Target(*url), Form(png)).status, 404u);

    EXPECT_FALSE(Event(client, "REGISTER_PLAYER_IMG_ID", {{"ImageID", id}}).HasErrors());
    EXPECT_EQ(Event(client, "LOAD_DATA_PLAYER").GetScriptData().GetData("PlayerData")->GetString("ImageID"), id);
    auto download = Call(client, backend::DownloadUrlRequest(client).SetUploadId(id));
    auto downloadUrl = download.GetFields().GetString("url");
    ASSERT_TRUE(downloadUrl);
    HttpAnswer file = Http(client, http::verb::get, Target(*downloadUrl));
    EXPECT_EQ(file.status, 200u);
    EXPECT_EQ(file.headers["Content-Type"], "image/png");
    EXPECT_EQ(file.headers["X-Content-Type-Options"], "nosniff");
    ASSERT_TRUE(Picture(file.body));
    // Pixels are compared, not file bytes, so the check holds even if the stored file is encoded
    // differently.
    EXPECT_EQ(Picture(file.body)->rgba, Picture(png)->rgba);
    // An escaped path leading to the database file gets the same plain 404 as an id that was never
    // given out.
    EXPECT_EQ(Http(client, http::verb::get, "/download/..%2Ftarmolin.sqlite").status, 404u);
    EXPECT_EQ(Http(client, http::verb::get, "/download/" + std::string(32, 'a')).status, 404u);
}

TEST_F(MessagingTest, UploadRefusals) {
    std::string id;
    backend::Client& client = LoggedIn("08031234567", &id);
    int completed = 0;
    auto subscription2 = client.UploadComplete().Add([&](const backend::Data&) { ++completed; });
    struct Case {
        std::string body;
        unsigned status;
    };
    const std::string jpeg = std::string("\xff\xd8\xff\xe0", 4);
    const std::string png = Png();
    // The oversized case has 2u << 20, or 2,097,152, filler bytes behind a JPEG opening. It is no
    // valid picture either, so 413 instead of 415 shows that size is judged before content.
    // Cutting 20 bytes off the PNG removes its 12-byte end chunk and damages the chunk before it.
    // The last case is a sound picture just one pixel wider than the limit.
    const Case cases[] = {
        {Form("GIF89a not an image we take"), 415},
        {Form(jpeg + std::string(2u << 20, 'x')), 413},
        {"no form at all", 400},
        // Judged by the whole file, not its first bytes.
        {Form(png.substr(0, 16) + "<html><script>alert(1)</script></html>"), 415},
        {Form(jpeg + "<html><script>alert(1)</script></html>"), 415},
        {Form(png.substr(0, png.size() - 20)), 415},
        {Form(Png(web::Uploads::kMaxImageSide + 1, 1)), 415},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh address, so the status can only come from the body and not from a
        // spent address.
        auto url = Call(client, backend::UploadUrlRequest(client)).GetFields().GetString("url");
        EXPECT_EQ(Http(client, http::verb::post, Target(*url), c.body).status, c.status);
    }
    EXPECT_EQ(Http(client, http::verb::post, "/upload/madeup", Form(jpeg)).status, 404u);
    // An address asked for before a block is dead after it.
    auto url = Call(client, backend::UploadUrlRequest(client)).GetFields().GetString("url");
    // The block falls between asking and uploading, so the player must be checked again at upload
    // time. The answer is 403, not the 404 of an unknown address.
    store::Players(server->Database()).SetStatus(id, store::kStatusBlocked);
    EXPECT_EQ(Http(client, http::verb::post, Target(*url), Form(png)).status, 403u);
    // Gives a stray completion notice time to arrive; without this the zero below would prove
    // little.
    backend::testing::PollFor(client, std::chrono::milliseconds(20));
    EXPECT_EQ(completed, 0);
    // Counts the directory's entries: no refused upload may leave a file behind, not even a
    // partial one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dataDir / "uploads"), {}), 0);
    // Someone else's or an unknown upload cannot become the avatar.
    EXPECT_TRUE(Event(client, "REGISTER_PLAYER_IMG_ID", {{"ImageID", std::string(32, 'a')}}).HasErrors());
}

TEST_F(MessagingTest, AskingForUploadAddressesInALoopKeepsOnlyTheLatestFew) {
    backend::Client& client = LoggedIn("08031234567");
    std::vector<std::string> urls;
    // Of the five addresses, 0 is dead while 1 and 4 still work, so a player keeps the latest
    // four.
    for (int i = 0; i < 5; ++i) urls.push_back(*Call(client, backend::UploadUrlRequest(client)).GetFields().GetString("url"));
    const std::string png = Png();
    EXPECT_EQ(Http(client, http::verb::post, Target(urls[0]), Form(png)).status, 404u);
    EXPECT_EQ(Http(client, http::verb::post, Target(urls[1]), Form(png)).status, 200u);
    EXPECT_EQ(Http(client, http::verb::post, Target(urls[4]), Form(png)).status, 200u);
    // Another player's addresses are not touched by this player's asking.
    backend::Client& other = LoggedIn("08031234568");
    auto url = Call(other, backend::UploadUrlRequest(other)).GetFields().GetString("url");
    // Five more requests would push the other player's address out if the limit were shared by
    // everyone.
    for (int i = 0; i < 5; ++i) Call(client, backend::UploadUrlRequest(client));
    EXPECT_EQ(Http(other, http::verb::post, Target(*url), Form(png)).status, 200u);
}

TEST_F(MessagingTest, StorageFailureDuringAnUploadAnswers500AndTheServerGoesOn) {
    backend::Client& client = LoggedIn("08031234567");
    auto url = Call(client, backend::UploadUrlRequest(client)).GetFields().GetString("url");
    ASSERT_TRUE(url);
    // Breaks only the statements that use this table. The address is fetched beforehand, so the
    // failure falls in the upload itself.
    server->Database().Exec("DROP TABLE uploads");
    const std::string png = Png();
    EXPECT_EQ(Http(client, http::verb::post, Target(*url), Form(png)).status, 500u);
    // The same id gives 404 when storage works; here the failure must not pass for a missing file.
    EXPECT_EQ(Http(client, http::verb::get, "/download/" + std::string(32, 'a')).status, 500u);
    EXPECT_FALSE(Event(client, "LOAD_DATA_PLAYER").HasErrors());
}

TEST_F(MessagingTest, PushedScriptMessageArrives) {
    std::string id;
    backend::Client& client = LoggedIn("08031234567", &id);
    std::vector<Json> received;
    auto subscription3 = client.ScriptMessages().Add([&](const backend::Data& m) { received.push_back(m.Json()); });
    Json transaction{{"TRANSACTION", ""}, {"ID", "T1"}, {"COIN", 40}, {"CASH", 170}};
    // The result tells whether the player could be reached: true for the logged-in one, false for
    // an id without a session.
    EXPECT_TRUE(server->Push().PushScriptMessage(id, transaction));
    EXPECT_FALSE(server->Push().PushScriptMessage("nobody", transaction));
    ASSERT_TRUE(backend::testing::PollUntil(client, [&] { return received.size() == 1; }));
    EXPECT_EQ(received[0]["data"], transaction);
}

TEST_F(MessagingTest, SendMessageReachesFriendsOnlyWithStampedSender) {
    std::string a, b, c;
    backend::Client& alice = LoggedIn("08031234567", &a);
    backend::Client& bob = LoggedIn("08031234568", &b);
    backend::Client& carol = LoggedIn("08031234569", &c);
    // The friendship is written straight to the store, and only between a and b, so c is the
    // listed recipient who must get nothing.
    store::Media(server->Database()).AddFriends(a, b, clock.NowMs());
    std::vector<Json> bobGot, carolGot;
    auto subscription4 = bob.ScriptMessages().Add([&](const backend::Data& m) { bobGot.push_back(m.Json()["data"]); });
    auto subscription5 = carol.ScriptMessages().Add([&](const backend::Data& m) { carolGot.push_back(m.Json()["data"]); });

    // Recipients are joined with "/". SENDER falsely names Carol, and the server must replace it
    // with the real sender's id.
    Json message{{"PlayerIDList", b + "/" + c}, {"TYPE", "notification"}, {"CONTENT", "hello"}, {"GAME_NAME", "WHOT"},
                 {"SENDER", c}};
    auto reply = Event(alice, "SEND_MESSGAE", message);
    ASSERT_FALSE(reply.HasErrors()) << reply.GetErrors().ToJson();
    // Two recipients are listed but only the friend counts.
    EXPECT_EQ(reply.GetScriptData().GetInt("Delivered"), 1);
    ASSERT_TRUE(backend::testing::PollUntil(bob, [&] { return bobGot.size() == 1; }));
    EXPECT_EQ(bobGot[0]["SENDER"], a);
    EXPECT_EQ(bobGot[0]["CONTENT"], "hello");
    EXPECT_TRUE(carolGot.empty());

    Json other = message;
    other["TYPE"] = "LOGOUT";
    EXPECT_TRUE(Event(alice, "SEND_MESSGAE", other).HasErrors());
    other = message;
    other["CONTENT"] = std::string(501, 'x');
    EXPECT_TRUE(Event(alice, "SEND_MESSGAE", other).HasErrors());
    // The first message and these nine make ten accepted, and the eleventh is refused. The two
    // refused messages above do not count, or the limit would have been met inside this loop.
    for (int i = 1; i < 10; ++i) EXPECT_FALSE(Event(alice, "SEND_MESSGAE", message).HasErrors());
    EXPECT_EQ(Event(alice, "SEND_MESSGAE", message).GetErrors().GetString("error"), "rateLimited");
}

TEST_F(MessagingTest, RequestWithoutReplyCallsBackOnceWithError) {
    std::vector<net::Reply> held;
    // Taking the reply out of the call and keeping it lets the handler return with nothing
    // answered.
    server->Events().Add("TEST_NO_REPLY", [&](events::EventCall& call) { held.push_back(call.TakeReply()); });
    Register(NewClient(), "08031234567");
    // A second client logs in to the same account with a 200 ms timeout, so the missing answer
    // turns into an error quickly.
    backend::Client& client = NewClient(std::chrono::milliseconds(200));
    ASSERT_FALSE(Login(client, "08031234567", "abc123").HasErrors());
    int calls = 0;
    std::optional<backend::Reply> reply;
    backend::LogEventRequest(client).SetEventKey("TEST_NO_REPLY").Send([&](const backend::Reply& r) {
        ++calls;
        reply = r;
    });
    ASSERT_TRUE(backend::testing::PollUntil(client, [&] { return calls > 0; }));
    // Polls on after the first callback, so that a second one would be noticed.
    backend::testing::PollFor(client, std::chrono::milliseconds(50));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(reply->HasErrors());
    // Let go only after the checks, so the one error cannot have come from dropping the replies.
    held.clear();
}

TEST_F(MessagingTest, BadInputIsAnsweredAndChangesNothing) {
    backend::Client& anonymous = NewClient();
    EXPECT_EQ(Event(anonymous, "LOAD_DATA_PLAYER").GetErrors().GetString("error"), "notAuthenticated");
    backend::Client& client = LoggedIn("08031234567");
    EXPECT_EQ(Event(client, "NO_SUCH_EVENT").GetErrors().GetString("error"), "unknownEvent");
    auto missing = Event(client, "REGISTER_PLAYER_NICK");
    // The refusal names the missing attribute, so a caller knows what to supply.
    EXPECT_EQ(missing.GetErrors().GetString("attribute"), "NickName");
    EXPECT_EQ(Event(client, "REGISTER_PLAYER_NICK", {{"NickName", 12}}).GetErrors().GetString("error"), "malformed");
    // The nickname is still the empty one of a new account, so neither refused request stored
    // anything.
    EXPECT_EQ(Event(client, "LOAD_DATA_PLAYER").GetScriptData().GetData("PlayerData")->GetString("NickName"), "");
}

TEST_F(MessagingTest, BrokenFrameClosesTheConnection) {
    boost::asio::ip::tcp::socket socket(io);
    socket.connect({boost::asio::ip::make_address("127.0.0.1"), server->ApiPort()});
    // Four bytes are the length header of a frame; a length of zero is not accepted as an empty
    // frame but ends the connection.
    const char zeroLength[4] = {0, 0, 0, 0};
    boost::asio::write(socket, boost::asio::buffer(zeroLength, 4));
    char byte;
    bool closed = false;
    // The read must be asynchronous because the server runs on the same io_context; a blocking
    // read would keep it from ever closing the link. Either end-of-stream or a reset counts as
    // closed.
    socket.async_read_some(boost::asio::buffer(&byte, 1), [&](const boost::system::error_code& e, std::size_t) {
        closed = e == boost::asio::error::eof || e == boost::asio::error::connection_reset;
    });
    // Bounds the wait in real time, so a link left open fails the test after five seconds instead
    // of hanging it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!closed && std::chrono::steady_clock::now() < deadline) io.poll();
    EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace server::testing
