#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QColor>
#include <QMap>

// The pedestrian heat maps: when and how often they are recorded (seconds
// of a run), which are drawn, how their data are aggregated and shown, and
// the colour scales from a value to its colour.
class TROVAINTERFACES_EXPORT IPedestrianHeatmapParam
{
public:
    IPedestrianHeatmapParam();
    virtual ~IPedestrianHeatmapParam();

    long startRecordTime = 1;
    long endRecordTime = 3600;
    long dataIntervalTime = 300;
    bool enableHeatmap = false;
    bool enableGlobalHeatmap = false;
    bool useLatestAggregation = true;
    int heatmapVisualizationType = 0;
    bool autoCalcHeatmapColor = true;
    // The host's own state of the heat-map drawing, not for scripts.
    bool heatmapLegendShown = false;
    bool heatmapColorsWorkedOut = false;
    QMap<qreal, QColor> trafficHeatmapColorConfig;
    QMap<qreal, QColor> densityHeatmapColorConfig;
    QMap<qreal, QColor> speedHeatmapColorConfig;
};
