/*
 * Builds the JSON messages of the API channel and reads their shared entries back. Every request
 * starts in MakeRequest, which sets the class and the request ID, and the specific builders add
 * their own keys. MakeReply derives a reply from the request it answers, and the error and
 * script-data replies extend that result. Pushed messages start from an empty object instead, so
 * they carry no request ID. Nothing here keeps state between calls.
 */
#include "protocol/Messages.h"

namespace protocol {
namespace {

constexpr std::string_view kRequestSuffix = "Request";

// Turns anything but an object, such as null, an array or a text, into {}, so the receiver finds
// an object under the key whatever the caller passed.
Json ObjectOrEmpty(Json value) { return value.is_object() ? std::move(value) : Json::object(); }

}  // namespace

std::string ReplyClassFor(std::string_view requestClass) {
    // The size test must come first: with a shorter name the subtraction would wrap around and
    // substr would throw. "LogEventRequest" has 15 characters, so the last 7 are cut and the
    // result is "LogEventReply"; an empty name gives plain "Reply".
    if (requestClass.size() >= kRequestSuffix.size() &&
        requestClass.substr(requestClass.size() - kRequestSuffix.size()) == kRequestSuffix) {
        requestClass.remove_suffix(kRequestSuffix.size());
    }
    return std::string(requestClass) + "Reply";
}

Json MakeRequest(std::string_view requestClass, std::string_view requestId) {
    Json request = Json::object();
    request[kClassKey] = requestClass;
    request[kRequestIdKey] = requestId;
    return request;
}

Json MakeAuthenticationRequest(std::string_view requestId, std::string_view userName,
                               std::string_view password, Json scriptData) {
    Json request = MakeRequest(kAuthenticationRequest, requestId);
    request["userName"] = userName;
    request["password"] = password;
    request[kScriptDataKey] = ObjectOrEmpty(std::move(scriptData));
    return request;
}

Json MakeRegistrationRequest(std::string_view requestId, std::string_view userName,
                             std::string_view displayName, std::string_view password,
                             Json scriptData) {
    Json request = MakeRequest(kRegistrationRequest, requestId);
    request["userName"] = userName;
    request["displayName"] = displayName;
    request["password"] = password;
    request[kScriptDataKey] = ObjectOrEmpty(std::move(scriptData));
    return request;
}

Json MakeLogEventRequest(std::string_view requestId, std::string_view eventKey, Json attributes) {
    Json request = MakeRequest(kLogEventRequest, requestId);
    request["eventKey"] = eventKey;
    request["attributes"] = ObjectOrEmpty(std::move(attributes));
    return request;
}

Json MakeUploadUrlRequest(std::string_view requestId) {
    return MakeRequest(kUploadUrlRequest, requestId);
}

Json MakeDownloadUrlRequest(std::string_view requestId, std::string_view uploadId) {
    Json request = MakeRequest(kDownloadUrlRequest, requestId);
    request["uploadId"] = uploadId;
    return request;
}

Json MakePushRegistrationRequest(std::string_view requestId, std::string_view deviceOS,
                                 std::string_view pushId) {
    Json request = MakeRequest(kPushRegistrationRequest, requestId);
    request["deviceOS"] = deviceOS;
    request["pushId"] = pushId;
    return request;
}

Json MakeSessionResumeRequest(std::string_view requestId, std::string_view authToken) {
    Json request = MakeRequest(kSessionResumeRequest, requestId);
    request["authToken"] = authToken;
    return request;
}

Json MakeReply(const Json& request) {
    Json reply = Json::object();
    reply[kClassKey] = ReplyClassFor(ClassOf(request).value_or(""));
    // A missing or non-text ID becomes an empty text rather than a missing key, so IsReply still
    // holds for the result.
    reply[kRequestIdKey] = RequestIdOf(request).value_or("");
    return reply;
}

Json MakeErrorReply(const Json& request, Json errors) {
    Json reply = MakeReply(request);
    // ErrorsOf reads a null "error" as success, so errors that are no usable object are replaced
    // by {"error": "malformed"} to keep the reply a failure.
    if (!errors.is_object() || errors.empty()) errors = MakeErrorRecord(kErrorMalformed);
    reply[kErrorKey] = std::move(errors);
    return reply;
}

Json MakeScriptDataReply(const Json& request, Json scriptData) {
    Json reply = MakeReply(request);
    reply[kScriptDataKey] = ObjectOrEmpty(std::move(scriptData));
    return reply;
}

Json MakeErrorRecord(std::string_view code) {
    Json errors = Json::object();
    errors["error"] = code;
    return errors;
}

Json MakeScriptMessage(std::string_view extCode, Json data) {
    Json message = Json::object();
    message[kClassKey] = kScriptMessage;
    message["extCode"] = extCode;
    message["data"] = ObjectOrEmpty(std::move(data));
    return message;
}

Json MakeSessionTerminatedMessage() {
    Json message = Json::object();
    message[kClassKey] = kSessionTerminatedMessage;
    return message;
}

Json MakeUploadCompleteMessage(std::string_view uploadId) {
    Json message = Json::object();
    message[kClassKey] = kUploadCompleteMessage;
    message["uploadId"] = uploadId;
    return message;
}

// Returns a copy, so the result outlives the message. An empty text counts as present and differs
// from none.
std::optional<std::string> GetText(const Json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::optional<std::string> ClassOf(const Json& message) { return GetText(message, kClassKey); }

std::optional<std::string> RequestIdOf(const Json& message) {
    return GetText(message, kRequestIdKey);
}

// Looks only at the ID, not at the class, so a request passes too; the test separates replies from
// pushed messages.
bool IsReply(const Json& message) { return RequestIdOf(message).has_value(); }

std::optional<Json> ErrorsOf(const Json& reply) {
    if (!reply.is_object()) return std::nullopt;
    auto it = reply.find(kErrorKey);
    // Only a missing or null entry means success. Values such as false or "" go on to be wrapped
    // below and count as failures.
    if (it == reply.end() || it->is_null()) return std::nullopt;
    if (it->is_object() && !it->empty()) return *it;
    // For example, "error": "timeout" comes back as {"error": "timeout"}, the same shape
    // MakeErrorRecord builds, so callers handle one form.
    Json wrapped = Json::object();
    wrapped["error"] = *it;
    return wrapped;
}

}  // namespace protocol
