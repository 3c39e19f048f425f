// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

// Every call that waits on the database server goes through here. With no watcher a call runs
// where it is made. With one (the program sets it as it starts) the call runs on a thread kept for
// the purpose, while the thread that made it calls the watcher every few hundredths of a second,
// so that the windows are drawn and can say the till is waiting, until the call ends; a silent
// network then holds the call, never the screen. The call's exception reaches its caller.
//
// The connection serves one call at a time: a call made while another waits (from an event the
// watcher let through) is refused with std::logic_error, never run beside it. The watcher lets
// through only what draws the windows.
class ServerWait {
public:
    class Watcher {
    public:
        virtual ~Watcher() = default;
        // The call has gone on this long. Called again and again until it ends.
        virtual void waiting(std::chrono::milliseconds soFar) = 0;
        // The call ended; only after waiting() was called for it.
        virtual void ended() = 0;
    };

    // Set by the program at start, taken back (nullptr) before the watcher goes.
    static void setWatcher(Watcher* watcher);
    static Watcher* watcher();

    static void run(const std::function<void()>& call);

    template <typename Call>
    static auto result(Call call) -> decltype(call())
    {
        std::optional<decltype(call())> value;
        run([&] { value.emplace(call()); });
        return std::move(*value);
    }

    // Calls are about to come one right after another (on), or no longer (off): the hand-over
    // is then quicker, at the cost of keeping a processor busy meanwhile.
    static void setBurst(bool on);

    // True while a call runs on the thread kept for it.
    static bool waiting();

    // How often the watcher is called while a call goes on.
    static constexpr std::chrono::milliseconds slice{25};
};
