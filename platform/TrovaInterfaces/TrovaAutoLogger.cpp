/*
 * Appends one-line, tab-separated diagnostic records to a size-limited log file and, on request,
 * copies them to standard error. A record passes the enabled and level checks in log(), is
 * formatted and written by write(), and may then trigger a rotation that keeps one older file.
 * Settings, the open file and the failure flags live in one process-wide state object guarded by
 * its mutex. The helpers in the unnamed namespace take that state by reference and expect the
 * caller to hold the lock already.
 */
#include "TrovaAutoLogger.h"

#include "FileHelper.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <cstdio>

namespace {

constexpr int kDefaultSizeMb = 500;
constexpr int kMinimumSizeMb = 10;
constexpr int kMaximumSizeMb = 102400;

// The active file is rotated once it holds half of the allowed size, so the
// active file and the one rotated copy together stay within the limit.
constexpr qint64 kBytesPerMb = 1024 * 1024;

struct LoggerState
{
    QMutex mutex;
    bool enabled = true;
    TrovaAutoLogLevel minimumLevel = TrovaAutoLogLevel::Info;
    int maximumSizeMb = kDefaultSizeMb;
    QFile file;
    // Set by the first attempt to open the file, so a failure is reported once and not retried for
    // every record. Rotation clears it.
    bool fileTried = false;
    bool writeFailureReported = false;
    // Read once, when the state is built; changing the variable later has no effect.
    bool toStandardError = qEnvironmentVariableIntValue("TROVA_AUTO_LOG_STDERR") == 1;
};

LoggerState &state()
{
    // Built on first use, which C++ makes thread-safe, so logging works before configure() is
    // called.
    static LoggerState instance;
    return instance;
}

// A control character would split a record or forge its fields (a tab
// separates them), or steer the terminal that shows it: each is written
// escaped, as "\n", "\r", "\t" or "\x1B".
QString escapedControls(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const ushort code = c.unicode();
        if (code == '\n')
            result += QLatin1String("\\n");
        else if (code == '\r')
            result += QLatin1String("\\r");
        else if (code == '\t')
            result += QLatin1String("\\t");
        else if (code < 0x20 || (code >= 0x7F && code <= 0x9F))
            result += QLatin1String("\\x") + QString::number(code, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            result += c;
    }
    return result;
}

// Expects a path ending in ".log", as logFilePath() returns: "trovaauto.log" becomes
// "trovaauto.1.log".
QString rotatedFilePath(const QString &path)
{
    return path.left(path.size() - int(qstrlen(".log"))) + QStringLiteral(".1.log");
}

bool openFile(LoggerState &s)
{
    if (s.file.isOpen())
        return true;
    if (s.fileTried)
        return false;
    s.fileTried = true;
    const QString path = TrovaAutoLogger::logFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    s.file.setFileName(path);
    if (!s.file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        std::fprintf(stderr, "TrovaAutoLogger: cannot open %s: %s\n", qUtf8Printable(path),
                     qUtf8Printable(s.file.errorString()));
        return false;
    }
    return true;
}

void rotateIfFull(LoggerState &s)
{
    // The 64-bit constant keeps the product from overflowing an int at large limits. With the
    // default 500, rotation starts at 262144000 bytes.
    if (s.file.size() < s.maximumSizeMb * kBytesPerMb / 2)
        return;
    const QString path = s.file.fileName();
    s.file.close();
    // QFile::rename does not overwrite, so the previous rotated copy has to go first.
    QFile::remove(rotatedFilePath(path));
    QFile::rename(path, rotatedFilePath(path));
    // Without this reset openFile() would refuse to reopen, and file logging would end at the
    // first rotation.
    s.fileTried = false;
    openFile(s);
}

void write(LoggerState &s, TrovaAutoLogLevel level, const QString &category, const QString &message)
{
    // The multi-argument arg() substitutes in one pass, so a "%1" inside a message stays as text.
    const QByteArray record = QStringLiteral("%1\t%2\t%3\t%4\n")
                                  .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs),
                                       TrovaAutoLogger::levelName(level), escapedControls(category),
                                       escapedControls(message))
                                  .toUtf8();
    // Comes before the file is opened, so records still reach standard error when the file is
    // unavailable.
    if (s.toStandardError)
        std::fwrite(record.constData(), 1, size_t(record.size()), stderr);
    if (!openFile(s))
        return;
    if ((s.file.write(record) != record.size() || !s.file.flush()) && !s.writeFailureReported) {
        // Said once: a full disk would otherwise repeat it for every record.
        s.writeFailureReported = true;
        std::fprintf(stderr, "TrovaAutoLogger: cannot write %s: %s; later records may be lost\n",
                     qUtf8Printable(s.file.fileName()), qUtf8Printable(s.file.errorString()));
    }
    rotateIfFull(s);
}

} // namespace

