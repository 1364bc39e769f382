#pragma once

// The push-notification client. This stand-in has no transport of its own: the prerequisites
// check always finds the service available (unless told otherwise), the token is derived from
// the device ID it is given, topic subscriptions are recorded, and received messages and the
// launch intent are handed in by whoever delivers them (tests, or a real transport later).
//
// Whatever thread hands something in, every callback and listener runs inside Poll(), which
// the owner calls from the main thread once a frame.

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/backend/ListenerList.h"

namespace push {

enum class DependencyStatus { Available, UnavailableMissing, UnavailableDisabled };

struct Notification {
    std::string title;
    std::string body;
};

struct Message {
    std::string from;
    std::optional<Notification> notification;  // absent: a data-only message
};

// The intent that opened the app (opened from a notification: its string extras).
struct LaunchIntent {
    std::map<std::string, std::string> extras;
    std::string GetStringExtra(const std::string& key) const;
};

template <typename... Args>
using ListenerList = backend::ListenerList<Args...>;

class Client {
public:
    // deviceId: the device's unique identifier, from which the token is derived.
    explicit Client(std::string deviceId);

    // Checks (and on a real device would try to repair) what the service needs; the result
    // arrives through the callback at the next Poll.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    // With it on, the token is raised to TokenReceived (again at each later change).
    void SetTokenRegistrationOnInitEnabled(bool enabled);
    void Subscribe(const std::string& topic);

    ListenerList<const std::string&>& TokenReceived() { return tokenReceived_; }
    ListenerList<const Message&>& MessageReceived() { return messageReceived_; }

    // Delivers callbacks, tokens and messages that are due. Main thread only.
    void Poll();

    // ---- what the device or a transport hands in (any thread) ----
    void SetDependencyStatus(DependencyStatus status);
    void Deliver(Message message);
    // A new token from the service (it replaces the last).
    void RefreshToken(std::string token);
    void SetLaunchIntent(LaunchIntent intent);

    // ---- what the app and tests read ----
    LaunchIntent GetLaunchIntent() const;
    std::set<std::string> Topics() const;
    bool TokenRegistrationOnInitEnabled() const;
    std::string Token() const;

private:
    mutable std::mutex mutex_;
    DependencyStatus status_ = DependencyStatus::Available;
    std::vector<std::function<void(DependencyStatus)>> checks_;
    bool autoToken_ = false;
    bool tokenDue_ = false;
    std::string token_;
    std::vector<Message> inbox_;
    std::set<std::string> topics_;
    LaunchIntent launchIntent_;
    ListenerList<const std::string&> tokenReceived_;
    ListenerList<const Message&> messageReceived_;
};

}  // namespace push
