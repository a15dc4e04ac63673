/*
 * Runs Qt Test cases that open a workspace controller against a scripted host and compare what it
 * holds in memory, what lands in Config/simulation_config.json and which commands reach the host.
 * A fresh temporary folder is published through an application property before each test, so
 * controllers are built inside the test bodies, after any file or setting they should find. Host
 * replies are registered by command name, and the recorded commands and log rows then show what
 * the controller did and in which order. Refusal cases take the file's bytes beforehand and expect
 * them unchanged, or the old values restored.
 */
#include "LogRecords.h"
#include "MessageCapture.h"
#include "TrovaAutoCanvasController.h"
#include "WorkspaceFixture.h"
#include "WorkspaceOnHost.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <utility>

// The workspace controller's configuration files, result output settings
// and evaluation weights, against the scriptable host window.

using namespace WorkspaceFixture;

namespace {

// The host's lane change value is true so that it can be told from a file saying false:
// validFileIsNormalised writes false and expects true after opening.
const QVariantMap HostOptions{{"obstacleAffectAreaVisible", false}, {"laneChangeTrajectoryVisible", true}};

// A file that cannot be opened, does not parse or has no object at its root gives an empty object,
// so a broken file shows up as failed comparisons on its keys.
QJsonObject readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Raw bytes for before and after comparisons, which also catch a rewrite that changes only the
// layout. A file that cannot be opened reads as empty.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because QVERIFY leaves the enclosing function with a plain return when it fails.
void writeText(const QString &path, const QByteArray &content)
{
    // The Config folder need not exist yet when a test prepares its file, and opening for writing
    // does not create folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The local QFile closes on return, so the content is on disk before the caller builds a
    // controller that reads it.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A workspace whose host reports display options of its own.
struct Workspace : WorkspaceOnHost
{
    // The reply is registered through the setup callback because opening already asks for the
    // display options and writes them into the configuration file.
    Workspace()
        : WorkspaceOnHost([](ScriptedHostWindow &host) {
            host.answers.insert(QStringLiteral("simulation.visualization.read"),
                                {{"success", true}, {"data", HostOptions}});
        })
    {
        // Drops the commands that opening itself caused, so that a test can expect an exact list,
        // or none at all, from its own calls.
        link.host->commands.clear();
    }

    // Reads the controller's memory, not the file, always in the order efficiency, safety,
    // comfort. A missing key yields an invalid QVariant, which fails a comparison with numbers
    // instead of passing as zero.
    QVariantList weights() const
    {
        const QVariantMap map = controller.resultOutputConfig().value("evaluationDimensionWeights").toMap();
        return {map.value("efficiency"), map.value("safety"), map.value("comfort")};
    }
};

} // namespace

// Qt Test finds the private slots through the meta-object: initTestCase runs once, init before
// each test function and again before each data row, and a slot ending in _data supplies the rows
// of its namesake. Rows therefore never see each other's files.
class TestWorkspaceConfiguration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void missingFileIsCreated();
    void validFileIsNormalised();
    void canvasFlagsGoIntoTheFile();
    void unusableFileIsKept_data();
    void unusableFileIsKept();
    void saveRefusals_data();
    void saveRefusals();
    void defaultOutputFolderIsAbsolute();
    void resultOutputOptions();
    void outputFolderChoice();
    void weightsSaved();
    void weightsRefusedWithoutWrite();
    void weightsHostRefusalPutsEverythingBack();
    void weightsFromTheHistory_data();
    void weightsFromTheHistory();
    void runConfiguration();
    void runConfigurationRefusals_data();
    void runConfigurationRefusals();
    void displayOptions();
    void acknowledgementKey();
    void acknowledgements();

private:
    // Follows mWorkspace, so the result is valid only after init and differs from test to test.
    QString configPath() const { return mWorkspace->filePath(QStringLiteral("Config/simulation_config.json")); }

    // Lives as long as the test object and holds the logs, apart from the workspace folders that
    // are replaced for every test.
    QTemporaryDir mDir;
    // Owned by pointer so that init can swap in a new folder; destroying the old object removes
    // its folder and whatever a test left there.
    std::unique_ptr<QTemporaryDir> mWorkspace;
};

void TestWorkspaceConfiguration::initTestCase()
{
    QVERIFY(mDir.isValid());
    // Set before the logger is configured, so the folder is already known when logging starts.
    qputenv("TROVA_LOG_DIR", mDir.filePath(QStringLiteral("logs")).toLocal8Bit());
    TrovaAutoLogger::configure(true, TrovaAutoLogLevel::Debug, 500);
}

