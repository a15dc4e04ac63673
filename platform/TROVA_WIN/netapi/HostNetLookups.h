#pragma once

#include <QList>

// What the scripts' network interface (HostNetInterface) asks of the
// interface objects it is given and hands out.
namespace HostNetLookups {

// Whether the object is the one the network hands out for its id: a
// script's own object, or one of a road that went, is not.
template<typename Interface, typename Find>
bool isHeld(Interface *object, Find find)
{
    return object && find(object->id()) == object;
}

template<typename Interface>
QList<long> idsOf(const QList<Interface *> &objects)
{
    QList<long> ids;
    ids.reserve(objects.size());
    for (Interface *object : objects)
        ids.append(object->id());
    return ids;
}

} // namespace HostNetLookups
