// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/heapreuse.h"

#include <QTest>

#include <cstdlib>
#include <cstring>

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

// A list of 100,000 rows dropped and built again finds the memory of the last one still there.
class tst_heapreuse : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void freedListMemoryStaysForTheNextList();
};

void tst_heapreuse::freedListMemoryStaysForTheNextList()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("The address sanitizer hands out memory its own way.");
#elif defined(M_MMAP_THRESHOLD) && defined(__GLIBC__)
    HeapReuse::keepFreedMemory();
    // About what the text of every customer's row takes.
    constexpr size_t listBytes = 12 * 1024 * 1024;
    const struct mallinfo2 before = mallinfo2();
    void* list = std::malloc(listBytes);
    QVERIFY(list);
    std::memset(list, 1, listBytes);
    const struct mallinfo2 held = mallinfo2();
    // Taken from the heap, not mapped on its own (to be unmapped again when freed).
    QCOMPARE(held.hblks, before.hblks);
    QVERIFY(held.arena >= before.arena + listBytes);
    std::free(list);
    const struct mallinfo2 after = mallinfo2();
    // Freed, the memory stays with the process for the next list.
    QVERIFY(after.arena >= held.arena);
    QVERIFY(after.fordblks >= listBytes);
#else
    QSKIP("This C library keeps no such settings.");
#endif
}

QTEST_MAIN(tst_heapreuse)
#include "tst_heapreuse.moc"
