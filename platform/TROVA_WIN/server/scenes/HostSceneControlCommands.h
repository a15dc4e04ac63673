#pragma once

#include "HostCommandArea.h"

#include <functional>

class HostSceneSignals;
namespace TROVA_NET {
struct RoadSceneSignalControl;
} // namespace TROVA_NET

// What a scene runs besides its routes: its signal control (the signal.*
// commands, edited in the open draft), the vehicle compositions its flows
// draw from, and the project's model parameters.
class HostSceneControlCommands : private HostCommandArea
{
public:
    explicit HostSceneControlCommands(HostSession &session);

    void addTo(HostCommandTable &table);

private:
    using SignalEdit = std::function<QString(HostSceneSignals &, QVariantMap *data)>;

    // The selected scene's signal control, the open draft's when it edits
    // that scene; false when the payload selects no fragment scene.
    bool sceneSignalControl(const QVariantMap &payload, TROVA_NET::RoadSceneSignalControl *control,
                            QString *sceneName) const;
    QVariantMap openSignalPlan(const QVariantMap &payload);
    QVariantMap exportSignalPlan(const QVariantMap &payload);
    QVariantMap editSignals(const QVariantMap &payload, const QString &done, const SignalEdit &change);
    // signal.update and signal.remove: a lamp of the draft's scene renamed or
    // set to another phase, or taken out.
    QVariantMap updateSceneLamp(const QVariantMap &payload, bool remove);
    QVariantMap saveComposition(const QVariantMap &payload);
    QVariantMap removeComposition(const QVariantMap &payload);
    QVariantMap readModel(const QVariantMap &payload);
    QVariantMap saveModel(const QVariantMap &payload);
};
