/*
 * Checks the names that the workbench and its hosts share, in two ways. The first test looks the
 * names up in the meta-objects of both host classes and their views, without building a window.
 * The second saves a sample network, opens it in a real HostMainWindow, and sends one long script
 * of commands whose later steps rely on the state left by earlier ones.
 */
#include "HostMainWindow.h"
#include "RoadGeometry.h"
#include "RoadLane.h"
#include "RoadLink.h"
#include "RoadNetFile.h"
#include "RoadNetSamples.h"
#include "RoadNetworkView.h"
#include "ScriptedHostView.h"
#include "ScriptedHostWindow.h"
#include "TrovaAutoHostProtocol.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace TrovaAutoHostProtocol;

namespace {

// A member the workbench calls, by its protocol name and its argument list.
struct Member
{
    const char *name;
    const char *arguments;

    // Joins the two parts into the form the meta-object lookup expects, such as a name followed by
    // "(QString,QVariantMap)".
    QByteArray signature() const { return QByteArray(name) + arguments; }
};

// The argument lists must be in Qt's normalized form, without spaces, const or references, because
// indexOfMethod() compares signatures as text. "(QString, QVariantMap)" would not be found.
const Member hostMembers[] = {
    {HostMember::WorkspaceCommand, "(QString,QVariantMap)"},
    {HostMember::WorkspaceSnapshot, "()"},
    {HostMember::RuntimeSnapshotForUi, "()"},
    {HostMember::RuntimeSnapshot, "()"},
    {HostMember::TakeGraphicsView, "()"},
    {HostMember::RestoreGraphicsView, "()"},
    {HostMember::EvaluationPendingForClose, "()"},
    {HostMember::OpenFileByPath, "(QString)"},
};

const Member viewMembers[] = {
    {ViewMember::PrepareCanvas, "()"},
    {ViewMember::SetVisualProfile, "(bool)"},
    {ViewMember::RestoreCanvasInput, "()"},
};

} // namespace

// The workbench, the reference host and the scriptable host double speak
// the protocol by the names of TrovaAutoHostProtocol: both hosts offer every
// member the workbench calls by those names, and the reference host answers
// every command key the workbench sends of its own.
class TestHostProtocol : public QObject
{
    Q_OBJECT

private slots:
    void hostsOfferEveryMember();
    void referenceHostAnswersTheWorkbenchsCommands();
};

void TestHostProtocol::hostsOfferEveryMember()
{
    // Each pair joins a host window class with its view class. Calls made by name fail at run time
    // and not when compiling, so a renamed member would otherwise go unnoticed until it is called.
    const QList<QPair<const QMetaObject *, const QMetaObject *>> hosts{
        {&HostMainWindow::staticMetaObject, &RoadNetworkView::staticMetaObject},
        {&ScriptedHostWindow::staticMetaObject, &ScriptedHostView::staticMetaObject}};
    for (const auto &[host, view] : hosts) {
        for (const Member &member : hostMembers)
            QVERIFY2(host->indexOfMethod(member.signature()) >= 0, qPrintable(member.signature()));
        // Unlike the members above, this constant is passed as it is, so it has to hold the
        // signal's full signature, arguments included.
        QVERIFY(host->indexOfSignal(HostSignal::OpenNetFileSelected) >= 0);
        for (const Member &member : viewMembers)
            QVERIFY2(view->indexOfMethod(member.signature()) >= 0, qPrintable(member.signature()));
        QVERIFY(view->indexOfProperty(ViewProperty::SceneScale) >= 0);
    }
}

