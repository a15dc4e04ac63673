#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// A folder that this thread cannot write into while the object lives, as
// read-only storage refuses a user: its write bits are taken away, and, for
// a test run as root, so is this thread's power to write regardless of
// them (CAP_DAC_OVERRIDE; threads started meanwhile inherit that). Whether
// a write is really refused is tried; why() says why not when it is not.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &path)
        : mPath(path)
    {
        mHaveCapabilities = ::syscall(SYS_capget, &mHeader, mSaved) == 0;
        if (mHaveCapabilities) {
            __user_cap_data_struct lowered[2] = {mSaved[0], mSaved[1]};
            lowered[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
            mLowered = ::syscall(SYS_capset, &mHeader, lowered) == 0;
        }
        ::chmod(QFile::encodeName(path).constData(), 0555);
        QFile probe(QDir(path).filePath(QStringLiteral(".write-probe")));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            mWhy = mLowered || !mHaveCapabilities
                       ? QStringLiteral("the storage under %1 takes writes without the write bits").arg(path)
                       : QStringLiteral("this thread may write anywhere and cannot give that up");
        }
    }

    ~ReadOnlyFolder()
    {
        ::chmod(QFile::encodeName(mPath).constData(), 0755);
        if (mLowered)
            ::syscall(SYS_capset, &mHeader, mSaved);
    }

    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    bool refusesWrites() const { return mWhy.isEmpty(); }
    QString why() const { return mWhy; }

private:
    QString mPath;
    __user_cap_header_struct mHeader{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct mSaved[2] = {};
    bool mHaveCapabilities = false;
    bool mLowered = false;
    QString mWhy;
};
