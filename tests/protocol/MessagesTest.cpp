/*
 * Checks how requests, replies and pushed messages are built and told apart. A reply takes its
 * class and request id from the request it answers, while a pushed message has a class but no id,
 * and IsReply separates them. ErrorsOf then decides whether a reply is a failure.
 */
#include "protocol/Messages.h"

#include <gtest/gtest.h>

namespace protocol {
namespace {

TEST(Messages, ReplyClassReplacesTheRequestSuffix) {
    EXPECT_EQ(ReplyClassFor(kAuthenticationRequest), "AuthenticationReply");
    EXPECT_EQ(ReplyClassFor(kLogEventRequest), "LogEventReply");
    // Without the Request suffix there is nothing to replace, so Reply is simply appended.
    EXPECT_EQ(ReplyClassFor("Odd"), "OddReply");
    EXPECT_EQ(ReplyClassFor(""), "Reply");
}

TEST(Messages, LogEventKeepsAttributeOrderOnTheWire) {
    Json attributes = Json::object();
    attributes["DeviceID"] = "dev";
    attributes["LastGameName"] = "NONE";
    attributes["Version"] = "1.0";
    const Json request = MakeLogEventRequest("7", "PLAYER_STATUS_UPDATE", attributes);
    // The whole text is compared because comparing parsed objects would not pin the order on the
    // wire.
    EXPECT_EQ(request.dump(),
              R"({"@class":"LogEventRequest","requestId":"7","eventKey":"PLAYER_STATUS_UPDATE",)"
              R"("attributes":{"DeviceID":"dev","LastGameName":"NONE","Version":"1.0"}})");
}

TEST(Messages, RepliesEchoTheRequestId) {
    const Json request = MakeAuthenticationRequest("12", "0803", "pw", {{"action", "x"}});
    EXPECT_EQ(request["scriptData"]["action"], "x");

    const Json failed = MakeErrorReply(request, {{"action", "PHONE"}});
    EXPECT_EQ(ClassOf(failed), "AuthenticationReply");
    EXPECT_EQ(RequestIdOf(failed), "12");
    EXPECT_TRUE(IsReply(failed));
    // An error that is already a filled object comes back as it is, without a wrapper.
    EXPECT_EQ(ErrorsOf(failed), (Json{{"action", "PHONE"}}));

    const Json ok = MakeScriptDataReply(request, {{"PlayerData", {{"PlayerID", "p1"}}}});
    EXPECT_EQ(ErrorsOf(ok), std::nullopt);
    EXPECT_EQ(ok["scriptData"]["PlayerData"]["PlayerID"], "p1");
}

TEST(Messages, AnyPresentErrorIsAFailure) {
    const Json request = MakeUploadUrlRequest("1");
    // An empty errors object would read as success to a careless reader; it is never sent.
    EXPECT_EQ(MakeErrorReply(request, Json::object())["error"], MakeErrorRecord(kErrorMalformed));

    Json reply = MakeReply(request);
    reply["error"] = "boom";
    // An error that is plain text is wrapped under the key "error", so callers still get an
    // object.
    EXPECT_EQ(ErrorsOf(reply), (Json{{"error", "boom"}}));
    reply["error"] = Json::object();
    // An empty error object still counts as a failure and is wrapped too, so the result is not
    // empty.
    EXPECT_EQ(ErrorsOf(reply), (Json{{"error", Json::object()}}));
    reply["error"] = nullptr;
    // Null counts as no error, the same as a missing member.
    EXPECT_EQ(ErrorsOf(reply), std::nullopt);
}

TEST(Messages, PushedMessagesCarryNoRequestId) {
    for (const Json& message : {MakeScriptMessage("TRANSACTION", {{"COIN", 5}}),
                                MakeSessionTerminatedMessage(), MakeUploadCompleteMessage("u1")}) {
        EXPECT_FALSE(IsReply(message)) << message.dump();
        EXPECT_TRUE(ClassOf(message)) << message.dump();
    }
    EXPECT_EQ(MakeScriptMessage("X", {{"COIN", 5}})["data"]["COIN"], 5);
    EXPECT_EQ(GetText(MakeUploadCompleteMessage("u1"), "uploadId"), "u1");
}

}  // namespace
}  // namespace protocol
