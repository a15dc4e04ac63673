#pragma once

#include "RunEvaluation.h"
#include "TROVA_WIN.h"

#include <QString>
#include <QStringList>
#include <QVector>

// What the links to the outside controllers of a run's vehicles under test
// leave for its result's data quality: the commands refused as invalid,
// the controllers that went away (or never took control), and how often
// and how long the run waited for a late answer. Each goes into the
// quality as an entry of its own and as a warning.
struct TROVA_WIN_EXPORT HostControlQuality
{
    struct Refusals
    {
        qint64 externalEgoId = 0;
        QString vehicleName;
        int count = 0;
        // The first few: simulation time and reason.
        QStringList first;
    };

    struct Loss
    {
        qint64 externalEgoId = 0;
        QString vehicleName;
        // -1: the controller never took control in the run.
        qint64 simulationTimeMs = -1;
        QString reason;
    };

    struct Waits
    {
        qint64 externalEgoId = 0;
        QString vehicleName;
        int steps = 0;
        double totalMs = 0;
        double longestMs = 0;
    };

    // Refusals kept word for word per vehicle.
    static constexpr int RefusalsKept = 5;

    QVector<Refusals> refusals;
    QVector<Loss> losses;
    QVector<Waits> waits;

    bool isEmpty() const { return refusals.isEmpty() && losses.isEmpty() && waits.isEmpty(); }
    // The entries "controlRefusals", "controlLosses" and "controlWaits" and
    // their warnings; a good quality becomes "warning".
    void addTo(TROVA_MODEL::RunEvaluation &evaluation) const;
};
