// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// A TCP socket listening on 127.0.0.1 at a port the system picks, for the test servers that
// stand between a till and its database. Returns the socket and sets port; throws
// std::runtime_error naming who wanted it when the system refuses.
int listenOnLoopback(std::uint16_t& port, const char* who);
