/*
 * Drives scene signal control through the workspace controller against network files written to a
 * temporary directory. The first test makes its edits in one opened project, saves and closes it,
 * then opens the same file again and compares what it reads with copies kept from the first
 * session. The second test feeds malformed plan files to the import and compares the controllers
 * with a summary taken beforehand. Both tests share the directory and the process-wide settings
 * made in initTestCase, so that setup has to come before a project is opened.
 */
#include "ReferenceProject.h"
#include "RoadSignalLamp.h"
#include "TrovaAutoCanvasController.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// End to end through the UI bridge and the reference host window: a scene
// inherits the network's signal timing, binds a lamp, changes a cycle,
// exports its plan and imports it back; a route gets a flow with a new
// composition; the car-following parameters change; all of it is saved and
// comes back when the project is reopened.

using ReferenceProject::OpenedProject;

namespace {

// Gives an empty map when the draft has no participants, because value(0) on an empty list yields
// an invalid QVariant. Lookups chained on the result then give zeros and empty lists instead of
// asserting.
QVariantMap firstParticipant(TrovaAutoWorkspaceController *workspace)
{
    return workspace->sceneDraftData().value("participants").toList().value(0).toMap();
}

// Returns a copy of the first match, or an empty map. An entry without an id reads as 0, so
// searching for 0 would match it.
QVariantMap findById(const QVariantList &items, qint64 id)
{
    for (const QVariant &item : items) {
        if (item.toMap().value("id").toLongLong() == id)
            return item.toMap();
    }
    return {};
}

} // namespace

class TestSceneControlOnHost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void signalsFlowsAndParametersSurviveSaveAndReopen();
    void badPlanFileChangesNothing();

private:
    // Removed with its contents when the test object is destroyed, which is after the projects
    // local to the test functions are gone. Each test uses its own project file name in it.
    QTemporaryDir mDir;
};

// Qt Test runs this once before the other slots. Logs, runtime files and workspace files are all
// pointed into the temporary directory.
void TestSceneControlOnHost::initTestCase()
{
    QVERIFY(mDir.isValid());
    qputenv("TROVA_LOG_DIR", mDir.filePath(QStringLiteral("logs")).toLocal8Bit());
    qApp->setProperty("trovaAutoRuntimeDirectory", mDir.path());
    qApp->setProperty("trovaAutoWorkspaceDirectory", mDir.path());
}

