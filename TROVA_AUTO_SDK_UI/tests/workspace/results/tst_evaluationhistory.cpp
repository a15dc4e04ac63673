#include "EvaluationFixture.h"
#include "WorkspaceFixture.h"
#include "TrovaAutoWorkspaceController.h"
#include "TrovaAutoWorkspaceListModel.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDesktopServices>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <utime.h>

// The stored results of the open project: listing, showing one, removing
// one or all, opening a result's folder or report; and the live result of
// the run that ended.

using namespace EvaluationFixture;

namespace {

using Model = TrovaAutoWorkspaceListModel;

// A project file "demo.trova" and an output folder in a temporary folder,
// the project open and the folder chosen for results.
struct ResultTree
{
    ResultTree()
    {
        project = dir.filePath(QStringLiteral("demo.trova"));
        writeFile(project, "network");
        output = dir.filePath(QStringLiteral("out"));
        QDir().mkpath(output);
        controller.handleProjectSwitched(project);
        controller.configuration().setFolderChooser([this](const QString &, const QString &) { return output; });
        controller.chooseResultOutputDirectory();
    }

    // A result at `relative` below the output folder, modified `age`
    // seconds ago.
    QString add(const QString &relative, const QJsonObject &json = evaluation(), int age = 0)
    {
        const QString path = writeResult(output + QLatin1Char('/') + relative, json);
        setAge(path, age);
        return path;
    }
    static void setAge(const QString &path, int seconds)
    {
        const time_t when = time(nullptr) - seconds;
        const utimbuf times{when, when};
        utime(QFile::encodeName(path).constData(), &times);
    }

    QAbstractItemModel *history() { return controller.resultArchiveModel(); }
    QStringList column(int role)
    {
        QStringList values;
        for (int row = 0; row < history()->rowCount(); ++row)
            values << history()->data(history()->index(row, 0), role).toString();
        return values;
    }
    QString shownPath() { return controller.evaluationResult().value(QStringLiteral("archivePath")).toString(); }
    QString message() { return controller.lastUserMessage(); }

    QTemporaryDir dir;
    QString project;
    QString output;
    TrovaAutoWorkspaceController controller;
};

QJsonObject named(const QString &sceneName, const QJsonObject &summary = QJsonObject())
{
    QJsonObject json = evaluation();
    json.insert("sceneName", sceneName);
    json.insert("summary", summary);
    return json;
}

// Records the URLs the system was asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    UrlRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }
};

} // namespace

class TestEvaluationHistory : public QObject
{
    Q_OBJECT

private slots:
    void listsTheProjectsResults();
    void showsAStoredResult();
    void removesOneResult();
    void clearsAllOrNothing();
    void opensTheShownResult();
    void withoutAFileManagerTheMessageSaysWhereTheResultIs();
    void liveResultWhileAStoredOneIsShown();
    void resultsStayWithTheFileAfterItsSaved();
};

void TestEvaluationHistory::listsTheProjectsResults()
{
    ResultTree t;
    t.add("g1/old", named("Old", {{"score", 87.26}, {"passed", true}, {"judgement", "通过"}}), 300);
    t.add("g1/new", named(" New "), 10);
    QJsonObject unnamed = evaluation();
    unnamed.remove("sceneName");
    unnamed.insert("runId", "run-9");
    unnamed.insert("summary", QJsonObject{{"passed", false}});
    t.add("g2/my.staging.copy", unnamed, 100);
    // Still being written, however complete.
    t.add("g2/.staging-a", named("Staging A"), 5);
    t.add("g2/b.staging", named("Staging B"), 5);
    // Another project's result, by name.
    t.add("g1/other", evaluation("other.trova"), 5);
    // One level below the output folder only, and a deeper one.
    writeResult(t.output + "/flat");
    t.add("g3/deep/run", named("Deep"), 5);
    // Linked folders are never listed, wherever they point.
    QTemporaryDir outside;
    writeResult(outside.filePath("linked-run"), named("Linked"));
    QVERIFY(QFile::link(outside.filePath("linked-run"), t.output + "/g1/linked-run"));
    QVERIFY(QFile::link(outside.path(), t.output + "/linked-group"));
    QDir().mkpath(t.output + "/g1/broken");

    t.controller.refreshEvaluationArchives();
    QCOMPARE(t.column(Model::NameRole), QStringList({"New", "run-9", "Old"}));
    QCOMPARE(t.column(Model::StatusRole), QStringList({"总分 --", "总分 0.0", "总分 87.3"}));
    QCOMPARE(t.column(Model::SummaryRole), QStringList({"", "", "通过"}));
    QCOMPARE(t.column(Model::WarningLevelRole), QStringList({"warning", "warning", "info"}));
    const QString generated =
        QDateTime::fromMSecsSinceEpoch(Q_INT64_C(1700000000000), Qt::UTC).toLocalTime().toString("yyyy-MM-dd HH:mm:ss");
    QCOMPARE(t.column(Model::TimestampRole).first(), generated);
    QCOMPARE(t.column(Model::IdRole).first(), QFileInfo(t.output + "/g1/new").absoluteFilePath());
    // The newest is shown.
    QCOMPARE(t.shownPath(), QFileInfo(t.output + "/g1/new").canonicalFilePath());
}

