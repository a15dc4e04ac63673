#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The parts of an evaluated vehicle item the evaluation's tests look at.
namespace EvaluationItems {

inline QJsonObject dimensionOf(const QJsonObject &vehicleItem, const QString &id)
{
    for (const QJsonValue &d : vehicleItem.value("dimensionItems").toArray()) {
        if (d.toObject().value("id").toString() == id)
            return d.toObject();
    }
    return {};
}

// Empty when no dimension has it.
inline QJsonObject metricOf(const QJsonObject &vehicleItem, const QString &id)
{
    for (const QJsonValue &d : vehicleItem.value("dimensionItems").toArray()) {
        for (const QJsonValue &m : d.toObject().value("metricItems").toArray()) {
            if (m.toObject().value("id").toString() == id)
                return m.toObject();
        }
    }
    return {};
}

} // namespace EvaluationItems
