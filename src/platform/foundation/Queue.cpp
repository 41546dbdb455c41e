/*
 * Sends work either to the main run loop or to a pool of two background threads. Main work is
 * simply posted to the loop. Background work is counted on the loop as outside work before it
 * enters the pool, so the loop does not look idle while a job is out. The count ends when the job
 * ends or, if there is a completion block, when that block's turn comes on the main loop.
 */
#include "platform/foundation/Queue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"

namespace fnd {
namespace {

// A small pool for background work; joined at process exit.
class WorkerPool {
public:
    WorkerPool() {
        for (int i = 0; i < 2; ++i) threads_.emplace_back([this] { loop(); });
    }
    ~WorkerPool() {
        {
            std::lock_guard<std::mutex> g(m_);
            quit_ = true;
        }
        cv_.notify_all();
        // The threads use the mutex, queue and conditions, so they must all end before those
        // members are destroyed.
        for (auto& t : threads_) t.join();
    }
    void push(std::function<void()> f) {
        {
            std::lock_guard<std::mutex> g(m_);
            q_.push_back(std::move(f));
        }
        cv_.notify_one();
    }
    void waitIdle() {
        std::unique_lock<std::mutex> lk(m_);
        idle_.wait(lk, [this] { return q_.empty() && busy_ == 0; });
    }

private:
    void loop() {
        for (;;) {
            std::function<void()> f;
            {
                std::unique_lock<std::mutex> lk(m_);
                cv_.wait(lk, [this] { return quit_ || !q_.empty(); });
                // Quitting is obeyed only once the queue is empty, so jobs already pushed still
                // run.
                if (q_.empty()) return;
                f = std::move(q_.front());
                q_.pop_front();
                // Raised under the same lock as the pop; otherwise waitIdle() could see an empty
                // queue and no busy thread while a job is about to start.
                ++busy_;
            }
            f();
            {
                std::lock_guard<std::mutex> g(m_);
                --busy_;
            }
            idle_.notify_all();
        }
    }
    std::mutex m_;
    std::condition_variable cv_, idle_;
    std::deque<std::function<void()>> q_;
    std::vector<std::thread> threads_;
    int busy_ = 0;
    bool quit_ = false;
};

WorkerPool& pool() {
    static WorkerPool p;
    return p;
}

}  // namespace

Queue& Queue::main() {
    static Queue q(true);
    return q;
}

Queue& Queue::global() {
    static Queue q(false);
    return q;
}

void Queue::async(std::function<void()> work) {
    if (main_) {
        RunLoop::main().post(std::move(work));
        return;
    }
    // Counted before the push, since a worker could finish the job and end the count at once.
    RunLoop::main().beginOutsideWork();
    pool().push([work = std::move(work)] {
        if (work) work();
        RunLoop::main().endOutsideWork();
    });
}

void Queue::async(std::function<void()> work, std::function<void()> done) {
    if (main_) {
        RunLoop::main().post([work = std::move(work), done = std::move(done)] {
            if (work) work();
            if (done) done();
        });
        return;
    }
    RunLoop::main().beginOutsideWork();
    pool().push([work = std::move(work), done = std::move(done)]() mutable {
        if (work) work();
        if (!done) {
            RunLoop::main().endOutsideWork();
            return;
        }
        // The count ends on the main loop, with the hand-back (or when a reset drops it): ending it here
        // could let the main loop run the hand-back and then still see the job as out.
        struct Out {
            ~Out() { RunLoop::main().endOutsideWork(); }
        };
        // A std::function must be copyable, so the guard is shared: copies of the task own one Out
        // and the count drops once.
        RunLoop::main().post([done = std::move(done), out = std::make_shared<Out>()]() mutable {
            // Released before the block runs, so done() already sees this job as finished.
            out.reset();
            done();
        });
    });
}

void Queue::after(double seconds, std::function<void()> work) {
    Timer::scheduled(seconds, false, [work = std::move(work)](Timer&) { work(); });
}

void Queue::waitIdle() {
    // Covers the background part only: a completion block may still be waiting on the main loop
    // after this returns.
    if (!main_) pool().waitIdle();
}

}  // namespace fnd
