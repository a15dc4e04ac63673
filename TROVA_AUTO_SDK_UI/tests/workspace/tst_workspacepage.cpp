#include "ScriptedHostWindow.h"
#include "TrovaAutoShellWindow.h"
#include "TrovaAutoUiBridge.h"
#include "WorkspaceFixture.h"
#include "runs/RunsFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

// One workbench for a test of the page: the real UI bridge and controllers
// over the scriptable host window, with a project opened from a folder of
// its own when asked.
class PageWorkbench : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *bridge READ bridge CONSTANT)

public:
    PageWorkbench(const QString &folder, QObject *parent)
        : QObject(parent)
        , mFolder(folder)
        , mHost(new ScriptedHostWindow)
        , mBridge(new TrovaAutoUiBridge(nullptr, mHost))
    {
        mBridge->setShellWindow(&mShell);
    }

    ~PageWorkbench() override
    {
        // The bridge's service deletes the host window it holds.
        delete mBridge;
    }

    QObject *bridge() const { return mBridge; }

    // Opens `name` in the folder `subfolder` with the library given; true
    // when the project is open.
    Q_INVOKABLE bool openProject(const QVariantMap &library, const QString &subfolder = QStringLiteral("a"),
                                 const QString &name = QStringLiteral("net.trova"))
    {
        for (auto it = library.cbegin(); it != library.cend(); ++it)
            mHost->fullSnapshot.insert(it.key(), it.value());
        QDir(mFolder).mkpath(subfolder);
        const QString path = QDir(mFolder).filePath(subfolder + QLatin1Char('/') + name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        // What the start page does once it has opened a project.
        if (!mBridge->projectOpenService()->openProject(path).ok)
            return false;
        emit mBridge->startupController()->projectOpened(path);
        mHost->commands.clear();
        return true;
    }

    // The commands the host received since the project opened, as maps of
    // "key" and "payload".
    Q_INVOKABLE QVariantList commands() const
    {
        QVariantList list;
        for (const auto &command : qAsConst(mHost->commands))
            list << QVariantMap{{"key", command.first}, {"payload", command.second}};
        return list;
    }

    Q_INVOKABLE void clearCommands() { mHost->commands.clear(); }

    // The host reports these keys in its runtime snapshots from now on;
    // one is taken at once.
    Q_INVOKABLE void reportRuntime(const QVariantMap &keys)
    {
        for (auto it = keys.cbegin(); it != keys.cend(); ++it)
            mHost->runtimeSnapshotForUi.insert(it.key(), it.value());
        mBridge->projectOpenService()->refreshRuntimeSnapshot();
    }

    // The host's answer to a command key from now on.
    Q_INVOKABLE void setAnswer(const QString &key, const QVariantMap &answer) { mHost->answers.insert(key, answer); }

private:
    QString mFolder;
    TrovaAutoShellWindow mShell;
    ScriptedHostWindow *mHost;
    TrovaAutoUiBridge *mBridge;
};

// Makes the workbenches; each new one replaces the last.
class PageWorkbenches : public QObject
{
    Q_OBJECT

public:
    explicit PageWorkbenches(const QString &folder)
        : mFolder(folder)
    {
    }

    Q_INVOKABLE QObject *create()
    {
        delete mCurrent.data();
        const QString folder = QDir(mFolder).filePath(QString::number(++mCount));
        mCurrent = new PageWorkbench(folder, this);
        return mCurrent;
    }

    // Folders "Junctions" (1) holding "Left turns" (2); fragment scenes
    // "Cut-in" (root), "Crossing" (in 1) and "Left turn" (in 2); the first
    // and the last are run by continuous scenes and cannot be removed.
    Q_INVOKABLE QVariantMap sampleLibrary() const { return WorkspaceFixture::library(); }

    // The sample library with ego routes and vehicles under test
    // (runs/RunsFixture.h).
    Q_INVOKABLE QVariantMap runLibrary() const { return RunsFixture::library(); }

    // The sample library with `count` more fragment folders, side by side
    // in the root or each inside the one before.
    Q_INVOKABLE QVariantMap largeLibrary(int count, bool nested) const
    {
        QVariantMap library = WorkspaceFixture::library();
        QVariantList folders = library.value(QStringLiteral("sceneFolderItems")).toList();
        for (int i = 0; i < count; ++i) {
            const qint64 id = 100 + i;
            folders << WorkspaceFixture::folder(id, QStringLiteral("Folder %1").arg(i), nested && i ? id - 1 : 0, i);
        }
        library.insert(QStringLiteral("sceneFolderItems"), folders);
        return library;
    }

private:
    QString mFolder;
    QPointer<PageWorkbench> mCurrent;
    int mCount = 0;
};

class WorkspacePageSetup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        qputenv("TROVA_LOG_DIR", mDir.filePath(QStringLiteral("logs")).toLocal8Bit());
        qApp->setProperty("trovaAutoRuntimeDirectory", mDir.filePath(QStringLiteral("runtime")));
        mWorkbenches.reset(new PageWorkbenches(mDir.filePath(QStringLiteral("projects"))));
        engine->rootContext()->setContextProperty(QStringLiteral("workbenches"), mWorkbenches.data());
        engine->rootContext()->setContextProperty(QStringLiteral("trovaAutoUiBridge"), nullptr);
    }

    void cleanupTestCase() { mWorkbenches.reset(); }

private:
    QTemporaryDir mDir;
    QScopedPointer<PageWorkbenches> mWorkbenches;
};

// The shell and the host window are widgets: the application must be a
// QApplication, which Qt Quick Test does not make.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    WorkspacePageSetup setup;
    return quick_test_main_with_setup(argc, argv, "tst_workspacepage", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "tst_workspacepage.moc"
