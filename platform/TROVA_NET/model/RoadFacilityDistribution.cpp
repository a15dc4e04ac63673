/*
 * Converts toll and parking distributions and time distributions to JSON arrays and back, and
 * averages a time distribution. Reading goes from the text to an array, then record by record
 * through small reader functions that nest as the records do: distribution, window, shares. Each
 * reader takes its values through a Fields object, which remembers any failure, and a failure at
 * any depth makes the whole text fail. Writing nests the same way, and its keys must match those
 * the readers ask for.
 */
#include "RoadFacilityDistribution.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <functional>

namespace TROVA_NET {
namespace {

// Reading: every field present with a value of its kind.
class Fields
{
public:
    // A value that is no object yields an empty one and starts out as failed, so the reads that
    // follow need no check of their own.
    explicit Fields(const QJsonValue &value)
        : mObject(value.toObject())
        , mOk(value.isObject())
    {
    }

    // Reads a number and accepts it only without a fraction: 3.0 gives 3, while 3.5 fails.
    qint64 whole(const char *key)
    {
        const double value = number(key);
        // The bound stays below 2^53, up to which a double holds every whole number exactly; it
        // also keeps the cast to qint64 in range.
        if (value != std::floor(value) || std::abs(value) > 9e15)
            mOk = false;
        return mOk ? qint64(value) : 0;
    }

    // A missing key gives an undefined value, which is no double, and so fails like a value of the
    // wrong kind. Text such as "5" is not converted.
    double number(const char *key)
    {
        const QJsonValue value = mObject.value(QLatin1String(key));
        // The flag only ever goes from true to false. After the first failure every number is read
        // as 0, so callers can read all fields in a row and ask ok() once at the end.
        mOk = mOk && value.isDouble() && std::isfinite(value.toDouble());
        return mOk ? value.toDouble() : 0;
    }

    // Each element of the array under `key`, read by `read`.
    template<typename T>
    QVector<T> list(const char *key, const std::function<bool(const QJsonValue &, T *)> &read)
    {
        // An empty array is fine, but a missing key is a failure.
        const QJsonValue value = mObject.value(QLatin1String(key));
        mOk = mOk && value.isArray();
        QVector<T> items;
        for (const QJsonValue &element : value.toArray()) {
            T item;
            // Once something has failed, the remaining elements are no longer read but still
            // appended with their defaults. The list is therefore only meaningful while ok() is
            // true.
            mOk = mOk && read(element, &item);
            items.append(item);
        }
        return items;
    }

