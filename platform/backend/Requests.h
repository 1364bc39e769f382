#pragma once

// Request builders in the shape the app's code uses:
//   backend::LogEventRequest(client).SetEventKey("LOAD_DATA_PLAYER").Send(callback);
// Each builder sends once; the callback runs exactly once, from Client::Poll (Client.h).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/backend/Client.h"
#include "protocol/Json.h"

namespace backend {

class AuthenticationRequest {
public:
    explicit AuthenticationRequest(Client& client) : client_(client) {}
    AuthenticationRequest& SetUserName(std::string userName);
    AuthenticationRequest& SetPassword(std::string password);
    // A JSON object; its keys go out in the order they were added.
    AuthenticationRequest& SetScriptData(protocol::Json scriptData);
    void Send(ReplyCallback callback);

private:
    Client& client_;
    std::string userName_, password_;
    protocol::Json scriptData_ = protocol::Json::object();
};

class RegistrationRequest {
public:
    explicit RegistrationRequest(Client& client) : client_(client) {}
    RegistrationRequest& SetUserName(std::string userName);
    RegistrationRequest& SetDisplayName(std::string displayName);
    RegistrationRequest& SetPassword(std::string password);
    RegistrationRequest& SetScriptData(protocol::Json scriptData);
    void Send(ReplyCallback callback);

private:
    Client& client_;
    std::string userName_, displayName_, password_;
    protocol::Json scriptData_ = protocol::Json::object();
};

// A cloud-code event: an event key and attributes, sent in the order they are set (setting a
// name again replaces its value in place).
class LogEventRequest {
public:
    explicit LogEventRequest(Client& client) : client_(client) {}
    LogEventRequest& SetEventKey(std::string eventKey);
    LogEventRequest& SetEventAttribute(const std::string& name, std::string_view text);
    LogEventRequest& SetEventAttribute(const std::string& name, std::int64_t number);
    LogEventRequest& SetEventAttributeJson(const std::string& name, protocol::Json value);
    void Send(ReplyCallback callback);

private:
    Client& client_;
    std::string eventKey_;
    protocol::Json attributes_ = protocol::Json::object();
};

// The reply's "url" field is the address to post the upload form to.
class UploadUrlRequest {
public:
    explicit UploadUrlRequest(Client& client) : client_(client) {}
    void Send(ReplyCallback callback);

private:
    Client& client_;
};

// The reply's "url" field is the address to download the upload from.
class DownloadUrlRequest {
public:
    explicit DownloadUrlRequest(Client& client) : client_(client) {}
    DownloadUrlRequest& SetUploadId(std::string uploadId);
    void Send(ReplyCallback callback);

private:
    Client& client_;
    std::string uploadId_;
};

class PushRegistrationRequest {
public:
    explicit PushRegistrationRequest(Client& client) : client_(client) {}
    PushRegistrationRequest& SetDeviceOS(std::string deviceOS);  // "android", "ios" or ""
    PushRegistrationRequest& SetPushId(std::string pushId);
    void Send(ReplyCallback callback);

private:
    Client& client_;
    std::string deviceOS_, pushId_;
};

}  // namespace backend
