#include "ProcessMemory.h"

#include <QtTest>

#include <malloc.h>
#include <thread>
#include <vector>

// The process's memory as the launcher sets it up, large pages switched off
// by the user so that it is not started again: small blocks freed on
// another thread are merged there, none left for the window's thread to
// gather at its next large allocation.
class TestProcessMemory : public QObject
{
    Q_OBJECT

private slots:
    void smallBlocksFreedAsideAreMergedThere();
};

void TestProcessMemory::smallBlocksFreedAsideAreMergedThere()
{
    qputenv("GLIBC_TUNABLES", "glibc.malloc.hugetlb=0");
    char name[] = "tst_processmemory";
    char *argv[] = {name, nullptr};
    ProcessMemory::setUp(argv);
    std::thread aside([] {
        std::vector<void *> blocks;
        for (int i = 0; i < 20000; ++i)
            blocks.push_back(malloc(40));
        for (void *block : blocks)
            free(block);
    });
    aside.join();
    QCOMPARE(mallinfo2().fsmblks, size_t(0));
}

QTEST_GUILESS_MAIN(TestProcessMemory)
#include "tst_processmemory.moc"
