#pragma once
#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace sandbox {

// The server's connection workers. httplib gives a connection one worker for as long as it stays
// open (idle keep-alive, a half-sent head), so a fixed handful of workers lets a few idle
// connections stall everyone else. This pool starts a worker whenever every worker is busy, up to
// `maxWorkers`; only beyond that do connections wait for one.
class WorkerPool final : public httplib::TaskQueue {
public:
    explicit WorkerPool(std::size_t maxWorkers);
    ~WorkerPool() override;

    void enqueue(std::function<void()> fn) override;
    void shutdown() override;

    std::size_t workerCount();

private:
    void work();

    const std::size_t maxWorkers_;
    std::mutex mu_;
    std::condition_variable ready_;
    std::condition_variable started_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> workers_;
    std::size_t idle_ = 0;
    std::size_t starting_ = 0;  // workers being made outside the lock
    bool stopping_ = false;
};

}  // namespace sandbox
