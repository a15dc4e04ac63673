#pragma once

#include <QVariantMap>

// What the C++ compiler knows of the host classes trovaauto binds as object
// types (every one, listed by the post-generation step).
class ProbeHostClasses
{
public:
    // By the class's name with its namespaces ("TrovaAutonomous::ITrovaAuto"):
    // {"polymorphic", "virtualDestructor", "abstract", "defaultConstructible"}.
    static QVariantMap traits();
};