// Every test has a workspace folder of its own.
void TestWorkspaceConfiguration::init()
{
    // The new folder is created before the assignment destroys the old one, so two consecutive
    // tests cannot end up with the same path.
    mWorkspace = std::make_unique<QTemporaryDir>();
    QVERIFY(mWorkspace->isValid());
    // Also undoes the relative folder that defaultOutputFolderIsAbsolute puts into this
    // process-wide property.
    qApp->setProperty("trovaAutoWorkspaceDirectory", mWorkspace->path());
}

// Opening alone must write a complete default file; no save is called here. The default weights
// 30, 40 and 30 add up to 100, the sum a later save insists on.
void TestWorkspaceConfiguration::missingFileIsCreated()
{
    Workspace w;
    QVERIFY(w.opened);
    const QJsonObject file = readJson(configPath());
    QCOMPARE(file.value("version"), QJsonValue(1));
    QCOMPARE(file.value("outputDirectory").toString(), mWorkspace->filePath(QStringLiteral("SimuResult_AUTO")));
    QCOMPARE(file.value("communicationStatusRefreshSeconds"), QJsonValue(3));
    QCOMPARE(file.value("resultOutputEnabled"), QJsonValue(true));
    QCOMPARE(file.value("runtimeMonitoringEnabled"), QJsonValue(true));
    QCOMPARE(file.value("evaluationDimensionWeights").toObject(),
             (QJsonObject{{"efficiency", 30}, {"safety", 40}, {"comfort", 30}}));
    const QJsonObject options = file.value("visualizationOptions").toObject();
    QCOMPARE(options.value("laneChangeTrajectoryVisible"), QJsonValue(true));
    QCOMPARE(options.value("obstacleAffectAreaVisible"), QJsonValue(false));
    QCOMPARE(options.value("dispatchProgressVisible"), QJsonValue(true));
    // The host reports only two of these nine options, so the others have to be filled in by the
    // controller.
    QCOMPARE(options.size(), 9);
    // Written in the indented form.
    QVERIFY(contentOf(configPath()).contains("\n    \"version\": 1"));
    QVERIFY(hasLogRecord(QStringLiteral("info"), QStringLiteral("result.archive"),
                         QStringLiteral("action=saveConfig message=") + configPath()));
}

// A valid file is taken and written back: three seconds of refresh, its
// display keys kept unless the host or the canvas say otherwise, and weights
// that could not have been saved left as they were.
void TestWorkspaceConfiguration::validFileIsNormalised()
{
    // Absolute but not cleaned: results/../elsewhere has to come back as elsewhere, although no
    // results folder exists.
    const QString output = mWorkspace->filePath(QStringLiteral("results/../elsewhere"));
    // Each odd value tests a different treatment: 10 seconds is replaced by 3, the text "no" is no
    // boolean and leaves monitoring at true, and 50 + 30 + 30 makes 110, so the weights stay at
    // 30, 40, 30. None of them makes the file as a whole invalid.
    writeText(
        configPath(),
        QJsonDocument(
            QJsonObject{
                {"version", 1},
                {"outputDirectory", output},
                {"communicationStatusRefreshSeconds", 10},
                {"resultOutputEnabled", false},
                {"runtimeMonitoringEnabled", "no"},
                {"evaluationDimensionWeights", QJsonObject{{"efficiency", 50}, {"safety", 30}, {"comfort", 30}}},
                {"visualizationOptions",
                 QJsonObject{{"extra", "kept"}, {"laneChangeTrajectoryVisible", false}, {"linkRouteVisible", false}}},
            })
            .toJson());
    Workspace w;
    QVERIFY(w.opened);
    const QVariantMap config = w.controller.resultOutputConfig();
    QCOMPARE(config.value("directory").toString(), mWorkspace->filePath(QStringLiteral("elsewhere")));
    QCOMPARE(config.value("enabled"), QVariant(false));
    QCOMPARE(config.value("runtimeMonitoringEnabled"), QVariant(true));
    QCOMPARE(w.weights(), (QVariantList{30, 40, 30}));

    const QJsonObject file = readJson(configPath());
    QCOMPARE(file.value("communicationStatusRefreshSeconds"), QJsonValue(3));
    QCOMPARE(file.value("resultOutputEnabled"), QJsonValue(false));
    const QJsonObject options = file.value("visualizationOptions").toObject();
    // A key the controller does not know survives the rewrite, while the two known ones written as
    // false come back true: laneChangeTrajectoryVisible from the host's answer, linkRouteVisible
    // although the host does not mention it.
    QCOMPARE(options.value("extra"), QJsonValue("kept"));
    QCOMPARE(options.value("laneChangeTrajectoryVisible"), QJsonValue(true));
    QCOMPARE(options.value("linkRouteVisible"), QJsonValue(true));
    // A single file in the folder means no backup was made; those are for files that are rejected.
    QCOMPARE(QDir(mWorkspace->filePath("Config")).entryList(QDir::Files), QStringList{"simulation_config.json"});
}

