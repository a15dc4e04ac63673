#pragma once

#include "TrovaAutoStateWords.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class TrovaAutoWorkspaceContext;
class TrovaAutoSceneLibrary;
class TrovaAutoVehiclesUnderTest;

// What the check of a start's assignments found: the confirmed list to
// send, or the refusal and whether it goes to the operation log too.
struct TrovaAutoEgoAssignmentCheck
{
    QVariantList confirmed;
    QString refusal;
    bool logged = false;

    bool passed() const { return refusal.isEmpty(); }
};

// Which vehicle under test drives which ego route of a run: the rows the
// start dialog offers for the selected scene (one per ego route, each with
// its default vehicle), their check before a start, the choices of earlier
// runs per project and mode, and the user vehicles of the live run under
// way with the routes they drive.
class TrovaAutoEgoAssignments : public QObject
{
    Q_OBJECT

public:
    TrovaAutoEgoAssignments(TrovaAutoWorkspaceContext &context, const TrovaAutoSceneLibrary &library,
                            const TrovaAutoVehiclesUnderTest &vehicles);

    // The rows of the selected scene for a run in `mode`.
    QVariantList rows(const QString &mode) const;
    // A row can be started: a continuous scene's row needs its segment's
    // fragment scene and ego route. The start dialog asks the same.
    static bool rowReady(const QVariantMap &row, bool continuous);
    // The name a refusal gives a row whose segment has no ego route.
    static QString routelessRowRefusal(const QVariantMap &row);

    // The start's assignments checked against the rows of the selected
    // scene and the vehicles the host lists.
    TrovaAutoEgoAssignmentCheck check(const QVariantList &assignments, const QString &mode) const;

    // A started run's choices, offered first the next time.
    void remember(const QVariantList &confirmed, const QString &mode);

    // The user vehicles of the live run that started with `confirmed`.
    void setLiveRunEgoRecord(const QVariantList &confirmed);
    QVariantList liveCommunicationItems() const;
    // Another project, or none.
    void clearLiveRunEgoRecord();

signals:
    // The live run's vehicles changed.
    void liveRunEgosChanged();

private:
    QVariantList fragmentRows(qint64 fragmentSceneId, const QSet<qint64> &offered,
                              const QHash<qint64, qint64> &remembered) const;
    QVariantList continuousRows(const QString &sceneKey, const QSet<qint64> &offered,
                                const QHash<qint64, qint64> &remembered) const;
    QSet<qint64> offeredEgos(const QString &mode) const;
    QHash<qint64, qint64> rememberedEgos(const QString &mode) const;
    void followRunState(TrovaAutoStateWords::Run previous, TrovaAutoStateWords::Run current);

    TrovaAutoWorkspaceContext &mContext;
    const TrovaAutoSceneLibrary &mLibrary;
    const TrovaAutoVehiclesUnderTest &mVehicles;
    // Project path → mode → route → vehicle.
    QHash<QString, QHash<QString, QHash<qint64, qint64>>> mRemembered;
    QSet<qint64> mLiveRunEgoIds;
    QMap<qint64, QString> mLiveRunRoutingNames;
};