void TestHostProtocol::referenceHostAnswersTheWorkbenchsCommands()
{
    QTemporaryDir dir;
    TROVA_NET::RoadNet net;
    QVERIFY(TROVA_NET::RoadNetSamples::build(QStringLiteral("straight"), net));
    // The library commands further down address folders and scenes by number, so these must be in
    // the network before it is saved and opened.
    TROVA_NET::RoadNetSamples::addSceneLibrary(net);
    const QString path = dir.filePath(QStringLiteral("net.trova"));
    QVERIFY(TROVA_NET::RoadNetFile::save(net, path));

    HostWindowConfig config;
    config.compatHost = true;
    HostMainWindow host(config);
    // An ego vehicle's lane-level route along the first link.
    QVariantList points;
    const TROVA_NET::RoadLane *lane = net.link(1)->lanes().first();
    // The shares are fractions of the lane's length: on a lane 100 long the points lie at 20 and
    // 60, in driving order.
    for (const qreal share : {0.2, 0.6}) {
        const QPointF point = TROVA_NET::RoadGeometry::pointAt(lane->centerLine(), lane->length() * share);
        // Y changes sign between the road geometry and the protocol: a point at (30, 5) is sent as
        // (30, -5).
        points << QVariantMap{{RoutePoint::X, point.x()}, {RoutePoint::Y, -point.y()}};
    }
    const QVariantMap route{{Payload::ParticipantKind, "ego"}, {Payload::RouteLevel, "lane"},
                            {Payload::RouteName, "主车路径1"}, {Payload::SceneId, "scene:1"},
                            {Payload::Points, points},         {Payload::VehicleTypeCode, 0}};
    QVariantMap preview = route;
    // The preview is tried with just the first point, as for a route still being drawn, while
    // RoutingCreate gets both.
    preview.insert(Payload::Points, points.mid(0, 1));
    const QVariantMap withPath{{QLatin1String(Payload::Path), path}};
    const QVariantMap withCopy{{QLatin1String(Payload::Path), dir.filePath(QStringLiteral("copy.trova"))}};
    // The order is part of the test, since one host runs the whole list. The file is opened first,
    // a draft is begun before it is updated, read and committed, and scenes and folders are
    // renamed and moved before they are removed. The library commands use fixed ids, so a step
    // inserted or moved can make a later one miss its target. FileNewNet comes last because it
    // replaces the network the others work on.
    const QList<QPair<const char *, QVariantMap>> commands{
        {Command::FileOpenNet, withPath},
        {Command::FileSaveNetAs, withCopy},
        {Command::FileSaveNet, {}},
        {Command::SceneDraftBegin, {{Payload::SceneKey, "scene:1"}}},
        {Command::RoutingPreview, preview},
        {Command::RoutingCreate, route},
        {Command::SceneDraftUpdate, {{Payload::RoutingId, 1}, {Payload::Name, "主车"}}},
        {Command::SceneDraftCheckpoint, {{Payload::HistoryLabel, "route"}}},
        {Command::SceneDraftRead, {}},
        {Command::SceneDraftCommit, {}},
        {Command::HistoryDiscardUnsaved, {}},
        {Command::SceneSignalShowNetwork, {}},
        {Command::SceneSignalRestoreAuto, {}},
        {Command::ManualDriveNeutralize, {}},
        {Command::SimStop, {}},
        {Command::SceneLibraryFolderCreate, {{Payload::SceneType, "fragment"}, {Payload::Name, "New"}}},
        {Command::SceneLibraryFolderRename, {{Payload::FolderId, 1}, {Payload::Name, "Crossings"}}},
        {Command::SceneLibraryFolderMove, {{Payload::FolderId, 2}, {Payload::TargetIndex, 0}}},
        {Command::SceneLibrarySceneMove,
         {{Payload::SceneType, "fragment"}, {Payload::SceneId, 2}, {Payload::FolderId, 1}}},
        {Command::SceneLibrarySelectionDuplicate,
         {{Payload::SceneType, "fragment"}, {Payload::SelectionType, "folder"}, {Payload::FolderId, 1}}},
        {Command::SceneRename, {{Payload::SceneId, 2}, {Payload::Name, "Hard brake"}}},
        {Command::ContinuousRename, {{Payload::SceneId, 2}, {Payload::Name, "Loop"}}},
        {Command::SceneRemove, {{Payload::SceneId, 2}}},
        {Command::ContinuousRemove, {{Payload::SceneId, 2}}},
        {Command::SceneLibraryFolderRemove, {{Payload::FolderId, 2}}},
        {Command::HistoryTransactionBegin, {{Payload::Label, "batch"}}},
        {Command::HistoryTransactionEnd, {}},
        {Command::HistoryUndo, {}},
        {Command::HistoryRedo, {}},
        {Command::HistoryRecordUiConfig,
         {{Payload::ConfigKey, UiConfig::EvaluationWeights},
          {Payload::Before, QVariantMap()},
          {Payload::After, QVariantMap()}}},
        {Command::FileSaveSceneList, {}},
        {Command::SceneDraftCancel, {}},
        {Command::ContinuousDraftCancel, {}},
        {Command::SimulationVisualizationRead, {}},
        {Command::SimulationVisualizationConfigure, {}},
        {Command::EditorSaveBasic, {{Payload::SimulationAccuracy, 10}}},
        {Command::EditorRead, {{Payload::SceneId, "scene:1"}}},
        {Command::SignalOpenPlan, {{Payload::SelectedSceneId, "scene:1"}, {Payload::Silent, true}}},
        {Command::SceneValidate, {{Payload::Scope, ValidationScope::NetworkDependencies}}},
        {Command::ContinuousDraftBegin, {{Payload::Name, "Loop"}}},
        {Command::ContinuousDraftUpdate, {{SceneLibraryItem::Segments, QVariantList{QVariantMap{
                                                                           {SceneLibraryItem::FragmentSceneId, 1}}}}}},
        {Command::ContinuousDraftCheckpoint, {{Payload::HistoryLabel, "loop"}}},
        {Command::SceneDraftRead, {}},
        {Command::ContinuousDraftCommit, {}},
        {Command::FileNewNet, {}},
    };
    for (const auto &command : commands) {
        const QVariantMap answer = host.trovaAutoWorkspaceCommand(QLatin1String(command.first), command.second);
        // The first refused command ends the test, so later steps never run on a state they don't
        // expect. The host's message is printed as the reason.
        QVERIFY2(answer.value(QLatin1String(Answer::Success)).toBool(),
                 qPrintable(answer.value(QLatin1String(Answer::Message)).toString()));
    }
    // Read after FileNewNet, so a new network that was never saved must also give a valid snapshot
    // with a session token.
    const QVariantMap snapshot = host.trovaAutoWorkspaceSnapshot();
    QVERIFY(snapshot.value(QLatin1String(Snapshot::Valid)).toBool());
    QVERIFY(snapshot.contains(QLatin1String(Snapshot::ProjectSessionToken)));
}

// The macro creates the application object before the tests run; HostMainWindow is a widget and
// cannot be built without one.
QTEST_MAIN(TestHostProtocol)
#include "tst_hostprotocol.moc"