// The canvas's display flags overwrite the file's and the host's.
void TestWorkspaceConfiguration::canvasFlagsGoIntoTheFile()
{
    // Without a canvas linkRouteVisible is written as true, as validFileIsNormalised shows, so
    // finding it false below proves that the canvas flag won.
    Workspace w;
    QVERIFY(w.opened);
    TrovaAutoCanvasController canvas;
    QVERIFY(canvas.setRuntimeVisualizationOptions(true, false, true, true, false, true, true));
    // Attaching the canvas is enough to rewrite the file; the test reads it straight afterwards
    // without saving.
    w.controller.setCanvasController(&canvas);
    const QJsonObject options = readJson(configPath()).value("visualizationOptions").toObject();
    QCOMPARE(options.value("parkingCountdownVisible"), QJsonValue(false));
    QCOMPARE(options.value("linkRouteVisible"), QJsonValue(false));
    QCOMPARE(options.value("dispatchProgressVisible"), QJsonValue(true));
    QCOMPARE(options.value("laneChangeTrajectoryVisible"), QJsonValue(true));
    // The canvas is declared after the workspace and so is destroyed first; detaching it keeps the
    // controller from holding a pointer to a dead object.
    w.controller.setCanvasController(nullptr);
}

// A file that cannot be taken is kept beside the normal one, never lost.
void TestWorkspaceConfiguration::unusableFileIsKept_data()
{
    // Each row breaks one rule. The version rows carry a full output path, so only the version can
    // be the cause; the last row is valid JSON whose root is an array.
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("version as text") << QByteArray(R"({"version": "1", "outputDirectory": "/tmp/out"})");
    QTest::newRow("newer version") << QByteArray(R"({"version": 2, "outputDirectory": "/tmp/out"})");
    QTest::newRow("relative output") << QByteArray(R"({"version": 1, "outputDirectory": "results"})");
    QTest::newRow("empty output") << QByteArray(R"({"version": 1, "outputDirectory": ""})");
    QTest::newRow("broken JSON") << QByteArray(R"({"version": 1, "outputDirectory": )");
    QTest::newRow("no object") << QByteArray(R"([1, 2])");
}

void TestWorkspaceConfiguration::unusableFileIsKept()
{
    QFETCH(QByteArray, content);

    writeText(configPath(), content);
    Workspace w;
    QVERIFY(w.opened);
    QVERIFY(hasLogRecord(QStringLiteral("warning"), QStringLiteral("result.archive"),
                         QStringLiteral("action=loadConfig message=仿真配置格式无效，保持默认值：") + configPath()));
    // The copy's name has a variable part, hence the pattern. Exactly one match is expected, which
    // relies on the row having started with an empty workspace folder.
    const QStringList copies =
        QDir(mWorkspace->filePath("Config")).entryList({"simulation_config.invalid-*.json"}, QDir::Files);
    QCOMPARE(copies.size(), 1);
    // Compared byte for byte: the copy holds the user's original text, not a parsed and rewritten
    // form, which broken JSON could not give anyway.
    QCOMPARE(contentOf(mWorkspace->filePath("Config/" + copies.first())), content);
    // The normal name holds a usable default file again, even where the rejected one claimed
    // version 2.
    QCOMPARE(readJson(configPath()).value("version"), QJsonValue(1));
    QVERIFY(w.rows().contains(QStringLiteral("仿真配置文件无效/已备份")));

    // The next load finds a valid file: no second copy.
    w.controller.restoreResultOutputConfig();
    QCOMPARE(QDir(mWorkspace->filePath("Config")).entryList({"simulation_config.invalid-*.json"}, QDir::Files), copies);
}

// For the profile rows the setup text is also the name of the file or folder under the workspace.
// An empty message means that the save must succeed, so PROFILE.JSON shows the extension check
// ignoring case.
void TestWorkspaceConfiguration::saveRefusals_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message");

    QTest::newRow("no content") << "no content"
                                << "至少选择一种结果输出内容后再保存配置。";
    QTest::newRow("profile is a folder") << "folder"
                                         << "外部评价配置必须是存在的绝对 JSON 文件。";
    QTest::newRow("profile missing") << "missing"
                                     << "外部评价配置必须是存在的绝对 JSON 文件。";
    QTest::newRow("profile not JSON") << "profile.txt"
                                      << "外部评价配置必须是存在的绝对 JSON 文件。";
    QTest::newRow("profile in capitals") << "PROFILE.JSON" << QString();
}

