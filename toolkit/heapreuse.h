// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the process keeps the memory it frees. The lists are built and dropped again and again
// (every keystroke in a search box refills a list that may hold 100,000 rows); memory kept
// after a list is dropped serves the next one at once, where memory handed back to the system
// has to be mapped and zeroed page by page all over again.
class HeapReuse {
public:
    // Keeps large blocks in the heap and freed memory in the process. Call once, first thing.
    static void keepFreedMemory();
};
