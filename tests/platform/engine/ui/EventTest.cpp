/*
 * Pins down how Event behaves when its listener list changes during Invoke, and when a listener's
 * owner dies. Listeners record their calls in locals, and a second Invoke shows what the first one
 * left registered.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/ui/Event.h"

namespace engine::ui {
namespace {

TEST(Event, ListenerAddedWhileFiringWaitsForTheNextFiring) {
    Event<int> e;
    std::vector<int> calls;
    e.AddListener([&](int v) {
        calls.push_back(v);
        if (v == 1) e.AddListener([&](int w) { calls.push_back(100 + w); });
    });
    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    e.Invoke(2);
    // The outer listener logs 2, then the one added during the first firing logs 100 + 2.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 102}));
}

TEST(Event, ListenerRemovedWhileFiringIsNotCalledAfterwards) {
    Event<> e;
    std::vector<int> calls;
    ListenerId second = 0;
    e.AddListener([&] {
        calls.push_back(1);
        e.RemoveListener(second);
    });
    // Assigned after the first listener is registered; that lambda captures the id by reference,
    // so it sees the real value when Invoke runs.
    second = e.AddListener([&] { calls.push_back(2); });
    e.Invoke();
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 1}));
}

TEST(Event, RemoveAllWhileFiringStopsTheRestAndSelfRemovalIsSafe) {
    Event<> e;
    int a = 0;
    int b = 0;
    ListenerId self = 0;
    self = e.AddListener([&] {
        ++a;
        e.RemoveListener(self);
        e.RemoveAllListeners();
    });
    e.AddListener([&] { ++b; });
    e.Invoke();
    e.Invoke();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(e.ListenerCount(), 0u);
}

TEST(Event, OwnedListenerStopsWithItsOwner) {
    Event<> e;
    int calls = 0;
    auto owner = std::make_shared<int>(0);
    std::weak_ptr<int> weak = owner;
    // The weak pointer lets the predicate watch the owner without keeping it alive.
    e.AddListener([weak] { return !weak.expired(); }, [&] { ++calls; });
    e.Invoke();
    owner.reset();
    e.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(e.ListenerCount(), 0u);
}

}  // namespace
}  // namespace engine::ui
