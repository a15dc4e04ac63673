/*
 * Builds a map from class name to four compile-time type traits, so no host class is ever
 * instantiated.
 */
#include "ProbeHostClasses.h"

#include <trovaauto/global.h>
#include <trovaauto_host_classes.h>
#include <type_traits>

namespace {

template<typename T>
QVariantMap traitsOf()
{
    return {{QStringLiteral("polymorphic"), std::is_polymorphic_v<T>},
            {QStringLiteral("virtualDestructor"), std::has_virtual_destructor_v<T>},
            {QStringLiteral("abstract"), std::is_abstract_v<T>},
            {QStringLiteral("defaultConstructible"), std::is_default_constructible_v<T>}};
}

} // namespace

QVariantMap ProbeHostClasses::traits()
{
    QVariantMap traits;
// TROVA_HOST_CLASSES applies this macro to its entries, each adding one insert; an entry with a
// repeated name would overwrite the earlier one.
#define TROVA_HOST_CLASS(type, name) traits.insert(QStringLiteral(name), traitsOf<type>());
    TROVA_HOST_CLASSES(TROVA_HOST_CLASS)
#undef TROVA_HOST_CLASS
    return traits;
}
