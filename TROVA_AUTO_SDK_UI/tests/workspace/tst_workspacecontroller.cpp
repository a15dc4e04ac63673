#include "MessageCapture.h"
#include "OwnRuntimeFolder.h"
#include "WorkspaceFixture.h"

#include <QMetaMethod>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

// The workspace controller's core: its declaration and state at
// construction, the user message, the operation log and numbered names.

using namespace WorkspaceFixture;

class TestWorkspaceController : public QObject
{
    Q_OBJECT

private slots:
    void initialState_data();
    void initialState();
    void declaration();
    void draftChangeAnnouncesWhatDependsOnIt();
    void userMessageAlwaysAnnounced();
    void operationLogKeepsTwentyRows();
    void operationLogFeedsTheEventLog();
    void operationLogCount();
    void operationLogText_data();
    void operationLogText();
    void nextAvailableItemName_data();
    void nextAvailableItemName();

private:
    OwnRuntimeFolder mRuntime;
};

void TestWorkspaceController::initialState_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");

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
    row("simulationStartEnabled", false);
    row("sceneEditLocked", false);
    row("autoUndoLabel", "撤销");
    row("autoRedoLabel", "重做");
    row("continuousSceneFeatureEnabled", false);
    row("simulationSpeedMultipliers", QVariantList{1, 2, 5, 10, 20, 50, 100, 1000});
}

void TestWorkspaceController::initialState()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);

    TrovaAutoWorkspaceController controller;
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
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal)
            signalNames << QString::fromLatin1(method.methodSignature());
        else if (method.methodType() == QMetaMethod::Method)
            ++invokables;
    }
    QCOMPARE(signalNames.size(), 52);
    QCOMPARE(signalNames.first(), QStringLiteral("activePlatformChanged()"));
    QCOMPARE(signalNames.indexOf("sceneValidationFinished(bool)"), 23);
    QCOMPARE(signalNames.indexOf("networkDependencyValidationFinished(QVariantMap)"), 46);
    QCOMPARE(signalNames.last(), QStringLiteral("externalCommunicationItemsChanged()"));
    QCOMPARE(meta->propertyCount() - meta->propertyOffset(), 100);
    QCOMPARE(invokables, 106);

    // Every property is read-only, and each list model is there and empty.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        QVERIFY2(!property.isWritable(), property.name());
        QVERIFY2(property.hasNotifySignal() || property.isConstant(), property.name());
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
    emit controller.sceneDraftChanged();
    QCOMPARE(controls.count(), 1);
    QCOMPARE(saveState.count(), 1);
    QCOMPARE(stats.count(), 1);
}

void TestWorkspaceController::userMessageAlwaysAnnounced()
{
    TrovaAutoWorkspaceController controller;
    QSignalSpy spy(&controller, &TrovaAutoWorkspaceController::userMessageChanged);
    controller.setUserMessage(QStringLiteral("同一条"), QStringLiteral("warning"));
    controller.setUserMessage(QStringLiteral("同一条"), QStringLiteral("warning"));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(controller.lastUserMessage(), QStringLiteral("同一条"));
    QCOMPARE(controller.lastUserMessageLevel(), QStringLiteral("warning"));
}

void TestWorkspaceController::operationLogKeepsTwentyRows()
{
    TrovaAutoWorkspaceController controller;
    QSignalSpy spy(&controller, &TrovaAutoWorkspaceController::operationLogTextChanged);
    for (int i = 1; i <= 21; ++i)
        controller.appendOperationLog(QStringLiteral("操作%1").arg(i), QStringLiteral("operation"),
                                      QStringLiteral("完成"), QString(), QStringLiteral("info"));
    QCOMPARE(spy.count(), 21);
    QCOMPARE(controller.operationLogTextRevision(), 21);
    QAbstractItemModel *model = controller.operationLogModel();
    QCOMPARE(model->rowCount(), 20);
    QCOMPARE(model->data(model->index(0, 0), Qt::UserRole + 1).toString(), QStringLiteral("operation:2"));
    QCOMPARE(model->data(model->index(19, 0), Qt::UserRole + 1).toString(), QStringLiteral("operation:21"));
    QCOMPARE(model->data(model->index(19, 0), Qt::UserRole + 2).toString(), QStringLiteral("操作21"));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"))
                .match(model->data(model->index(19, 0), Qt::UserRole + 7).toString())
                .hasMatch());
}

void TestWorkspaceController::operationLogFeedsTheEventLog()
{
    TrovaAutoWorkspaceController controller;
    controller.appendOperationLog("仿真方式切换", "simulation", "完成", "a", "info");
    controller.appendOperationLog("保存路网", "file", "失败", "b", "warning");
    controller.appendOperationLog("保存路网", "file", "失败", "c", "error");
    controller.appendOperationLog("回放", "replay", "未执行", "d", "danger");
    QAbstractItemModel *events = controller.eventLogModel();
    // Newest first.
    QStringList details;
    for (int row = 0; row < events->rowCount(); ++row)
        details << events->data(events->index(row, 0), Qt::UserRole + 5).toString();
    QCOMPARE(details, (QStringList{"d", "c", "a"}));
    QCOMPARE(events->data(events->index(0, 0), Qt::UserRole + 1).toString(), QStringLiteral("event:3"));
}

