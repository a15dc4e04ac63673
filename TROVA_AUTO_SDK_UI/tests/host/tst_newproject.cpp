#include "NewNetworkDialog.h"
#include "OwnRuntimeFolder.h"
#include "ReferenceHostFixture.h"
#include "RoadNet.h"
#include "RoadNetFile.h"
#include "RoadSceneLibrary.h"
#include "TrovaAutoNativeCanvasHost.h"
#include "TrovaAutoStartupController.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// What the user picks in the "new network" dialog; an empty kind title is
// the blank network.
struct Choice
{
    QString title;
    int gridSide = 0;
    QString path;
};

// Chooses `choice` in the dialog the host's File → New opens, and confirms.
// False when no such dialog came up.
bool newNetworkFromMenu(QWidget *host, const Choice &choice)
{
    QAction *action = host->findChild<QAction *>(QStringLiteral("actionNewFile"));
    if (!action || !action->isEnabled())
        return false;
    bool shown = false;
    QTimer::singleShot(0, host, [&] {
        auto *dialog = qobject_cast<NewNetworkDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        auto *kinds = dialog->findChild<QListWidget *>(QStringLiteral("newNetworkKinds"));
        const QList<QListWidgetItem *> found =
            kinds->findItems(choice.title.isEmpty() ? QStringLiteral("空白路网") : choice.title, Qt::MatchExactly);
        if (found.size() != 1) {
            dialog->reject();
            return;
        }
        kinds->setCurrentItem(found.first());
        if (choice.gridSide)
            dialog->findChild<QSpinBox *>(QStringLiteral("newNetworkGridSide"))->setValue(choice.gridSide);
        if (!choice.path.isEmpty())
            dialog->findChild<QLineEdit *>(QStringLiteral("newNetworkPath"))->setText(choice.path);
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    action->trigger();
    return shown;
}

} // namespace

// A new project as a user makes one: the start page's "new project" opens
// a blank network in the simulator's window, whose File → New makes a
// network from a sample and saves it, and the workbench takes it back.
class TestNewProject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sampleFromTheFileMenu();
    void blankFromTheFileMenu();
    void startPageToWorkspace();

private:
    QTemporaryDir mDir;
    ReferenceHostFixture mFixture;
};

void TestNewProject::initTestCase()
{
    QVERIFY(mDir.isValid());
    qputenv("TROVA_LOG_DIR", mDir.filePath(QStringLiteral("logs")).toLocal8Bit());
}

void TestNewProject::init()
{
    QVERIFY(mFixture.setUp());
}

void TestNewProject::cleanup()
{
    QVERIFY(mFixture.tearDown());
}

void TestNewProject::sampleFromTheFileMenu()
{
    // A folder that does not exist yet is made.
    const QString path = mDir.filePath(QStringLiteral("nets/grid"));
    QVERIFY(newNetworkFromMenu(mFixture.host, {QStringLiteral("方格路网"), 2, path}));

    TROVA_NET::RoadNet saved;
    QString error;
    QVERIFY2(TROVA_NET::RoadNetFile::load(path + QStringLiteral(".trova"), saved, &error), qPrintable(error));
    // The network is named after its file.
    QCOMPARE(saved.name(), QStringLiteral("grid"));
    QCOMPARE(saved.linkCount(), 2 * 2 * 2 + 2 * 2 * 4);
    // The dialog's defaults: traffic, signal plans and scenes to run.
    QCOMPARE(saved.flows().size(), 8);
    QCOMPARE(saved.signalPlans().size(), 4);
    QVERIFY(!saved.sceneLibrary().fragmentScenes().isEmpty());
    QCOMPARE(mFixture.host->property(TrovaAutoHostProtocol::HostProperty::LastSavedNetFile).toString(),
             path + QStringLiteral(".trova"));
}

void TestNewProject::blankFromTheFileMenu()
{
    const QString path = mDir.filePath(QStringLiteral("ring.trova"));
    QVERIFY(newNetworkFromMenu(mFixture.host, {QStringLiteral("环形道路"), 0, path}));
    QVERIFY(newNetworkFromMenu(mFixture.host, {}));
    const auto *window = qobject_cast<HostMainWindow *>(mFixture.host);
    QVERIFY(window);
    QCOMPARE(window->network().linkCount(), 0);
    QVERIFY(window->network().filePath().endsWith(QLatin1String(".tmp")));
    // The network made before stays in its file.
    TROVA_NET::RoadNet saved;
    QVERIFY(TROVA_NET::RoadNetFile::load(path, saved));
    QCOMPARE(saved.name(), QStringLiteral("ring"));
}

void TestNewProject::startPageToWorkspace()
{
    OwnRuntimeFolder runtime;
    TrovaAutoStartupController startup;
    startup.setProjectService(mFixture.service.data());
    QSignalSpy opened(&startup, &TrovaAutoStartupController::projectOpened);
    startup.createNewProject();
    QVERIFY(QTest::qWaitFor([&startup] { return !startup.busy(); }, 5000));
    QCOMPARE(opened.count(), 1);
    QVERIFY2(startup.errorText().isEmpty(), qPrintable(startup.errorText()));
    const QString blank = opened.first().first().toString();
    QVERIFY2(blank.endsWith(QLatin1String(".tmp")), qPrintable(blank));

    QString error;
    QVERIFY2(mFixture.service->switchPlatform(true, &error), qPrintable(error));
    const QString path = mDir.filePath(QStringLiteral("十字路口.trova"));
    QVERIFY(newNetworkFromMenu(mFixture.host, {QStringLiteral("十字路口"), 0, path}));
    QVERIFY2(mFixture.service->switchPlatform(false, &error), qPrintable(error));

    const TrovaAutoWorkspaceSnapshot snapshot = mFixture.service->currentSnapshot();
    QCOMPARE(snapshot.projectPath, path);
    QCOMPARE(snapshot.network.linkCount, 8);
    QVERIFY(mFixture.shell->nativeCanvasHost()->hasGraphicsView());
}

QTEST_MAIN(TestNewProject)
#include "tst_newproject.moc"
