/*
 * Supplies fallback bodies for virtual functions of NetInterface, so an override is needed only
 * where there is something to do. No body reads its arguments or keeps state: after createLink()
 * has answered null, linkCount() is still 0. Callers therefore recognise the fallback by testing
 * for null, false or an empty value. The parameters are unnamed because they go unused, and their
 * default values stand in the header alone, since C++ forbids stating them twice.
 */
#include "NetInterface.h"

// What a network interface that holds no network answers: files,
// attributes, scene and view, links, lanes and connectors.

NetInterface::NetInterface() = default;

NetInterface::~NetInterface() = default;

void NetInterface::openNetFle(QString) { }

void NetInterface::openNetByNetId(long) { }

// False tells the caller that nothing was written.
bool NetInterface::saveRoadNet()
{
    return false;
}

// An empty string stands for no file; it is not a path to open.
QString NetInterface::netFilePath()
{
    return {};
}

IRoadNet *NetInterface::roadNet()
{
    return nullptr;
}

qreal NetInterface::roadNetArea()
{
    return 0;
}

QGraphicsScene *NetInterface::graphicsScene()
{
    return nullptr;
}

QGraphicsView *NetInterface::graphicsView()
{
    return nullptr;
}

// Code that divides by the scale must check for 0 first, or it gets an infinity or a NaN.
qreal NetInterface::sceneScale()
{
    return 0;
}

void NetInterface::setSceneSize(qreal, qreal, UnitOfMeasure) { }

qreal NetInterface::sceneWidth(UnitOfMeasure)
{
    return 0;
}

qreal NetInterface::sceneHeigth(UnitOfMeasure)
{
    return 0;
}

// An empty array holds no image bytes, so test isEmpty() before decoding.
QByteArray NetInterface::backgroundMap()
{
    return {};
}

void NetInterface::setPixelRatio(qreal) { }

void NetInterface::setBackgroundMapVisible(bool) { }

void NetInterface::setNetGridVisible(bool) { }

// Neither this nor endImportData() records anything, so an unmatched or nested pair has no effect
// here.
void NetInterface::beginImportData() { }

void NetInterface::endImportData() { }

QList<ISection *> NetInterface::sections()
{
    return {};
}

QList<long> NetInterface::linkIds()
{
    return {};
}

int NetInterface::linkCount()
{
    return 0;
}

QList<ILink *> NetInterface::links()
{
    return {};
}

ILink *NetInterface::findLink(long)
{
    return nullptr;
}

ILane *NetInterface::findLane(long)
{
    return nullptr;
}

// Chosen by argument count: two lane ids come here, a lane connector's own id goes to the overload
// below. Both must be overridden, since overriding one hides the other in the derived class.
ILaneConnector *NetInterface::findLaneConnector(long, long)
{
    return nullptr;
}

ILaneConnector *NetInterface::findLaneConnector(long)
{
    return nullptr;
}

QList<long> NetInterface::connectorIds()
{
    return {};
}

int NetInterface::connectorCount()
{
    return 0;
}

QList<IConnector *> NetInterface::connectors()
{
    return {};
}

IConnector *NetInterface::findConnector(long)
{
    return nullptr;
}

IConnectorArea *NetInterface::findConnectorArea(long)
{
    return nullptr;
}

IConnector *NetInterface::findConnectorByLinkIds(long, long)
{
    return nullptr;
}

int NetInterface::guidArrowCount()
{
    return 0;
}

QList<long> NetInterface::guidArrowIds()
{
    return {};
}

QList<IGuidArrow *> NetInterface::guidArrows()
{
    return {};
}

IGuidArrow *NetInterface::findGuidArrow(long)
{
    return nullptr;
}

QList<IConnectorArea *> NetInterface::allConnectorArea()
{
    return {};
}

// Being empty, the list has no first or last point; check its size before indexing.
QList<QPointF> NetInterface::laneCenterPoints(long, UnitOfMeasure)
{
    return {};
}

QList<QPointF> NetInterface::linkCenterPoints(long, UnitOfMeasure)
{
    return {};
}

bool NetInterface::judgeLinkToCross(long)
{
    return false;
}

QList<Online::CrossPoint> NetInterface::crossPoints(ILaneConnector *)
{
    return {};
}

// 0 means that no item was found, so it should not be passed on as an id.
long NetInterface::getIDByItemName(QString)
{
    return 0;
}

IRoadNet *NetInterface::netAttrs()
{
    return nullptr;
}

// The result is null, so a caller cannot chain a member call onto it unchecked.
IRoadNet *NetInterface::setNetAttrs(QString, QString, QPointF, QString, QJsonObject, UnitOfMeasure)
{
    return nullptr;
}

bool NetInterface::createEmptyNetFile(QString, long)
{
    return false;
}

// Null reports that no link was made. The flag for adding to the scene is ignored along with the
// rest, and the other create functions in this file fail the same way.
ILink *NetInterface::createLink(QList<QPointF>, int, QString, bool, UnitOfMeasure)
{
    return nullptr;
}

