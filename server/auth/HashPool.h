#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <boost/asio.hpp>

namespace server::auth {

// Password hashes off the event loop: argon2id takes a tenth of a second by design, and on the
// loop every login would stall every game. Jobs run on a few worker threads; their completions
// are posted back to the loop, where all server state lives. The queue is bounded, so a flood
// of logins is refused instead of growing without end.
class HashPool {
public:
    // threads 0: every job and its completion run at once on the caller's thread.
    HashPool(boost::asio::any_io_executor loop, std::size_t threads, std::size_t maxQueued);
    ~HashPool();
    HashPool(const HashPool&) = delete;
    HashPool& operator=(const HashPool&) = delete;

    // Whether a job submitted now would be taken. Asked before a step that cannot be undone
    // (using up a one-time password) so that a refusal comes before it.
    bool HasRoom() const;
    // Runs work on a worker, then done on the loop. False, and nothing runs, when the queue is
    // full. work must touch nothing the loop owns; done may.
    bool Submit(std::function<void()> work, std::function<void()> done);

private:
    struct Job {
        std::function<void()> work;
        std::function<void()> done;
        std::weak_ptr<const bool> pool;  // expired: the pool is gone and done must not run
    };
    void Work();

    boost::asio::any_io_executor loop;
    std::size_t maxQueued;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> queue;
    std::size_t running = 0;
    bool stopping = false;
    std::shared_ptr<const bool> alive = std::make_shared<const bool>(true);
    std::vector<std::thread> workers;
};

}  // namespace server::auth
