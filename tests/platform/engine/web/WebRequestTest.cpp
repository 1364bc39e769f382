/*
 * Everything here runs on one thread: a frame hook polls the server's io_context in EarlyUpdate,
 * so a request to it can be answered only while the test steps frames. StepUntil steps until a
 * condition holds or a frame limit is reached, and StepFor runs a fixed number of frames to show
 * that something does not happen. Tests that need a request caught in flight use "/hold" and wait
 * for HeldCount before they destroy or abort.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "platform/engine/FrameHook.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/web/WebRequest.h"
#include "tests/platform/engine/web/TestHttpServer.h"
#include "tests/support/StepUntil.h"

using engine::web::Response;
using engine::web::WebRequest;

namespace {

class WebRequestTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the io_context exists before the server and the
    // hook that use it, and is destroyed after them.
    WebRequestTest() : server(io), pollServer(engine::FramePhase::EarlyUpdate, [this] { io.poll(); }) {}

    bool StepUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        return test_support::StepUntil(harness, done, maxFrames);
    }
    void StepFor(int frames) {
        for (int i = 0; i < frames; ++i) {
            harness.StepFrames(1);
            // Sockets need real time, not just frames; 20 frames give the answer at least 4 ms to
            // arrive.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    engine::testing::Harness harness;
    boost::asio::io_context io;
    web_test::TestHttpServer server;
    engine::FrameHook pollServer;
};

// A global rather than a member, because the test reads it after the Fetcher is gone.
int destroyedOwnerCalls = 0;

class Fetcher : public engine::Component {
public:
    void FetchCounted(const std::string& url) {
        // The callback captures nothing, so a late call would show up in the count instead of
        // writing to a destroyed component.
        WebRequest::Get(url).Send(*this, [](const Response&) { ++destroyedOwnerCalls; });
    }
    std::optional<Response> got;
    int calls = 0;
    void Fetch(const std::string& url) {
        WebRequest::Get(url).Send(*this, [this](const Response& r) {
            got = r;
            ++calls;
        });
    }
    // Takes the URL by value so the coroutine keeps its own copy; a reference to the caller's
    // temporary would dangle after the first suspension.
    engine::Routine Await(std::string url) {
        Response r = co_await WebRequest::Get(url).Send(*this);
        got = r;
        ++calls;
    }
};

TEST_F(WebRequestTest, GetCompletesThroughThePolledFrameLoopWithStatusAndBody) {
    std::optional<Response> got;
    WebRequest::Get(server.Url("/hello")).Send([&](const Response& r) { got = r; });
    EXPECT_FALSE(got) << "a callback never runs inside Send";
    ASSERT_TRUE(StepUntil([&] { return got.has_value(); }));
    EXPECT_TRUE(got->Succeeded());
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->Text(), "hi");
    EXPECT_EQ(engine::web::RunningRequests(), 0u);
}

TEST_F(WebRequestTest, PostSendsItsBodyAndA404IsAResponseNotATransportError) {
    std::optional<Response> echo, missing;
    WebRequest::Post(server.Url("/echo"), "a=1&b=\x01\x02", "application/octet-stream").Send([&](const Response& r) { echo = r; });
    WebRequest::Get(server.Url("/missing")).Send([&](const Response& r) { missing = r; });
    ASSERT_TRUE(StepUntil([&] { return echo && missing; }));
    EXPECT_EQ(echo->Text(), "a=1&b=\x01\x02");
    EXPECT_EQ(missing->status, 404);
    EXPECT_TRUE(missing->error.empty());
    EXPECT_FALSE(missing->Succeeded());
}

TEST_F(WebRequestTest, ARefusedConnectionAndAnUnsupportedSchemeReportAnError) {
    boost::asio::io_context other;
    unsigned short closedPort;
    {
        boost::asio::ip::tcp::acceptor a(other, {boost::asio::ip::make_address("127.0.0.1"), 0});
        // The acceptor closes at the end of this scope, which leaves a port number that was valid
        // a moment ago but has no listener, so connecting to it is refused.
        closedPort = a.local_endpoint().port();
    }
    std::optional<Response> refused, file;
    WebRequest::Get("http://127.0.0.1:" + std::to_string(closedPort) + "/x").Send([&](const Response& r) { refused = r; });
    WebRequest::Get("file:///etc/hostname").Send([&](const Response& r) { file = r; });
    ASSERT_TRUE(StepUntil([&] { return refused && file; }));
    EXPECT_FALSE(refused->error.empty());
    EXPECT_EQ(refused->status, 0);
    EXPECT_FALSE(file->error.empty());
    EXPECT_TRUE(file->body.empty());
}

TEST_F(WebRequestTest, ARequestOfADestroyedComponentIsAbortedAndNeverCallsBack) {
    auto& object = engine::GameObject::Create("Fetcher");
    auto& fetcher = object.AddComponent<Fetcher>();
    destroyedOwnerCalls = 0;
    harness.StepFrames(1);
    fetcher.FetchCounted(server.Url("/hold"));
    // The server must already hold the request; otherwise the destruction could come before it was
    // sent, and the abort of a running request would go untested.
    ASSERT_TRUE(StepUntil([&] { return server.HeldCount() == 1; }));
    engine::Destroy(object);
    StepFor(3);
    EXPECT_EQ(engine::web::RunningRequests(), 0u) << "the owner's request stopped with it";
    // Sends the answer after the owner's end, to show that a late reply does not revive the
    // callback.
    server.ReleaseHeld();
    StepFor(20);
    EXPECT_EQ(destroyedOwnerCalls, 0);
}

TEST_F(WebRequestTest, ARoutineAwaitsARequestAndAbortLetsAWaiterGoOn) {
    auto& fetcher = engine::GameObject::Create("Fetcher").AddComponent<Fetcher>();
    harness.StepFrames(1);
    fetcher.StartCoroutine(fetcher.Await(server.Url("/hello")));
    ASSERT_TRUE(StepUntil([&] { return fetcher.calls == 1; }));
    EXPECT_EQ(fetcher.got->Text(), "hi");

    bool called = false;
    auto held = WebRequest::Get(server.Url("/hold"));
    held.Send([&](const Response&) { called = true; });
    ASSERT_TRUE(StepUntil([&] { return server.HeldCount() == 1; }));
    held.Abort();
    // Checked without stepping a frame: Abort finishes the request on the spot and leaves
    // "aborted" as its error.
    EXPECT_TRUE(held.IsDone());
    EXPECT_EQ(held.response().error, "aborted");
    server.ReleaseHeld();
    StepFor(20);
    EXPECT_FALSE(called);
}

}  // namespace
