#include "HostResultCsv.h"

#include <QThread>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <deque>
#include <future>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace HostResultCsv {

QString field(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

Bytes::Bytes(const char *header, int reserve)
{
    grow(std::max(reserve, 64));
    if (header)
        *this << header;
}

Bytes &Bytes::operator<<(const char *text)
{
    const auto length = int(std::strlen(text));
    room(length);
    mEnd = std::copy_n(text, length, mEnd);
    return *this;
}

void Bytes::append(const QByteArray &bytes)
{
    room(bytes.size());
    mEnd = std::copy_n(bytes.constData(), bytes.size(), mEnd);
}

void Bytes::grow(int bytes)
{
    const int used = mBytes.isEmpty() ? 0 : size();
    mBytes.resize(std::max(used + bytes, 2 * mBytes.size()));
    mEnd = mBytes.data() + used;
    mLimit = mBytes.data() + mBytes.size();
}

QByteArray Bytes::take()
{
    mBytes.truncate(size());
    mEnd = mLimit = nullptr;
    return std::move(mBytes);
}

// Values below 1e12 have their thousandths rounded exactly in integers,
// several times quicker than any general formatting; larger ones, rare,
// are left to Qt's.
Bytes &Bytes::number(double value)
{
    if (!std::isfinite(value))
        return *this;
    if (std::abs(value) >= 1e12) {
        append(QByteArray::number(value, 'f', 3));
        return *this;
    }
    // value * 1000 is p + e exactly, and p's whole and fractional parts
    // are exact; only when p lies exactly halfway does e decide the side.
    const double p = value * 1000;
    const double e = std::fma(value, 1000, -p);
    auto n = qint64(p);
    const double fraction = p - double(n);
    if (fraction > 0.5 || (fraction == 0.5 && e >= 0))
        ++n;
    else if (fraction < -0.5 || (fraction == -0.5 && e <= 0))
        --n;
    room(32);
    if (value < 0)
        *mEnd++ = '-';
    const quint64 thousandths = quint64(n < 0 ? -n : n);
    mEnd = std::to_chars(mEnd, mEnd + 24, thousandths / 1000).ptr;
    const auto part = unsigned(thousandths % 1000);
    mEnd[0] = '.';
    mEnd[1] = char('0' + part / 100);
    mEnd[2] = char('0' + part / 10 % 10);
    mEnd[3] = char('0' + part % 10);
    mEnd += 4;
    return *this;
}

Bytes &Bytes::field(const QString &text)
{
    auto it = mFields.constFind(text);
    if (it == mFields.cend())
        it = mFields.insert(text, HostResultCsv::field(text).toUtf8());
    append(*it);
    return *this;
}

File::File(const QString &path)
    : mFile(path)
{
    mOk = mFile.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered);
    if (mOk)
        flock(mFile.handle(), LOCK_EX);
}

File::~File()
{
    if (mFile.isOpen())
        flock(mFile.handle(), LOCK_UN);
}

// Each block starts on its way to the disk at once, so that little is left
// for the last flush to wait for.
bool File::append(const QByteArray &bytes)
{
    mOk = mOk && mFile.write(bytes) == bytes.size();
    if (mOk && !bytes.isEmpty()) {
        sync_file_range(mFile.handle(), mSynced, bytes.size(), SYNC_FILE_RANGE_WRITE);
        mSynced += bytes.size();
    }
    return mOk;
}

bool File::finish()
{
    mOk = mOk && mFile.flush() && fsync(mFile.handle()) == 0;
    return mOk;
}

bool writeTable(const QString &path, const char *header, qsizetype rows, int rowBytes, const FormatRows &format)
{
    File file(path);
    if (!file.append(QByteArray(header)))
        return false;
    const auto block = [&format, rowBytes](qsizetype begin, qsizetype end) {
        Bytes out(nullptr, int(std::min<qsizetype>((end - begin) * rowBytes + 256, 1 << 28)));
        format(out, begin, end);
        return out.take();
    };
    if (rows <= BlockRows)
        return file.append(block(0, rows)) && file.finish();
    // A few blocks ahead of the one written next, no more: memory stays a
    // few blocks' worth whatever the table's length.
    const size_t ahead = size_t(std::clamp(QThread::idealThreadCount(), 1, 8));
    std::deque<std::future<QByteArray>> pending;
    qsizetype next = 0;
    bool written = true;
    while (!pending.empty() || (written && next < rows)) {
        while (written && next < rows && pending.size() < ahead) {
            const qsizetype end = std::min(rows, next + BlockRows);
            pending.push_back(std::async(std::launch::async, block, next, end));
            next = end;
        }
        const QByteArray bytes = pending.front().get();
        pending.pop_front();
        written = written && file.append(bytes);
    }
    return written && file.finish();
}

} // namespace HostResultCsv
