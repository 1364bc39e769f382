#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine::ui {

using ListenerId = std::uint64_t;

// A listener list as screens wire their widgets: AddListener, RemoveListener,
// RemoveAllListeners, Invoke. Changing the list while it fires is safe: a listener added
// during a firing is first called by the next one, and one removed during a firing is not
// called after its removal. A listener may be tied to an owner's lifetime (`alive` returns
// false once the owner is gone) and is then skipped and dropped.
template <typename... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;
    using AliveFn = std::function<bool()>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    ListenerId AddListener(Callback callback) { return Add(nullptr, std::move(callback)); }
    ListenerId AddListener(AliveFn alive, Callback callback) { return Add(std::move(alive), std::move(callback)); }

    void RemoveListener(ListenerId id) {
        for (auto& entry : entries_) {
            if (entry->id == id) entry->removed = true;
        }
        Compact();
    }

    void RemoveAllListeners() {
        for (auto& entry : entries_) entry->removed = true;
        Compact();
    }

    void Invoke(Args... args) {
        const std::size_t count = entries_.size();
        ++firing_;
        for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
            // Held by a local reference so a listener that changes the list cannot free
            // the callback that is running.
            const std::shared_ptr<Entry> entry = entries_[i];
            if (entry->removed) continue;
            if (entry->alive && !entry->alive()) {
                entry->removed = true;
                continue;
            }
            entry->callback(args...);
        }
        --firing_;
        Compact();
    }

    // Listeners that would be called now (owners still alive, not removed).
    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (const auto& entry : entries_) n += (!entry->removed && (!entry->alive || entry->alive())) ? 1 : 0;
        return n;
    }

private:
    struct Entry {
        ListenerId id;
        AliveFn alive;
        Callback callback;
        bool removed = false;
    };

    ListenerId Add(AliveFn alive, Callback callback) {
        const ListenerId id = ++nextId_;
        entries_.push_back(std::make_shared<Entry>(Entry{id, std::move(alive), std::move(callback)}));
        return id;
    }

    void Compact() {
        if (firing_ > 0) return;
        std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return e->removed; });
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    ListenerId nextId_ = 0;
    int firing_ = 0;
};

}  // namespace engine::ui