void TestEvaluationHistory::showsAStoredResult()
{
    ResultTree t;
    const QString stored = t.add("g/run");
    const QString other = t.add("g/other", evaluation("other.trova"));
    QTemporaryDir outside;
    const QString elsewhere = writeResult(outside.filePath("run"));
    QSignalSpy changed(&t.controller, &TrovaAutoWorkspaceController::evaluationResultChanged);

    struct Case
    {
        QString path;
        QString message;
    };
    const QList<Case> refused{
        {t.output, QStringLiteral("评价结果目录应只包含固定的 9 个文件。")},
        {elsewhere, QStringLiteral("结果归档不在当前输出目录内。")},
        {t.output + "/g/none", QStringLiteral("结果归档不在当前输出目录内。")},
        {other, QStringLiteral("评价归档不属于当前路网文件。")},
    };
    for (const Case &c : refused) {
        QVERIFY2(!t.controller.selectEvaluationArchive(c.path), qPrintable(c.path));
        QCOMPARE(t.message(), c.message);
    }
    QCOMPARE(changed.count(), 0);

    // Any valid result of the project inside the output folder, listed or not.
    QVERIFY(t.controller.selectEvaluationArchive(stored + "/."));
    QCOMPARE(changed.count(), 1);
    const QVariantMap shown = t.controller.evaluationResult();
    QCOMPARE(shown.value("archivePath").toString(), QFileInfo(stored).canonicalFilePath());
    QCOMPARE(shown.value("runId").toString(), QStringLiteral("run-1"));
    QCOMPARE(shown.value("summary").toMap().value("score").toDouble(), 87.26);
}

void TestEvaluationHistory::removesOneResult()
{
    ResultTree t;
    const QString older = t.add("g/older", named("Older"), 200);
    const QString newer = t.add("g/newer", named("Newer"), 100);
    t.controller.refreshEvaluationArchives();
    QCOMPARE(t.shownPath(), QFileInfo(newer).canonicalFilePath());

    // Not a listed row: a path that differs in case, or not listed at all.
    QDir().mkpath(t.output + "/g/NEWER");
    for (const QString &path : {QString(t.output + "/g/NEWER"), t.output, QString(t.output + "/g/none")}) {
        QVERIFY(!t.controller.removeEvaluationArchive(path));
        QCOMPARE(t.message(), QStringLiteral("待移除的评价历史不存在或不属于当前路网"));
    }
    QVERIFY(QFileInfo::exists(t.output + "/g/NEWER"));

    // A file another process holds: nothing goes.
    {
        LockHolder holder(newer + "/评价报告.html", QStringLiteral("flock"));
        QVERIFY(holder.locked);
        QVERIFY(!t.controller.removeEvaluationArchive(newer));
        QCOMPARE(t.message(), QStringLiteral("文件占用，移除失败"));
        QCOMPARE(QDir(newer).entryList(QDir::Files).size(), 9);
    }

    // The shown one goes; the newest remaining is shown.
    QVERIFY(t.controller.removeEvaluationArchive(newer));
    QCOMPARE(t.message(), QStringLiteral("评价历史已移除"));
    QVERIFY(!QFileInfo::exists(newer));
    QCOMPARE(t.column(Model::NameRole), QStringList({"Older"}));
    QCOMPARE(t.shownPath(), QFileInfo(older).canonicalFilePath());

    // A listed folder replaced by a link to elsewhere is not followed.
    QTemporaryDir outside;
    const QString target = writeResult(outside.filePath("run"));
    QVERIFY(QDir(older).removeRecursively());
    QVERIFY(QFile::link(target, older));
    QVERIFY(!t.controller.removeEvaluationArchive(older));
    QCOMPARE(t.message(), QStringLiteral("待移除的评价历史不存在或不属于当前路网"));
    QCOMPARE(QDir(target).entryList(QDir::Files).size(), 9);
}

