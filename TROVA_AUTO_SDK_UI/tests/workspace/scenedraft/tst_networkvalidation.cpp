#include "MessageCapture.h"
#include "WorkspaceFixture.h"
#include "WorkspaceOnHost.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The check of the scenes against the network after a project opens,
// against the scriptable host window: the summary, the warnings the user
// acknowledged for the project (in Config/TROVA_AUTO_ui_settings.ini under
// the SHA-256 of the project's path), and when the check runs at all.

using namespace WorkspaceFixture;

namespace {

QVariantMap issue(const QString &key, const QString &severity, const QString &category = QStringLiteral("ego"))
{
    return {{"issueKey", key}, {"severity", severity}, {"category", category}, {"elementName", key}};
}

// The host's answer: the project's issues and the scenes they come from.
QVariantMap answer(const QVariantList &issues, const QVariantList &scenes)
{
    return {{"success", true},
            {"data",
             QVariantMap{{"issues", issues},
                         {"errorCount", 99},
                         {"warningCount", 99},
                         {"affectedScenes", scenes},
                         {"checkedBy", "host"}}}};
}

QVariantMap scene(const QString &name, const QVariantList &issues)
{
    return {{"sceneName", name}, {"issues", issues}};
}

struct Validation : WorkspaceOnHost
{
    Validation()
    {
        QObject::connect(&controller, &TrovaAutoWorkspaceController::networkDependencyValidationFinished,
                         [this](const QVariantMap &summary) { summaries << summary; });
    }

    // The project opened again: its first full snapshot schedules a check,
    // which runs on the next turn of the event loop.
    void reopen()
    {
        link.host->commands.clear();
        controller.handleProjectSwitched(link.service->currentSnapshot().projectPath);
        controller.refreshFromWorkspaceSnapshot(snapshot(library()));
        controller.refreshFromWorkspaceSnapshot(snapshot(library()));
        QCoreApplication::processEvents();
    }

    QStringList stored() const
    {
        const QString path = QDir::cleanPath(QFileInfo(link.service->currentSnapshot().projectPath).absoluteFilePath());
        const QString key = QStringLiteral("NetworkDependencyWarnings/%1/issueKeys")
                                .arg(QString::fromLatin1(
                                    QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex()));
        return QSettings(settingsPath, QSettings::IniFormat).value(key).toStringList();
    }

    QString settingsPath;
    QList<QVariantMap> summaries;
};

} // namespace

class TestNetworkValidation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void summaryOfWhatRemains();
    void acknowledgementsFollowTheHost();
    void checkWaitsForTheWorkbench();

private:
    QTemporaryDir mDir;
};

void TestNetworkValidation::initTestCase()
{
    QVERIFY(mDir.isValid());
    qputenv("TROVA_LOG_DIR", mDir.filePath(QStringLiteral("logs")).toLocal8Bit());
    qApp->setProperty("trovaAutoWorkspaceDirectory", mDir.path());
}

// One check per opened project, however many snapshots; the counts are
// the workbench's own, each scene's issues counted per category.
void TestNetworkValidation::summaryOfWhatRemains()
{
    Validation v;
    const QVariantMap warned = issue("route:1|moved", "warning");
    const QVariantMap failed = issue("route:1|unplaced", "error");
    const QVariantMap other = issue("route:2|changed", "notice", "motor");
    v.answer("scene.validate",
             answer({warned, failed, other}, {scene("Cut-in", {warned, failed}), scene("Crossing", {other})}));
    v.reopen();
    QCOMPARE(v.sent().count(QStringLiteral("scene.validate")), 1);
    QCOMPARE(v.payload(v.sent().indexOf(QStringLiteral("scene.validate"))),
             (QVariantMap{{"scope", "networkDependencies"}}));
    QCOMPARE(v.summaries.size(), 1);
    const QVariantMap summary = v.summaries.first();
    QCOMPARE(summary.value("errorCount"), QVariant(1));
    QCOMPARE(summary.value("warningCount"), QVariant(2));
    QCOMPARE(summary.value("affectedSceneCount"), QVariant(2));
    QCOMPARE(summary.value("valid"), QVariant(false));
    QCOMPARE(summary.value("available"), QVariant(true));
    QCOMPARE(summary.value("level"), QVariant("error"));
    QCOMPARE(summary.value("message"), QVariant("路网依赖核验发现 1 项错误、2 项警告。"));
    QCOMPARE(summary.value("checkedBy"), QVariant("host"));
    const QVariantMap cutIn = summary.value("affectedScenes").toList().first().toMap();
    QCOMPARE(cutIn.value("issueCount"), QVariant(2));
    QCOMPARE(cutIn.value("errorCount"), QVariant(1));
    QCOMPARE(cutIn.value("warningCount"), QVariant(1));
    QCOMPARE(cutIn.value("issues").toList().first().toMap().value("categoryCount"), QVariant(2));
    QCOMPARE(v.lastRow(), QStringLiteral("路网依赖核验/发现问题/路网依赖核验发现 1 项错误、2 项警告。"));

    // A failed check is told in the logs alone.
    v.answer("scene.validate", {{"success", false}, {"message", " "}});
    v.reopen();
    QCOMPARE(v.summaries.size(), 1);
    QCOMPARE(v.lastRow(), QStringLiteral("路网依赖核验/未执行/DUDA 路网依赖核验未能执行。"));
}

