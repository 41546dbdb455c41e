#include "sandbox/lib/WorkerPool.h"

#include <system_error>

namespace sandbox {

WorkerPool::WorkerPool(std::size_t maxWorkers) : maxWorkers_(maxWorkers > 0 ? maxWorkers : 1) {}

WorkerPool::~WorkerPool() { shutdown(); }

void WorkerPool::enqueue(std::function<void()> fn) {
    bool spawn = false;
    {
        std::lock_guard lock(mu_);
        if (stopping_) return;
        jobs_.push_back(std::move(fn));
        // Waiting jobs beyond the idle workers (and those on their way) get a worker of their own
        // while there is room.
        if (jobs_.size() > idle_ + starting_ && workers_.size() + starting_ < maxWorkers_) {
            ++starting_;
            spawn = true;
        }
    }
    ready_.notify_one();
    if (!spawn) return;
    // Started outside the lock: making a thread takes a while on a busy machine, and meanwhile the
    // other workers must still reach the queue.
    std::thread worker;
    try {
        worker = std::thread([this] { work(); });
    } catch (const std::system_error&) {
        // No thread to be had: the job waits for a worker already running.
    }
    {
        std::lock_guard lock(mu_);
        --starting_;
        if (worker.joinable()) workers_.push_back(std::move(worker));
    }
    started_.notify_all();
}

void WorkerPool::shutdown() {
    std::vector<std::thread> workers;
    {
        std::unique_lock lock(mu_);
        stopping_ = true;
        started_.wait(lock, [&] { return starting_ == 0; });
        workers.swap(workers_);
    }
    ready_.notify_all();
    for (auto& t : workers)
        if (t.joinable()) t.join();
}

std::size_t WorkerPool::workerCount() {
    std::lock_guard lock(mu_);
    return workers_.size();
}

void WorkerPool::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mu_);
            ++idle_;
            ready_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            --idle_;
            // Connections already accepted are served to the end, as httplib's own pool does.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

}  // namespace sandbox
