/*
 * Runs the backend client against a fake server over a real port and checks requests, time-outs,
 * pushed messages, reconnecting and the login session. Both ends share one io_context, and their
 * work advances while the test polls the client. Time-outs and reconnect delays follow now_, which
 * the tests move by hand. A typical test installs a server handler, connects, sends, polls until a
 * condition holds, and then polls a little longer to catch anything that should not happen.
 * SessionTest adds a handler for logins and resumes on top of the plain fixture.
 */
#include "platform/backend/Client.h"

#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <thread>

#include "platform/backend/Requests.h"
#include "platform/backend/testing/FakeServer.h"
#include "platform/backend/testing/PollUntil.h"
#include "protocol/Frame.h"
#include "protocol/Messages.h"

namespace backend {
namespace {

using namespace std::chrono_literals;
using testing::FakeServer;
using testing::PollFor;
using testing::PollUntil;

// A client and a fake server on one io_context, the client's clock under the test's control.
class ClientTest : public ::testing::Test {
protected:
    // The server has to exist first because the client needs its port. The clock lambda reads now_
    // on each call, so a test can move time after the client is built.
    ClientTest() : server_(std::make_unique<FakeServer>(io_)) {
        Settings settings;
        settings.port = server_->Port();
        settings.requestTimeout = 5s;
        settings.reconnectDelayMin = 100ms;
        settings.reconnectDelayMax = 400ms;
        settings.now = [this] { return now_; };
        client_ = std::make_unique<Client>(io_, settings);
        availability_ = client_->Availability().Add([this](bool up) { availabilityChanges_.push_back(up); });
    }

    void Connect() {
        client_->Start();
        // ASSERT_TRUE returns from the enclosing function on failure, which is why this helper and
        // LogIn return void.
        ASSERT_TRUE(PollUntil(*client_, [&] { return client_->IsAvailable(); }));
    }

    // Calls back into a list of the replies a request received.
    ReplyCallback Collect(std::vector<Reply>& into) {
        // The callback keeps a reference, so the list must stay alive for as long as a reply may
        // still arrive.
        return [&into](const Reply& reply) { into.push_back(reply); };
    }

    void SendEvent(const std::string& key, std::vector<Reply>& into) {
        LogEventRequest(*client_).SetEventKey(key).Send(Collect(into));
    }

    static std::string ErrorOf(const Reply& reply) {
        return reply.GetErrors().GetString("error").value_or("<none>");
    }

