#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The behaviour models' parameter fields as the parameter dialogs show
// them: per model type ("following", "laneChange", "pedestrian",
// "detour") each key with its label, its group, its range, whether it is an
// integer and whether the user may change it. The dialogs lay the fields
// out; the save checks the values against the same table.
namespace TrovaAutoModelParameterFields {

struct Field
{
    const char *key;
    const char *group;
    const char *label;
    double minimum;
    double maximum;
    bool integer;
    bool editable;
};

// The fields of a model type, in the order the dialog shows them; empty
// for an unknown type.
QVector<Field> fieldsOf(const QString &modelType);
// The same as maps with the keys key, group, label, minimum, maximum,
// integer and editable, for the dialogs.
QVariantList fieldItems(const QString &modelType);

// Why a field's value cannot be saved ("不能为空", "应在 0 到 99 之间", ...);
// empty when it can, or when the key is no field of the type.
QString problemOf(const QString &modelType, const QString &key, const QVariant &value);

// The values to save: each editable field of the type that the map holds
// becomes a number (an integer field an integer; a bool stays a bool), and
// w99.CC4 follows w99.CC5 as its negation. False with the refusal, naming
// the field, when a value is empty, not a number or out of its range;
// keys of no field pass unchanged.
bool checkedValues(const QString &modelType, const QVariantMap &values, QVariantMap *checked, QString *refusal);

} // namespace TrovaAutoModelParameterFields
