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
// and not a thread's start. A statement on a near server takes a few tens of microseconds, about
// what waking a sleeping thread takes: each side first watches for the other for a moment,
// giving way to other work meanwhile, and only then sleeps.
class CallThread {
public:
    ~CallThread()
    {
        stop_ = true;
        job_.store(&stopJob_);
        job_.notify_one();
        if (thread_.joinable())
            thread_.join();
    }

    void run(const std::function<void()>& call, ServerWait::Watcher* watcher)
    {
        if (!thread_.joinable())
            thread_ = std::thread([this] { serve(); });
        error_ = nullptr;
        done_.store(false);
        job_.store(&call);
        job_.notify_one();

        const auto start = std::chrono::steady_clock::now();
        bool watched = false;
        if (!watchFor([this] { return done_.load(); })) {
            std::unique_lock lock(mutex_);
            while (!finished_.wait_for(lock, ServerWait::slice, [this] { return done_.load(); })) {
                lock.unlock();
                watched = true;
                watcher->waiting(
                    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start));
                lock.lock();
            }
        }
        const std::exception_ptr error = std::exchange(error_, nullptr);
        if (watched)
            watcher->ended();
        if (error)
            std::rethrow_exception(error);
    }

private:
    // Whether `ready` came true within the moment one side watches for the other.
    template <typename Ready>
    static bool watchFor(Ready ready)
    {
        constexpr auto moment = std::chrono::microseconds(300);
        const auto until = std::chrono::steady_clock::now() + moment;
        while (!ready()) {
            if (std::chrono::steady_clock::now() >= until)
                return false;
            std::this_thread::yield();
        }
        return true;
    }

    void serve()
    {
        insideCall = true;
        for (;;) {
            if (!watchFor([this] { return job_.load() != nullptr; }))
                job_.wait(nullptr);
            const std::function<void()>* job = job_.exchange(nullptr);
            if (stop_)
                return;
            if (!job)
                continue;
            try {
                (*job)();
            } catch (...) {
                error_ = std::current_exception();
            }
            {
                // Under the lock, so that a caller about to sleep on it cannot miss the end.
                const std::lock_guard lock(mutex_);
                done_.store(true);
            }
            finished_.notify_one();
        }
    }

    std::atomic<const std::function<void()>*> job_{nullptr};
    std::atomic<bool> done_{false};
    std::atomic<bool> stop_{false};
    const std::function<void()> stopJob_;
    // Written by the call's thread before done_, read by the caller after it.
    std::exception_ptr error_;
    std::mutex mutex_;
    std::condition_variable finished_;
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

ServerWait::Watcher* ServerWait::watcher()
{
    return currentWatcher;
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
