#pragma once

#include <TrovaEnums.h>

#include <QString>

// Methods and a constructor with defaulted parameters: the argument-count and
// keyword rules of the module's wrappers.
class ProbeArguments
{
public:
    ProbeArguments(QString name = QString(), int count = 1);

    QString name() const;
    int count() const;

    UnitOfMeasure measure(UnitOfMeasure unit = Default) const;
    QString setSpeed(qreal speed, UnitOfMeasure unit = Default);
    QString place(QString where = QString(), int count = 1) const;

private:
    QString mName;
    int mCount;
};