void TestWorkspaceConfiguration::saveRefusals()
{
    QFETCH(QString, setup);
    QFETCH(QString, message);

    Workspace w;
    QVERIFY(w.opened);
    // All five contents have to be off, since a single one left on is enough for the save to be
    // accepted.
    if (setup == QLatin1String("no content")) {
        for (const char *option :
             {"includeTrajectory", "includeEvents", "includeEvaluation", "includeSignals", "includeObstacles"})
            w.controller.setResultOutputOption(QLatin1String(option), false);
    } else {
        // The name "missing" is never created, "folder" becomes a directory, and the other names
        // become files containing an empty JSON object.
        const QString profile = mWorkspace->filePath(setup);
        if (setup == QLatin1String("folder"))
            QDir().mkpath(profile);
        else if (setup != QLatin1String("missing"))
            writeText(profile, "{}");
        // Stands in for the file dialog. The path is captured by value because the chooser stays
        // in the controller after this block's local variable is gone.
        w.controller.configuration().setFileChooser([profile](const QString &, const QString &, const QString &) { return profile; });
        // Choosing returns even a missing file or a folder unchanged; the profile is judged only
        // when the configuration is saved.
        QCOMPARE(w.controller.chooseEvaluationProfile(), profile);
    }
    // Taken after the options and profile are set up, so the comparison at the end covers the save
    // alone.
    const QByteArray before = contentOf(configPath());
    QCOMPARE(w.controller.saveResultOutputConfig(), message.isEmpty());
    if (message.isEmpty())
        return;
    QCOMPARE(w.controller.lastUserMessage(), message);
    QCOMPARE(w.controller.lastUserMessageLevel(), QStringLiteral("warning"));
    QCOMPARE(contentOf(configPath()), before);
}

// A workspace folder given relative still gives an absolute output folder,
// so that the configuration can be saved at all.
void TestWorkspaceConfiguration::defaultOutputFolderIsAbsolute()
{
    // The current folder belongs to the whole process, so it is remembered here and restored at
    // the end. Otherwise later tests would run inside a folder that the next init deletes.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(mWorkspace->path()));
    qApp->setProperty("trovaAutoWorkspaceDirectory", QStringLiteral("relative"));
    TrovaAutoWorkspaceController controller;
    const QString directory = controller.resultOutputConfig().value("directory").toString();
    // With the workspace as current folder, "relative" resolves to a folder below it, and both the
    // output folder and the configuration file follow that resolved path.
    QCOMPARE(directory, mWorkspace->filePath(QStringLiteral("relative/SimuResult_AUTO")));
    QVERIFY(controller.saveResultOutputConfig());
    QVERIFY(QFileInfo::exists(mWorkspace->filePath(QStringLiteral("relative/Config/simulation_config.json"))));
    QVERIFY(QDir::setCurrent(previous));
}

// Automatic finalising and exporting are coupled: turning export off also turns finalising off,
// and turning finalising on brings export back. No project is opened, so these settings work
// without one.
void TestWorkspaceConfiguration::resultOutputOptions()
{
    TrovaAutoWorkspaceController controller;
    QSignalSpy changed(&controller, &TrovaAutoWorkspaceController::resultOutputConfigChanged);
    controller.setResultOutputOption(QStringLiteral("autoExport"), false);
    QCOMPARE(controller.resultOutputConfig().value("autoFinalize"), QVariant(false));
    QCOMPARE(controller.resultOutputConfig().value("autoExport"), QVariant(false));
    controller.setResultOutputOption(QStringLiteral("autoFinalize"), true);
    QCOMPARE(controller.resultOutputConfig().value("autoExport"), QVariant(true));
    controller.setResultOutputOption(QStringLiteral("runtimeMonitoringEnabled"), false);
    controller.setResultOutputOption(QStringLiteral("runtimeMonitoringEnabled"), false);
    // Four calls but three signals: a coupled pair announces itself once, and setting monitoring
    // to false a second time changes nothing.
    QCOMPARE(changed.count(), 3);
    // Created only now, so that it collects just the warning for the unknown option. That option
    // must leave the signal count alone and still reach the user as a message.
    MessageCapture messages;
    controller.setResultOutputOption(QStringLiteral("includeVideo"), false);
    QCOMPARE(changed.count(), 3);
    QCOMPARE(controller.lastUserMessage(), QStringLiteral("未知结果输出选项：includeVideo"));
    QCOMPARE(messages.of(QtWarningMsg), QStringList{"未知结果输出选项：includeVideo"});
    // No project: nothing to read from a host.
    QCOMPARE(controller.kernelVisualizationOptions(), QVariantMap());
}

