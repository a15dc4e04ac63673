/*
 * Checks that a panel's tab changes and signals only for a valid name that differs from the
 * present one.
 */
#include "MessageCapture.h"
#include "TrovaAutoWorkspaceContext.h"
#include "TrovaAutoWorkspaceMessages.h"
#include "TrovaAutoWorkspacePanels.h"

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
    TrovaAutoWorkspaceContext context;
    TrovaAutoWorkspaceMessages log;
    TrovaAutoWorkspacePanels panels(context, log);
    QSignalSpy right(&panels, &TrovaAutoWorkspacePanels::rightTabChanged);
    QSignalSpy monitor(&panels, &TrovaAutoWorkspacePanels::monitorTabChanged);
    // Installed ahead of the setters, so that it sees both warnings.
    MessageCapture messages;
    panels.setRightTab(QStringLiteral("elements"));
    panels.setRightTab(QStringLiteral("elements"));
    // Names are matched with their case, so this is refused with a warning and the tab keeps its
    // last valid value.
    panels.setRightTab(QStringLiteral("Elements"));
    panels.setMonitorTab(QStringLiteral("events"));
    panels.setMonitorTab(QStringLiteral("replay"));
    QCOMPARE(panels.rightTab(), QStringLiteral("elements"));
    QCOMPARE(panels.monitorTab(), QStringLiteral("events"));
    // Three calls give one signal: neither the repeated name nor the refused one counts as a
    // change.
    QCOMPARE(right.count(), 1);
    QCOMPARE(monitor.count(), 1);
    QCOMPARE(messages.of(QtWarningMsg), (QStringList{"Invalid TROVA DUDA workspace right tab: Elements",
                                                     "Invalid TROVA DUDA monitor tab: replay"}));
}

QTEST_MAIN(TestWorkspacePanels)
#include "tst_workspacepanels.moc"
