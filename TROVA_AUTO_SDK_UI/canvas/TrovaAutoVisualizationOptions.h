#pragma once

#include <QString>

// What the canvas shows of a run, as the workspace's simulation
// configuration file "Config/simulation_config.json" sets it: version 1 and
// an object "visualizationOptions" with seven booleans, each true when
// missing. The workspace controller writes the file; the canvas only reads it.
struct TrovaAutoVisualizationOptions
{
    bool dispatchProgressVisible = true;
    bool parkingCountdownVisible = true;
    bool triggerTtcVisible = true;
    bool laneRouteVisible = true;
    bool linkRouteVisible = true;
    bool pedestrianAreaRouteVisible = true;
    bool trajectoryRouteVisible = true;

    bool operator==(const TrovaAutoVisualizationOptions &other) const;
    bool operator!=(const TrovaAutoVisualizationOptions &other) const { return !(*this == other); }

    // The options of the file in the workspace's Config folder; all true when
    // there is none. A file that cannot be read or is not a valid
    // configuration gives a warning and all true.
    static TrovaAutoVisualizationOptions loadFromWorkspace();
    static TrovaAutoVisualizationOptions loadFromFile(const QString &path);
};
