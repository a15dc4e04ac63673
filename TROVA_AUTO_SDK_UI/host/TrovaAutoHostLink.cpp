/*
 * Finds or creates the simulator's host window and lets the rest of the workbench call its members
 * by name, without knowing its type at compile time. ensureHost loads the library, builds the
 * window through an exported factory and shows it once off screen; only a window that reports
 * itself initialised becomes the shared host pointer, and attach then wires it up. The calls rest
 * on that pointer and return false while it is null. At the end the window is either given back
 * through release or destroyed through deleteHost.
 */
#include "TrovaAutoHostLink.h"

#include "TrovaAutoHostProtocol.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <QShortcut>
#include <QWidget>

using namespace TrovaAutoHostProtocol;

namespace {

using ConfigFactory = QWidget *(*)(const char *compactJson);
using PlainFactory = QWidget *(*)(void *reserved);

// The folders the hidden host's start-up makes in the program folder; those
// it left empty go again.
void removeEmptyHostDirectories()
{
    static const char *const names[] = {
        "Backup",      "logs", "Crash",        "Temp",     "SimuResult", "SimuResult(Emission)", "SimuResult(Junction)",
        "AutoDriving", "Data", "trovaplugins", "Models3d", "osm"};
    // QDir::rmdir removes empty folders only, so a folder that holds files stays, as does one that
    // was there before with content.
    QDir programFolder(QCoreApplication::applicationDirPath());
    for (const char *name : names)
        programFolder.rmdir(QString::fromLatin1(name));
}

QByteArray hiddenHostConfig()
{
    const QJsonObject config{{QLatin1String(HostConfig::ShowOnlineMap), false},
                             {QLatin1String(HostConfig::CompatHost), true},
                             {QLatin1String(HostConfig::SkipStartupNetOnShow), true},
                             {QLatin1String(HostConfig::OpenDump), false},
                             {QLatin1String(HostConfig::ProductVersion), QCoreApplication::applicationVersion()}};
    return QJsonDocument(config).toJson(QJsonDocument::Compact);
}

} // namespace

TrovaAutoHostLink::TrovaAutoHostLink(QObject *host, QObject *eventFilter)
    : mHost(host)
    , mEventFilter(eventFilter)
{
}

QWidget *TrovaAutoHostLink::window() const
{
    return qobject_cast<QWidget *>(mHost);
}

// Does nothing when a host exists. The pointer is set only at the very end, so after a failure the
// next call tries again, with the library still loaded if that part worked.
bool TrovaAutoHostLink::ensureHost(QString *errorText)
{
    if (mHost)
        return true;
    const auto fail = [errorText](const QString &text) {
        if (errorText)
            *errorText = text;
        qWarning("%s", qUtf8Printable(text));
        return false;
    };
    if (!mLibrary.isLoaded()) {
        mLibrary.setFileName(QCoreApplication::applicationDirPath() + QLatin1Char('/')
                             + QLatin1String(Library::MainWindowFile));
        if (!mLibrary.load())
            return fail(QStringLiteral("加载 TROVA_WIN.dll 失败：%1").arg(mLibrary.errorString()));
    }

    QWidget *window = nullptr;
    if (const auto configFactory = reinterpret_cast<ConfigFactory>(mLibrary.resolve(Library::ClassFactoryWithConfig))) {
        // The byte array must outlive the factory call, which gets a bare pointer into it.
        const QByteArray config = hiddenHostConfig();
        window = configFactory(config.constData());
    } else if (const auto plainFactory = reinterpret_cast<PlainFactory>(mLibrary.resolve(Library::ClassFactory))) {
        window = plainFactory(nullptr);
    } else {
        return fail(QStringLiteral("TROVA_WIN.dll 缺少 classFactory 入口，无法打开真实项目。"));
    }
    if (!window)
        return fail(QStringLiteral("创建隐藏 TROVA 打开宿主失败。"));

    // Set before the first show, so the window can already read it while its show event runs.
    window->setProperty(HostProperty::HiddenHost, true);
    // Created, but never on screen.
    const bool wasDontShow = window->testAttribute(Qt::WA_DontShowOnScreen);
    // The show below still delivers its events but maps nothing on the screen. The attribute goes
    // back to its former value after the hide, or a later switch to this window would show
    // nothing.
    window->setAttribute(Qt::WA_DontShowOnScreen, true);
    window->show();
    window->hide();
    window->setAttribute(Qt::WA_DontShowOnScreen, wasDontShow);

    removeEmptyHostDirectories();

    // Read after the show and hide. A window that never sets the property yields an invalid
    // variant, which counts as not initialised; it is deleted here because no member owns it yet.
    if (!window->property(HostProperty::HiddenHostInitialized).toBool()) {
        const QString text = QStringLiteral("隐藏 TROVA 宿主未完成自动驾驶模型初始化，请查看运行日志。");
        if (errorText)
            *errorText = text;
        qCritical("%s", qUtf8Printable(text));
        delete window;
        return false;
    }
    mHost = window;
    attach();
    return true;
}

