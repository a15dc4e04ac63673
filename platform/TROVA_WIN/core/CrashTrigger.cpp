/*
 * Reads the wanted kind of failure from the environment, checks it against the known names and
 * leaves the failure itself to a timer. crash then maps the name to one faulting operation.
 */
#include "CrashTrigger.h"

#include <QTemporaryFile>
#include <QTimer>

#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include <sys/mman.h>
#include <unistd.h>

namespace CrashTrigger {
namespace {

// Volatile makes the compiler read these at run time; knowing the values, it could fold or drop
// the faulting operations.
volatile int gZero = 0;
volatile int gOne = 1;
int *volatile gNull = nullptr;
int *volatile gUnmapped = reinterpret_cast<int *>(0x10);
volatile bool gKeepRecursing = true;

int recurse(int depth)
{
    volatile char frame[256];
    frame[0] = static_cast<char>(depth);
    // Adding frame[0] after the call keeps the recursion from becoming a loop, so each level uses
    // up its stack.
    return gKeepRecursing ? recurse(depth + 1) + frame[0] : frame[0];
}

void busError()
{
    // Touching a mapped page beyond the end of its file raises SIGBUS.
    QTemporaryFile file;
    if (!file.open())
        std::abort();
    // The new file is empty: mapping it succeeds, and the read below is what faults.
    void *page = mmap(nullptr, 4096, PROT_READ, MAP_SHARED, file.handle(), 0);
    if (page == MAP_FAILED)
        std::abort();
    volatile char c = *static_cast<volatile char *>(page);
    (void)c;
}

void crash(const QString &kind)
{
    if (kind == QLatin1String("write"))
        *gNull = 1;
    else if (kind == QLatin1String("read"))
        gZero = *gUnmapped;
    else if (kind == QLatin1String("abort"))
        std::abort();
    else if (kind == QLatin1String("fpe"))
        gZero = gOne / gZero;
    else if (kind == QLatin1String("ill"))
        __builtin_trap();
    else if (kind == QLatin1String("bus"))
        busError();
    else if (kind == QLatin1String("overflow"))
        (void)recurse(0);
    else if (kind == QLatin1String("exception"))
        throw std::runtime_error("stand-in failure");
}

bool isKnownKind(const QString &kind)
{
    // Has to match the branches in crash, where an unlisted name does nothing.
    static const QStringList kinds{"write", "read", "abort", "fpe", "ill", "bus", "overflow", "exception"};
    return kinds.contains(kind);
}

} // namespace

void scheduleFromEnvironment(QObject *context)
{
    const QString kind = qEnvironmentVariable("TROVA_WIN_CRASH");
    if (kind.isEmpty())
        return;
    if (!isKnownKind(kind)) {
        qWarning("TROVA_WIN: unknown crash kind '%s' ignored", qUtf8Printable(kind));
        return;
    }
    // The name is captured by copy because this function has returned by the time the timer fires.
    QTimer::singleShot(0, context, [kind] { crash(kind); });
}

} // namespace CrashTrigger
