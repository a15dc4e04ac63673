#pragma once

#include "IPedestrianRegion.h"
#include "TrovaInterfacesGlobal.h"

#include <QGraphicsPathItem>
#include <QList>
#include <QPointF>

class IHelpModifyPedestrianRegionSizeDotItem;

// A sidewalk: a band of a width along a line through its vertices, with
// dots for the vertices, their two curve controls and the candidates for
// new vertices ("Vetex" is the API's spelling).
class TROVAINTERFACES_EXPORT IPedestrianSideWalkRegion : public QGraphicsPathItem, public virtual IPedestrianRegion
{
public:
    IPedestrianSideWalkRegion();
    ~IPedestrianSideWalkRegion() override;

    virtual qreal getWidth() = 0;
    virtual void setWidth(qreal width) = 0;
    virtual QList<IHelpModifyPedestrianRegionSizeDotItem *> getVetexs() = 0;
    virtual QList<IHelpModifyPedestrianRegionSizeDotItem *> getControl1Vetexs() = 0;
    virtual QList<IHelpModifyPedestrianRegionSizeDotItem *> getControl2Vetexs() = 0;
    virtual QList<IHelpModifyPedestrianRegionSizeDotItem *> getCandidateVetexs() = 0;
    virtual void removeVetex(int index) = 0;
    virtual void insertVetex(QPointF pos, int index) = 0;
};
