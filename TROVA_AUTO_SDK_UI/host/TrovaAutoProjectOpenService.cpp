#include "TrovaAutoProjectOpenService.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoNativeCanvasHost.h"
#include "TrovaAutoShellWindow.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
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
    static const char *const names[] = {"Backup",
                                         "logs",
                                         "Crash",
                                         "Temp",
                                         "SimuResult",
                                         "SimuResult(Emission)",
                                         "SimuResult(Junction)",
                                         "AutoDriving",
                                         "Data",
                                         "trovaplugins",
                                         "Models3d",
                                         "osm"};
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

TrovaAutoProjectOpenService::TrovaAutoProjectOpenService(QObject *parent, QObject *host)
    : QObject(parent)
    , mHost(host)
{
    mRefreshTimer.setInterval(mRefreshIntervalMs);
    mRefreshTimer.setTimerType(Qt::CoarseTimer);
    connect(&mRefreshTimer, &QTimer::timeout, this, &TrovaAutoProjectOpenService::refreshRuntimeSnapshot);
    mScreenSettleTimer.setInterval(1500);
    mScreenSettleTimer.setSingleShot(true);
    connect(&mScreenSettleTimer, &QTimer::timeout, this, &TrovaAutoProjectOpenService::runScreenChangeRemount);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            &TrovaAutoProjectOpenService::handleApplicationStateChanged);
    if (mHost)
        attachHost();
}

bool TrovaAutoProjectOpenService::ensureHost(QString *errorText)
{
    if (mHost)
        return true;
    const auto fail = [errorText](const QString &text) {
        if (errorText)
            *errorText = text;
        qWarning("%s", qUtf8Printable(text));
        return false;
    };
    if (!mHostLibrary.isLoaded()) {
        mHostLibrary.setFileName(QCoreApplication::applicationDirPath() + QLatin1Char('/')
                                 + QLatin1String(Library::MainWindowFile));
        if (!mHostLibrary.load())
            return fail(QStringLiteral("加载 TROVA_WIN.dll 失败：%1").arg(mHostLibrary.errorString()));
    }

    QWidget *window = nullptr;
    if (const auto configFactory =
            reinterpret_cast<ConfigFactory>(mHostLibrary.resolve(Library::ClassFactoryWithConfig))) {
        const QByteArray config = hiddenHostConfig();
        window = configFactory(config.constData());
    } else if (const auto plainFactory = reinterpret_cast<PlainFactory>(mHostLibrary.resolve(Library::ClassFactory))) {
        window = plainFactory(nullptr);
    } else {
        return fail(QStringLiteral("TROVA_WIN.dll 缺少 classFactory 入口，无法打开真实项目。"));
    }
    if (!window)
        return fail(QStringLiteral("创建隐藏 TROVA 打开宿主失败。"));

    window->setProperty(HostProperty::HiddenHost, true);
    // Created, but never on screen.
    const bool wasDontShow = window->testAttribute(Qt::WA_DontShowOnScreen);
    window->setAttribute(Qt::WA_DontShowOnScreen, true);
    window->show();
    window->hide();
    window->setAttribute(Qt::WA_DontShowOnScreen, wasDontShow);

    removeEmptyHostDirectories();

    if (!window->property(HostProperty::HiddenHostInitialized).toBool()) {
        const QString text = QStringLiteral("隐藏 TROVA 宿主未完成自动驾驶模型初始化，请查看运行日志。");
        if (errorText)
            *errorText = text;
        qCritical("%s", qUtf8Printable(text));
        delete window;
        return false;
    }
    mHost = window;
    attachHost();
    return true;
}

void TrovaAutoProjectOpenService::attachHost()
{
    if (!mHost)
        return;
    if (!mHostEventFilterInstalled) {
        mHost->installEventFilter(this);
        mHostEventFilterInstalled = true;
    }
    const QMetaObject *hostType = mHost->metaObject();
    const int openSignal = hostType->indexOfSignal(HostSignal::OpenNetFileSelected);
    if (openSignal >= 0)
        connect(mHost, hostType->method(openSignal), this,
                QMetaMethod::fromSignal(&TrovaAutoProjectOpenService::workspaceNetworkOpenStarted),
                Qt::UniqueConnection);
    QWidget *window = hostWindow();
    if (mHostShortcut || !window)
        return;
    mHostShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Tab")), window);
    mHostShortcut->setContext(Qt::ApplicationShortcut);
    connect(mHostShortcut, &QShortcut::activated, this, &TrovaAutoProjectOpenService::platformToggleRequested);
}