void TrovaAutoLogger::log(TrovaAutoLogLevel level, const QString &category, const QString &message)
{
    try {
        LoggerState &s = state();
        // The mutex is not recursive: nothing called while it is held may log through this class,
        // or the thread would deadlock.
        QMutexLocker lock(&s.mutex);
        // The comparison relies on the enum's values rising with severity. Off is a threshold, not
        // a level for records.
        if (!s.enabled || level == TrovaAutoLogLevel::Off || level < s.minimumLevel)
            return;
        write(s, level, category, message);
    } catch (...) {
        // A diagnostic must never take its caller down.
    }
}

void TrovaAutoLogger::configure(bool enabled, TrovaAutoLogLevel minimumLevel, int maximumLogDirectorySizeMb)
{
    LoggerState &s = state();
    QMutexLocker lock(&s.mutex);
    s.enabled = enabled;
    s.minimumLevel = minimumLevel;
    // A new limit takes effect at the check after the next written record; an open file stays
    // open.
    s.maximumSizeMb = normalizeMaximumLogDirectorySizeMb(maximumLogDirectorySizeMb);
}

bool TrovaAutoLogger::isEnabled()
{
    LoggerState &s = state();
    QMutexLocker lock(&s.mutex);
    return s.enabled;
}

TrovaAutoLogLevel TrovaAutoLogger::minimumLevel()
{
    LoggerState &s = state();
    QMutexLocker lock(&s.mutex);
    return s.minimumLevel;
}

int TrovaAutoLogger::maximumLogDirectorySizeMb()
{
    LoggerState &s = state();
    QMutexLocker lock(&s.mutex);
    return s.maximumSizeMb;
}

int TrovaAutoLogger::normalizeMaximumLogDirectorySizeMb(int sizeMb)
{
    // Out-of-range sizes are clamped, not rejected: 5 becomes 10 and 200000 becomes 102400.
    return qBound(kMinimumSizeMb, sizeMb, kMaximumSizeMb);
}

// Ignores case and surrounding spaces, so " WARN " gives Warning. Empty or unknown names fall back
// to Info.
TrovaAutoLogLevel TrovaAutoLogger::levelFromName(const QString &name)
{
    const QString word = name.trimmed().toLower();
    if (word == QLatin1String("debug"))
        return TrovaAutoLogLevel::Debug;
    if (word == QLatin1String("warning") || word == QLatin1String("warn"))
        return TrovaAutoLogLevel::Warning;
    if (word == QLatin1String("error"))
        return TrovaAutoLogLevel::Error;
    if (word == QLatin1String("off"))
        return TrovaAutoLogLevel::Off;
    return TrovaAutoLogLevel::Info;
}

QString TrovaAutoLogger::levelName(TrovaAutoLogLevel level)
{
    switch (level) {
    case TrovaAutoLogLevel::Debug:
        return QStringLiteral("debug");
    case TrovaAutoLogLevel::Info:
        return QStringLiteral("info");
    case TrovaAutoLogLevel::Warning:
        return QStringLiteral("warning");
    case TrovaAutoLogLevel::Error:
        return QStringLiteral("error");
    case TrovaAutoLogLevel::Off:
        return QStringLiteral("off");
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return QStringLiteral("info");
}

QString TrovaAutoLogger::logFilePath()
{
    return FileHelper::logDir(QStringLiteral("trovaauto")) + QStringLiteral("/trovaauto.log");
}
