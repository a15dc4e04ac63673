#pragma once

#include <QList>
#include <QString>

namespace Online {

// The control parameters of one signal group for a span of time.
struct SignalContralParam
{
    long signalGroupId = 0;
    QString day;
    long fromTime = 0;
    long toTime = 0;
    int period = 0;
    int crdinatedPhaseNum = 0;
    int crdinatedPhaseDiff = 0;
    int yellowInterval = 0;
    int redInterval = 0;
    QList<int> mlPhaseGreen;
};

} // namespace Online
