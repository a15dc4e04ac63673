#include "ProcessMemory.h"

#include <cstdlib>
#include <malloc.h>
#include <unistd.h>

namespace {

constexpr char Tunables[] = "GLIBC_TUNABLES";
constexpr char Settings[] = "glibc.malloc.hugetlb=1:glibc.malloc.arena_max=1";
// Set for the start again only.
constexpr char Restarted[] = "TROVA_MEMORY_SET_UP";

} // namespace

void ProcessMemory::setUp(char **argv)
{
    mallopt(M_ARENA_MAX, 1);
    if (std::getenv(Restarted)) {
        unsetenv(Tunables);
        unsetenv(Restarted);
        return;
    }
    if (std::getenv(Tunables))
        return;
    setenv(Tunables, Settings, 1);
    setenv(Restarted, "1", 1);
    execv("/proc/self/exe", argv);
    // Not started again: on with one heap in small pages.
    unsetenv(Tunables);
    unsetenv(Restarted);
}
