#pragma once

#include "HostPedestrianRegions.h"

#include <QVector>

// The host's regions that are bands of a width along a line: crosswalks,
// sidewalks and stairs, with the dots that reshape them. What a script
// changes goes to the network (HostRegionRecord).

class TROVA_WIN_EXPORT HostPedestrianCrossWalkRegion final : public HostRegion<IPedestrianCrossWalkRegion>
{
public:
    explicit HostPedestrianCrossWalkRegion(const TROVA_NET::RoadPedestrianRegion &record);
    ~HostPedestrianCrossWalkRegion() override;

    QVector<HostCrosswalkLamp *> lamps() const;
    // Lamps for the records it has no lamp of yet; a lamp whose record went
    // is taken off the crosswalk and handed to `gone`.
    void syncLamps(const QVector<TROVA_NET::RoadCrosswalkLamp> &records, QVector<QGraphicsItem *> *gone);

    qreal getWidth() override { return mRecord.width; }
    void setWidth(qreal width) override;
    QLineF getSceneLine(UnitOfMeasure unit = UnitOfMeasure::Default) override;
    qreal getAngle() override;
    void setAngle(qreal angle) override;
    qreal getRedLightSpeedFactor() override { return mRecord.redLightSpeedFactor; }
    void setRedLightSpeedFactor(qreal factor) override;
    QVector2D getUnitDirectionFromStartToEnd() override;
    QVector2D getLocalUnitDirectionFromStartToEnd() override;
    IHelpModifyPedestrianRegionSizeDotItem *getStartControlPoint() override;
    IHelpModifyPedestrianRegionSizeDotItem *getEndControlPoint() override;
    IHelpModifyPedestrianRegionSizeDotItem *getLeftControlPoint() override;
    IHelpModifyPedestrianRegionSizeDotItem *getRightControlPoint() override;
    ICrosswalkSignalLamp *getPositiveDirectionSignalLamp() override;
    ICrosswalkSignalLamp *getNegativeDirectionSignalLamp() override;
    bool isPositiveTrafficLightAdded() override { return getPositiveDirectionSignalLamp(); }
    bool isReverseTrafficLightAdded() override { return getNegativeDirectionSignalLamp(); }
    QList<QPolygonF> getWhiteBlockPolygons() override;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    // Lays the outline, dots and lamps out again after a change.
    void reshape() override;
    // The part from `from` to `to` metres along it, in the item's frame.
    QPolygonF stretch(qreal from, qreal to) const;

    // Start, end, left, right.
    HostRegionSizeDot *mDots[4];
    HostCrosswalkLamp *mPositive = nullptr;
    HostCrosswalkLamp *mNegative = nullptr;
};

class TROVA_WIN_EXPORT HostPedestrianSideWalkRegion final : public HostRegion<IPedestrianSideWalkRegion>
{
public:
    explicit HostPedestrianSideWalkRegion(const TROVA_NET::RoadPedestrianRegion &record);
    ~HostPedestrianSideWalkRegion() override;

    qreal getWidth() override { return mRecord.width; }
    void setWidth(qreal width) override;
    QList<IHelpModifyPedestrianRegionSizeDotItem *> getVetexs() override { return mVertices; }
    QList<IHelpModifyPedestrianRegionSizeDotItem *> getControl1Vetexs() override { return mControls1; }
    QList<IHelpModifyPedestrianRegionSizeDotItem *> getControl2Vetexs() override { return mControls2; }
    QList<IHelpModifyPedestrianRegionSizeDotItem *> getCandidateVetexs() override { return mCandidates; }
    // An index outside the line, or a removal that would leave fewer than
    // two vertices, changes nothing.
    void removeVetex(int index) override;
    void insertVetex(QPointF pos, int index) override;

private:
    void reshape() override;

    QList<IHelpModifyPedestrianRegionSizeDotItem *> mVertices;
    QList<IHelpModifyPedestrianRegionSizeDotItem *> mControls1;
    QList<IHelpModifyPedestrianRegionSizeDotItem *> mControls2;
    QList<IHelpModifyPedestrianRegionSizeDotItem *> mCandidates;
};

class TROVA_WIN_EXPORT HostPedestrianStairRegion final : public HostPathRegionBase<IPedestrianStairRegion>
{
public:
    explicit HostPedestrianStairRegion(const TROVA_NET::RoadPedestrianRegion &record);
    ~HostPedestrianStairRegion() override;

    qreal getWidth() override { return mRecord.width; }
    void setWidth(qreal width) override;
    QPointF getStartPoint() override { return mapToScene(mRecord.points[0]); }
    QPointF getEndPoint() override { return mapToScene(mRecord.points[1]); }
    qreal getStartConnectionAreaLength() override { return mRecord.stair.startConnectionLength; }
    qreal getEndConnectionAreaLength() override { return mRecord.stair.endConnectionLength; }
    QPointF getStartRegionCenterPoint() override;
    QPointF getEndRegionCenterPoint() override;
    QPainterPath getStartSceneRegion() override;
    QPainterPath getEndSceneRegion() override;
    QPainterPath getMainStairRegion() override;
    QPainterPath getFullStairRegion() override;
    QPolygonF getStartSceneRegionPolygon() override;
    QPolygonF getEndSceneRegionPolygon() override;
    QPolygonF getFullStairRegionPolygon() override;
    QPolygonF getMainStairPolygon() override;
    StairType getStairType() override { return StairType(mRecord.stair.type); }
    void setStairType(StairType type) override;
    long getStartLayerId() override { return long(mRecord.layerId); }
    void setStartLayerId(long id) override;
    long getEndLayerId() override { return long(mRecord.stair.endLayerId); }
    void setEndLayerId(long id) override;
    qreal getTransmissionSpeed() override { return mRecord.stair.transmissionSpeed; }
    void setTransmissionSpeed(qreal speed) override;
    qreal getHeadroom() override { return mRecord.stair.headroom; }
    void setHeadroom(qreal headroom) override;
    IHelpModifyPedestrianRegionSizeDotItem *getStartControlPoint() override;
    IHelpModifyPedestrianRegionSizeDotItem *getEndControlPoint() override;
    IHelpModifyPedestrianRegionSizeDotItem *getLeftControlPoint() override;
    IHelpModifyPedestrianRegionSizeDotItem *getRightControlPoint() override;
    IHelpModifyPedestrianRegionSizeDotItem *getStartConnectionAreaControlPoint() override;
    IHelpModifyPedestrianRegionSizeDotItem *getEndConnectionAreaControlPoint() override;

private:
    void reshape() override;
    // The band from `along` to `to` metres along the stair (0: its start).
    QPolygonF band(qreal along, qreal to) const;

    // Start, end, left, right, start area, end area.
    HostRegionSizeDot *mDots[6];
};