void TestSceneControlOnHost::signalsFlowsAndParametersSurviveSaveAndReopen()
{
    // The helpers fill the same network in turn: the roads first, then the flows, signal plans and
    // scene library. Only the saved file reaches the controller, while this object stays as the
    // source of click positions and expected counts.
    TROVA_NET::RoadNet net;
    TROVA_NET::RoadNetSamples::build(QStringLiteral("crossroads"), net);
    TROVA_NET::RoadNetSamples::addFlows(net, 600);
    TROVA_NET::RoadNetSamples::addSignalPlans(net);
    TROVA_NET::RoadNetSamples::addSceneLibrary(net);
    const QString path = mDir.filePath(QStringLiteral("control.trova"));
    QVERIFY(TROVA_NET::RoadNetFile::save(net, path));
    const QVector<QPointF> clicks = ReferenceProject::junctionClicks(net);
    // The id is taken from the network in memory and used later against the opened project, so it
    // relies on lamp ids surviving the save to file.
    const qint64 lampId = net.signalLamps().first()->id();
    const QString planFile = mDir.filePath(QStringLiteral("信控方案.json"));
    // Declared outside the block below because they must outlive the first project; they are the
    // expected values after reopening.
    QVariantList savedPlans;
    QVariantList savedPhases;
    QString sceneKey;

    {
        // The inner block destroys the first project before the same path is opened again.
        OpenedProject project(path);
        TrovaAutoWorkspaceController *workspace = project.workspace();
        TrovaAutoCanvasController *canvas = project.bridge.canvasController();
        // Opening may finish after the constructor returns. QTRY_COMPARE keeps the event loop
        // running until the state arrives or its timeout ends.
        QTRY_COMPARE(workspace->projectState(), QStringLiteral("ProjectOpen"));
        QVERIFY2(workspace->beginNewScene(QStringLiteral("信控"), QString()), qPrintable(workspace->lastUserMessage()));
        sceneKey = workspace->selectedSceneId();

        // The network's timing, one controller per plan, lamps as bound there.
        QVERIFY2(workspace->requestEditCommand("signal.inheritNetwork"), qPrintable(workspace->lastUserMessage()));
        // The summary is a copy, so it has to be fetched again after each edit that should show in
        // it.
        QVariantMap summary = workspace->signalPlanSummary();
        QVERIFY(summary.value("available").toBool());
        QCOMPARE(summary.value("controllers").toList().size(), net.signalPlans().size());
        QVERIFY(!workspace->sceneDraftData().value("signalControlConfig").toMap().value("sourceControllerMappings")
                     .toList().isEmpty());
        const QVariantMap plan = summary.value("plans").toList().first().toMap();
        const QVariantList phases = summary.value("phases").toList();
        // A phase the lamp is not bound to yet.
        const qint64 boundPhase =
            findById(summary.value("lamps").toList(), lampId).value("phaseId").toLongLong();
        // The loop does not stop at a match, so it keeps the last phase that differs from the
        // bound one. With phases 5, 6 and 7 and the lamp on 5 it picks 7; with the lamp on 7 it
        // picks 6. An unbound lamp gives 0 and excludes none of them.
        QVariantMap lastPhase;
        for (const QVariant &phase : phases) {
            if (phase.toMap().value("id").toLongLong() != boundPhase)
                lastPhase = phase.toMap();
        }
        // Fails here if the lamp's own phase is the only one, since binding it again would prove
        // nothing.
        QVERIFY(!lastPhase.isEmpty());
        // A phase names its plan but not its controller, so the controller is found through the
        // plan. All three ids go into the binding.
        const qint64 controllerId = findById(summary.value("plans").toList(), lastPhase.value("planId").toLongLong())
                                        .value("controllerId")
                                        .toLongLong();
        QVERIFY2(workspace->requestEditCommand("signal.bindPhase", {{"signalLampId", lampId},
                                                                    {"controllerId", controllerId},
                                                                    {"phaseId", lastPhase.value("id")}}),
                 qPrintable(workspace->lastUserMessage()));
        QVariantMap lamp = findById(workspace->signalPlanSummary().value("lamps").toList(), lampId);
        QCOMPARE(lamp.value("phaseId"), lastPhase.value("id"));
        // The undo text is a prefix followed by the history label that the lamp edit was recorded
        // under.
        QCOMPARE(workspace->autoUndoLabel(), QStringLiteral("撤销：场景信号灯修改"));

        QVERIFY2(workspace->requestEditCommand("signal.savePlan", {{"planId", plan.value("id")}, {"cycleTime", 90}}),
                 qPrintable(workspace->lastUserMessage()));
        // A cycle of no time is refused and changes nothing.
        QVERIFY(!workspace->requestEditCommand("signal.savePlan", {{"planId", plan.value("id")}, {"cycleTime", 0}}));
        // Read after both the accepted 90 and the refused 0, so a cycle of 90 shows that the
        // refusal left the plan alone. This summary is also the reference for the import below.
        summary = workspace->signalPlanSummary();
        QCOMPARE(findById(summary.value("plans").toList(), plan.value("id").toLongLong()).value("cycleTime"),
                 QVariant(90.0));

        // Export, reset to the network's plan, import: the same plan again.
        QVERIFY2(workspace->requestEditCommand("signal.exportPlan", {{"filePath", planFile}}),
                 qPrintable(workspace->lastUserMessage()));
        QVERIFY(QFile::exists(planFile));
        QVERIFY(workspace->requestEditCommand("signal.resetPlan"));
        // The reset must really change the plans. Without this check an import that did nothing
        // would pass the comparisons that follow.
        QVERIFY(workspace->signalPlanSummary().value("plans") != summary.value("plans"));
        QVERIFY2(workspace->requestEditCommand("signal.importPlan", {{"filePath", planFile}}),
                 qPrintable(workspace->lastUserMessage()));
        // The lists are compared whole, so ids and order have to come back along with the cycle
        // time.
        QCOMPARE(workspace->signalPlanSummary().value("plans"), summary.value("plans"));
        QCOMPARE(workspace->signalPlanSummary().value("phases"), summary.value("phases"));
        savedPlans = summary.value("plans").toList();
        savedPhases = summary.value("phases").toList();

        // A motor route with a flow of a new composition.
        QVERIFY(workspace->startParticipantRouteCreation(QStringLiteral("motor"), QStringLiteral("lane")));
        // Emitting the canvas's signals takes the place of mouse clicks. The points must come
        // before the commit, which turns them into the route.
        for (const QPointF &click : qAsConst(clicks))
            emit canvas->routePointRequested(click.x(), click.y());
        emit canvas->routeCommitRequested();
        QVariantMap participant = firstParticipant(workspace);
        const QVariantList types = participant.value("availableVehicleTypes").toList();
        QVERIFY(!types.isEmpty());
        // Code 0 is sent for a composition that does not exist yet; its real code is read back
        // from the draft further down. The vehicle type comes from the participant's own list.
        QVERIFY2(workspace->requestEditCommand(
                     "vehicleComposition.save",
                     {{"code", 0},
                      {"name", "新建车型组成"},
                      {"participantKind", "motor"},
                      {"details", QVariantList{QVariantMap{{"vehicleTypeCode", types.first().toMap().value("code")},
                                                           {"proportion", 1}}}}}),
                 qPrintable(workspace->lastUserMessage()));
        // The same name again, in another case, is refused.
        QVERIFY(!workspace->requestEditCommand(
            "vehicleComposition.save",
            {{"code", 0},
             {"name", " 新建车型组成 "},
             {"participantKind", "motor"},
             {"details", QVariantList{QVariantMap{{"vehicleTypeCode", types.first().toMap().value("code")},
                                                  {"proportion", 1}}}}}));
        // The earlier copy predates the saved composition, so the participant is read again.
        participant = firstParticipant(workspace);
        const QVariantList compositions = participant.value("availableVehicleCompositions").toList();
        // Exactly one entry shows that the refused save, whose name differs just by a space at
        // each end, added no second composition.
        QCOMPARE(compositions.size(), 1);
        const qint64 code = compositions.first().toMap().value("code").toLongLong();
        // The routingId selects the participant to change. The interval refers to the composition
        // by code, and that reference is what makes the removal below fail.
        QVERIFY2(workspace->updateSceneDraft(
                     {{"routingId", participant.value("routingId")},
                      {"dispatchMode", 1},
                      {"dispatchTimes", QVariantList()},
                      {"dispatchIntervals",
                       QVariantList{QVariantMap{{"fromTime", 1},
                                                {"toTime", 3600},
                                                {"vehicleCount", 600},
                                                {"vehicleCompositionId", code},
                                                {"bForceDeparture", true}}}}}),
                 qPrintable(workspace->lastUserMessage()));
        QCOMPARE(firstParticipant(workspace).value("dispatchIntervals").toList().size(), 1);
        // A composition a flow uses is not removed.
        QVERIFY(!workspace->requestEditCommand("vehicleComposition.remove",
                                               {{"code", code}, {"participantKind", "motor"}}));

        // The value goes in as text and is expected back as the number 2.4.
        QVERIFY2(ReferenceProject::saveSafeTimeInterval(workspace, QStringLiteral("2.4")),
                 qPrintable(workspace->lastUserMessage()));
        QCOMPARE(workspace->modelParameterConfig().value("values").toMap().value("motor.safeTimeInterval"),
                 QVariant(2.4));

        QVERIFY2(workspace->saveCurrentScene(), qPrintable(workspace->lastUserMessage()));
        QCOMPARE(workspace->projectState(), QStringLiteral("ProjectOpen"));
        // The key must survive the save unchanged, because the scene is selected by it after
        // reopening.
        QCOMPARE(workspace->selectedSceneId(), sceneKey);
        QVERIFY(project.close());
    }

    OpenedProject reopened(path);
    TrovaAutoWorkspaceController *workspace = reopened.workspace();
    QTRY_COMPARE(workspace->projectState(), QStringLiteral("ProjectOpen"));
    // The scene list may fill after the project state changes, so selecting the key has to wait
    // for rows.
    QTRY_VERIFY(workspace->sceneModel()->rowCount() > 0);
    workspace->selectScene(sceneKey);
    QVERIFY(workspace->sceneDraftActive());
    // Waits for the plans to arrive. The phases belong to the same summary and can then be
    // compared at once.
    QTRY_COMPARE(workspace->signalPlanSummary().value("plans").toList(), savedPlans);
    QCOMPARE(workspace->signalPlanSummary().value("phases").toList(), savedPhases);
    QCOMPARE(firstParticipant(workspace).value("dispatchIntervals").toList().value(0).toMap().value("vehicleCount"),
             QVariant(600));
    // The parameters are requested explicitly here, so the value checked next is one read in the
    // reopened project.
    QVERIFY(workspace->requestEditCommand("modelParameter.read", {{"modelType", "following"}}));
    QCOMPARE(workspace->modelParameterConfig().value("values").toMap().value("motor.safeTimeInterval"), QVariant(2.4));
    QVERIFY(reopened.close());
}

