#pragma once

// Listeners of one kind of event. Adding returns a Subscription that removes the listener when
// it is destroyed, so a listener held by a component stops when the component goes. The list
// may be changed from inside a listener while it fires: a listener removed then is not called
// any more, one added then is first called by the next Fire.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace backend {

template <typename... Args>
class ListenerList {
    struct Entry {
        std::uint64_t id;
        std::function<void(Args...)> callback;
        bool removed = false;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        std::uint64_t nextId = 1;

        void Remove(std::uint64_t id) {
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if ((*it)->id == id) {
                    (*it)->removed = true;
                    entries.erase(it);
                    return;
                }
            }
        }
    };

public:
    // Ends its listener on destruction or Cancel; moving hands the listener on.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept { *this = std::move(other); }
        Subscription& operator=(Subscription&& other) noexcept {
            if (this != &other) {
                Cancel();
                state_ = std::move(other.state_);
                entry_ = std::move(other.entry_);
                id_ = std::exchange(other.id_, 0);
            }
            return *this;
        }
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { Cancel(); }

        void Cancel() {
            if (auto state = state_.lock()) state->Remove(id_);
            state_.reset();
            entry_.reset();
            id_ = 0;
        }
        // Its listener is still in a list (not cancelled, replaced or cleared).
        bool Active() const {
            auto entry = entry_.lock();
            return entry && !entry->removed && !state_.expired();
        }

    private:
        friend class ListenerList;
        Subscription(std::weak_ptr<State> state, const std::shared_ptr<Entry>& entry)
            : state_(std::move(state)), entry_(entry), id_(entry->id) {}

        std::weak_ptr<State> state_;
        std::weak_ptr<Entry> entry_;
        std::uint64_t id_ = 0;
    };

    ListenerList() = default;
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;

    [[nodiscard]] Subscription Add(std::function<void(Args...)> callback) {
        auto entry = std::make_shared<Entry>(Entry{state_->nextId++, std::move(callback)});
        state_->entries.push_back(entry);
        return Subscription(state_, entry);
    }

    // Makes this the only listener: every other one is removed first.
    [[nodiscard]] Subscription Set(std::function<void(Args...)> callback) {
        Clear();
        return Add(std::move(callback));
    }

    void Clear() {
        for (auto& entry : state_->entries) entry->removed = true;
        state_->entries.clear();
    }

    std::size_t Size() const { return state_->entries.size(); }

    void Fire(Args... args) {
        // Both copies keep what a listener might drop (an entry, or the whole list) alive.
        std::shared_ptr<State> state = state_;
        const std::vector<std::shared_ptr<Entry>> snapshot = state->entries;
        for (const auto& entry : snapshot) {
            if (!entry->removed) entry->callback(args...);
        }
    }

private:
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace backend
