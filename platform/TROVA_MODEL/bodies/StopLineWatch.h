#pragma once

#include "RunClock.h"
#include "SignalController.h"
#include "SimulationNetwork.h"

#include <QHash>
#include <QPointF>

#include <vector>

namespace TROVA_MODEL {

class PathIndex;
class RunLog;

// The red lamps passed by vehicles that no rule stops at them: the driven
// vehicles and a scene's egos. Each one's front is followed from step to
// step, along the straight way from one place to the next however far it
// was put; crossing the stop line of a lamp showing red, the way its lane
// runs, is a red-light violation, as for the network's vehicles. Only one
// that could not have stopped before the line when the lamp turned amber
// (or red, without amber before) overruns it.
class StopLineWatch
{
public:
    // A watched vehicle after the step.
    struct Watched
    {
        qint64 id;
        QPointF middle;
        QPointF front;
        double speed;
        double maxDeceleration;
    };

    StopLineWatch(const SimulationNetwork &network, const RunClock &clock, const SignalController &lamps, RunLog &log);

    // After every step while the run has such vehicles (or may have).
    void watch(const std::vector<Watched> &vehicles, const PathIndex &paths);

private:
    // A stop line: where it crosses its path's center line, the path's
    // way there and half its width.
    struct Line
    {
        QPointF middle;
        QPointF along;
        double halfWidth;
        int lamp;
    };
    struct Last
    {
        QPointF front;
        double speed;
    };
    // Where the watched vehicles were when a lamp turned amber, or red
    // without amber before; none while it shows green.
    struct Onset
    {
        bool amber = false;
        QHash<qint64, Last> vehicles;
    };

    // The stop line the front crossed from `from` to `to`, nearest the
    // middle of its lane; -1 for none.
    int crossed(QPointF from, QPointF to, const PathIndex &paths);
    // Whether the vehicle could have stopped before the line when its lamp
    // turned amber (or red).
    bool couldHaveStopped(qint64 id, const Line &line, double speed, double maxDeceleration) const;

    const SimulationNetwork &mNetwork;
    const RunClock &mClock;
    const SignalController &mSignals;
    RunLog &mLog;
    QHash<qint64, Last> mLast;
    // Per lamp, when it last turned red (seconds).
    std::vector<double> mRedSince;
    std::vector<Onset> mOnsets;
    // Per stop line, made at the first watch.
    std::vector<Line> mLines;
    std::vector<int> mPathsMet;
};

} // namespace TROVA_MODEL
