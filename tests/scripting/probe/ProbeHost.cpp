/*
 * Calls a sensor's virtuals on the calling thread or on native threads, publishes host objects to
 * HostRegistry and writes into holders. Objects it hands out are function-local statics, so their
 * addresses stay the same across calls.
 */
#include "ProbeHost.h"

#include "ProbeAutoHost.h"
#include "ProbeSensor.h"
#include "ProbeThreads.h"

#include <HostRegistry.h>
#include <HostRootInterface.h>
#include <TrovaPlugin.h>

#include <atomic>
#include <thread>
#include <vector>

QString ProbeHost::callName(const ProbeSensor *sensor)
{
    return sensor->name();
}

QString ProbeHost::callLabel(const ProbeSensor *sensor)
{
    return sensor->label();
}

QString ProbeHost::callReading(const ProbeSensor *sensor)
{
    const QVariant reading = sensor->reading();
    // An invalid variant would also convert to an empty string, so it gets its own word to tell it
    // from a valid reading with no text.
    return reading.isValid() ? reading.toString() : QStringLiteral("invalid");
}

QString ProbeHost::callNameFromThread(const ProbeSensor *sensor)
{
    return onNativeThread<QString>([sensor] { return sensor->name(); });
}

int ProbeHost::callIdFromThread(const ProbeSensor *sensor)
{
    return onNativeThread<int>([sensor] { return sensor->id(); });
}

QString ProbeHost::callLabelFromThread(const ProbeSensor *sensor)
{
    return onNativeThread<QString>([sensor] { return sensor->label(); });
}

int ProbeHost::callNameFromThreads(const ProbeSensor *sensor, int threads, int calls)
{
    std::atomic<int> made{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // The workers capture the locals by reference, which holds only because every one is
        // joined before the function returns. They count together, so the counter is atomic: 4
        // threads with 100 calls each return 400, and 0 threads return 0.
        workers.emplace_back([&] {
            for (int c = 0; c < calls; ++c) {
                sensor->name();
                ++made;
            }
        });
    }
    for (std::thread &worker : workers)
        worker.join();
    return made;
}

void ProbeHost::publishHost(bool corvex, bool vexo)
{
    // All three objects are made on the first call whatever the flags say, and are reused later. A
    // false flag passes null for both the root and the plug-in of that platform.
    static TrovaPlugin corvexHostPlugin(QStringLiteral("corvexHostPlugin"));
    static HostRootInterface vexoRoot;
    static TrovaPlugin vexoHostPlugin(QStringLiteral("vexoHostPlugin"));
    HostRegistry::publishCorvex(corvex ? ProbeAutoHost::hostRoot() : nullptr, corvex ? &corvexHostPlugin : nullptr);
    HostRegistry::publishVexo(vexo ? &vexoRoot : nullptr, vexo ? &vexoHostPlugin : nullptr);
}

objint *ProbeHost::hostIntHolder()
{
    // Made once with 41; a value written by one caller is what the next one finds.
    static objint holder(41);
    return &holder;
}

void ProbeHost::fillText(objstring *holder, const QString &text)
{
    holder->value = text;
}

void ProbeHost::fillUnit(objUnitOfMeasure *holder, UnitOfMeasure unit)
{
    holder->value = unit;
}