void TestEvaluationHistory::clearsAllOrNothing()
{
    ResultTree t;
    const QStringList runs{t.add("g/a", named("A"), 30), t.add("g/b", named("B"), 20), t.add("h/c", named("C"), 10)};
    t.controller.refreshEvaluationArchives();
    QCOMPARE(t.column(Model::NameRole), QStringList({"C", "B", "A"}));
    {
        // One locked file in the third result: nothing is deleted.
        LockHolder holder(runs[0] + "/车辆状态.csv", QStringLiteral("lockf"));
        QVERIFY(holder.locked);
        QVERIFY(!t.controller.clearEvaluationArchives());
        QCOMPARE(t.message(), QStringLiteral("文件占用，移除失败"));
        for (const QString &run : runs)
            QVERIFY(QFileInfo::exists(run));
    }
    QSignalSpy changed(&t.controller, &TrovaAutoWorkspaceController::evaluationResultChanged);
    QVERIFY(t.controller.clearEvaluationArchives());
    QCOMPARE(t.message(), QStringLiteral("评价历史已清空"));
    for (const QString &run : runs)
        QVERIFY(!QFileInfo::exists(run));
    QCOMPARE(t.history()->rowCount(), 0);
    QVERIFY(t.controller.evaluationResult().isEmpty());
    QCOMPARE(changed.count(), 1);

    QVERIFY(!t.controller.clearEvaluationArchives());
    QCOMPARE(t.message(), QStringLiteral("当前没有可清空的评价历史"));
}

void TestEvaluationHistory::opensTheShownResult()
{
    UrlRecorder urls;
    ResultTree t;
    QVERIFY(!t.controller.openResultDirectory());
    QCOMPARE(t.message(), QStringLiteral("当前没有可打开的结果目录。"));
    QVERIFY(!t.controller.openResultReport());
    QCOMPARE(t.message(), QStringLiteral("当前没有可打开的评价报告。"));

    const QString run = QFileInfo(t.add("g/run")).canonicalFilePath();
    t.controller.refreshEvaluationArchives();
    QVERIFY(t.controller.openResultDirectory());
    QVERIFY(t.controller.openResultReport());
    QCOMPARE(urls.opened, QList<QUrl>({QUrl::fromLocalFile(run), QUrl::fromLocalFile(run + "/评价报告.html")}));

    // A live result naming a folder outside the output folder is not opened.
    QTemporaryDir outside;
    writeResult(outside.filePath("run"));
    t.controller.releaseEvaluationArchiveSelection();
    QVariantMap map = WorkspaceFixture::library();
    map.insert({{"runGeneration", 3},
                {"resultProjectSessionToken", 7},
                {"resultRunGeneration", 3},
                {"resultContractVersion", 3},
                {"resultState", "ready"},
                {"resultRunId", "run-live"},
                {"resultArchivePath", outside.filePath("run")},
                {"evaluationSummary", QVariantMap{{"score", 91}}}});
    t.controller.refreshFromWorkspaceSnapshot(WorkspaceFixture::snapshot(map, true));
    QCOMPARE(t.shownPath(), outside.filePath("run"));
    QVERIFY(!t.controller.openResultDirectory());
    QCOMPARE(t.message(), QStringLiteral("当前没有可打开的结果目录。"));
    QVERIFY(!t.controller.openResultReport());
    QCOMPARE(urls.opened.size(), 2);
}

