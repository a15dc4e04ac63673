#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

class TrovaAutoEgoAssignments;
class TrovaAutoRunCommands;
class TrovaAutoRunControl;
class TrovaAutoVehiclesUnderTest;
class TrovaAutoWorkspaceContext;
class TrovaAutoWorkspaceMessages;

// The start of a run from the start dialog: the dialog's assignments
// checked against the ego routes of the selected scene and the vehicles
// under test, then the start command with them. Each ego route of the run
// gets its vehicle under test from here; a started run's choices are
// remembered, and a live run records its user vehicles.
class TrovaAutoRunStart : public QObject
{
    Q_OBJECT

public:
    TrovaAutoRunStart(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages,
                      TrovaAutoRunControl &runs, TrovaAutoRunCommands &commands, TrovaAutoEgoAssignments &assignments,
                      TrovaAutoVehiclesUnderTest &vehicles);

    bool startLiveSimulation(const QVariantList &assignments);

signals:
    // A start was asked for with the dialog's assignments.
    void startRequested();
    // The live link state was read afresh for the start.
    void externalEgoItemsReplaced();

private:
    void refreshLiveLinks();

    TrovaAutoWorkspaceContext &mContext;
    TrovaAutoWorkspaceMessages &mMessages;
    TrovaAutoRunControl &mRuns;
    TrovaAutoRunCommands &mCommands;
    TrovaAutoEgoAssignments &mAssignments;
    TrovaAutoVehiclesUnderTest &mVehicles;
};
