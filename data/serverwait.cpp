// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/serverwait.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

// True on the thread that runs calls: a call made from inside one runs there and then.
thread_local bool insideCall = false;

// The thread calls run on: one, kept for the program's life, so that a call costs a hand-over
// and not a thread's start.
class CallThread {
public:
    ~CallThread()
    {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable())
            thread_.join();
    }

    void run(const std::function<void()>& call, ServerWait::Watcher* watcher)
    {
        std::unique_lock lock(mutex_);
        if (!thread_.joinable())
            thread_ = std::thread([this] { serve(); });
        job_ = &call;
        done_ = false;
        error_ = nullptr;
        wake_.notify_one();

        const auto start = std::chrono::steady_clock::now();
        bool watched = false;
        while (!finished_.wait_for(lock, ServerWait::slice, [this] { return done_; })) {
            lock.unlock();
            watched = true;
            watcher->waiting(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start));
            lock.lock();
        }
        const std::exception_ptr error = std::exchange(error_, nullptr);
        lock.unlock();
        if (watched)
            watcher->ended();
        if (error)
            std::rethrow_exception(error);
    }

private:
    void serve()
    {
        insideCall = true;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return job_ != nullptr || stop_; });
            if (!job_)
                return;
            const std::function<void()>* job = job_;
            lock.unlock();
            std::exception_ptr error;
            try {
                (*job)();
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            job_ = nullptr;
            error_ = error;
            done_ = true;
            finished_.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    const std::function<void()>* job_ = nullptr;
    bool done_ = false;
    bool stop_ = false;
    std::exception_ptr error_;
    std::thread thread_;
};

CallThread& callThread()
{
    static CallThread thread;
    return thread;
}

std::atomic<ServerWait::Watcher*> currentWatcher{nullptr};
bool callRunning = false;


} // namespace

void ServerWait::setWatcher(Watcher* watcher)
{
    currentWatcher = watcher;
}

void ServerWait::run(const std::function<void()>& call)
{
    Watcher* watcher = currentWatcher;
    if (insideCall || !watcher) {
        call();
        return;
    }
    if (callRunning)
        throw std::logic_error("a call to the server while another one waits");
    callRunning = true;
    try {
        callThread().run(call, watcher);
    } catch (...) {
        callRunning = false;
        throw;
    }
    callRunning = false;
}

bool ServerWait::waiting()
{
    return callRunning;
}