// A machine without a file manager or browser: the message says where the
// folder and the report are, to open them by hand.
void TestEvaluationHistory::withoutAFileManagerTheMessageSaysWhereTheResultIs()
{
    ResultTree t;
    const QString run = QFileInfo(t.add("g/run")).canonicalFilePath();
    t.controller.refreshEvaluationArchives();
    const QRegularExpression noHandler(QStringLiteral("openUrl|openDocument|launcher"));
    QTest::ignoreMessage(QtWarningMsg, noHandler);
    QVERIFY(!t.controller.openResultDirectory());
    QCOMPARE(t.message(), QStringLiteral("系统无法打开结果目录。文件夹位于：") + run);
    QTest::ignoreMessage(QtWarningMsg, noHandler);
    QVERIFY(!t.controller.openResultReport());
    QCOMPARE(t.message(), QStringLiteral("系统无法打开评价报告。文件位于：") + run + QStringLiteral("/评价报告.html"));
}

// While the history shows a stored result (even none), a live result that
// arrives is kept aside and shown once the history is let go.
void TestEvaluationHistory::liveResultWhileAStoredOneIsShown()
{
    ResultTree t;
    t.controller.refreshEvaluationArchives();
    QVERIFY(t.controller.evaluationResult().isEmpty());

    QVariantMap map = WorkspaceFixture::library();
    map.insert({{"runGeneration", 4},
                {"resultProjectSessionToken", 7},
                {"resultRunGeneration", 4},
                {"resultContractVersion", 3},
                {"resultState", "finalizing"}});
    QSignalSpy calculating(&t.controller, &TrovaAutoWorkspaceController::evaluationCalculatingChanged);
    QSignalSpy completed(&t.controller, &TrovaAutoWorkspaceController::evaluationCompleted);
    t.controller.refreshFromWorkspaceSnapshot(WorkspaceFixture::snapshot(map, true));
    QVERIFY(t.controller.evaluationCalculating());

    const QString run = t.add("g/live");
    map.insert({{"resultState", "warning"},
                {"resultRunId", "run-4"},
                {"resultArchivePath", run},
                {"evaluationSummary", QVariantMap{{"score", 55}}}});
    t.controller.refreshFromWorkspaceSnapshot(WorkspaceFixture::snapshot(map, true));
    QCOMPARE(completed.count(), 1);
    QVERIFY(!t.controller.evaluationCalculating());
    QCOMPARE(calculating.count(), 2);
    // The history was read again with the new result in it.
    QCOMPARE(t.history()->rowCount(), 1);
    QVERIFY(t.controller.evaluationResult().isEmpty());

    t.controller.releaseEvaluationArchiveSelection();
    QCOMPARE(t.controller.evaluationResult().value("runId").toString(), QStringLiteral("run-4"));
    QCOMPARE(t.shownPath(), run);
}

// A result of the project as it was at the run, listed and shown; then a
// scene edited and saved changes the file's content and fingerprint: the
// result still belongs to the file of that name. One written under another
// name with the same content belongs to it as well.
void TestEvaluationHistory::resultsStayWithTheFileAfterItsSaved()
{
    ResultTree t;
    const QString atRun = QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayLiteral("network"), QCryptographicHash::Sha256).toHex());
    QCOMPARE(TrovaAutoEvaluationDirectory::projectSha256(t.project), atRun);
    const QString stored = t.add("g/run", named("Run", {{"score", 70.0}}), 20);
    t.add("g/renamed", evaluation("renamed.trova", atRun), 30);
    t.controller.refreshEvaluationArchives();
    QCOMPARE(t.column(Model::NameRole), QStringList({"Run", "Cut-in"}));

    writeFile(t.project, "network, a scene edited and saved");
    QVERIFY(TrovaAutoEvaluationDirectory::projectSha256(t.project) != atRun);
    QJsonObject edited = named("Run", {{"score", 70.0}});
    edited.insert("sourceNetSha256", atRun.toUpper());
    t.add("g/run", edited, 20);
    t.controller.refreshEvaluationArchives();
    QCOMPARE(t.column(Model::NameRole), QStringList({"Run"}));
    QCOMPARE(t.shownPath(), QFileInfo(stored).canonicalFilePath());
    QVERIFY(t.controller.selectEvaluationArchive(stored));
    QVERIFY(t.controller.removeEvaluationArchive(stored));
    QCOMPARE(t.message(), QStringLiteral("评价历史已移除"));
}

QTEST_MAIN(TestEvaluationHistory)
#include "tst_evaluationhistory.moc"
