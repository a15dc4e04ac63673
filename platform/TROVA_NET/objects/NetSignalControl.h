#pragma once

#include "NetRecord.h"
#include "RoadSignalPlan.h"

#include <ISignalController.h>
#include <ISignalLamp.h>
#include <ISignalPhase.h>
#include <ISignalPlan.h>

namespace TROVA_NET {

// The intervals of a phase from colour words and whole seconds; false for a
// word that names no colour or a time below 0.
TROVA_NET_EXPORT bool colourIntervalsOf(const QList<Online::ColorInterval> &list,
                                        QVector<RoadSignalPlan::Interval> *colours);

// The network's signal controllers, plans, phases and lamps as the host
// API's interface objects (NetControlObjects). Times are whole seconds, a
// phase's number is its place in its plan from 1, colours are the words of
// lampColourName. A change the network cannot hold (a cycle of 0 s or less,
// a plan that does not end after it starts, a colour word it does not know,
// an interval below 0 s) is refused and changes nothing. A changed plan
// says so with planChanged(); the run in progress takes its timing from
// the plan's next cycle, the lamps it controls from the next run.

// A controller holds the network's plans that name it; a plan made
// elsewhere (a script's own) it holds and lists after them, but runs not.
class NetSignalController : public NetRecord<ISignalController>
{
public:
    using NetRecord::NetRecord;

    long id() override;
    QString name() override;
    void setName(const QString &name) override;
    void addPlan(ISignalPlan *plan) override;
    void removePlan(ISignalPlan *plan) override;
    QList<ISignalPlan *> plans() override;
    // Whether the network holds it.
    bool isValid() override;

private:
    QList<ISignalPlan *> mOthers;
};

class NetSignalPlan : public NetRecord<ISignalPlan>
{
public:
    using NetRecord::NetRecord;

    long id() override;
    QString name() override;
    // Its controller's name; empty without one.
    QString trafficName() override;
    int cycleTime() override;
    long fromTime() override;
    long toTime() override;
    int phaseDifference() override;
    QList<ISignalPhase *> phases() override;
    bool movePhase(long phaseId, int targetIndex) override;
    void setName(QString name) override;
    void setCycleTime(int period) override;
    void setFromTime(long time) override;
    void setToTime(long time) override;
    void setPhaseDifference(long time) override;

private:
    RoadSignalPlan plan() const;
    template<typename Edit>
    bool change(const Edit &edit);
};

// The phase's colour is the run's; its group is its plan's controller.
class NetSignalPhase : public NetRecord<ISignalPhase>
{
public:
    using NetRecord::NetRecord;

    long id() override;
    QString phaseName() override;
    QList<Online::ColorInterval> listColor() override;
    void setColorList(QList<Online::ColorInterval> lColor) override;
    int cycleTime() override;
    Online::SignalPhaseColor phaseColor() override;
    ISignalPlan *signalPlan() override;
    QList<ISignalLamp *> signalLamps() override;
    // The lamps' ids, separated by commas.
    QString signalLampIds() override;
    void setPhaseName(QString name) override;

private:
    RoadSignalPlan::Phase phase() const;
    template<typename Edit>
    bool change(const Edit &edit);
};

// A lamp follows the phases that hold it; its phase is the first of them
// (plans in id order). Setting its phase moves it into that phase alone;
// its colour is the run's ("off" outside one), and a colour set from here
// holds in the run until its plan next changes the lamp's colour. Its
// outline is a line across its lane, 1 m long, in metres; its angle is the
// direction of travel there, in degrees clockwise from north.
class NetSignalLamp : public NetRecord<ISignalLamp>
{
public:
    using NetRecord::NetRecord;

    long id() override;
    void setSignalPhase(ISignalPhase *pPhase) override;
    void setPhaseNumber(int num) override;
    void setLampColor(QString colorStr) override;
    QString color() override;
    QString name() override;
    void setName(QString name) override;
    void setDistToStart(qreal dist, UnitOfMeasure unit) override;
    ISignalPlan *signalPlan() override;
    ISignalPhase *signalPhase() override;
    QList<ISignalPhase *> lsignalPhases() override;
    ILaneObject *laneObject() override;
    QPolygonF polygon() override;
    qreal angle() override;
    QPointF centerPoint() override;

private:
    // The ids of the phases that hold it, plans in id order.
    QVector<qint64> phaseIds() const;
    // Takes it out of every phase and into the one of that id (none for 0).
    void moveToPhase(qint64 phaseId);
};

} // namespace TROVA_NET
