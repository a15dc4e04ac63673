#include "CorvexFactory.h"

#include "HostRuntimeDirectory.h"
#include "PluginHost.h"
#include "PluginHostConfig.h"

#include <QApplication>
#include <QThread>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

// A host needs a widget application, which a Python program has not
// always made: the first build makes one, and it stays for the process's
// life.
bool haveApplication(QString *error)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application) {
        static int argc = 1;
        static char name[] = "corvex";
        static char *argv[] = {name, nullptr};
        // Qt wants its application made on the process's main thread.
        if (::syscall(SYS_gettid) != ::getpid()) {
            *error = QStringLiteral("the first host is built on the process's main thread, which makes its "
                                    "QApplication.");
            return false;
        }
        new QApplication(argc, argv);
        return true;
    }
    if (!qobject_cast<QApplication *>(application)) {
        *error = QStringLiteral("the process's application is no QApplication, and the host needs one for its "
                                "window.");
        return false;
    }
    if (QThread::currentThread() != application->thread()) {
        *error = QStringLiteral("the host is built on the application's thread only, the one that made the "
                                "QApplication.");
        return false;
    }
    return true;
}

} // namespace

CorvexFactory::CorvexFactory() = default;

CorvexFactory::~CorvexFactory()
{
    // The last built closes first.
    while (!mHosts.empty())
        mHosts.pop_back();
}

TrovaInterface *CorvexFactory::build(TrovaPlugin *pPlugin, QJsonObject jsonConfig)
{
    mBuildError.clear();
    PluginHostConfig config;
    QString error;
    if (!PluginHostConfig::read(jsonConfig, &config, &error) || !haveApplication(&error)) {
        mBuildError = error;
        return nullptr;
    }
    HostRuntimeDirectory::adoptFromEnvironment();
    // A closed host stays until the factory goes: its root interface may
    // still be referred to.
    mHosts.push_back(std::make_unique<PluginHost>(pPlugin, config));
    if (!mHosts.back()->start(&error)) {
        mBuildError = error;
        return nullptr;
    }
    return mHosts.back()->root();
}

QString CorvexFactory::buildError() const
{
    return mBuildError;
}

void CorvexFactory::closeAll()
{
    PluginHost::closeAll();
}
