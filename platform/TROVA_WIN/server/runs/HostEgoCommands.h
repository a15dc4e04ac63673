#pragma once

#include "HostCommandArea.h"
#include "RoadExternalEgo.h"

#include <QList>

// The vehicles under test: the user's records (kept in the network's file,
// a step of the history per change), the links to their controllers and
// keyboard driving.
class HostEgoCommands : private HostCommandArea
{
public:
    explicit HostEgoCommands(HostSession &session);

    void addTo(HostCommandTable &table);

private:
    HostManualDrive &manualDrive() const;
    HostManualDrive::Run run() const { return mSession.manualDriveRun(); }
    QVariantMap change(const QString &label, const QList<TROVA_NET::RoadExternalEgo> &egos, const QString &done);
    QVariantMap save(const QVariantMap &payload, bool create);
    QVariantMap remove(const QVariantMap &payload);
};
