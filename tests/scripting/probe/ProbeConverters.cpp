#include "ProbeConverters.h"

#include <trovaauto_python.h>

#include <TrovaInterface.h>

#include <QColor>
#include <QJsonObject>
#include <QPolygonF>
#include <QVector3D>

#include <algorithm>
#include <iterator>

namespace {

SbkConverter *moduleConverter(int index)
{
    return SbktrovaautoTypeConverters[index];
}

template <class Container>
PyObject *roundTripThrough(int index, PyObject *value)
{
    SbkConverter *converter = moduleConverter(index);
    PythonToCppFunc toNative = Shiboken::Conversions::isPythonToCppConvertible(converter, value);
    if (!toNative) {
        PyErr_Format(PyExc_TypeError, "the converter refuses %s", Py_TYPE(value)->tp_name);
        return nullptr;
    }
    Container native;
    toNative(value, &native);
    if (PyErr_Occurred())
        return nullptr;
    return Shiboken::Conversions::copyToPython(converter, &native);
}

using RoundTrip = PyObject *(*)(int, PyObject *);

struct Instance
{
    const char *name;
    int index;
    RoundTrip roundTrip;
};

// Each registered name of the module's converters, with its native container.
const Instance kInstances[] = {
    {"QList<QVariant>", SBK_TROVAAUTO_QLIST_QVARIANT_IDX, roundTripThrough<QList<QVariant>>},
    {"QMap<QString,QString>", SBK_TROVAAUTO_QMAP_QSTRING_QSTRING_IDX, roundTripThrough<QMap<QString, QString>>},
    {"QList<QString>&", SBK_TROVAAUTO_QLIST_QSTRING_IDX, roundTripThrough<QList<QString>>},
    {"QList<int>", SBK_TROVAAUTO_QLIST_INT_IDX, roundTripThrough<QList<int>>},
    {"QList<long>", SBK_TROVAAUTO_QLIST_LONG_IDX, roundTripThrough<QList<long>>},
    {"QList<QPointF>", SBK_TROVAAUTO_QLIST_QPOINTF_IDX, roundTripThrough<QList<QPointF>>},
    {"QList<QJsonObject>", SBK_TROVAAUTO_QLIST_QJSONOBJECT_IDX, roundTripThrough<QList<QJsonObject>>},
    {"const QList<QObject*>&", SBK_TROVAAUTO_QLIST_QOBJECTPTR_IDX, roundTripThrough<QList<QObject *>>},
    {"QList<QObject*>", SBK_TROVAAUTO_QLIST_QOBJECTPTR_IDX, roundTripThrough<QList<QObject *>>},
    {"QList<QByteArray>", SBK_TROVAAUTO_QLIST_QBYTEARRAY_IDX, roundTripThrough<QList<QByteArray>>},
    {"QList<QVector3D>", SBK_TROVAAUTO_QLIST_QVECTOR3D_IDX, roundTripThrough<QList<QVector3D>>},
    {"QVector<QList<QPointF>>", SBK_TROVAAUTO_QVECTOR_QLIST_QPOINTF_IDX, roundTripThrough<QVector<QList<QPointF>>>},
    {"QList<QPolygonF>", SBK_TROVAAUTO_QLIST_QPOLYGONF_IDX, roundTripThrough<QList<QPolygonF>>},
    {"QMap<qreal,QColor>", SBK_TROVAAUTO_QMAP_QREAL_QCOLOR_IDX, roundTripThrough<QMap<qreal, QColor>>},
    {"QMap<QString,QVariant>", SBK_TROVAAUTO_QMAP_QSTRING_QVARIANT_IDX, roundTripThrough<QMap<QString, QVariant>>},
    {"QSet<long>", SBK_TROVAAUTO_QSET_LONG_IDX, roundTripThrough<QSet<long>>},
    {"QPair<long,long>", SBK_TROVAAUTO_QPAIR_LONG_LONG_IDX, roundTripThrough<QPair<long, long>>},
    {"QMap<QString,QList<QVector3D>>", SBK_TROVAAUTO_QMAP_QSTRING_QLIST_QVECTOR3D_IDX,
     roundTripThrough<QMap<QString, QList<QVector3D>>>},
    {"QList<QMap<QString,QList<QVector3D>>>", SBK_TROVAAUTO_QLIST_QMAP_QSTRING_QLIST_QVECTOR3D_IDX,
     roundTripThrough<QList<QMap<QString, QList<QVector3D>>>>},
    {"QList<qreal>", SBK_TROVAAUTO_QLIST_QREAL_IDX, roundTripThrough<QList<qreal>>},
    {"QMap<int,qreal>", SBK_TROVAAUTO_QMAP_INT_QREAL_IDX, roundTripThrough<QMap<int, qreal>>},
    {"QVector<QPointF>", SBK_TROVAAUTO_QVECTOR_QPOINTF_IDX, roundTripThrough<QVector<QPointF>>},
    {"QHash<long,QVector<QPointF>>", SBK_TROVAAUTO_QHASH_LONG_QVECTOR_QPOINTF_IDX,
     roundTripThrough<QHash<long, QVector<QPointF>>>},
    {"QHash<QString,QHash<long,QVector<QPointF>>>", SBK_TROVAAUTO_QHASH_QSTRING_QHASH_LONG_QVECTOR_QPOINTF_IDX,
     roundTripThrough<QHash<QString, QHash<long, QVector<QPointF>>>>},
    {"QMap<int,int>", SBK_TROVAAUTO_QMAP_INT_INT_IDX, roundTripThrough<QMap<int, int>>},
    {"QList<void*>", SBK_TROVAAUTO_QLIST_VOIDPTR_IDX, roundTripThrough<QList<void *>>},
};

} // namespace

PyObject *ProbeConverters::roundTrip(const QString &containerName, PyObject *value)
{
    const QByteArray name = containerName.toUtf8();
    const auto instance = std::find_if(std::begin(kInstances), std::end(kInstances),
                                       [&name](const Instance &i) { return name == i.name; });
    if (instance == std::end(kInstances)) {
        PyErr_Format(PyExc_KeyError, "no converter is registered as %s", name.constData());
        return nullptr;
    }
    return instance->roundTrip(instance->index, value);
}

PyObject *ProbeConverters::hostObjectList()
{
    static TrovaInterface hostObject;
    const QList<QObject *> objects{&hostObject, &hostObject, nullptr};
    return Shiboken::Conversions::copyToPython(moduleConverter(SBK_TROVAAUTO_QLIST_QOBJECTPTR_IDX), &objects);
}

int ProbeConverters::converterCount()
{
    return SBK_trovaauto_CONVERTERS_IDX_COUNT;
}

bool ProbeConverters::allConvertersSet()
{
    for (int i = 0; i < SBK_trovaauto_CONVERTERS_IDX_COUNT; ++i) {
        if (!moduleConverter(i))
            return false;
    }
    return true;
}
