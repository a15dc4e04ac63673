#pragma once

#include "NestedIds.h"
#include "RecordMaps.h"
#include "RoadNetIds.h"

#include <QString>
#include <QVector>

#include <map>

namespace TROVA_NET {

// Inside the model: how RoadNet keeps the plain records with records inside
// them (a bus line's stops …): its facilities, detectors and zones.

// The records of one kind inside a record (a line's stops …) and the ids
// that their kind shares.
template<typename Record>
struct Inner
{
    NestedIds *ids;
    QString kind;
    QVector<qint64 *> (*of)(Record &record);
};

// Adds (with `adding`) or replaces a record kept under its id: gives it and
// the records inside it their ids, checks it and keeps it. Null, with the
// reason, when anything is refused; then nothing changed.
template<typename Record, typename Check>
const Record *store(std::map<qint64, Record> &records, qint64 &nextId, Record record, bool adding, const QString &kind,
                    const QVector<Inner<Record>> &inner, const Check &check, QString *error)
{
    const auto found = records.find(record.id);
    if (adding) {
        record.id = chooseId(record.id, nextId, holds(records), kind, error);
        if (!record.id)
            return nullptr;
    } else if (found == records.end()) {
        return refuse(error, RoadNetText::tr("There is no %1 %2.").arg(kind).arg(record.id));
    }
    for (const Inner<Record> &part : inner) {
        if (!part.ids->give(part.of(record), record.id, part.kind, error))
            return nullptr;
    }
    if (!check(record, error))
        return nullptr;
    for (const Inner<Record> &part : inner)
        part.ids->keep(adding ? QVector<qint64 *>() : part.of(found->second), part.of(record), record.id);
    advance(nextId, record.id);
    Record &kept = records[record.id];
    kept = std::move(record);
    return &kept;
}

// Removes the record of that id and lets go of the ids of the records inside
// it; false when there is none.
template<typename Record>
bool removeRecord(std::map<qint64, Record> &records, qint64 id, const QVector<Inner<Record>> &inner = {})
{
    const auto found = records.find(id);
    if (found == records.end())
        return false;
    for (const Inner<Record> &part : inner)
        part.ids->keep(part.of(found->second), {}, id);
    records.erase(found);
    return true;
}

} // namespace TROVA_NET
