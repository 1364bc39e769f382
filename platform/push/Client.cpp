/*
 * Queues what other threads hand in and releases it on the thread that calls Poll. Setters only
 * change state under mutex_; Poll takes the due work out under the same lock, then runs dependency
 * callbacks, the token listeners and the message listeners, in that order. Work queued by one of
 * those callbacks waits for the next Poll.
 */
#include "platform/push/Client.h"

#include <cstdint>
#include <cstdio>
#include <utility>

namespace push {
namespace {

std::uint64_t Fnv1a(const std::string& text, std::uint64_t seed) {
    std::uint64_t hash = seed;
    // Reading bytes as unsigned keeps those above 0x7f from being sign-extended into the upper
    // hash bits.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Stable for a device, so the backend sees the same registration on every launch.
std::string TokenFor(const std::string& deviceId) {
    // Two zero-padded 16-digit halves plus the terminator, so the token is 32 characters whatever
    // the hashes are.
    char out[33];
    std::snprintf(out, sizeof out, "%016llx%016llx",
                  static_cast<unsigned long long>(Fnv1a("push-token:" + deviceId, 14695981039346656037ull)),
                  static_cast<unsigned long long>(Fnv1a(deviceId + ":push-token", 0x84222325cbf29ce4ull)));
    return out;
}

}  // namespace

std::string LaunchIntent::GetStringExtra(const std::string& key) const {
    // A missing key and an empty value look the same to the caller.
    auto it = extras.find(key);
    return it == extras.end() ? std::string() : it->second;
}

Client::Client(std::string deviceId) : token_(TokenFor(deviceId)) {}

void Client::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    std::lock_guard lock(mutex_);
    checks_.push_back(std::move(done));
}

void Client::SetTokenRegistrationOnInitEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    // Only the change from off to on makes the token due; repeating the call while on does not
    // announce it again.
    if (enabled && !autoToken_) tokenDue_ = true;
    autoToken_ = enabled;
}

void Client::Subscribe(const std::string& topic) {
    std::lock_guard lock(mutex_);
    topics_.insert(topic);
}

void Client::Poll() {
    std::vector<std::function<void(DependencyStatus)>> checks;
    std::optional<std::string> token;
    std::vector<Message> messages;
    DependencyStatus status;
    {
        std::lock_guard lock(mutex_);
        checks.swap(checks_);
        messages.swap(inbox_);
        // Read now, not when the check was requested, so a status set in between is the one
        // reported.
        status = status_;
        if (tokenDue_ && autoToken_) token = token_;
        // Cleared even with registration off; turning it on later marks the token due again, so a
        // refresh made meanwhile still gets announced.
        tokenDue_ = false;
    }
    // Outside the lock: a callback may call back into the client.
    for (auto& check : checks) check(status);
    if (token) tokenReceived_.Fire(*token);
    for (const Message& message : messages) messageReceived_.Fire(message);
}

void Client::SetDependencyStatus(DependencyStatus status) {
    std::lock_guard lock(mutex_);
    status_ = status;
}

void Client::Deliver(Message message) {
    std::lock_guard lock(mutex_);
    inbox_.push_back(std::move(message));
}

void Client::RefreshToken(std::string token) {
    std::lock_guard lock(mutex_);
    token_ = std::move(token);
    tokenDue_ = true;
}

void Client::SetLaunchIntent(LaunchIntent intent) {
    std::lock_guard lock(mutex_);
    launchIntent_ = std::move(intent);
}

LaunchIntent Client::GetLaunchIntent() const {
    std::lock_guard lock(mutex_);
    return launchIntent_;
}

std::set<std::string> Client::Topics() const {
    std::lock_guard lock(mutex_);
    return topics_;
}

bool Client::TokenRegistrationOnInitEnabled() const {
    std::lock_guard lock(mutex_);
    return autoToken_;
}

std::string Client::Token() const {
    std::lock_guard lock(mutex_);
    return token_;
}

}  // namespace push
