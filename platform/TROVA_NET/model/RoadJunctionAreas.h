#pragma once

#include <QRectF>
#include <QString>

namespace TROVA_NET {

// An area of the network drawn by the user (metres), with its name.
//
// As a junction (RoadJunction): the connectors whose middle lies inside
// `area` belong to it, taken out of the junctions the connector areas
// make. Its id is taken from the connectors' ids, so that no connector
// area's junction ever has it. A junction record with a null area only
// keeps the name of the connector area's junction of that id.
//
// As an evaluation area (RoadEvaluationArea): where traffic is evaluated.
struct RoadNamedArea
{
    qint64 id = 0;
    QString name;
    QRectF area;
};

using RoadJunction = RoadNamedArea;
using RoadEvaluationArea = RoadNamedArea;

inline bool operator==(const RoadNamedArea &a, const RoadNamedArea &b)
{
    return a.id == b.id && a.name == b.name && a.area == b.area;
}

} // namespace TROVA_NET
