#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>

#include <charconv>
#include <functional>
#include <type_traits>

// How a run's result files are built and written: rows formatted as UTF-8
// bytes straight away, a block of rows at a time, each block on its way to
// the disk while the next is built. A long run's vehicle states are more
// than a hundred megabytes; built whole in one buffer, they were most of
// the wait between a stop and its result.
namespace HostResultCsv {

// A field as CSV has it: quoted when it holds a separator, quote or break.
QString field(const QString &text);

// Rows being built, written through a cursor into room reserved ahead:
// a row is a few dozen small pieces.
class Bytes
{
public:
    explicit Bytes(const char *header = nullptr, int reserve = 0);

    Bytes &operator<<(char c)
    {
        room(1);
        *mEnd++ = c;
        return *this;
    }

    Bytes &operator<<(const char *text);

    template<typename Integer, typename = std::enable_if_t<std::is_integral_v<Integer>>>
    Bytes &operator<<(Integer value)
    {
        room(24);
        mEnd = std::to_chars(mEnd, mEnd + 24, value).ptr;
        return *this;
    }

    // Three decimals, as QString::number(value, 'f', 3) writes them (halves
    // away from zero, "-0.000" for a negative value that rounds to zero);
    // empty when not finite.
    Bytes &number(double value);
    // A text field, quoted as field() quotes it; each text converted once.
    Bytes &field(const QString &text);

    int size() const { return int(mEnd - mBytes.data()); }
    QByteArray take();

private:
    void room(int bytes)
    {
        if (mLimit - mEnd < bytes)
            grow(bytes);
    }
    void grow(int bytes);
    void append(const QByteArray &bytes);

    QByteArray mBytes;
    char *mEnd = nullptr;
    char *mLimit = nullptr;
    QHash<QString, QByteArray> mFields;
};

// A result file, new and locked (flock) while written; complete on disk
// once finish() says so.
class File
{
public:
    explicit File(const QString &path);
    ~File();

    bool append(const QByteArray &bytes);
    bool finish();

private:
    QFile mFile;
    bool mOk = false;
    qint64 mSynced = 0;
};

// Rows [begin, end) of a table added to `out`.
using FormatRows = std::function<void(Bytes &out, qsizetype begin, qsizetype end)>;

// The file written with its header and `rows` rows of about `rowBytes`
// each, formatted a block at a time on several threads and written in
// order as the blocks are done.
bool writeTable(const QString &path, const char *header, qsizetype rows, int rowBytes, const FormatRows &format);

// How many rows a block holds.
constexpr qsizetype BlockRows = 16384;

} // namespace HostResultCsv