    // Declaration order matters: members are destroyed in reverse, so the client and the server go
    // before the io_context they use, and the client goes before the now_ its clock reads.
    boost::asio::io_context io_;
    Clock::time_point now_ = Clock::now();
    std::unique_ptr<FakeServer> server_;
    std::unique_ptr<Client> client_;
    std::vector<bool> availabilityChanges_;
    AvailabilityListeners::Subscription availability_;
};

TEST_F(ClientTest, RequestIsAnsweredOnThePollingThread) {
    server_->OnRequest([](FakeServer& server, std::size_t conn, const protocol::Json& request) {
        server.Reply(conn, request, {{"scriptData", {{"KZCoins", 40}}}});
    });
    Connect();
    std::vector<Reply> replies;
    std::thread::id calledOn;
    LogEventRequest(*client_)
        .SetEventKey("PLAYER_STATUS_UPDATE")
        .SetEventAttribute("DeviceID", "dev-1")
        .SetEventAttribute("LastGameName", "NONE")
        .SetEventAttribute("Round", 3)
        .Send([&](const Reply& reply) {
            calledOn = std::this_thread::get_id();
            replies.push_back(reply);
        });
    ASSERT_TRUE(PollUntil(*client_, [&] { return !replies.empty(); }));
    // Polling on after the first reply gives a wrong second callback the chance to show up before
    // the count is checked.
    PollFor(*client_, 20ms);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_FALSE(replies[0].HasErrors());
    EXPECT_EQ(replies[0].GetScriptData().GetInt("KZCoins"), 40);
    EXPECT_EQ(calledOn, std::this_thread::get_id());

    const protocol::Json& sent = server_->Requests().at(0);
    EXPECT_EQ(sent["eventKey"], "PLAYER_STATUS_UPDATE");
    // The dump is compared as text to pin the types too: Round must go out as the number 3, not as
    // a string.
    EXPECT_EQ(sent["attributes"].dump(), R"({"DeviceID":"dev-1","LastGameName":"NONE","Round":3})");
}

TEST_F(ClientTest, UnansweredRequestTimesOutOnceAndALateReplyIsIgnored) {
    Connect();
    std::vector<Reply> replies;
    SendEvent("LOAD_DATA_PLAYER", replies);
    // Time may move only once the request has reached the server; otherwise the test would not
    // prove that a sent request times out.
    ASSERT_TRUE(PollUntil(*client_, [&] { return server_->Requests().size() == 1; }));
    // The limit is 5 s, so 4.9 s must leave the request open, and the further 200 ms bring it to
    // 5.1 s, past the limit.
    now_ += 4900ms;
    PollFor(*client_, 10ms);
    EXPECT_TRUE(replies.empty());
    now_ += 200ms;
    ASSERT_TRUE(PollUntil(*client_, [&] { return !replies.empty(); }));
    EXPECT_EQ(ErrorOf(replies[0]), protocol::kErrorTimeout);
    EXPECT_FALSE(replies[0].GetErrors().Has("action"));

    // The stored request is answered after its time-out, so the reply matches a request that has
    // already been called back.
    server_->Reply(0, server_->Requests()[0], {{"scriptData", protocol::Json::object()}});
    PollFor(*client_, 30ms);
    EXPECT_EQ(replies.size(), 1u);
    EXPECT_TRUE(client_->IsAvailable()) << "a late reply is not a protocol fault";
}

TEST_F(ClientTest, DroppedConnectionCallsBackEveryRequestInFlightOnce) {
    Connect();
    std::vector<Reply> first, second;
    SendEvent("A", first);
    SendEvent("B", second);
    ASSERT_TRUE(PollUntil(*client_, [&] { return server_->Requests().size() == 2; }));
    server_->CloseConnections();
    ASSERT_TRUE(PollUntil(*client_, [&] { return !first.empty() && !second.empty(); }));
    EXPECT_FALSE(client_->IsAvailable());
    // The clock has not moved yet, so the reconnect delay has not run out and no third change is
    // expected here.
    EXPECT_EQ(availabilityChanges_, (std::vector<bool>{true, false}));
    now_ += 10s;  // past the time-out too (and reconnected): still no second call
    PollFor(*client_, 20ms);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(ErrorOf(first[0]), protocol::kErrorDisconnected);
    EXPECT_EQ(ErrorOf(second[0]), protocol::kErrorDisconnected);
}

TEST_F(ClientTest, MalformedFrameFromTheServerDropsTheConnection) {
    Connect();
    std::vector<Reply> replies;
    SendEvent("A", replies);
    ASSERT_TRUE(PollUntil(*client_, [&] { return server_->Requests().size() == 1; }));
    // The frame is well formed and its content is valid JSON, but it is an array rather than an
    // object. The request in flight then ends with the same error as on a lost link.
    server_->SendRaw(0, protocol::EncodeFrame("[1, 2]"));
    ASSERT_TRUE(PollUntil(*client_, [&] { return !replies.empty(); }));
    EXPECT_EQ(ErrorOf(replies[0]), protocol::kErrorDisconnected);
    EXPECT_FALSE(client_->IsAvailable());
}

TEST_F(ClientTest, ScriptMessageReachesItsListenerWhilePolling) {
    Connect();
    std::vector<std::string> seen;
    std::thread::id calledOn;
    auto subscription = client_->ScriptMessages().Add([&](const Data& message) {
        calledOn = std::this_thread::get_id();
        seen.push_back(message.GetData("data")->GetString("ID").value_or(""));
    });
    int uploads = 0;
    // The comparison adds 1 for a matching id and 0 otherwise; a missing uploadId compares unequal
    // to the text and also adds 0.
    auto upload = client_->UploadComplete().Add([&](const Data& m) { uploads += m.GetString("uploadId") == "u7"; });
    server_->Broadcast(protocol::MakeScriptMessage("TRANSACTION", {{"TRANSACTION", ""}, {"ID", "t1"}}));
    server_->Broadcast(protocol::MakeUploadCompleteMessage("u7"));
    // The upload message is broadcast last, so its arrival also shows that the script message
    // before it has been handled.
    ASSERT_TRUE(PollUntil(*client_, [&] { return uploads == 1; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"t1"}));
    EXPECT_EQ(calledOn, std::this_thread::get_id());
}

TEST_F(ClientTest, ListenerRemovedWhileFiringIsNotCalled) {
    Connect();
    int later = 0;
    // Declared ahead of the first listener because that listener captures it by reference; the
    // real subscription is assigned afterwards, before any message is sent.
    MessageListeners::Subscription second;
    auto first = client_->ScriptMessages().Add([&](const Data&) { second.Cancel(); });
    second = client_->ScriptMessages().Add([&](const Data&) { ++later; });
    int third = 0;
    auto last = client_->ScriptMessages().Add([&](const Data&) { ++third; });
    server_->Broadcast(protocol::MakeScriptMessage("X", {}));
    // The third listener was added after the cancelled one, so once it has run, the firing has
    // passed the second one's place and later can be checked.
    ASSERT_TRUE(PollUntil(*client_, [&] { return third == 1; }));
    EXPECT_EQ(later, 0);
}

TEST_F(ClientTest, ReconnectsAfterTheServerRestartsAndSendsWhatWaited) {
    Connect();
    // The port is kept because the new server must listen where the client still tries to connect.
    const std::uint16_t port = server_->Port();
    server_.reset();
    ASSERT_TRUE(PollUntil(*client_, [&] { return !client_->IsAvailable(); }));

    std::vector<Reply> replies;
    SendEvent("WAITED", replies);  // made while down: goes out once the link is back
    for (int i = 0; i < 3; ++i) {  // attempts fail while nothing listens
        // One second exceeds the longest reconnect delay of 400 ms, so another attempt falls due
        // on each pass. Together with the step after the restart the clock moves 4 s, which stays
        // below the 5 s request time-out.
        now_ += 1s;
        PollFor(*client_, 10ms);
    }
    server_ = std::make_unique<FakeServer>(io_, port);
    // The handler belonged to the old server object, so the new one needs its own to answer the
    // waiting request.
    server_->OnRequest([](FakeServer& server, std::size_t conn, const protocol::Json& request) {
        server.Reply(conn, request, {{"scriptData", protocol::Json::object()}});
    });
    now_ += 1s;
    ASSERT_TRUE(PollUntil(*client_, [&] { return !replies.empty(); }));
    EXPECT_FALSE(replies[0].HasErrors());
    EXPECT_TRUE(client_->IsAvailable());
    EXPECT_EQ(availabilityChanges_, (std::vector<bool>{true, false, true}));
}

TEST_F(ClientTest, CallbackStoppedByAMalformedReplyDoesNotStopTheOthers) {
    server_->OnRequest([](FakeServer& server, std::size_t conn, const protocol::Json& request) {
        server.Reply(conn, request, {{"scriptData", protocol::Json::object()}});
    });
    Connect();
    bool reachedEnd = false;
    std::vector<Reply> other;
    LogEventRequest(*client_).SetEventKey("A").Send([&](const Reply& reply) {
        (void)reply.GetScriptData().GetInt("PlayerStatus");  // missing: the handler stops here
        reachedEnd = true;
    });
    // The second request shows that the failure stays within the first callback: polling goes on
    // and B still gets its reply.
    SendEvent("B", other);
    ASSERT_TRUE(PollUntil(*client_, [&] { return !other.empty(); }));
    EXPECT_FALSE(reachedEnd);
}

// --- the session ----------------------------------------------------------------------------

class SessionTest : public ClientTest {
protected:
    // Answers logins with a session, resumes as resumeSucceeds says, everything else empty.
    void ServeSessions() {
        // The lambda reads resumeSucceeds for each request, so a test can change the outcome after
        // installing the handler.
        server_->OnRequest([this](FakeServer& server, std::size_t conn, const protocol::Json& request) {
            const std::string kind = protocol::ClassOf(request).value_or("");
            if (kind == protocol::kAuthenticationRequest) {
                server.Reply(conn, request,
                             {{"userId", "p1"}, {"authToken", "tok-1"}, {"scriptData", {{"PlayerData", {}}}}});
            } else if (kind == protocol::kSessionResumeRequest && !resumeSucceeds) {
                server.Send(conn, protocol::MakeErrorReply(request, protocol::MakeErrorRecord(protocol::kErrorSessionInvalid)));
            } else {
                server.Reply(conn, request, {{"scriptData", protocol::Json::object()}});
            }
        });
    }

