#include "ProcessMemory.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

constexpr char Tunables[] = "GLIBC_TUNABLES";
constexpr char Settings[] = "glibc.malloc.hugetlb=1:glibc.malloc.arena_max=1";
// The user's own choice about large pages.
constexpr char LargePages[] = "glibc.malloc.hugetlb=";
// Set for the start again only: the process's name before it, and the
// user's own tunables (the C library cuts its copy apart as it reads it).
constexpr char Restarted[] = "TROVA_MEMORY_SET_UP";
constexpr char UserTunables[] = "TROVA_MEMORY_USER_TUNABLES";

// The user's settings again, for the programs it starts.
void restoreUserTunables()
{
    if (const char *user = std::getenv(UserTunables))
        setenv(Tunables, user, 1);
    else
        unsetenv(Tunables);
    unsetenv(UserTunables);
    unsetenv(Restarted);
}

} // namespace

void ProcessMemory::setUp(char **argv)
{
    mallopt(M_ARENA_MAX, 1);
    // No fast bins: a thread that frees many small blocks (an import read
    // aside, a large value released on the pool) would leave them there,
    // and the window's thread gathers them all at its next large
    // allocation, in one turn. Each free now merges its block on the
    // thread that frees it.
    mallopt(M_MXFAST, 0);
    if (const char *name = std::getenv(Restarted)) {
        // Started again through the program's file: the name it was started
        // by is what ps, top and pgrep know it by.
        prctl(PR_SET_NAME, name, 0, 0, 0);
        restoreUserTunables();
        return;
    }
    const char *given = std::getenv(Tunables);
    if (given && std::strstr(given, LargePages))
        return;
    const std::string user = given ? given : "";
    if (given)
        setenv(UserTunables, user.c_str(), 1);
    setenv(Tunables, user.empty() ? Settings : (user + ':' + Settings).c_str(), 1);
    char name[17] = {};
    prctl(PR_GET_NAME, name, 0, 0, 0);
    setenv(Restarted, name, 1);
    // Through the file itself: the kernel names the process after the file
    // it starts, and /proc/self/exe would name it "exe".
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length > 0) {
        path[length] = '\0';
        execv(path, argv);
    }
    execv("/proc/self/exe", argv);
    // Not started again: on with one heap in small pages.
    restoreUserTunables();
}
