#pragma once

// The API channel's message shapes: requests from the client, the server's replies to them
// (matched by "requestId") and messages the server pushes on its own. protocol/README.md is the
// full description; these helpers are the one place both sides build and read them.

#include <optional>
#include <string>
#include <string_view>

#include "protocol/Json.h"

namespace protocol {

// Keys common to every message.
inline constexpr const char* kClassKey = "@class";
inline constexpr const char* kRequestIdKey = "requestId";
inline constexpr const char* kErrorKey = "error";
inline constexpr const char* kScriptDataKey = "scriptData";

// Request kinds ("@class" of a request).
inline constexpr const char* kAuthenticationRequest = "AuthenticationRequest";
inline constexpr const char* kRegistrationRequest = "RegistrationRequest";
inline constexpr const char* kLogEventRequest = "LogEventRequest";
inline constexpr const char* kUploadUrlRequest = "UploadUrlRequest";
inline constexpr const char* kDownloadUrlRequest = "DownloadUrlRequest";
inline constexpr const char* kPushRegistrationRequest = "PushRegistrationRequest";
inline constexpr const char* kSessionResumeRequest = "SessionResumeRequest";
// Reserved for matchmaking and challenges; their fields are specified with them.
inline constexpr const char* kMatchmakingRequest = "MatchmakingRequest";
inline constexpr const char* kCreateChallengeRequest = "CreateChallengeRequest";
inline constexpr const char* kAcceptChallengeRequest = "AcceptChallengeRequest";
inline constexpr const char* kDeclineChallengeRequest = "DeclineChallengeRequest";

// Pushed message kinds ("@class" of a message without "requestId").
inline constexpr const char* kScriptMessage = "ScriptMessage";
inline constexpr const char* kSessionTerminatedMessage = "SessionTerminatedMessage";
inline constexpr const char* kUploadCompleteMessage = "UploadCompleteMessage";
// Reserved for matchmaking and challenges.
inline constexpr const char* kMatchFoundMessage = "MatchFoundMessage";
inline constexpr const char* kMatchUpdatedMessage = "MatchUpdatedMessage";
inline constexpr const char* kMatchNotFoundMessage = "MatchNotFoundMessage";
inline constexpr const char* kChallengeIssuedMessage = "ChallengeIssuedMessage";
inline constexpr const char* kChallengeStartedMessage = "ChallengeStartedMessage";
inline constexpr const char* kChallengeAcceptedMessage = "ChallengeAcceptedMessage";
inline constexpr const char* kChallengeDeclinedMessage = "ChallengeDeclinedMessage";

// Values of the "error" entry of an errors record that no server script wrote. None of them
// comes with an "action", so handlers treat them as a failure they do not react to specially.
inline constexpr const char* kErrorTimeout = "timeout";            // client: no reply in time
inline constexpr const char* kErrorDisconnected = "disconnected";  // client: link lost or reset
inline constexpr const char* kErrorMalformed = "malformed";        // server: fields missing or wrong
inline constexpr const char* kErrorUnknownRequest = "unknownRequest";
inline constexpr const char* kErrorNotAuthenticated = "notAuthenticated";
inline constexpr const char* kErrorSessionInvalid = "sessionInvalid";  // resume refused

// "XRequest" -> "XReply"; any other name gets "Reply" appended.
std::string ReplyClassFor(std::string_view requestClass);

// --- requests -------------------------------------------------------------------------------
Json MakeRequest(std::string_view requestClass, std::string_view requestId);
Json MakeAuthenticationRequest(std::string_view requestId, std::string_view userName,
                               std::string_view password, Json scriptData);
Json MakeRegistrationRequest(std::string_view requestId, std::string_view userName,
                             std::string_view displayName, std::string_view password,
                             Json scriptData);
// attributes: a JSON object whose keys are in the order the sender lists them.
Json MakeLogEventRequest(std::string_view requestId, std::string_view eventKey, Json attributes);
Json MakeUploadUrlRequest(std::string_view requestId);
Json MakeDownloadUrlRequest(std::string_view requestId, std::string_view uploadId);
Json MakePushRegistrationRequest(std::string_view requestId, std::string_view deviceOS,
                                 std::string_view pushId);
Json MakeSessionResumeRequest(std::string_view requestId, std::string_view authToken);

// --- replies --------------------------------------------------------------------------------
// The bare reply to a request: its reply class and the same "requestId".
Json MakeReply(const Json& request);
// errors: a non-empty JSON object (e.g. {"action": "Version", "value": "1.2"}).
Json MakeErrorReply(const Json& request, Json errors);
Json MakeScriptDataReply(const Json& request, Json scriptData);
// The errors record of a failure no script wrote: {"error": code}.
Json MakeErrorRecord(std::string_view code);

// --- pushed messages ------------------------------------------------------------------------
Json MakeScriptMessage(std::string_view extCode, Json data);
Json MakeSessionTerminatedMessage();
Json MakeUploadCompleteMessage(std::string_view uploadId);

// --- reading --------------------------------------------------------------------------------
// A text entry of an object, or none when missing or not a text.
std::optional<std::string> GetText(const Json& object, const char* key);
std::optional<std::string> ClassOf(const Json& message);
std::optional<std::string> RequestIdOf(const Json& message);
// A reply carries a "requestId"; a pushed message never does.
bool IsReply(const Json& message);
// The errors record of a reply, or none when it succeeded. A present "error" that is not an
// object (or is empty) is still a failure: it is wrapped as {"error": <value>}.
std::optional<Json> ErrorsOf(const Json& reply);

}  // namespace protocol
