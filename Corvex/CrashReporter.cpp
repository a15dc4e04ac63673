/*
 * Reports a crash on standard error and then lets the signal's default action end the process.
 * install() sets one handler for the crash signals and one for std::terminate, and both call
 * claimReport() first, so that a single caller writes the heading and the stack trace. An uncaught
 * exception is reported by terminateHandler(); its abort() then raises SIGABRT and enters
 * signalHandler(), which finds the report already claimed and goes straight to ending the process.
 */
#include "CrashReporter.h"

#include <atomic>
#include <csignal>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <exception>
#include <typeinfo>

#include <elfutils/libdwfl.h>
#include <execinfo.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

namespace CrashReporter {
namespace {

constexpr int crashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int maxFrames = 64;
constexpr std::size_t alternateStackSize = 256 * 1024;
// Symbol look-up after a crash may take locks the crash left held; this
// bounds the report so the process ends anyway.
constexpr unsigned reportTimeLimitSeconds = 10;

enum ReportState { NoReport, Reporting, Reported };
// Moves from NoReport to Reporting to Reported and never back, which limits the process to one
// report.
std::atomic<int> gReportState{NoReport};
// Lets claimReport() tell a crash inside the reporter from a crash on another thread.
std::atomic<long> gReportingThread{0};

long currentThreadId()
{
    return static_cast<long>(::syscall(SYS_gettid));
}

// Writes straight to the descriptor, because the crash may have left stdio's locks held. write()
// may take only part of the text, hence the loop; on an error the rest is dropped.
void writeText(const char *text)
{
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = ::write(STDERR_FILENO, text, left);
        if (written <= 0)
            return;
        text += written;
        left -= static_cast<std::size_t>(written);
    }
}

void writeFormatted(const char *format, ...) __attribute__((format(printf, 1, 2)));
void writeFormatted(const char *format, ...)
{
    // Longer text is cut at 1199 characters and still ends in a zero byte. The names and paths in
    // FrameInfo hold at most 511 characters each, so a frame's parts fit.
    char line[1200];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    writeText(line);
}

void writeSeparator()
{
    writeText("\n=======================================================================\n");
}

const char *signalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGABRT:
        return "SIGABRT (Abort)";
    case SIGFPE:
        return "SIGFPE  (FP exception)";
    case SIGILL:
        return "SIGILL  (Illegal instruction)";
    case SIGSEGV:
        return "SIGSEGV (Segmentation fault)";
    case SIGBUS:
        return "SIGBUS  (Bus error)";
    default:
        return "Unknown signal";
    }
}

const char *baseName(const char *path)
{
    const char *slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

void copyText(char *target, std::size_t size, const char *source)
{
    std::snprintf(target, size, "%s", source ? source : "");
}

struct FrameInfo
{
    char name[512] = "<unknown>";
    char file[512] = "";
    unsigned long line = 0;
    char module[256] = "";
};

// Symbols, source lines and modules from the debug information of every
// module mapped in the process.
class Symbolizer
{
public:
    Symbolizer()
    {
        static char *debugInfoPath = nullptr;
        static const Dwfl_Callbacks callbacks = {
            dwfl_linux_proc_find_elf, dwfl_standard_find_debuginfo, nullptr, &debugInfoPath};
        mDwfl = dwfl_begin(&callbacks);
        // Both calls return 0 on success. After a failure mDwfl stays null and describe() returns
        // the defaults, so the trace still shows the raw addresses.
        if (mDwfl && (dwfl_linux_proc_report(mDwfl, ::getpid()) != 0
                      || dwfl_report_end(mDwfl, nullptr, nullptr) != 0)) {
            dwfl_end(mDwfl);
            mDwfl = nullptr;
        }
    }

    ~Symbolizer()
    {
        if (mDwfl)
            dwfl_end(mDwfl);
    }

    // Both copies would end the same Dwfl session in their destructors.
    Symbolizer(const Symbolizer &) = delete;
    Symbolizer &operator=(const Symbolizer &) = delete;

    FrameInfo describe(std::uintptr_t address) const
    {
        FrameInfo info;
        Dwfl_Module *module = mDwfl ? dwfl_addrmodule(mDwfl, address) : nullptr;
        if (!module)
            return info;
        if (const char *moduleName = dwfl_module_info(module, nullptr, nullptr, nullptr, nullptr,
                                                      nullptr, nullptr, nullptr))
            copyText(info.module, sizeof info.module, baseName(moduleName));
        if (const char *symbol = dwfl_module_addrname(module, address)) {
            int status = -1;
            // Fails for a plain C name such as "main", which is then shown as it is. The result is
            // null in that case, which free() accepts.
            char *demangled = abi::__cxa_demangle(symbol, nullptr, nullptr, &status);
            copyText(info.name, sizeof info.name, status == 0 ? demangled : symbol);
            std::free(demangled);
        }
        if (Dwfl_Line *line = dwfl_module_getsrc(module, address)) {
            int lineNumber = 0;
            if (const char *file = dwfl_lineinfo(line, nullptr, &lineNumber, nullptr, nullptr, nullptr)) {
                copyText(info.file, sizeof info.file, file);
                info.line = lineNumber > 0 ? static_cast<unsigned long>(lineNumber) : 0;
            }
        }
        return info;
    }

private:
    Dwfl *mDwfl = nullptr;
};

// The stack from `firstAddress` down (the faulting instruction, or the caller
// of the reporter); frames above it belong to the reporter itself.
void printStackTrace(const void *firstAddress)
{
    // The 32 extra slots make room for the reporter's own frames, which are skipped below, so that
    // up to 64 frames of the crashed code can still be shown.
    void *frames[maxFrames + 32];
    const int count = ::backtrace(frames, maxFrames + 32);
    // Stays 0 when firstAddress is null or not among the frames; the trace then begins with the
    // reporter's own frames instead of being empty.
    int first = 0;
    for (int i = 0; i < count; ++i) {
        if (frames[i] == firstAddress) {
            first = i;
            break;
        }
    }

    writeText("\n========================== Start stack trace ==========================\n");
    const Symbolizer symbolizer;
    for (int number = 0; number < maxFrames && first + number < count; ++number) {
        const auto pc = reinterpret_cast<std::uintptr_t>(frames[first + number]);
        if (pc == 0)
            break;
        // A return address points behind its call.
        const FrameInfo info = symbolizer.describe(number == 0 ? pc : pc - 1);
        writeFormatted("#%-2d 0x%016llx in %s ()", number, static_cast<unsigned long long>(pc), info.name);
        if (info.line != 0)
            writeFormatted(" at %s:%lu", info.file, info.line);
        else if (info.module[0] != '\0')
            writeFormatted(" from %s", info.module);
        writeText("\n");
    }
    writeText("==========================  End  stack trace ==========================\n");
}

// True for the one caller that reports. A crash on another thread while the
// report is written waits for it, so the report is not cut short.
bool claimReport()
{
    int expected = NoReport;
    // Only one thread can swap NoReport for Reporting. The alarm it then starts bounds a report
    // that hangs: SIGALRM ends the process by default.
    if (gReportState.compare_exchange_strong(expected, Reporting)) {
        gReportingThread = currentThreadId();
        ::alarm(reportTimeLimitSeconds);
        return true;
    }
    // The reporting thread must not wait for itself: if it crashes again, its report cannot go on.
    // Another thread waits at most 300 times 10 ms, about 3 s, and then ends the process even if
    // the report is not finished.
    if (gReportingThread != currentThreadId()) {
        for (int i = 0; i < 300 && gReportState == Reporting; ++i)
            ::usleep(10000);
    }
    return false;
}

void finishReport()
{
    gReportState = Reported;
}

// Raising the signal again makes the process die by that signal, so its parent sees the real
// cause. The signal is blocked while its own handler runs, so the raised one takes effect as
// signalHandler() returns.
void endWithDefaultAction(int signalNumber)
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
    ::raise(signalNumber);
}