ILink *NetInterface::createLink3D(QList<QVector3D>, int, QString, bool, UnitOfMeasure)
{
    return nullptr;
}

ILink *NetInterface::createLinkWithLaneWidth(QList<QPointF>, QList<qreal>, QString, bool, UnitOfMeasure)
{
    return nullptr;
}

ILink *NetInterface::createLinkWithLanesWidth(QList<QPointF>, QList<qreal>, QString, bool, UnitOfMeasure)
{
    return nullptr;
}

ILink *NetInterface::createLink3DWithLanesWidth(QList<QVector3D>, QList<qreal>, QString, bool, UnitOfMeasure)
{
    return nullptr;
}

ILink *NetInterface::createLink3DWithLaneWidth(QList<QVector3D>, QList<qreal>, QString, bool, UnitOfMeasure)
{
    return nullptr;
}

ILink *NetInterface::createLink3DWithLanePoints(QList<QVector3D>, QList<QMap<QString, QList<QVector3D>>>, QString, bool,
                                                UnitOfMeasure)
{
    return nullptr;
}

ILink *NetInterface::createLink3DWithLanePointsAndAttrs(QList<QVector3D>, QList<QMap<QString, QList<QVector3D>>>,
                                                        QList<QString>, QList<QJsonObject>, QString, bool,
                                                        UnitOfMeasure)
{
    return nullptr;
}

void NetInterface::removeLink(ILink *) { }

// The records arrive as copies, so the caller's own _Link and _Lane objects stay as they were.
ILink *NetInterface::updateLink(_Link, QList<_Lane>, QList<QPointF>, UnitOfMeasure)
{
    return nullptr;
}

void NetInterface::updateLinkV3z(ILink *, QList<qreal>, UnitOfMeasure) { }

void NetInterface::updateLink3DWithPoints(ILink *, QList<QVector3D>, UnitOfMeasure) { }

// Returns nothing, so a caller cannot see from the call that the link kept its old shape.
void NetInterface::updateLinkAndLane3DWithPoints(ILink *, QList<QVector3D>, QList<QMap<QString, QList<QVector3D>>>,
                                                 UnitOfMeasure)
{
}

IConnector *NetInterface::createConnector(long, long, QList<int>, QList<int>, QString, bool)
{
    return nullptr;
}

IConnector *NetInterface::createConnector3DWithPoints(long, long, QList<int>, QList<int>,
                                                      QList<QMap<QString, QList<QVector3D>>>, QString, bool,
                                                      UnitOfMeasure)
{
    return nullptr;
}

void NetInterface::removeConnector(IConnector *) { }

IConnector *NetInterface::updateConnector(_Connector)
{
    return nullptr;
}

ILaneConnector *NetInterface::createLaneConnector(IConnector *, long, long)
{
    return nullptr;
}

// Unlike removeConnector(), this one has a result, and false says that nothing was removed.
bool NetInterface::removeLaneConnector(ILaneConnector *)
{
    return false;
}

IGuidArrow *NetInterface::createGuidArrow(ILane *, qreal, qreal, Online::GuideArrowType, UnitOfMeasure)
{
    return nullptr;
}

void NetInterface::removeGuidArrow(IGuidArrow *) { }

void NetInterface::buildNetGrid(qreal, UnitOfMeasure) { }

QList<ISection *> NetInterface::findSectionOn1Cell(QPointF, UnitOfMeasure)
{
    return {};
}

QList<ISection *> NetInterface::findSectionOn4Cell(QPointF, UnitOfMeasure)
{
    return {};
}

QList<ISection *> NetInterface::findSectionOn9Cell(QPointF, UnitOfMeasure)
{
    return {};
}

// The candidate sections are not looked at: even a list with entries gives no location.
QList<Online::Location> NetInterface::locateOnSections(QPointF, QList<ISection *>, qreal, UnitOfMeasure)
{
    return {};
}

QList<Online::Location> NetInterface::locateOnCrid(QPointF, int, UnitOfMeasure)
{
    return {};
}

// A default QRectF has its corner at (0, 0) and no width or height; isNull() is true for it, which
// tells it from a network that covers some area.
QRectF NetInterface::boundingRect()
{
    return {};
}

void NetInterface::moveLinks(QList<ILink *>, QPointF, UnitOfMeasure) { }

// This 0 is a plain fallback and says nothing about the crossing point asked for.
int NetInterface::getInitialPriorityType(QString)
{
    return 0;
}

long NetInterface::getAreaIdByConnectorId(long)
{
    return 0;
}

// Answers an empty string whatever path it is given, as stopScreenRecording() does, so an empty
// result means that no recording exists.
QString NetInterface::Recordvideo(QString)
{
    return {};
}

QString NetInterface::stopScreenRecording()
{
    return {};
}

bool NetInterface::enableInteraction()
{
    return false;
}
