/*
 * Pins down which listeners a round of Fire reaches when the list changes, even from inside a
 * running callback. Add and Set return a Subscription that removes its listener when cancelled or
 * destroyed, so the tests keep each one in a variable for as long as its calls are wanted. A round
 * skips listeners cancelled before their turn and leaves those added during it to the next round.
 */
#include "platform/backend/ListenerList.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace backend {
namespace {

using Listeners = ListenerList<int>;

TEST(ListenerList, SubscriptionEndsItsListener) {
    Listeners list;
    std::vector<std::string> calls;
    {
        auto a = list.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
        auto b = list.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
        list.Fire(1);
        b.Cancel();
        list.Fire(2);
        EXPECT_EQ(list.Size(), 1u);
    }
    // Leaving the scope destroyed a, which unsubscribed it, and b was cancelled by hand, so no
    // "a3" or "b3" follows.
    list.Fire(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a2"}));
    EXPECT_EQ(list.Size(), 0u);
}

TEST(ListenerList, ChangesWhileFiring) {
    Listeners list;
    std::vector<std::string> calls;
    // Declared ahead of the first callback, which captures both by reference.
    Listeners::Subscription second, added;
    auto first = list.Add([&](int) {
        calls.push_back("first");
        second.Cancel();  // removed before its turn: not called
        if (!added.Active()) added = list.Add([&](int) { calls.push_back("added"); });
    });
    second = list.Add([&](int) { calls.push_back("second"); });
    Listeners::Subscription self;
    self = list.Add([&](int) {
        calls.push_back("self");
        self.Cancel();  // removing itself while running
    });
    list.Fire(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "self"}));
    calls.clear();
    // second and self are gone by now, and added takes part. It is active, so first does not add
    // another.
    list.Fire(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(ListenerList, SetReplacesEveryOtherListener) {
    Listeners list;
    int old = 0, current = 0;
    auto a = list.Add([&](int) { ++old; });
    auto b = list.Set([&](int) { ++current; });
    list.Fire(0);
    EXPECT_EQ(old, 0);
    EXPECT_EQ(current, 1);
    EXPECT_FALSE(a.Active());
}

TEST(ListenerList, OutlivedOrDestroyedWhileFiring) {
    Listeners::Subscription survivor;
    {
        Listeners list;
        survivor = list.Add([](int) {});
    }
    survivor.Cancel();  // the list is gone: nothing to do, nothing to crash

    auto owned = std::make_optional<Listeners>();
    int calls = 0;
    // Destroys the list in the middle of its own Fire; a and b then outlive it, as survivor did
    // above.
    auto a = owned->Add([&](int) { owned.reset(); });
    auto b = owned->Add([&](int) { ++calls; });
    owned->Fire(0);
    EXPECT_EQ(calls, 1) << "the round that began still reaches every listener";
}

}  // namespace
}  // namespace backend
