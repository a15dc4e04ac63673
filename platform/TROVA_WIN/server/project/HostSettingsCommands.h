#pragma once

#include "HostCommandArea.h"

// The run's display options, and the basic properties of a scene with the
// network's run settings.
class HostSettingsCommands : private HostCommandArea
{
public:
    explicit HostSettingsCommands(HostSession &session);

    void addTo(HostCommandTable &table);

private:
    QVariantMap configureVisualization(const QVariantMap &payload);
    QVariantMap readEditor(const QVariantMap &payload);
    QVariantMap saveBasic(const QVariantMap &payload);
    // The basic properties of the scene of the key, with the network's run
    // settings and the types a route may take; for an empty key, the run
    // settings alone. False with the reason for a key of no scene.
    bool editorData(const QString &sceneKey, QVariantMap *data, QString *reason) const;

    // The run's display options, by the names of VisualizationOption.
    QVariantMap mVisualizationOptions;
};
