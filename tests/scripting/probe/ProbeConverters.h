#pragma once

#include <sbkpython.h>

#include <QString>

// The container converters of trovaauto itself, reached through its converter
// table as every binding reaches them.
class ProbeConverters
{
public:
    // Converts value to the native container registered under containerName
    // and back to Python; TypeError when the converter refuses the value.
    static PyObject *roundTrip(const QString &containerName, PyObject *value);
    // A host-made QList<QObject*> holding one host object twice and a null.
    static PyObject *hostObjectList();
    // How many converters the table holds, and whether every one is set.
    static int converterCount();
    static bool allConvertersSet();
};