    void LogIn() {
        // ServeSessions must have been called before, since the login needs a server that answers
        // it.
        Connect();
        std::vector<Reply> replies;
        AuthenticationRequest(*client_)
            .SetUserName("08031234567")
            .SetPassword("abc123")
            .SetScriptData({{"action", "authenticationRequest"}, {"device_id", "d"}})
            .Send(Collect(replies));
        ASSERT_TRUE(PollUntil(*client_, [&] { return !replies.empty(); }));
        ASSERT_TRUE(client_->IsAuthenticated());
    }

    int terminated_ = 0;
    // The base class is built before this initializer runs, so client_ already exists, and this
    // subscription is destroyed before the client is.
    MessageListeners::Subscription terminatedSub_ =
        client_->SessionTerminated().Add([this](const Data&) { ++terminated_; });
    bool resumeSucceeds = true;
};

TEST_F(SessionTest, LoginAuthenticatesAndAFailedOneDoesNot) {
    server_->OnRequest([](FakeServer& server, std::size_t conn, const protocol::Json& request) {
        server.Send(conn, protocol::MakeErrorReply(request, {{"DETAILS", "UNRECOGNISED"}}));
    });
    Connect();
    std::vector<Reply> replies;
    AuthenticationRequest(*client_).SetUserName("0803").SetPassword("x").Send(Collect(replies));
    ASSERT_TRUE(PollUntil(*client_, [&] { return !replies.empty(); }));
    EXPECT_EQ(replies[0].GetErrors().GetString("DETAILS"), "UNRECOGNISED");
    EXPECT_FALSE(client_->IsAuthenticated());
    // No script data was set, yet the member is sent as an empty object.
    EXPECT_EQ(server_->Requests()[0]["scriptData"], protocol::Json::object());

    ServeSessions();
    // The same client can log in after a refusal. LogIn calls Connect again, so Start also runs a
    // second time on a client that is already connected.
    LogIn();
}

TEST_F(SessionTest, ReconnectResumesTheSessionBeforeAnythingElse) {
    ServeSessions();
    LogIn();
    std::vector<Reply> replies;
    server_->CloseConnections();
    ASSERT_TRUE(PollUntil(*client_, [&] { return !client_->IsAvailable(); }));
    EXPECT_TRUE(client_->IsAuthenticated()) << "the session outlives the link";
    // Sent while the link is down, so it has to wait, and must still come after the resume
    // request.
    SendEvent("LOAD_DATA_PLAYER", replies);
    now_ += 1s;
    ASSERT_TRUE(PollUntil(*client_, [&] { return !replies.empty(); }));
    const auto& requests = server_->Requests();
    // The three are the login, the resume and the event. The user name and password are not sent
    // again, because the resume carries the token from the login reply.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1]["@class"], protocol::kSessionResumeRequest);
    EXPECT_EQ(requests[1]["authToken"], "tok-1");
    EXPECT_EQ(requests[2]["eventKey"], "LOAD_DATA_PLAYER");
    EXPECT_TRUE(client_->IsAuthenticated());
    EXPECT_EQ(terminated_, 0);
}

TEST_F(SessionTest, RefusedResumeEndsTheSession) {
    ServeSessions();
    LogIn();
    resumeSucceeds = false;
    server_->CloseConnections();
    ASSERT_TRUE(PollUntil(*client_, [&] { return !client_->IsAvailable(); }));
    now_ += 1s;
    // A refused resume ends the session but not the link: the client tells its listeners and
    // remains available, no longer authenticated.
    ASSERT_TRUE(PollUntil(*client_, [&] { return terminated_ == 1; }));
    EXPECT_FALSE(client_->IsAuthenticated());
    EXPECT_TRUE(client_->IsAvailable());
}

TEST_F(SessionTest, TerminatedMessageEndsTheSession) {
    ServeSessions();
    LogIn();
    server_->Broadcast(protocol::MakeSessionTerminatedMessage());
    ASSERT_TRUE(PollUntil(*client_, [&] { return terminated_ == 1; }));
    EXPECT_FALSE(client_->IsAuthenticated());
    // A later reconnect has no session to resume.
    server_->CloseConnections();
    // Seeing the old link go down first keeps the next wait from being met by it; Accepted() == 2
    // then confirms a second connection.
    ASSERT_TRUE(PollUntil(*client_, [&] { return !client_->IsAvailable(); }));
    now_ += 1s;
    ASSERT_TRUE(PollUntil(*client_, [&] { return server_->Accepted() == 2 && client_->IsAvailable(); }));
    PollFor(*client_, 20ms);
    // The one request is the login from LogIn; a resume would have made it two.
    EXPECT_EQ(server_->Requests().size(), 1u) << "no resume request";
}

TEST_F(SessionTest, ResetFailsWhatIsInFlightAndConnectsAfresh) {
    ServeSessions();
    LogIn();
    server_->OnRequest(nullptr);  // silent from now on
    std::vector<Reply> replies;
    SendEvent("A", replies);
    // The login and A make two. With the handler gone A stays unanswered, so it is in flight when
    // Reset is called.
    ASSERT_TRUE(PollUntil(*client_, [&] { return server_->Requests().size() == 2; }));
    client_->Reset();
    EXPECT_FALSE(client_->IsAuthenticated());
    // The clock is not moved after Reset, so the new connection must come without a reconnect
    // delay having to pass.
    ASSERT_TRUE(PollUntil(*client_, [&] { return !replies.empty() && client_->IsAvailable(); }));
    EXPECT_EQ(ErrorOf(replies[0]), protocol::kErrorDisconnected);
    EXPECT_EQ(server_->Accepted(), 2u);
    PollFor(*client_, 20ms);
    EXPECT_EQ(server_->Requests().size(), 2u) << "no resume after a reset";
    EXPECT_EQ(replies.size(), 1u);
}

}  // namespace
}  // namespace backend
