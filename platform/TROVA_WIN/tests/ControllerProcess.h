#pragma once

#include <QProcess>
#include <QStringList>

// A controller program on loopback for the external-ego link's tests: the
// sample controller of examples/, or a misbehaving one. It prints
// "READY <port>" once it listens; the process ends with the object.
class ControllerProcess
{
public:
    // The sample controller, on that port (0: a free one).
    static QStringList sample(int port = 0)
    {
        return {QStringLiteral(TROVA_EXAMPLES_DIR "/external_ego_controller.py"), QStringLiteral("--port"),
                QString::number(port), QStringLiteral("--quiet")};
    }
    // The misbehaving controller with that mode.
    static QStringList misbehaving(const QString &mode)
    {
        return {QStringLiteral(TROVA_EGOLINK_DIR "/misbehaving_controller.py"), QStringLiteral(TROVA_EXAMPLES_DIR),
                mode};
    }

    // The scripted controller with that mode, writing its report to that
    // file; the profile mode drives by `profile`.
    static QStringList scripted(const QString &mode, const QString &report, const QString &profile = QString())
    {
        QStringList arguments{QStringLiteral(TROVA_EGOLINK_DIR "/scripted_controller.py"),
                              QStringLiteral(TROVA_EXAMPLES_DIR), mode, report};
        if (!profile.isEmpty())
            arguments << profile;
        return arguments;
    }

    // False when it did not start listening within 10 s.
    bool start(const QStringList &arguments)
    {
        mProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mProcess.start(QStringLiteral("/usr/bin/python3"), arguments);
        if (!mProcess.waitForStarted(10000))
            return false;
        while (mProcess.waitForReadyRead(10000)) {
            while (mProcess.canReadLine()) {
                const QByteArray line = mProcess.readLine().trimmed();
                if (line.startsWith("READY ")) {
                    mPort = line.mid(6).toInt();
                    return mPort > 0;
                }
            }
        }
        return false;
    }

    int port() const { return mPort; }

    ~ControllerProcess()
    {
        mProcess.kill();
        mProcess.waitForFinished(5000);
    }

private:
    QProcess mProcess;
    int mPort = 0;
};
