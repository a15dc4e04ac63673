#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPointF>
#include <QPolygonF>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>
#include <QVector3D>

// The generator makes one container converter for every container type in a
// bound signature. The host API keeps converters for these containers,
// spelled as they are registered, whether or not a bound method uses them yet;
// the module's typesystem removes this function, so it exists for the
// generator only and is never defined.
void trovaautoContainerInstances(
    QList<QVariant>,
    QMap<QString,QString>,
    QList<QString>&,
    QList<int>,
    QList<long>,
    QList<QPointF>,
    QList<QJsonObject>,
    const QList<QObject*>&,
    QList<QByteArray>,
    QList<QVector3D>,
    QVector<QList<QPointF>>,
    QList<QPolygonF>,
    QMap<qreal,QColor>,
    QMap<QString,QVariant>,
    QSet<long>,
    QPair<long,long>,
    QMap<QString,QList<QVector3D>>,
    QList<QMap<QString,QList<QVector3D>>>,
    QList<qreal>,
    QMap<int,qreal>,
    QVector<QPointF>,
    QHash<long,QVector<QPointF>>,
    QHash<QString,QHash<long,QVector<QPointF>>>,
    QMap<int,int>,
    QList<void*>);
