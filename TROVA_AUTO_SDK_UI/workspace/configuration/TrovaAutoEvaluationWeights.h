#pragma once

#include <QVariantList>
#include <QVariantMap>
#include <QVector>

// The evaluation's three dimension weights, in percent.
struct TrovaAutoEvaluationWeights
{
    int efficiency = 30;
    int safety = 40;
    int comfort = 30;

    // All positive and adding up to 100.
    bool valid() const
    {
        return efficiency > 0 && safety > 0 && comfort > 0 && qint64(efficiency) + safety + comfort == 100;
    }
    bool operator==(const TrovaAutoEvaluationWeights &other) const
    {
        return efficiency == other.efficiency && safety == other.safety && comfort == other.comfort;
    }

    // The weights as the host's history keeps them (history.recordUiConfig).
    QVariantMap toHistoryMap() const;
    // The weights of the entries an undo or redo restored (the answer's
    // uiConfigStates), in their order, valid or not.
    static QVector<TrovaAutoEvaluationWeights> fromUiConfigStates(const QVariantList &uiConfigStates);
};
