#pragma once

#include "DrivenVehicles.h"
#include "EgoLinkThread.h"
#include "HostControlQuality.h"
#include "HostEgoLink.h"
#include "HostManualDrive.h"
#include "HostSceneRun.h"
#include "RoadExternalEgo.h"
#include "SimulationFrame.h"
#include "TROVA_WIN.h"

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QVariantList>
#include <QVariantMap>

#include <map>
#include <memory>

// The vehicles under test of a host window: the links to the user's
// controller programs (one per vehicle, opened by a test or a start and
// kept until stopped or the project closes, on a thread of their own), their
// place in a run, and keyboard driving. The network keeps the records; this
// keeps what runs. Lives on the window's thread.
class TROVA_WIN_EXPORT HostEgos : public QObject
{
    Q_OBJECT

public:
    explicit HostEgos(QObject *parent = nullptr);
    ~HostEgos() override;

    // The items of all vehicles: the built-ins, then the user's with the
    // state of their links.
    QVariantList items(const QList<TROVA_NET::RoadExternalEgo> &records) const;
    // The records changed: links follow the new addresses; links of removed
    // vehicles close.
    void takeRecords(const QList<TROVA_NET::RoadExternalEgo> &records);
    // Everything closes (another project).
    void closeAll();

    // externalCommunication.test, .start and .stop; .status.
    QVariantMap linkCommand(const QString &command, const QVariantMap &payload,
                            const QList<TROVA_NET::RoadExternalEgo> &records);

    // A run starts with these vehicles on its ego routes, each placed at its
    // route's start before the run's first step (then the run may start):
    // a user vehicle's link (opened if need be) is told the scenario and the
    // route; a keyboard built-in takes its slot. A continuous scene's
    // vehicles go to their routes of the first fragment, and to those of
    // each next one as the run passes to it. A user vehicle is held from its
    // placing on: stepped in lock with its controller (HostEgoLink), whose
    // frames go out from the run's thread to the links'. `roadBounds`
    // (network coordinates) bound where a position command may go.
    void beginRun(const HostManualDrive::Run &run, const QString &runId, const QString &sceneName,
                  double stepSeconds, const QVector<HostSceneRun::OutsideEgo> &egos,
                  const QList<TROVA_NET::RoadExternalEgo> &records, const QRectF &roadBounds);
    void endRun(const QString &reason);
    // What the links did to the run that ended last (or goes on): refused
    // commands and lost controllers, for its result.
    const HostControlQuality &controlQuality() const { return mQuality; }
    // A new frame of the run, as the window shows it: a continuous scene's
    // vehicles go to the routes of the fragment it passed to.
    void takeFrame(const TROVA_MODEL::SimulationFrame &frame);
    // The name and slot of a driven vehicle of the run; empty for others.
    QString drivenName(qint64 vehicleId) const;

    HostManualDrive &manualDrive() { return mManualDrive; }

signals:
    void linksChanged();

private:
    struct Bound
    {
        qint64 egoId;
        qint64 vehicleId;
        QString name;
    };

    // The link of that vehicle; null when it has none. Its members are
    // called on the links' thread only (mLinkThread.call).
    HostEgoLink *link(qint64 id) const;
    HostEgoLink *ensureLink(const TROVA_NET::RoadExternalEgo &record);
    // The vehicles of the egos of that fragment of the run to their routes.
    void placeSegment(int segment);
    void place(const HostSceneRun::OutsideEgo &ego);

    // Asked for the links' state by const members too.
    mutable EgoLinkThread mLinkThread;
    std::map<qint64, std::unique_ptr<HostEgoLink>> mLinks;
    std::shared_ptr<TROVA_MODEL::DrivenVehicles> mVehicles;
    QList<Bound> mBound;
    // The run's driven egos, what their links are told, and the fragment
    // their vehicles are on.
    HostManualDrive::Run mRun;
    QVector<HostSceneRun::OutsideEgo> mOutside;
    QList<TROVA_NET::RoadExternalEgo> mRecords;
    QString mRunId;
    QString mSceneName;
    double mStepSeconds = 0.1;
    // The roads of the network, around which position commands may go.
    QRectF mRoadBounds;
    HostControlQuality mQuality;
    int mLoop = 0;
    int mSegment = -1;
    HostManualDrive mManualDrive;
};
