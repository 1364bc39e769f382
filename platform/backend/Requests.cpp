/*
 * Collects the fields of a backend request through chained setters and, on Send, turns them into
 * one protocol message for the shared Client. Each setter stores its argument and returns the same
 * builder, so a whole request can be written as a single expression ending in Send. Send does no
 * I/O of its own: it passes the built message and the callback to client_.Send. The builders hold
 * the client by reference, so it must outlive them.
 */
#include "platform/backend/Requests.h"

#include "protocol/Messages.h"

namespace backend {

AuthenticationRequest& AuthenticationRequest::SetUserName(std::string userName) {
    userName_ = std::move(userName);
    return *this;
}
AuthenticationRequest& AuthenticationRequest::SetPassword(std::string password) {
    password_ = std::move(password);
    return *this;
}
// Replaces the whole script data value; nothing is merged, so after two calls only the second
// object is sent.
AuthenticationRequest& AuthenticationRequest::SetScriptData(protocol::Json scriptData) {
    scriptData_ = std::move(scriptData);
    return *this;
}
void AuthenticationRequest::Send(ReplyCallback callback) {
    client_.Send(protocol::MakeAuthenticationRequest("", userName_, password_, scriptData_),
                 std::move(callback));
}

RegistrationRequest& RegistrationRequest::SetUserName(std::string userName) {
    userName_ = std::move(userName);
    return *this;
}
RegistrationRequest& RegistrationRequest::SetDisplayName(std::string displayName) {
    displayName_ = std::move(displayName);
    return *this;
}
RegistrationRequest& RegistrationRequest::SetPassword(std::string password) {
    password_ = std::move(password);
    return *this;
}
RegistrationRequest& RegistrationRequest::SetScriptData(protocol::Json scriptData) {
    scriptData_ = std::move(scriptData);
    return *this;
}
// Fields never set go out as the members' defaults: empty strings, and an empty object for the
// script data.
void RegistrationRequest::Send(ReplyCallback callback) {
    client_.Send(
        protocol::MakeRegistrationRequest("", userName_, displayName_, password_, scriptData_),
        std::move(callback));
}

LogEventRequest& LogEventRequest::SetEventKey(std::string eventKey) {
    eventKey_ = std::move(eventKey);
    return *this;
}
// Assigning by key keeps one value per name: setting "a" to 1, "b" to 2 and then "a" to 3 sends
// a=3, b=2.
LogEventRequest& LogEventRequest::SetEventAttribute(const std::string& name, std::string_view text) {
    attributes_[name] = text;
    return *this;
}
// The number is stored as a JSON number, whereas the overload above stores text, so 5 and "5"
// reach the server as different types.
LogEventRequest& LogEventRequest::SetEventAttribute(const std::string& name, std::int64_t number) {
    attributes_[name] = number;
    return *this;
}
// For values the two overloads above cannot carry, such as nested objects or arrays.
LogEventRequest& LogEventRequest::SetEventAttributeJson(const std::string& name, protocol::Json value) {
    attributes_[name] = std::move(value);
    return *this;
}
void LogEventRequest::Send(ReplyCallback callback) {
    client_.Send(protocol::MakeLogEventRequest("", eventKey_, attributes_), std::move(callback));
}

void UploadUrlRequest::Send(ReplyCallback callback) {
    client_.Send(protocol::MakeUploadUrlRequest(""), std::move(callback));
}

DownloadUrlRequest& DownloadUrlRequest::SetUploadId(std::string uploadId) {
    uploadId_ = std::move(uploadId);
    return *this;
}
void DownloadUrlRequest::Send(ReplyCallback callback) {
    client_.Send(protocol::MakeDownloadUrlRequest("", uploadId_), std::move(callback));
}

PushRegistrationRequest& PushRegistrationRequest::SetDeviceOS(std::string deviceOS) {
    deviceOS_ = std::move(deviceOS);
    return *this;
}
PushRegistrationRequest& PushRegistrationRequest::SetPushId(std::string pushId) {
    pushId_ = std::move(pushId);
    return *this;
}
void PushRegistrationRequest::Send(ReplyCallback callback) {
    client_.Send(protocol::MakePushRegistrationRequest("", deviceOS_, pushId_), std::move(callback));
}

}  // namespace backend
