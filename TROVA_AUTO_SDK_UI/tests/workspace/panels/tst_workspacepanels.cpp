#include "MessageCapture.h"
#include "TrovaAutoWorkspaceController.h"

#include <QSignalSpy>
#include <QtTest>

// The tabs of the workspace page's panels.

class TestWorkspacePanels : public QObject
{
    Q_OBJECT

private slots:
    void tabs();
};

void TestWorkspacePanels::tabs()
{
    TrovaAutoWorkspaceController controller;
    QSignalSpy right(&controller, &TrovaAutoWorkspaceController::rightTabChanged);
    QSignalSpy monitor(&controller, &TrovaAutoWorkspaceController::monitorTabChanged);
    MessageCapture messages;
    controller.setRightTab(QStringLiteral("elements"));
    controller.setRightTab(QStringLiteral("elements"));
    controller.setRightTab(QStringLiteral("Elements"));
    controller.setMonitorTab(QStringLiteral("events"));
    controller.setMonitorTab(QStringLiteral("replay"));
    QCOMPARE(controller.rightTab(), QStringLiteral("elements"));
    QCOMPARE(controller.monitorTab(), QStringLiteral("events"));
    QCOMPARE(right.count(), 1);
    QCOMPARE(monitor.count(), 1);
    QCOMPARE(messages.of(QtWarningMsg), (QStringList{"Invalid TROVA DUDA workspace right tab: Elements",
                                                     "Invalid TROVA DUDA monitor tab: replay"}));
}

QTEST_MAIN(TestWorkspacePanels)
#include "tst_workspacepanels.moc"
