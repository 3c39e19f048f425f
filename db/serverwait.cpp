// SPDX-License-Identifier: GPL-3.0-or-later
#include "db/serverwait.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <pthread.h>
#include <sched.h>

namespace {

// True on the thread that runs calls: a call made from inside one runs there and then.
thread_local bool insideCall = false;

// The thread calls run on: one, kept for the program's life, so that a call costs a hand-over
// and not a thread's start. Both sides sleep while the other works, leaving the processors to the
// server and to other tills on the same machine.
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

    void run(const std::function<void()>& call, ServerWait::Watcher* watcher, ServerWait::Place place)
    {
        if (!thread_.joinable())
            thread_ = std::thread([this] { serve(); });
        error_ = nullptr;
        done_.store(false);
        callerProcessor_.store(place == ServerWait::Place::CallersProcessor ? sched_getcpu() : -1);
        job_.store(&call);
        job_.notify_one();

        const auto start = std::chrono::steady_clock::now();
        bool watched = false;
        {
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
    // A long read runs on the processor its caller was on, which waits meanwhile, as it would
    // have run there itself: the rows land in the caches of the processor that shows them, and
    // the server keeps its own. Left where it is, the woken thread often joins the server's
    // processor, and a long list is read a half slower. Free to move again afterwards.
    void moveToCaller(const cpu_set_t& allowed) const
    {
        const int processor = callerProcessor_.load();
        if (processor < 0 || processor >= CPU_SETSIZE || processor == sched_getcpu() || !CPU_ISSET(processor, &allowed))
            return;
        cpu_set_t only;
        CPU_ZERO(&only);
        CPU_SET(processor, &only);
        if (pthread_setaffinity_np(pthread_self(), sizeof only, &only) == 0)
            pthread_setaffinity_np(pthread_self(), sizeof allowed, &allowed);
    }

    void serve()
    {
        insideCall = true;
        cpu_set_t allowed;
        const bool knowsAllowed = pthread_getaffinity_np(pthread_self(), sizeof allowed, &allowed) == 0;
        for (;;) {
            job_.wait(nullptr);
            const std::function<void()>* job = job_.exchange(nullptr);
            if (stop_)
                return;
            if (!job)
                continue;
            if (knowsAllowed)
                moveToCaller(allowed);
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
    std::atomic<int> callerProcessor_{-1};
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
std::atomic<bool> networked{false};
std::atomic<bool> handOverAlways{false};
bool callRunning = false;

} // namespace

void ServerWait::setWatcher(Watcher* watcher)
{
    currentWatcher = watcher;
}

void ServerWait::setNetworked(bool on)
{
    networked = on;
}

void ServerWait::setHandOverAlways(bool on)
{
    handOverAlways = on;
}

void ServerWait::run(const std::function<void()>& call, Place place)
{
    Watcher* watcher = currentWatcher;
    if (insideCall || !watcher || !(networked || handOverAlways)) {
        call();
        return;
    }
    if (callRunning)
        throw std::logic_error("a call to the server while another one waits");
    struct Running {
        Running() { callRunning = true; }
        ~Running() { callRunning = false; }
    } running;
    callThread().run(call, watcher, place);
}

bool ServerWait::waiting()
{
    return callRunning;
}
