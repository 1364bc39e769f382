#pragma once

// Drives a client (and whatever else shares its io_context, such as a FakeServer or an
// in-process server) until a condition holds, for tests and tools.

#include <chrono>
#include <functional>
#include <thread>

#include "platform/backend/Client.h"

namespace backend::testing {

// Polls until done() is true (true) or the wall-clock timeout passes (false).
inline bool PollUntil(Client& client, const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        client.Poll();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// Polls for a while regardless, e.g. to show that something does not happen.
inline void PollFor(Client& client, std::chrono::milliseconds duration) {
    PollUntil(client, [] { return false; }, duration);
}

}  // namespace backend::testing