// May be called repeatedly: the filter is guarded by a flag, the relay by the unique connection,
// the shortcut by its pointer.
void TrovaAutoHostLink::attach()
{
    if (!mHost)
        return;
    if (!mWatching) {
        mHost->installEventFilter(mEventFilter);
        mWatching = true;
    }
    // The open signal is looked up at run time, as the host is known only as a QObject; a host
    // without it simply gets no relay.
    const QMetaObject *hostType = mHost->metaObject();
    const int openSignal = hostType->indexOfSignal(HostSignal::OpenNetFileSelected);
    if (openSignal >= 0)
        connect(mHost, hostType->method(openSignal), this,
                QMetaMethod::fromSignal(&TrovaAutoHostLink::networkOpenStarted), Qt::UniqueConnection);
    QWidget *hostWindow = window();
    if (mShortcut || !hostWindow)
        return;
    mShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Tab")), hostWindow);
    // Works from any window of the application, so the keys also reach it while the shell window
    // has the focus.
    mShortcut->setContext(Qt::ApplicationShortcut);
    connect(mShortcut, &QShortcut::activated, this, &TrovaAutoHostLink::platformToggleRequested);
}

// The filter is removed while the pointer is still set, since stopWatching needs it. The shortcut
// is a child of the window and would otherwise leave with it. Returns null when there was no host.
QObject *TrovaAutoHostLink::release()
{
    QObject *host = mHost;
    stopWatching();
    delete mShortcut.data();
    mHost = nullptr;
    return host;
}

void TrovaAutoHostLink::stopWatching()
{
    if (mHost && mWatching)
        mHost->removeEventFilter(mEventFilter);
    mWatching = false;
}

void TrovaAutoHostLink::deleteHost()
{
    QObject *host = mHost;
    // Cleared before the delete, so code that runs during the window's destruction finds no host
    // to call.
    mHost = nullptr;
    delete host;
}

void TrovaAutoHostLink::keepLibraryLoaded()
{
    // Nothing to keep when the window was handed in and no library was loaded here.
    if (!mLibrary.isLoaded())
        return;
    mLibrary.setLoadHints(mLibrary.loadHints() | QLibrary::PreventUnloadHint);
    qInfo("TROVA DUDA deferred TROVA_WIN.dll unload until process teardown.");
}

// The result only says whether the member was called; whether the command worked stands in the
// answer. The answer pointer must not be null.
bool TrovaAutoHostLink::invokeCommand(const QString &command, const QVariantMap &payload, QVariantMap *answer) const
{
    return invoke(HostMember::WorkspaceCommand, Q_RETURN_ARG(QVariantMap, *answer), Q_ARG(QString, command),
                  Q_ARG(QVariantMap, payload));
}

bool TrovaAutoHostLink::invokeSnapshot(const char *member, QVariantMap *answer) const
{
    return invoke(member, Q_RETURN_ARG(QVariantMap, *answer));
}

bool TrovaAutoHostLink::querySimulationActive(bool *active) const
{
    QVariantMap runtime;
    // On failure the output is left untouched, so the caller must initialise it. A paused
    // simulation counts as active too.
    if (!invokeSnapshot(HostMember::RuntimeSnapshot, &runtime))
        return false;
    *active = runtime.value(QLatin1String(Snapshot::SimulationRunning)).toBool()
              || runtime.value(QLatin1String(Snapshot::SimulationPaused)).toBool();
    return true;
}