// Closing the dialog acknowledges its warnings; they are left out next
// time, their scenes too, until the host no longer reports them, when
// they are forgotten. Errors come back every time.
void TestNetworkValidation::acknowledgementsFollowTheHost()
{
    Validation v;
    v.settingsPath = mDir.filePath(QStringLiteral("Config/TROVA_AUTO_ui_settings.ini"));
    const QVariantMap warned = issue("route:1|moved", "warning");
    const QVariantMap keyless{{"source", "scene:2"}, {"fieldPath", "routes/4/points"}, {"severity", "warning"}};
    const QVariantMap failed = issue("route:1|unplaced", "error");
    v.answer("scene.validate",
             answer({warned, keyless, failed}, {scene("Cut-in", {warned, failed}), scene("Crossing", {keyless})}));
    v.reopen();
    QCOMPARE(v.summaries.size(), 1);
    v.controller.acknowledgeNetworkDependencyWarnings(v.summaries.first());
    QCOMPARE(v.stored(), (QStringList{"route:1|moved", "scene:2|routes/4/points"}));

    v.reopen();
    QCOMPARE(v.summaries.size(), 2);
    const QVariantMap again = v.summaries.last();
    QCOMPARE(again.value("warningCount"), QVariant(0));
    QCOMPARE(again.value("errorCount"), QVariant(1));
    QCOMPARE(again.value("affectedSceneCount"), QVariant(1));
    QCOMPARE(again.value("level"), QVariant("error"));

    // The host reports one acknowledged warning only: nothing to show, and
    // the other acknowledgement is forgotten.
    MessageCapture messages;
    v.answer("scene.validate", answer({keyless}, {scene("Crossing", {keyless})}));
    v.reopen();
    QCOMPARE(v.summaries.size(), 2);
    QCOMPARE(messages.of(QtInfoMsg, QStringLiteral("TROVA DUDA network dependency validation passed")).size(), 1);
    QCOMPARE(v.stored(), QStringList{"scene:2|routes/4/points"});

    // Back once more, the forgotten warning is shown again.
    v.answer("scene.validate", answer({warned, keyless}, {scene("Cut-in", {warned}), scene("Crossing", {keyless})}));
    v.reopen();
    QCOMPARE(v.summaries.size(), 3);
    QCOMPARE(v.summaries.last().value("warningCount"), QVariant(1));
    QCOMPARE(v.summaries.last().value("message"), QVariant("路网依赖核验发现 1 项警告。"));
}

// While the simulator's own window is in front the check waits; it runs
// after the return.
void TestNetworkValidation::checkWaitsForTheWorkbench()
{
    Validation v;
    v.answer("scene.validate", answer({issue("a", "error")}, {}));
    v.controller.setActivePlatform(QStringLiteral("CorvexCompatActive"));
    v.reopen();
    QVERIFY(!v.sent().contains(QStringLiteral("scene.validate")));
    v.controller.setActivePlatform(QStringLiteral("AutoActive"));
    QCoreApplication::processEvents();
    QVERIFY(v.sent().contains(QStringLiteral("scene.validate")));
    QCOMPARE(v.summaries.size(), 1);
}

QTEST_MAIN(TestNetworkValidation)
#include "tst_networkvalidation.moc"
