#pragma once

#include "TrovaEnums.h"
#include "TrovaInterfacesGlobal.h"

#include <QString>

// Out-parameters of the host API: a callee writes its result into the holder
// the caller passed, so the caller sees it after the call. One holder per
// value type, each with the single public member value.

class objint
{
public:
    objint() : value(0) {}
    objint(int v) : value(v) {}
    int value;
};

class objint64
{
public:
    objint64() : value(0) {}
    objint64(qint64 v) : value(v) {}
    qint64 value;
};

class objlong
{
public:
    objlong() : value(0) {}
    objlong(long v) : value(v) {}
    long value;
};

class objreal
{
public:
    objreal() : value(0.0) {}
    objreal(qreal v) : value(v) {}
    qreal value;
};

class objbool
{
public:
    objbool() : value(false) {}
    objbool(bool v) : value(v) {}
    bool value;
};

class TROVAINTERFACES_EXPORT objstring
{
public:
    objstring();
    objstring(QString v);
    ~objstring();
    QString value;
};

// Starts at Metric rather than Default: a callee that leaves it alone has
// still answered in a definite unit.
class objUnitOfMeasure
{
public:
    objUnitOfMeasure() : value(Metric) {}
    objUnitOfMeasure(UnitOfMeasure v) : value(v) {}
    UnitOfMeasure value;
};