void TestWorkspaceConfiguration::outputFolderChoice()
{
    Workspace w;
    QVERIFY(w.opened);
    const QString folder = mWorkspace->filePath(QStringLiteral("chosen"));
    // Filled by the chooser through its reference capture, to show where the dialog would have
    // opened.
    QString start;
    w.controller.configuration().setFolderChooser([&](const QString &, const QString &from) {
        start = from;
        return folder + QStringLiteral("/./");
    });
    QSignalSpy changed(&w.controller, &TrovaAutoWorkspaceController::resultOutputConfigChanged);
    QCOMPARE(w.controller.chooseResultOutputDirectory(), folder);
    // Checked before the second choice, which calls the chooser again and overwrites the variable.
    QCOMPARE(start, mWorkspace->filePath(QStringLiteral("SimuResult_AUTO")));
    QCOMPARE(w.controller.chooseResultOutputDirectory(), folder);
    // Choosing the same folder twice returns it both times and adds a finished row both times, but
    // only the first choice changes the configuration. The trailing /./ is cleaned away before
    // that comparison, or the folders would look different.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("已选择结果输出目录，请保存配置后生效：") + folder);
    QCOMPARE(w.rows().mid(w.rows().size() - 2), (QStringList{"选择结果输出目录/完成", "选择结果输出目录/完成"}));
    // Chosen is not saved.
    QCOMPARE(readJson(configPath()).value("outputDirectory").toString(),
             mWorkspace->filePath(QStringLiteral("SimuResult_AUTO")));

    // Without a project the choice ends in a message and an empty path, and nothing is chosen.
    TrovaAutoWorkspaceController closed;
    QCOMPARE(closed.chooseResultOutputDirectory(), QString());
    QCOMPARE(closed.lastUserMessage(), QStringLiteral("请先打开真实项目，再选择结果输出目录。"));
}

void TestWorkspaceConfiguration::weightsSaved()
{
    Workspace w;
    QVERIFY(w.opened);
    // The reply carries the history state, and canUndo in it is what the check of
    // autoUndoAvailable at the end looks for.
    w.link.host->answers.insert(
        QStringLiteral("history.recordUiConfig"),
        {{"success", true}, {"data", QVariantMap{{"history", QVariantMap{{"canUndo", true}}}}}});
    const int rows = w.rows().size();
    QVERIFY(w.controller.saveEvaluationDimensionWeights(20, 50, 30));
    // The display options are read again before the change is recorded, because the file written
    // by a save holds them next to the weights.
    QCOMPARE(w.sent(), (QStringList{"simulation.visualization.read", "history.recordUiConfig"}));
    // Both states are sent so that the host's history can go back and forth. The keys here end in
    // Weight, unlike the plain names in the file, and weightsFromTheHistory_data uses this same
    // form.
    QCOMPARE(
        w.link.host->commands.last().second,
        (QVariantMap{{"configKey", "evaluationWeights"},
                     {"label", "评价规则权重"},
                     {"before", QVariantMap{{"efficiencyWeight", 30}, {"safetyWeight", 40}, {"comfortWeight", 30}}},
                     {"after", QVariantMap{{"efficiencyWeight", 20}, {"safetyWeight", 50}, {"comfortWeight", 30}}}}));
    QCOMPARE(w.weights(), (QVariantList{20, 50, 30}));
    QCOMPARE(readJson(configPath()).value("evaluationDimensionWeights").toObject(),
             (QJsonObject{{"efficiency", 20}, {"safety", 50}, {"comfort", 30}}));
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("评价权重已保存：效率 20、安全 50、舒适 30"));
    QCOMPARE(w.rows().mid(rows), QStringList{"保存仿真软件配置/完成"});
    QVERIFY(w.controller.autoUndoAvailable());
}

void TestWorkspaceConfiguration::weightsRefusedWithoutWrite()
{
    Workspace w;
    QVERIFY(w.opened);
    const QByteArray before = contentOf(configPath());
    // The last sums to 100 only where the addition wraps around.
    for (const QVariantList &weights : {QVariantList{0, 50, 50}, QVariantList{33, 33, 33}, QVariantList{-10, 60, 50},
                                        QVariantList{INT_MAX, INT_MAX, 102}}) {
        // 0, 50, 50 and -10, 60, 50 do add up to 100 and fail only for not being positive; three
        // times 33 gives 99. Twice INT_MAX is 2^32 - 2, and 102 more makes 2^32 + 100, of which 32
        // bits keep 100, so a plain int sum would let that row through.
        QVERIFY(
            !w.controller.saveEvaluationDimensionWeights(weights[0].toInt(), weights[1].toInt(), weights[2].toInt()));
        QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("效率、安全、舒适三个权重必须为正整数且合计 100"));
    }
    QCOMPARE(contentOf(configPath()), before);
    // The check comes before anything else: no host command is sent and the file is not touched.
    QVERIFY(w.sent().isEmpty());
    QCOMPARE(w.weights(), (QVariantList{30, 40, 30}));
}