    bool ok() const { return mOk; }

private:
    QJsonObject mObject;
    bool mOk;
};

// The braces fill the record in the order its fields are declared in the header; reordering them
// there would put values in the wrong fields.
bool readTollShare(const QJsonValue &value, RoadTollShare *share)
{
    Fields f(value);
    *share = {f.whole("tollRoutingId"), f.whole("tollLaneId"), f.number("prop")};
    return f.ok();
}

bool readEtc(const QJsonValue &value, RoadTollEtcRatio *etc)
{
    Fields f(value);
    *etc = {f.whole("tollRoutingId"), f.whole("tollLaneId"), f.number("etcRatio")};
    return f.ok();
}

// A bad share fails the list, the list fails this record, and so on up to the window and the
// distribution that hold it.
bool readTypeShares(const QJsonValue &value, RoadTollTypeShares *type)
{
    Fields f(value);
    type->vehicleType = f.whole("vehicleType");
    type->shares = f.list<RoadTollShare>("shares", readTollShare);
    return f.ok();
}

// Both lists have to be present, even if empty, for a window to be read.
bool readTollWindow(const QJsonValue &value, RoadTollWindow *window)
{
    Fields f(value);
    window->startTimeSec = f.whole("startTime");
    window->endTimeSec = f.whole("endTime");
    window->etcRatios = f.list<RoadTollEtcRatio>("etcRatios", readEtc);
    window->types = f.list<RoadTollTypeShares>("vehicleTypes", readTypeShares);
    return f.ok();
}

// All six fields are required, including those for which the struct has a default.
bool readParkingShare(const QJsonValue &value, RoadParkingShare *share)
{
    Fields f(value);
    *share = {f.whole("parkingRoutingId"), f.whole("parkingRegionId"), f.whole("vehicleType"),
              f.number("prop"),            f.whole("parkingTimeDisId"), f.whole("parkingSelection")};
    return f.ok();
}

bool readParkingWindow(const QJsonValue &value, RoadParkingWindow *window)
{
    Fields f(value);
    window->startTimeSec = f.whole("startTime");
    window->endTimeSec = f.whole("endTime");
    window->shares = f.list<RoadParkingShare>("shares", readParkingShare);
    return f.ok();
}

bool readTimeShare(const QJsonValue &value, RoadTimeShare *share)
{
    Fields f(value);
    *share = {f.number("value"), f.number("prop")};
    return f.ok();
}

// Stop times and speeds share one record form, so the same reader serves both.
bool readTollTimeEntry(const QJsonValue &value, RoadTollTimeEntry *entry)
{
    Fields f(value);
    entry->vehicleTypeId = f.whole("vehicleTypeId");
    entry->stopTimes = f.list<RoadTimeShare>("stopTimes", readTimeShare);
    entry->speeds = f.list<RoadTimeShare>("speeds", readTimeShare);
    return f.ok();
}

// Reads a whole text into a list, stopping at the first bad record. The callers name T themselves,
// because it cannot be deduced from a plain function passed as a std::function.
template<typename T>
bool readArray(const QString &text, QVector<T> *list, const std::function<bool(const QJsonValue &, T *)> &read)
{
    // Text that does not parse gives a null document, which is no array and so is refused here
    // too.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isArray())
        return false;
    // Collected apart from the caller's list, which is replaced only after every record has been
    // read and keeps its old contents on failure.
    QVector<T> items;
    for (const QJsonValue &value : document.array()) {
        T item;
        if (!read(value, &item))
            return false;
        items.append(item);
    }
    *list = items;
    return true;
}

// Toll and parking distributions differ only in their windows, so the reader of a window is passed
// in and the outer record is read here for both.
template<typename Distribution, typename Window>
bool readDistributions(const QString &text, QVector<Distribution> *list,
                       const std::function<bool(const QJsonValue &, Window *)> &readWindow)
{
    // Holding readWindow by reference is fine, as the lambda is used only until readArray returns.
    return readArray<Distribution>(text, list, [&readWindow](const QJsonValue &value, Distribution *distribution) {
        Fields f(value);
        distribution->routingId = f.whole("routingId");
        distribution->windows = f.list<Window>("windows", readWindow);
        return f.ok();
    });
}

} // namespace

namespace RoadFacilityDistributionJson {

// Builds from the inside out: the inner arrays of a window are complete before they go into its
// object, because an object takes a copy of the array, not a reference to it. Order is kept at
// every level.
QJsonArray toJson(const QVector<RoadTollDistribution> &list)
{
    QJsonArray distributions;
    for (const RoadTollDistribution &distribution : list) {
        QJsonArray windows;
        for (const RoadTollWindow &window : distribution.windows) {
            QJsonArray etcRatios;
            for (const RoadTollEtcRatio &etc : window.etcRatios)
                etcRatios.append(QJsonObject{{QStringLiteral("tollRoutingId"), etc.tollRoutingId},
                                             {QStringLiteral("tollLaneId"), etc.tollLaneId},
                                             {QStringLiteral("etcRatio"), etc.etcRatio}});
            QJsonArray types;
            for (const RoadTollTypeShares &type : window.types) {
                QJsonArray shares;
                for (const RoadTollShare &share : type.shares)
                    shares.append(QJsonObject{{QStringLiteral("tollRoutingId"), share.tollRoutingId},
                                              {QStringLiteral("tollLaneId"), share.tollLaneId},
                                              {QStringLiteral("prop"), share.prop}});
                types.append(QJsonObject{{QStringLiteral("vehicleType"), type.vehicleType},
                                         {QStringLiteral("shares"), shares}});
            }
            windows.append(QJsonObject{{QStringLiteral("startTime"), window.startTimeSec},
                                       {QStringLiteral("endTime"), window.endTimeSec},
                                       {QStringLiteral("etcRatios"), etcRatios},
                                       {QStringLiteral("vehicleTypes"), types}});
        }
        distributions.append(
            QJsonObject{{QStringLiteral("routingId"), distribution.routingId}, {QStringLiteral("windows"), windows}});
    }
    return distributions;
}

// A parking window has a single flat list of shares, each with its own vehicle type, where a toll
// window groups its shares by type.
QJsonArray toJson(const QVector<RoadParkingDistribution> &list)
{
    QJsonArray distributions;
    for (const RoadParkingDistribution &distribution : list) {
        QJsonArray windows;
        for (const RoadParkingWindow &window : distribution.windows) {
            QJsonArray shares;
            for (const RoadParkingShare &share : window.shares)
                shares.append(QJsonObject{{QStringLiteral("parkingRoutingId"), share.parkingRoutingId},
                                          {QStringLiteral("parkingRegionId"), share.parkingRegionId},
                                          {QStringLiteral("vehicleType"), share.vehicleType},
                                          {QStringLiteral("prop"), share.prop},
                                          {QStringLiteral("parkingTimeDisId"), share.parkingTimeDisId},
                                          {QStringLiteral("parkingSelection"), share.parkingSelection}});
            windows.append(QJsonObject{{QStringLiteral("startTime"), window.startTimeSec},
                                       {QStringLiteral("endTime"), window.endTimeSec},
                                       {QStringLiteral("shares"), shares}});
        }
        distributions.append(
            QJsonObject{{QStringLiteral("routingId"), distribution.routingId}, {QStringLiteral("windows"), windows}});
    }
    return distributions;
}

// Returns true with an empty list for "[]", and false for empty text.
bool fromJson(const QString &text, QVector<RoadTollDistribution> *list)
{
    return readDistributions<RoadTollDistribution, RoadTollWindow>(text, list, readTollWindow);
}

bool fromJson(const QString &text, QVector<RoadParkingDistribution> *list)
{
    return readDistributions<RoadParkingDistribution, RoadParkingWindow>(text, list, readParkingWindow);
}

QJsonArray toJson(const QVector<RoadTimeShare> &shares)
{
    QJsonArray array;
    for (const RoadTimeShare &share : shares)
        array.append(QJsonObject{{QStringLiteral("value"), share.value}, {QStringLiteral("prop"), share.prop}});
    return array;
}

// Uses the overload for time shares above for both lists of an entry, so a share looks the same
// inside an entry and on its own.
QJsonArray toJson(const QVector<RoadTollTimeEntry> &entries)
{
    QJsonArray array;
    for (const RoadTollTimeEntry &entry : entries)
        array.append(QJsonObject{{QStringLiteral("vehicleTypeId"), entry.vehicleTypeId},
                                 {QStringLiteral("stopTimes"), toJson(entry.stopTimes)},
                                 {QStringLiteral("speeds"), toJson(entry.speeds)}});
    return array;
}

bool fromJson(const QString &text, QVector<RoadTollTimeEntry> *entries)
{
    return readArray<RoadTollTimeEntry>(text, entries, readTollTimeEntry);
}

bool fromJson(const QString &text, QVector<RoadTimeShare> *shares)
{
    return readArray<RoadTimeShare>(text, shares, readTimeShare);
}

} // namespace RoadFacilityDistributionJson

// Proportions need not add up to 1, since the sum is divided by their total: 10 with proportion 1
// and 30 with proportion 3 give 100 / 4 = 25.
qreal weightedMean(const QVector<RoadTimeShare> &shares, qreal otherwise)
{
    qreal sum = 0;
    qreal weights = 0;
    for (const RoadTimeShare &share : shares) {
        sum += share.value * share.prop;
        weights += share.prop;
    }
    // Covers an empty list as well as proportions that are all 0, where the division would have no
    // usable result.
    return weights > 0 ? sum / weights : otherwise;
}

} // namespace TROVA_NET
