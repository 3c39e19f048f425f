// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

// Every call that waits on the database server goes through here. With a watcher (the program
// sets one as it starts) and a connection that crosses a network, the call runs on a thread kept
// for the purpose, while the thread that made it calls the watcher every few hundredths of a
// second, so that the windows are drawn and can say the till is waiting, until the call ends; a
// silent network then holds the call, never the screen. Otherwise the call runs where it is made:
// a server on the same machine answers at once or says why, and a hand-over would cost each of
// a payment's thousand statements as much again. The call's exception reaches its caller.
//
// The connection serves one call at a time: a call made while another waits (from an event the
// watcher let through) is refused with std::logic_error, never run beside it. The watcher lets
// through what draws the windows and posted calls, none of which the program has reach the server.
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

    // Whether the connection crosses a network (set as it is opened), and whether calls are
    // handed over even when it does not (the tests, which run every screen as a till on the
    // network does).
    static void setNetworked(bool networked);
    static void setHandOverAlways(bool always);

    // Where a call runs. A long read of many rows runs best on the processor its caller leaves
    // (where the rows are shown next); a short statement, wherever the thread is, since moving
    // a thread costs more than the statement.
    enum class Place { Anywhere, CallersProcessor };

    static void run(const std::function<void()>& call, Place place = Place::Anywhere);

    template <typename Call>
    static auto result(Call call, Place place = Place::Anywhere) -> decltype(call())
    {
        std::optional<decltype(call())> value;
        run([&] { value.emplace(call()); }, place);
        return std::move(*value);
    }

    // True while a call runs on the thread kept for it.
    static bool waiting();

    // How often the watcher is called while a call goes on.
    static constexpr std::chrono::milliseconds slice{25};
};