// The host does not record the change: the weights go back, in memory and
// in the file, and no row claims a save.
void TestWorkspaceConfiguration::weightsHostRefusalPutsEverythingBack()
{
    Workspace w;
    QVERIFY(w.opened);
    // The empty message makes the controller fall back on its own general text, reported as an
    // error.
    w.link.host->answers.insert(QStringLiteral("history.recordUiConfig"), {{"success", false}, {"message", ""}});
    const int rows = w.rows().size();
    QVERIFY(!w.controller.saveEvaluationDimensionWeights(20, 50, 30));
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("TROVA DUDA 工作台命令执行失败。"));
    QCOMPARE(w.controller.lastUserMessageLevel(), QStringLiteral("error"));
    // Memory and file are compared separately, since a rollback of only one would bring the
    // refused weights back at the next load or the next save.
    QCOMPARE(w.weights(), (QVariantList{30, 40, 30}));
    QCOMPARE(readJson(configPath()).value("evaluationDimensionWeights").toObject(),
             (QJsonObject{{"efficiency", 30}, {"safety", 40}, {"comfort", 30}}));
    QVERIFY(!w.rows().mid(rows).contains(QStringLiteral("保存仿真软件配置/完成")));

    // Second way to fail: with no service there is nothing to record the change, so the save is
    // refused with a message of its own. The row count taken earlier still serves, covering both
    // attempts.
    w.controller.setProjectOpenService(nullptr);
    QVERIFY(!w.controller.saveEvaluationDimensionWeights(20, 50, 30));
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("项目命令服务不可用，评价权重未加入撤销历史。"));
    QCOMPARE(w.weights(), (QVariantList{30, 40, 30}));
    QVERIFY(!w.rows().mid(rows).contains(QStringLiteral("保存仿真软件配置/完成")));
}

// Weights from an undo or redo are taken only when they could have been
// saved; the last good entry wins and is written.
void TestWorkspaceConfiguration::weightsFromTheHistory_data()
{
    QTest::addColumn<QVariantList>("states");
    QTest::addColumn<QVariantList>("weights");
    QTest::addColumn<bool>("written");

    // Builds one history state. An invalid QVariant leaves its key out altogether, which is how
    // the missing comfort row differs from one holding a zero.
    const auto entry = [](const QVariant &efficiency, const QVariant &safety, const QVariant &comfort) {
        QVariantMap map{{"configKey", "evaluationWeights"}};
        for (const auto &[key, value] : {std::pair<const char *, QVariant>{"efficiencyWeight", efficiency},
                                         {"safetyWeight", safety},
                                         {"comfortWeight", comfort}}) {
            if (value.isValid())
                map.insert(QLatin1String(key), value);
        }
        return QVariant(map);
    };
    QTest::newRow("empty") << QVariantList() << QVariantList{30, 40, 30} << false;
    // Carries an efficiencyWeight on purpose: the configKey decides whether an entry is about
    // weights, not the keys beside it.
    QTest::newRow("other setting") << QVariantList{QVariantMap{{"configKey", "theme"}, {"efficiencyWeight", 90}}}
                                   << QVariantList{30, 40, 30} << false;
    QTest::newRow("good") << QVariantList{entry(20, 50, 30)} << QVariantList{20, 50, 30} << true;
    QTest::newRow("comfort missing") << QVariantList{entry(30, 40, QVariant())} << QVariantList{30, 40, 30} << false;
    QTest::newRow("not adding up") << QVariantList{entry(30, 40, 0)} << QVariantList{30, 40, 30} << false;
    // 20 + 50 + 30 and 10 + 10 + 80 both make 100, while 50 three times makes 150. The third entry
    // is skipped and the second stands.
    QTest::newRow("last good wins") << QVariantList{entry(20, 50, 30), entry(10, 10, 80), entry(50, 50, 50)}
                                    << QVariantList{10, 10, 80} << true;
}

void TestWorkspaceConfiguration::weightsFromTheHistory()
{
    QFETCH(QVariantList, states);
    QFETCH(QVariantList, weights);
    QFETCH(bool, written);

    Workspace w;
    QVERIFY(w.opened);
    const QByteArray before = contentOf(configPath());
    QSignalSpy changed(&w.controller, &TrovaAutoWorkspaceController::resultOutputConfigChanged);
    // Returns true even when the list is empty or no entry is usable; rejected weights are
    // ignored, not reported as a failure.
    QVERIFY(w.controller.configuration().readEvaluationWeightsEntry(states));
    QCOMPARE(w.weights(), weights);
    // One signal for the whole list, also in the row where two entries are good, so listeners do
    // not see the weights in between.
    QCOMPARE(changed.count(), written ? 1 : 0);
    QCOMPARE(contentOf(configPath()) != before, written);
}

