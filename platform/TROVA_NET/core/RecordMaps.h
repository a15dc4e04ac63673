#pragma once

#include <QVector>

#include <map>

namespace TROVA_NET {

// Inside the model: the plain records that RoadNet keeps by id.

template<typename T>
auto holds(const std::map<qint64, T> &records)
{
    return [&records](qint64 id) { return records.count(id) > 0; };
}

template<typename T>
const T *find(const std::map<qint64, T> &records, qint64 id)
{
    const auto it = records.find(id);
    return it == records.end() ? nullptr : &it->second;
}

// In id order.
template<typename T>
QVector<T> values(const std::map<qint64, T> &records)
{
    QVector<T> result;
    result.reserve(int(records.size()));
    for (const auto &entry : records)
        result.append(entry.second);
    return result;
}

} // namespace TROVA_NET