void TestWorkspaceController::operationLogCount()
{
    TrovaAutoWorkspaceController controller;
    for (const char *level : {"info", "warning", "danger", "error", "info"})
        controller.appendOperationLog("t", "edit", "完成", "", QString::fromLatin1(level));
    QCOMPARE(controller.operationLogCount(QStringLiteral("warning")), 3);
    QCOMPARE(controller.operationLogCount(QStringLiteral("all")), 5);
    QCOMPARE(controller.operationLogCount(QString()), 5);
}

void TestWorkspaceController::operationLogText_data()
{
    QTest::addColumn<QStringList>("row"); // title, category, detail, level
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("lightTheme");
    QTest::addColumn<QString>("text"); // after the time

    QTest::newRow("no detail, light") << QStringList{"保存路网", "file", "", "info"} << "all" << true
                                      << " <b><span style=\"color:#33d081\">文件</span></b> "
                                         "<span style=\"color:#000000\">保存路网</span>";
    QTest::newRow("detail, dark") << QStringList{"打开路网", "operation", "net.trova，耗时 0.5s", "warning"} << "all"
                                  << false
                                  << " <b><span style=\"color:#ffb13d\">操作</span></b> "
                                     "<span style=\"color:#d7e9ff\">打开路网：net.trova，耗时 0.5s</span>";
    QTest::newRow("connection test") << QStringList{"主车连接测试", "runtime", "延迟 3 ms", "danger"} << "all" << true
                                     << " <b><span style=\"color:#ff4d5f\">主车连接测试：</span></b>"
                                        "<span style=\"color:#000000\">延迟 3 ms</span>";
    QTest::newRow("connection test without detail")
        << QStringList{"主车连接测试", "runtime", "", "info"} << "all" << true
        << " <b><span style=\"color:#33d081\">主车连接测试</span></b><span style=\"color:#000000\"></span>";
    // Host and user texts are escaped, and filled in one pass.
    QTest::newRow("markup and placeholders")
        << QStringList{"<b>%1</b>", "其他 & co", "\"%2\"", "error"} << "warning" << true
        << " <b><span style=\"color:#ff4d5f\">其他 &amp; co</span></b> "
           "<span style=\"color:#000000\">&lt;b&gt;%1&lt;/b&gt;："
           "&quot;%2&quot;</span>";
    QTest::newRow("warnings of info rows") << QStringList{"t", "edit", "", "info"} << "warning" << true << QString();
}

void TestWorkspaceController::operationLogText()
{
    QFETCH(QStringList, row);
    QFETCH(QString, filter);
    QFETCH(bool, lightTheme);
    QFETCH(QString, text);

    TrovaAutoWorkspaceController controller;
    controller.appendOperationLog(row[0], row[1], QStringLiteral("完成"), row[2], row[3]);
    const QString actual = controller.operationLogText(filter, lightTheme);
    if (text.isEmpty()) {
        QCOMPARE(actual, QString());
        return;
    }
    const QString timeColour = lightTheme ? QStringLiteral("#000000") : QStringLiteral("#7f9db8");
    const QRegularExpression head(
        QStringLiteral("^<span style=\"color:%1\">\\[\\d\\d:\\d\\d:\\d\\d\\]</span>").arg(timeColour));
    const QRegularExpressionMatch match = head.match(actual);
    QVERIFY2(match.hasMatch(), qPrintable(actual));
    QCOMPARE(actual.mid(match.capturedLength()), text);

    controller.appendOperationLog(row[0], row[1], QStringLiteral("完成"), row[2], row[3]);
    QCOMPARE(controller.operationLogText(filter, lightTheme).count(QStringLiteral("<br>")), 1);
}

void TestWorkspaceController::nextAvailableItemName_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("next");

    QTest::newRow("none") << QStringList() << ""
                          << "障碍物1";
    QTest::newRow("word alone or with letters") << QStringList{"障碍物", "障碍物abc", "障碍物 x1"} << ""
                                                << "障碍物1";
    QTest::newRow("highest plus one") << QStringList{"障碍物2", "障碍物10", "障碍物3"} << ""
                                      << "障碍物11";
    QTest::newRow("gaps stay") << QStringList{"障碍物1", "障碍物3"} << ""
                               << "障碍物4";
    QTest::newRow("blanks around") << QStringList{"  障碍物 7 "} << ""
                                   << "障碍物8";
    QTest::newRow("word later in the name") << QStringList{"新障碍物5"} << ""
                                            << "障碍物1";
    QTest::newRow("zero and negative") << QStringList{"障碍物0", "障碍物-4"} << ""
                                       << "障碍物1";
    QTest::newRow("other case") << QStringList{"Route4"} << ""
                                << "route1";
    QTest::newRow("separator") << QStringList{"障碍物2"} << "-"
                               << "障碍物-3";
    QTest::newRow("largest number") << QStringList{"障碍物2147483647"} << ""
                                    << "障碍物2147483647";
}

void TestWorkspaceController::nextAvailableItemName()
{
    QFETCH(QStringList, names);
    QFETCH(QString, separator);
    QFETCH(QString, next);

    QVariantList items;
    for (const QString &name : names)
        items << QVariantMap{{"name", name}, {"other", 1}};
    const QString prefix = next.startsWith(QLatin1String("route")) ? QStringLiteral("route") : QStringLiteral("障碍物");
    QCOMPARE(TrovaAutoWorkspaceController::nextAvailableItemName(prefix, items, separator), next);
}

QTEST_MAIN(TestWorkspaceController)
#include "tst_workspacecontroller.moc"