// The run parameters go to the host, then the network is saved.
void TestWorkspaceConfiguration::runConfiguration()
{
    Workspace w;
    QVERIFY(w.opened);
    // Marked dirty first, so that the state ProjectOpen further down shows that the save cleared
    // the mark.
    w.controller.context().markProjectDirty();
    // The reply holds a key the request lacks; finding it in editorData shows that the controller
    // takes over the host's answer and not its own input.
    const QVariantMap editor{{"simulationAccuracy", 20}, {"available", true}};
    w.link.host->answers.insert(QStringLiteral("editor.saveBasic"), {{"success", true}, {"data", editor}});
    QSignalSpy editorChanged(&w.controller, &TrovaAutoWorkspaceController::editorDataChanged);
    QVERIFY(w.controller.saveSimulationConfiguration({{"simulationAccuracy", 20}, {"randomSeed", 7}}, QString()));
    QCOMPARE(w.sent().mid(w.sent().size() - 2), (QStringList{"editor.saveBasic", "file.saveNet"}));
    // The next to last command is editor.saveBasic, as the check above has just established, so
    // its arguments are read from the same position.
    const QVariantMap basic = w.link.host->commands.at(w.sent().size() - 2).second;
    QCOMPARE(basic.value("sceneId"), QVariant(QString()));
    QCOMPARE(basic.value("randomSeed"), QVariant(7));
    // A parameter the caller left out is sent with a null value. Asking for the key as well
    // matters because value() also returns a null QVariant when the key is absent.
    QVERIFY(basic.contains("simulationDurationSec") && basic.value("simulationDurationSec").isNull());
    QCOMPARE(w.controller.editorData(), editor);
    QCOMPARE(editorChanged.count(), 1);
    // The accuracy of 20 also becomes the trajectory frequency of the result output.
    QCOMPARE(w.controller.resultOutputConfig().value("trajectoryFrequencyHz"), QVariant(20));
    QCOMPARE(w.controller.projectState(), QStringLiteral("ProjectOpen"));
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("保存仿真运行配置：保存成功"));

    // Only the network save fails now. The parameters have already reached the host, which is why
    // the message says they are kept in memory only and then adds the host's own text. The
    // accuracy of 1000 is the highest value allowed.
    w.link.host->answers.insert(QStringLiteral("file.saveNet"), {{"success", false}, {"message", "磁盘已满"}});
    QVERIFY(!w.controller.saveSimulationConfiguration({{"simulationAccuracy", 1000}}, QString()));
    QCOMPARE(w.controller.lastUserMessage(),
             QStringLiteral("保存仿真运行配置：路网保存失败，仿真参数仅保留在当前内存中。 磁盘已满"));
    QCOMPARE(w.rows().last(), QStringLiteral("保存仿真运行配置/失败"));
}

// The numeric rows lie just outside the range 1 to 1000. In the last row the key is present but
// its value is invalid.
void TestWorkspaceConfiguration::runConfigurationRefusals_data()
{
    QTest::addColumn<QVariant>("accuracy");
    QTest::newRow("no number") << QVariant("fast");
    QTest::newRow("zero") << QVariant(0);
    QTest::newRow("above 1000") << QVariant(1001);
    QTest::newRow("missing") << QVariant();
}

void TestWorkspaceConfiguration::runConfigurationRefusals()
{
    QFETCH(QVariant, accuracy);

    Workspace w;
    QVERIFY(w.opened);
    const QByteArray before = contentOf(configPath());
    QVERIFY(!w.controller.saveSimulationConfiguration({{"simulationAccuracy", accuracy}}, QString()));
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("仿真精度必须是 1–1000 HZ 的有效整数。"));
    // Refused before the first command, so the host never holds parameters that the user was told
    // were not accepted.
    QVERIFY(w.sent().isEmpty());
    QCOMPARE(contentOf(configPath()), before);
}

void TestWorkspaceConfiguration::displayOptions()
{
    Workspace w;
    QVERIFY(w.opened);
    // A refusal that carries a text is shown to the user word for word.
    w.link.host->answers.insert(QStringLiteral("simulation.visualization.configure"),
                                {{"success", false}, {"message", "未知的仿真显示选项：x"}});
    QVERIFY(!w.controller.saveSimulationVisualizationConfig({{"x", true}}));
    QCOMPARE(w.controller.lastUserMessage(), QStringLiteral("未知的仿真显示选项：x"));
    QCOMPARE(w.controller.lastUserMessageLevel(), QStringLiteral("error"));
    // With the scripted refusal gone, the host's ordinary reply lets the next save succeed.
    w.link.host->answers.remove(QStringLiteral("simulation.visualization.configure"));
    // This answer replaces the earlier one and no longer names the lane change option. That option
    // stays true in the file, so a key the host stops reporting keeps its last value.
    w.link.host->answers.insert(QStringLiteral("simulation.visualization.read"),
                                {{"success", true}, {"data", QVariantMap{{"detourVisualizationVisible", false}}}});
    QVERIFY(w.controller.saveSimulationVisualizationConfig({{"detourVisualizationVisible", false}}));
    const QJsonObject options = readJson(configPath()).value("visualizationOptions").toObject();
    QCOMPARE(options.value("detourVisualizationVisible"), QJsonValue(false));
    QCOMPARE(options.value("laneChangeTrajectoryVisible"), QJsonValue(true));
}

