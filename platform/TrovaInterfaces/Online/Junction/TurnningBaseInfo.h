#pragma once

#include "IConnector.h"
#include "ILink.h"

#include <QList>
#include <QString>

namespace Online::Junction {

// One turning movement of a junction: the links it joins and the
// connectors it runs over, none of which the record owns.
struct TurnningBaseInfo
{
    long turningId = 0;
    long turningNum = 0;
    QString strTurningName;
    ILink *fromLink = nullptr;
    ILink *toLink = nullptr;
    QString strDirection;
    QString strTurnType;
    QList<IConnector*> connectors;
};

} // namespace Online::Junction
