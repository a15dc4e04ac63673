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
// Set for the start again only: the process's name before it.
constexpr char Restarted[] = "TROVA_MEMORY_SET_UP";

// The user's settings again, without those added for the start again.
void restoreUserTunables()
{
    const char *now = std::getenv(Tunables);
    std::string user = now ? now : "";
    if (user.size() >= sizeof Settings - 1
        && user.compare(user.size() - (sizeof Settings - 1), std::string::npos, Settings) == 0)
        user.resize(user.size() - (sizeof Settings - 1));
    if (!user.empty() && user.back() == ':')
        user.pop_back();
    if (user.empty())
        unsetenv(Tunables);
    else
        setenv(Tunables, user.c_str(), 1);
}

} // namespace

void ProcessMemory::setUp(char **argv)
{
    mallopt(M_ARENA_MAX, 1);
    if (const char *name = std::getenv(Restarted)) {
        // Started again through the program's file: the name it was started
        // by is what ps, top and pgrep know it by.
        prctl(PR_SET_NAME, name, 0, 0, 0);
        unsetenv(Restarted);
        restoreUserTunables();
        return;
    }
    const char *user = std::getenv(Tunables);
    if (user && std::strstr(user, LargePages))
        return;
    char name[17] = {};
    prctl(PR_GET_NAME, name, 0, 0, 0);
    setenv(Tunables, user && *user ? (std::string(user) + ':' + Settings).c_str() : Settings, 1);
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
    unsetenv(Restarted);
    restoreUserTunables();
}
