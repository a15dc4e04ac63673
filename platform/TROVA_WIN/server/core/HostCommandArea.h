#pragma once

#include "HostAnswer.h"
#include "HostCommandTable.h"
#include "HostSession.h"

// What an area of the command server works with: the open project's
// session, and the shape of the answers its commands give.
class HostCommandArea
{
protected:
    explicit HostCommandArea(HostSession &session)
        : mSession(session)
    {
    }

    static QVariantMap answer(bool success, const QString &message, const QVariantMap &data = {},
                              bool refreshSnapshot = false)
    {
        return HostAnswer::make(success, message, data, refreshSnapshot);
    }
    static QVariantMap fail(const QString &message) { return HostAnswer::fail(message); }

    TROVA_NET::RoadNet &net() const { return mSession.net(); }
    HostSimulation &simulation() const { return mSession.simulation(); }
    HostAutoHistory &history() const { return mSession.history(); }
    HostSceneDraft &draft() const { return mSession.draft(); }

    HostSession &mSession;
};
