#pragma once

#include <TrovaEnums.h>
#include <ValueHolders.h>

#include <QString>

class ProbeSensor;

// What the host does to the module's objects: calls into Python objects, on
// the calling thread or on threads of its own, and hands out objects it made.
class ProbeHost
{
public:
    static QString callName(const ProbeSensor *sensor);
    static QString callLabel(const ProbeSensor *sensor);
    // The reading as the host gets it, and whether it is a valid variant.
    static QString callReading(const ProbeSensor *sensor);

    // Each makes its call on a new native thread and waits for it.
    static QString callNameFromThread(const ProbeSensor *sensor);
    static int callIdFromThread(const ProbeSensor *sensor);
    static QString callLabelFromThread(const ProbeSensor *sensor);
    // Calls name() on `threads` native threads at once, `calls` times each;
    // returns how many calls were made.
    static int callNameFromThreads(const ProbeSensor *sensor, int threads, int calls);

    // Publishes a root interface of the reference host and a plug-in for the
    // Corvex platform, the Vexo platform, both or neither.
    static void publishHost(bool corvex, bool vexo);

    // A holder the host owns, holding 41 until someone writes to it.
    static objint *hostIntHolder();
    // Writes into a holder the caller passed, as an out-parameter.
    static void fillText(objstring *holder, const QString &text);
    static void fillUnit(objUnitOfMeasure *holder, UnitOfMeasure unit);
};