void signalHandler(int signalNumber, siginfo_t *info, void *context)
{
    if (claimReport()) {
        const auto *machine = static_cast<const ucontext_t *>(context);
        writeSeparator();
        writeFormatted("CRASH DETECTED: signal %d (%s)\n", signalNumber, signalName(signalNumber));
        if ((signalNumber == SIGSEGV || signalNumber == SIGBUS) && info) {
            // Bit 1 of the x86-64 page-fault error code is set for a write. REG_ERR here and
            // REG_RIP below tie the handler to that processor.
            const bool write = machine && (machine->uc_mcontext.gregs[REG_ERR] & 2) != 0;
            writeFormatted("  %s access at 0x%016llx\n", write ? "Write" : "Read",
                           static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(info->si_addr)));
        }
        // The interrupted instruction's address is what lets printStackTrace() leave out the
        // handler's frames.
        printStackTrace(machine ? reinterpret_cast<const void *>(machine->uc_mcontext.gregs[REG_RIP]) : nullptr);
        finishReport();
    }
    endWithDefaultAction(signalNumber);
}

void describeCurrentException()
{
    const std::type_info *type = abi::__cxa_current_exception_type();
    if (!type) {
        writeText("CRASH DETECTED: std::terminate called without an active exception\n");
        return;
    }
    int status = -1;
    char *typeName = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    const char *shownType = status == 0 ? typeName : type->name();
    // The type information alone does not lead to the object, so the exception is thrown again to
    // reach what(). The second branch takes types not derived from std::exception.
    try {
        throw;
    } catch (const std::exception &error) {
        writeFormatted("CRASH DETECTED: uncaught C++ exception (%s: %s)\n", shownType, error.what());
    } catch (...) {
        writeFormatted("CRASH DETECTED: uncaught C++ exception (%s)\n", shownType);
    }
    // shownType may point into this buffer, so it is freed only after both branches have printed.
    std::free(typeName);
}

[[noreturn]] void terminateHandler()
{
    if (claimReport()) {
        writeSeparator();
        describeCurrentException();
        printStackTrace(__builtin_return_address(0));
        finishReport();
    }
    std::abort();
}

// After a stack overflow the normal stack has no room for a handler. sigaltstack() counts for the
// calling thread only, so this serves the thread that runs install(). The memory stays mapped, as
// a crash can need it until the process ends.
void installAlternateStack()
{
    void *stack = ::mmap(nullptr, alternateStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // Without an alternate stack SA_ONSTACK has no effect, and the handler runs on the normal
    // stack.
    if (stack == MAP_FAILED)
        return;
    stack_t alternate = {};
    alternate.ss_sp = stack;
    alternate.ss_size = alternateStackSize;
    ::sigaltstack(&alternate, nullptr);
}

} // namespace

void install()
{
    // backtrace() loads its unwinder on first use; do that now, not in a
    // signal handler.
    void *warmUp[1];
    ::backtrace(warmUp, 1);
    installAlternateStack();

    struct sigaction action = {};
    action.sa_sigaction = signalHandler;
    sigemptyset(&action.sa_mask);
    // SA_SIGINFO brings the fault address and the machine context that signalHandler() reads.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (int signalNumber : crashSignals)
        sigaction(signalNumber, &action, nullptr);
    std::set_terminate(terminateHandler);
}

} // namespace CrashReporter