// One key per project: the SHA-256 of its cleaned absolute path.
void TestWorkspaceConfiguration::acknowledgementKey()
{
    const QString folder = mWorkspace->filePath(QStringLiteral("projects"));
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/net.trova");
    // Worked out here independently of the controller, over the UTF-8 bytes of the path and in
    // lower case hex. Another encoding or spelling would lose the acknowledgements stored so far.
    const QString key =
        QStringLiteral("NetworkDependencyWarnings/%1/issueKeys")
            .arg(QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex()));
    const QString previous = QDir::currentPath();
    // Needed for the second form of the path, which is relative and resolves to the same file only
    // from this folder.
    QVERIFY(QDir::setCurrent(mWorkspace->path()));
    for (const QString &form : {path, QStringLiteral("projects/../projects/net.trova")}) {
        // A new controller for each form; it is gone by the end of the pass, before the settings
        // file is opened below.
        TrovaAutoWorkspaceController controller;
        controller.handleProjectSwitched(form);
        controller.configuration().storeAcknowledgedNetworkDependencyWarnings({"a"});
    }
    QVERIFY(QDir::setCurrent(previous));
    const QSettings settings(mWorkspace->filePath(QStringLiteral("Config/TROVA_AUTO_ui_settings.ini")),
                             QSettings::IniFormat);
    // Two spellings of one path must leave a single entry, not one for each.
    QCOMPARE(settings.allKeys(), QStringList{key});
    QCOMPARE(settings.value(key).toStringList(), QStringList{"a"});

    // With no project there is no path to build a key from, so storing has no effect and reading
    // gives an empty set.
    TrovaAutoWorkspaceController closed;
    closed.configuration().storeAcknowledgedNetworkDependencyWarnings({"b"});
    QCOMPARE(closed.configuration().acknowledgedNetworkDependencyWarnings(), QSet<QString>());
}

void TestWorkspaceConfiguration::acknowledgements()
{
    TrovaAutoWorkspaceController controller;
    controller.handleProjectSwitched(mWorkspace->filePath(QStringLiteral("net.trova")));
    // Three of the five count. The first uses its issueKey, the second joins source and field path
    // with a bar, and the third has neither and becomes the bar alone. The error is skipped, and
    // so is "Warning", because the severity is compared with its case.
    const QVariantMap summary{
        {"issues",
         QVariantList{QVariantMap{{"severity", "warning"}, {"issueKey", "route:3"}},
                      QVariantMap{{"severity", "warning"}, {"source", "scene:1"}, {"fieldPath", "ego.route"}},
                      QVariantMap{{"severity", "warning"}}, QVariantMap{{"severity", "error"}, {"issueKey", "route:9"}},
                      QVariantMap{{"severity", "Warning"}, {"issueKey", "route:8"}}}}};
    MessageCapture messages;
    controller.acknowledgeNetworkDependencyWarnings(summary);
    QCOMPARE(controller.configuration().acknowledgedNetworkDependencyWarnings(), (QSet<QString>{"route:3", "scene:1|ego.route", "|"}));
    QCOMPARE(messages.of(QtInfoMsg, QStringLiteral("TROVA DUDA network dependency warnings acknowledged")),
             QStringList{"TROVA DUDA network dependency warnings acknowledged: 3"});
    const QString ini = mWorkspace->filePath(QStringLiteral("Config/TROVA_AUTO_ui_settings.ini"));
    const QByteArray stored = contentOf(ini);
    // A QSet has no order of its own, so this looks for a settled order in the file.
    QVERIFY(stored.indexOf("route:3") < stored.indexOf("scene:1|ego.route"));

    // Nothing new: nothing written.
    controller.acknowledgeNetworkDependencyWarnings(summary);
    // The shorter prefix would match other wording too; the count stays at one because the second
    // call brings no new key.
    QCOMPARE(messages.of(QtInfoMsg, QStringLiteral("TROVA DUDA network dependency")).size(), 1);
    // Storing an empty set removes the entry itself instead of leaving an empty value under the
    // project's key.
    controller.configuration().storeAcknowledgedNetworkDependencyWarnings({});
    QVERIFY(QSettings(ini, QSettings::IniFormat).allKeys().isEmpty());
}

// Creates the application object before any slot runs, which init needs for its property. The moc
// output is included below because the class with Q_OBJECT is declared in this source file and not
// in a header.
QTEST_MAIN(TestWorkspaceConfiguration)
#include "tst_workspaceconfiguration.moc"
