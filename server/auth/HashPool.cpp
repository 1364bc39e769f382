/*
 * Runs a job's work on a worker thread, or on the caller's when there are none, and hands its
 * completion to the loop's executor. The queue, the running count and the stop flag are shared
 * under one mutex; the weak pointer carried with each job lets a posted completion see that the
 * pool is gone.
 */
#include "server/auth/HashPool.h"

#include <iostream>

namespace server::auth {

HashPool::HashPool(boost::asio::any_io_executor executor, std::size_t threads, std::size_t queued)
    : loop(std::move(executor)), maxQueued(queued) {
    for (std::size_t i = 0; i < threads; ++i) workers.emplace_back([this] { Work(); });
}

HashPool::~HashPool() {
    // Completions already posted hold only a weak pointer to this, so from here on they return
    // without calling done.
    alive.reset();
    {
        std::lock_guard lock(mutex);
        stopping = true;
        // Completions not yet posted are dropped: their replies answer as the server goes down.
        queue.clear();
    }
    wake.notify_all();
    for (std::thread& worker : workers) worker.join();
}

bool HashPool::HasRoom() const {
    std::lock_guard lock(mutex);
    // Jobs being worked on count too: with maxQueued 4, two running and two waiting leave no room.
    return workers.empty() || queue.size() + running < maxQueued;
}

bool HashPool::Submit(std::function<void()> work, std::function<void()> done) {
    if (workers.empty()) {
        work();
        done();
        return true;
    }
    {
        std::lock_guard lock(mutex);
        if (queue.size() + running >= maxQueued) return false;
        queue.push_back({std::move(work), std::move(done), alive});
    }
    wake.notify_one();
    return true;
}

void HashPool::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping) return;
            job = std::move(queue.front());
            queue.pop_front();
            ++running;
        }
        // Run outside the lock, so that a hash holds up neither Submit nor the other workers.
        job.work();
        {
            std::lock_guard lock(mutex);
            --running;
            if (stopping) return;
        }
        boost::asio::post(loop, [pool = std::move(job.pool), done = std::move(job.done)] {
            if (!pool.lock()) return;
            try {
                done();
            } catch (const std::exception& error) {
                // Out of the loop it would stop the server; the request's reply answers "internal".
                std::cerr << "auth: completion failed: " << error.what() << "\n";
            }
        });
    }
}

}  // namespace server::auth
