#pragma once

#include "TrovaAutoWorkspaceListItem.h"

#include <QString>
#include <QVariantMap>
#include <QVector>

struct TrovaAutoWorkspaceSnapshot;

// The eleven fixed rows of the run overview: mode, time, accuracy, speed,
// the running participants by kind, and the lamps, obstacles and triggers
// of the selected scene.
namespace TrovaAutoRunMetricRows {

// What the rows take from outside the snapshot.
struct Context
{
    QString modeText;
    QString statusText;
    QVariantMap editorData;
    QString selectedSceneId;
};

QVector<TrovaAutoWorkspaceListItem> build(const TrovaAutoWorkspaceSnapshot &snapshot, const Context &context);

} // namespace TrovaAutoRunMetricRows
