// Junctions drawn by the user and evaluation areas in the file.

#include "RoadNetFileReader.h"
#include "RoadNetFileWriter.h"

#include "RoadNet.h"
#include "SqlInsert.h"
#include "SqlRowReader.h"

namespace TROVA_NET {
namespace {

// The order has to match the column lists of both INSERT statements below. An area from (10, 20)
// to (40, 60) is stored as 10, 20, 30, 40: corner first, then the size.
QVariantList areaValues(qint64 id, const QString &name, const QRectF &area)
{
    return {id, name, area.left(), area.top(), area.width(), area.height()};
}

// The inverse of areaValues. The caller has to test row.ok() before it uses the rectangle, since a
// faulty value is noted in the row and not returned here.
QRectF areaOf(SqlRowReader &row)
{
    return QRectF(row.number("x"), row.number("y"), row.number("width"), row.number("height"));
}

} // namespace

// Stops at the first row that fails; the rows inserted before it are left to the transaction of
// the save.
bool RoadNetFileWriter::writeJunctionAreas(QSqlDatabase database, QString *reason) const
{
    SqlInsert junction(database, "INSERT INTO junction (id, name, x, y, width, height) VALUES (?, ?, ?, ?, ?, ?)");
    for (const RoadJunction &j : mNet.junctions())
        if (!junction.run(areaValues(j.id, j.name, j.area), reason))
            return false;
    SqlInsert area(database, "INSERT INTO evaluation_area (id, name, x, y, width, height)"
                             " VALUES (?, ?, ?, ?, ?, ?)");
    for (const RoadEvaluationArea &a : mNet.evaluationAreas())
        if (!area.run(areaValues(a.id, a.name, a.area), reason))
            return false;
    return true;
}

bool RoadNetFileReader::readJunctionAreas(QSqlDatabase database, RoadNet &net, QString *error) const
{
    return forEachRow(
               database, QStringLiteral("junction"),
               QStringLiteral("SELECT id, name, x, y, width, height FROM junction ORDER BY id"),
               [&](SqlRowReader &row, QString *reason) {
                   const RoadJunction junction{row.id("id"), row.text("name"), areaOf(row)};
                   // row.ok() comes first so that a row with a faulty value never reaches the
                   // network; forEachRow then reports that fault and not `reason`.
                   return row.ok() && net.addJunction(junction, reason);
               },
               error)
           && forEachRow(
               database, QStringLiteral("evaluation_area"),
               QStringLiteral("SELECT id, name, x, y, width, height FROM evaluation_area ORDER BY id"),
               [&](SqlRowReader &row, QString *reason) {
                   const RoadEvaluationArea area{row.id("id"), row.text("name"), areaOf(row)};
                   return row.ok() && net.addEvaluationArea(area, reason);
               },
               error);
}

} // namespace TROVA_NET