// A plan file that is not a plan, or names a lamp the network lacks, is
// refused with its reason and the scene keeps its plan.
void TestSceneControlOnHost::badPlanFileChangesNothing()
{
    // A separate project file keeps this test independent of what the first one saved.
    const QString path = ReferenceProject::sample(mDir.filePath(QStringLiteral("bad.trova")), true);
    QVERIFY(!path.isEmpty());
    OpenedProject project(path);
    TrovaAutoWorkspaceController *workspace = project.workspace();
    QTRY_COMPARE(workspace->projectState(), QStringLiteral("ProjectOpen"));
    QVERIFY(workspace->beginNewScene(QStringLiteral("坏文件"), QString()));
    // Gives the scene a controller of its own, so that there is something a bad import could
    // damage.
    QVERIFY(workspace->requestEditCommand("signal.createController"));
    const QVariantMap before = workspace->signalPlanSummary();

    // Each pair is a file's text and a part of the expected message. The cases go from unparsable
    // text, through a foreign format, to well-formed plans with a broken reference: the third has
    // a valid controller 1 but lamp 999999, the fourth has plan 2 pointing at controller 7 with no
    // controllers listed.
    const QList<QPair<QByteArray, QString>> files{
        {"not json", QStringLiteral("信控方案不是有效的 JSON")},
        {R"({"format":"other","version":1})", QStringLiteral("文件不是信控方案")},
        {R"({"format":"trova-scene-signal-control","version":1,"controllers":[{"id":1,"name":"a"}],
            "plans":[{"id":2,"controllerId":1,"cycleTime":60,"phases":[{"id":3,"colorIntervals":[],
            "signalLampIdList":[999999]}]}]})",
         QStringLiteral("路网中没有信号灯 999999。")},
        {R"({"format":"trova-scene-signal-control","version":1,"controllers":[],
            "plans":[{"id":2,"controllerId":7,"cycleTime":60}]})",
         QStringLiteral("信控方案 2 所属的信号机 7 不存在。")},
    };
    for (const auto &file : files) {
        const QString planFile = mDir.filePath(QStringLiteral("bad.json"));
        QFile out(planFile);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(file.first);
        // Closing flushes the buffered text, so the import reads the complete file.
        out.close();
        QVERIFY(!workspace->requestEditCommand("signal.importPlan", {{"filePath", planFile}}));
        QVERIFY2(workspace->lastUserMessage().contains(file.second), qPrintable(workspace->lastUserMessage()));
        // Compared with the state before the loop rather than the previous pass, so a change left
        // by an earlier file would show too. The last two files carry controller lists that differ
        // from the scene's, which would expose a partly applied import.
        QCOMPARE(workspace->signalPlanSummary().value("controllers"), before.value("controllers"));
    }
    QVERIFY(project.close());
}

// Creates the application object that qApp refers to in initTestCase. The moc output is included
// below because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestSceneControlOnHost)
#include "tst_scenecontrolonhost.moc"
