/*
 * Pins down what the workspace controller exposes through Qt's meta-object system. A table of
 * property names and values is checked against newly built controllers, the declaration is walked
 * through `QMetaObject` for signal order, counts and read-only properties, and a draft change is
 * checked for the signals that must follow it. Properties are read by name, so a renamed one fails
 * here even where C++ callers would still compile.
 */
#include "OwnRuntimeFolder.h"
#include "WorkspaceFixture.h"

#include <QMetaMethod>
#include <QSignalSpy>
#include <QtTest>

// The workspace controller's face: its declaration, its state at
// construction, and the signals that follow a change of the draft.

using namespace WorkspaceFixture;

class TestWorkspaceController : public QObject
{
    Q_OBJECT

private slots:
    void initialState_data();
    void initialState();
    void declaration();
    void draftChangeAnnouncesWhatDependsOnIt();

private:
    // As a member it exists before the first test slot runs and lasts as long as the test object.
    OwnRuntimeFolder mRuntime;
};

void TestWorkspaceController::initialState_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");

    // The property name doubles as the row's name, so a failure report tells which property
    // differs.
    const auto row = [](const char *property, const QVariant &value) {
        QTest::newRow(property) << QByteArray(property) << value;
    };
    row("activePlatform", "AutoActive");
    row("projectState", "NoProject");
    row("sceneState", "NoScene");
    row("sceneSaveState", "NoScene");
    row("simulationState", "SimIdle");
    row("simulationMode", "preview");
    row("simulationModeText", "虚拟仿真");
    row("simulationStatusText", "虚拟仿真待开始");
    row("replayState", "ReplayIdle");
    row("replayStatusText", "尚未加载回放。");
    row("rightTab", "participants");
    row("monitorTab", "metrics");
    row("participantSubTab", "ego");
    row("elementSubTab", "signal");
    row("sceneTypeFilter", "fragment");
    row("runtimeEventFilter", "collision");
    row("lastUserMessageLevel", "info");
    row("simulationMultiplier", 1);
    row("simulationFps", 0);
    // Without a project or scene, starting is disabled, while scene editing is not locked.
    row("simulationStartEnabled", false);
    row("sceneEditLocked", false);
    row("autoUndoLabel", "撤销");
    row("autoRedoLabel", "重做");
    row("continuousSceneFeatureEnabled", false);
    // The order counts in this comparison. The starting multiplier of 1 is the first entry.
    row("simulationSpeedMultipliers", QVariantList{1, 2, 5, 10, 20, 50, 100, 1000});
}

void TestWorkspaceController::initialState()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);

    TrovaAutoWorkspaceController controller;
    // An unknown name yields an invalid `QVariant`, so a misspelled or removed property fails
    // instead of passing unnoticed.
    QCOMPARE(controller.property(property.constData()), value);
}

// Declared whole at once, so that later work fills bodies only: the
// signals in their order, and the counts of properties and invokables.
void TestWorkspaceController::declaration()
{
    TrovaAutoWorkspaceController controller;
    const QMetaObject *meta = controller.metaObject();
    QStringList signalNames;
    int invokables = 0;
    // Starting at `methodOffset` leaves out what `QObject` itself declares. Slots fall in neither
    // group. A method with default arguments has a further entry for each shorter form, and those
    // count too.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal)
            signalNames << QString::fromLatin1(method.methodSignature());
        else if (method.methodType() == QMetaMethod::Method)
            ++invokables;
    }
    QCOMPARE(signalNames.size(), 56);
    QCOMPARE(signalNames.first(), QStringLiteral("activePlatformChanged()"));
    // Positions are zero-based. A signal inserted earlier shifts this index and the one below, so
    // the two show roughly where the order broke.
    QCOMPARE(signalNames.indexOf("sceneValidationFinished(bool)"), 25);
    QCOMPARE(signalNames.indexOf("networkDependencyValidationFinished(QVariantMap)"), 50);
    QCOMPARE(signalNames.last(), QStringLiteral("externalCommunicationItemsChanged()"));
    QCOMPARE(meta->propertyCount() - meta->propertyOffset(), 107);
    QCOMPARE(invokables, 125);

    // Every property is read-only, and each list model is there and empty.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        QVERIFY2(!property.isWritable(), property.name());
        // QML bindings can follow a property if it has a notify signal or never changes, so one of
        // the two is required.
        QVERIFY2(property.hasNotifySignal() || property.isConstant(), property.name());
        // For a property that isn't a list model the cast gives null, and the row count check is
        // skipped.
        if (auto *model = qvariant_cast<QAbstractListModel *>(property.read(&controller)))
            QCOMPARE(model->rowCount(), 0);
    }
}

void TestWorkspaceController::draftChangeAnnouncesWhatDependsOnIt()
{
    TrovaAutoWorkspaceController controller;
    QSignalSpy controls(&controller, &TrovaAutoWorkspaceController::simulationControlsChanged);
    QSignalSpy saveState(&controller, &TrovaAutoWorkspaceController::sceneSaveStateChanged);
    QSignalSpy stats(&controller, &TrovaAutoWorkspaceController::sceneChangeStatsChanged);
    // Emitted directly, with no project open, so the counts come from the controller's own
    // connections. One draft change must give exactly one of each dependent signal, not repeats.
    emit controller.sceneDraftChanged();
    QCOMPARE(controls.count(), 1);
    QCOMPARE(saveState.count(), 1);
    QCOMPARE(stats.count(), 1);
}

QTEST_MAIN(TestWorkspaceController)
#include "tst_workspacecontroller.moc"
