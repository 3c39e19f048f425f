// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/heapreuse.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

void HeapReuse::keepFreedMemory()
{
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
    // Blocks up to 32 MB (the most the allocator allows) come from the heap instead of a
    // mapping of their own that is unmapped again when freed; and the heap's free top is
    // handed back only beyond 256 MB.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}
