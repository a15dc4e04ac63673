#pragma once

#include <QString>

// One decision point, as NetInterface::updateDecipointPoint takes it.
struct _DecisionPoint
{
    long deciPointID = 0;
    QString deciPointName;
    qreal X = 0;
    qreal Y = 0;
    qreal Z = 0;
};
