#pragma once

#include "HostCommandArea.h"
#include "SimulationFrame.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

// The runs of the open network: started with the selected scene, paused,
// paced and stopped, their output and result, and the scene signal plans a
// run is to use. While a run goes, its frames are taken as they come and
// handed on to the vehicles under test and to whoever draws them.
class HostRunCommands
    : public QObject
    , private HostCommandArea
{
    Q_OBJECT

public:
    explicit HostRunCommands(HostSession &session, QObject *parent = nullptr);

    void addTo(HostCommandTable &table);

    // A run of the selected scene with the network's own traffic; the
    // overrides take the place of the network's run settings.
    QVariantMap start(const QVariantMap &payload, bool live, const HostRunOptions &overrides = {});
    QVariantMap pause(bool paused);
    QVariantMap setSpeed(int multiplier);
    QVariantMap stop();
    // Runs the network's traffic for that many simulated seconds, as fast as
    // it goes, with the seed given or the network's own; empty on success,
    // else why not.
    QString startScripted(qint64 seconds, std::optional<qint64> seed);
    // The test switch TROVA_WIN_START_RUN=<multiplier>: a preview run of the
    // network starts as soon as it is open, so that a test can end the
    // process in the middle of one.
    void startForTests();
    // The next frame taken is handed on even when it was already (what
    // showed it was drawn anew).
    void showAgain() { mShownSteps = -1; }

signals:
    // A new frame of the run, taken from the simulation.
    void frameShown(const std::shared_ptr<const TROVA_MODEL::SimulationFrame> &frame);
    // The run's frames stop coming: it ended, or another network is open.
    void trafficEnded();
    // A run ended: stopped, or ended on its own.
    void runEnded();

private:
    QVariantMap speed(const QVariantMap &payload);
    QVariantMap output();
    QVariantMap finalize(const QVariantMap &payload);
    QVariantMap sceneSignals(const QVariantMap &payload, bool apply);
    QVariantMap signalProjection(bool networkPlans);
    void beginTraffic();
    // Takes the latest frame of the run, when there is a new one.
    void takeFrame();
    void endEgos(const QString &reason);
    void endTraffic();
    // Has the stopped run's result written in the background, when it waits
    // for that.
    void scheduleResult();

    // Takes the run's frames while one runs.
    QTimer mTrafficTimer;
    qint64 mShownSteps = -1;
    // Where the window's thread stands still in this run, and how long (ms).
    QVector<QPair<qint64, int>> mStalls;
    // The scene whose signal plans a run is to use (none of this host's
    // scenes has plans of its own yet).
    QString mSceneSignals;
    // Which signal plans the network shows: its own ("network") or the
    // workbench's scene plans ("auto").
    QString mSignalProjection = QStringLiteral("auto");
};