void TrovaAutoProjectOpenService::setAutoShellWindow(TrovaAutoShellWindow *shell)
{
    mAutoShellWindow = shell;
    if (!shell)
        return;
    connect(shell, &TrovaAutoShellWindow::visibilityChanged, this,
            &TrovaAutoProjectOpenService::handleShellVisibilityChanged, Qt::UniqueConnection);
    connect(shell, &TrovaAutoShellWindow::screenTransitionFinished, this,
            &TrovaAutoProjectOpenService::handleScreenTransitionFinished, Qt::UniqueConnection);
    if (TrovaAutoNativeCanvasHost *canvas = shell->nativeCanvasHost())
        connect(canvas, &TrovaAutoNativeCanvasHost::fitNetworkPaintTimedOut, this,
                [this] { remountNativeCanvas(QStringLiteral("fit-network-paint-timeout")); });
    if (!mShellShortcut) {
        mShellShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Tab")), shell);
        mShellShortcut->setContext(Qt::ApplicationShortcut);
        connect(mShellShortcut, &QShortcut::activated, this, &TrovaAutoProjectOpenService::platformToggleRequested);
    }
}

TrovaAutoWorkspaceSnapshot TrovaAutoProjectOpenService::currentSnapshot() const
{
    return mWorkspaceSnapshot;
}

void TrovaAutoProjectOpenService::resetCurrentSnapshot()
{
    mWorkspaceSnapshot = TrovaAutoWorkspaceSnapshot();
}

QObject *TrovaAutoProjectOpenService::releaseHost()
{
    QObject *host = mHost;
    if (host && mHostEventFilterInstalled)
        host->removeEventFilter(this);
    mHostEventFilterInstalled = false;
    delete mHostShortcut.data();
    mHost = nullptr;
    return host;
}

bool TrovaAutoProjectOpenService::isTemporaryNetwork(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("tmp"), Qt::CaseInsensitive) == 0;
}

QWidget *TrovaAutoProjectOpenService::hostWindow() const
{
    return qobject_cast<QWidget *>(mHost);
}

TrovaAutoNativeCanvasHost *TrovaAutoProjectOpenService::canvasHost() const
{
    return mAutoShellWindow ? mAutoShellWindow->nativeCanvasHost() : nullptr;
}

bool TrovaAutoProjectOpenService::invokeHostSnapshot(const char *member, QVariantMap *answer) const
{
    return mHost && QMetaObject::invokeMethod(mHost, member, Qt::DirectConnection, Q_RETURN_ARG(QVariantMap, *answer));
}

bool TrovaAutoProjectOpenService::invokeHostCommand(const QString &command, const QVariantMap &payload,
                                                    QVariantMap *answer) const
{
    return mHost
           && QMetaObject::invokeMethod(mHost, HostMember::WorkspaceCommand, Qt::DirectConnection,
                                        Q_RETURN_ARG(QVariantMap, *answer), Q_ARG(QString, command),
                                        Q_ARG(QVariantMap, payload));
}

void TrovaAutoProjectOpenService::clearCanvasOverlays()
{
    if (TrovaAutoNativeCanvasHost *canvas = canvasHost())
        canvas->clearOverlays();
}

void TrovaAutoProjectOpenService::stampSnapshot(TrovaAutoWorkspaceSnapshot &snapshot)
{
    snapshot.snapshotBatch = ++mRefreshCount;
    if (snapshot.snapshotTimestampMs < 1)
        snapshot.snapshotTimestampMs = QDateTime::currentMSecsSinceEpoch();
    snapshot.snapshotRefreshIntervalMs = mRefreshIntervalMs;
}
