/*
 * Translates lamp colours to words and back through one shared table, and lays out a plan's phases
 * one after another. The layout first adds up the cycle, then gives each phase its colours around
 * its own green.
 */
#include "RoadSignalPlan.h"

#include <algorithm>
#include <iterator>

namespace TROVA_NET {
namespace {

struct ColourWord
{
    RoadLampColour colour;
    const char *name;
};

constexpr ColourWord ColourWords[] = {{RoadLampColour::Off, "off"},
                                      {RoadLampColour::Green, "green"},
                                      {RoadLampColour::Amber, "amber"},
                                      {RoadLampColour::Red, "red"}};

} // namespace

QString lampColourName(RoadLampColour colour)
{
    const auto word = std::find_if(std::begin(ColourWords), std::end(ColourWords),
                                   [colour](const ColourWord &w) { return w.colour == colour; });
    // A value missing from the table reads as "off".
    return QString::fromLatin1(word == std::end(ColourWords) ? "off" : word->name);
}

bool lampColourOf(const QString &name, RoadLampColour *colour)
{
    for (const ColourWord &word : ColourWords) {
        // The match is exact, including case; without one, *colour keeps its value.
        if (name == QLatin1String(word.name)) {
            *colour = word.colour;
            return true;
        }
    }
    return false;
}

void RoadSignalPlan::runInTurn(const QVector<Turn> &turns)
{
    cycle = 0;
    // The full sum is needed before the next loop, since each closing red is measured from it.
    for (const Turn &turn : turns)
        cycle += turn.green + turn.amber + turn.clearance;
    qreal start = 0;
    // Phases beyond the last turn keep their old colours.
    for (int i = 0; i < phases.size() && i < turns.size(); ++i) {
        const Turn &turn = turns[i];
        QVector<Interval> &colours = phases[i].colours;
        colours.clear();
        // Two turns of 30, 3 and 2 s give a cycle of 70: the second phase starts at 35 and gets
        // red 35, green 30, amber 3, red 2.
        for (const Interval &interval :
             {Interval{RoadLampColour::Red, start}, Interval{RoadLampColour::Green, turn.green},
              Interval{RoadLampColour::Amber, turn.amber},
              Interval{RoadLampColour::Red, cycle - start - turn.green - turn.amber}}) {
            // Drops empty intervals, such as the first phase's leading red.
            if (interval.duration > 0)
                colours.append(interval);
        }
        start += turn.green + turn.amber + turn.clearance;
    }
}

} // namespace TROVA_NET
