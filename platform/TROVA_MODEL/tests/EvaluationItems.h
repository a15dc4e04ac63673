#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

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

// The types among `watched` of the key events, each once, sorted.
inline QStringList eventTypesOf(const QJsonArray &eventItems, const QStringList &watched)
{
    QStringList types;
    for (const QJsonValue &item : eventItems) {
        const QString type = item.toObject().value("type").toString();
        if (watched.contains(type) && !types.contains(type))
            types << type;
    }
    types.sort();
    return types;
}

} // namespace EvaluationItems
