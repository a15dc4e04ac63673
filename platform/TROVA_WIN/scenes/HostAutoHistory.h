#pragma once

#include "RoadExternalEgo.h"
#include "RoadModelParameters.h"
#include "RoadRunSettings.h"
#include "RoadVehicleComposition.h"
#include "RoadSceneLibrary.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// What the workbench's undo history takes back: the open network's scene
// library, run settings, the user's vehicles under test, vehicle
// compositions and model parameters.
struct HostDocumentState
{
    TROVA_NET::RoadSceneLibrary library;
    TROVA_NET::RoadRunSettings runSettings;
    QList<TROVA_NET::RoadExternalEgo> externalEgos;
    QVector<TROVA_NET::RoadVehicleComposition> compositions;
    TROVA_NET::RoadModelParameters modelParameters;
};

bool operator==(const HostDocumentState &a, const HostDocumentState &b);
bool operator!=(const HostDocumentState &a, const HostDocumentState &b);

// A workbench setting recorded with the history: its key, and its values
// before and after the change.
struct HostUiConfigChange
{
    QString configKey;
    QVariantMap before;
    QVariantMap after;
};

// The undo history of the workbench's changes to the open network. Each
// change is a step with a label, also one that changed nothing, so that one
// undo always takes back one command; a transaction makes every change
// between its begin and its end one step (none when nothing changed). A step keeps
// the state before and after it, so undo and redo restore whole states, and
// the workbench settings recorded with it. The network is dirty while its
// state differs from the one its file holds.
class HostAutoHistory
{
public:
    // The most steps kept; older ones are forgotten.
    static constexpr int MaximumSteps = 100;

    // Forgets every step and the open transaction; `saved` is in the file.
    void reset(const HostDocumentState &saved);
    void markSaved(const HostDocumentState &saved);
    // The state the network's file holds.
    const HostDocumentState &savedState() const { return mSaved; }

    // A change made: a step of its own, or part of the open transaction.
    void record(const QString &label, const HostDocumentState &before, const HostDocumentState &after);
    void recordUiConfig(const QString &label, const HostUiConfigChange &change, const HostDocumentState &current);

    // Empty on success, else why not.
    QString begin(const QString &label, const HostDocumentState &current);
    QString end(const HostDocumentState &current);
    bool inTransaction() const { return mTransaction.open; }

    // Takes one step back or forward: `state` becomes the state to restore,
    // `uiConfigStates` the settings to restore. Empty on success with the
    // step's label in `label`, else why not; nothing changes then.
    // A dropped step is not kept for redo.
    QString undo(HostDocumentState *state, QVariantList *uiConfigStates, QString *label, bool drop = false);
    QString redo(HostDocumentState *state, QVariantList *uiConfigStates, QString *label);

    // The history as the workbench reads it (TrovaAutoHostProtocol::History):
    // the network is dirty while it differs from the file, a fragment scene
    // while its routes do, a continuous scene while what it runs does.
    QVariantMap state(const HostDocumentState &current) const;

private:
    struct Step
    {
        QString label;
        bool changesState = false;
        HostDocumentState before;
        HostDocumentState after;
        QList<HostUiConfigChange> uiChanges;
    };

    void push(Step step);
    QString takeStep(bool back, bool keep, HostDocumentState *state, QVariantList *uiConfigStates, QString *label);

    struct Transaction
    {
        bool open = false;
        QString label;
        HostDocumentState before;
        QList<HostUiConfigChange> uiChanges;
    };

    QList<Step> mUndo;
    QList<Step> mRedo;
    HostDocumentState mSaved;
    Transaction mTransaction;
};
