/*
 * Gathers the parts that deal with vehicles under test behind one object and relays their change
 * signals as its own, so a listener needs to connect only here. The two configuration summaries
 * are kept here as maps, which the reset methods fill with fixed starting texts and flags. Manual
 * driving data from a run answer is picked out in takeRunData and passed to the manual drive part,
 * whose stateChanged then comes back out as manualDriveStateChanged.
 */
#include "TrovaAutoVehiclesUnderTest.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoLogger.h"
#include "TrovaAutoProtocolKeys.h"

TrovaAutoVehiclesUnderTest::TrovaAutoVehiclesUnderTest(TrovaAutoWorkspaceContext &context,
                                                       TrovaAutoWorkspaceMessages &messages)
    : mContext(context)
    , mLinks(context, messages)
    , mManualDrive(context, messages)
    , mGateway(context, messages)
{
    // Both maps are still empty here, so each reset fills its map and emits, but nobody can be
    // connected to this object yet.
    resetEgoConfigSummary();
    resetEgoExternalControlSummary();
    using Self = TrovaAutoVehiclesUnderTest;
    // These connect signal to signal: the part's signal emits this object's signal directly, with
    // no slot in between.
    connect(&mLinks, &TrovaAutoExternalEgoLinks::itemsChanged, this, &Self::externalCommunicationItemsChanged);
    connect(&mLinks, &TrovaAutoExternalEgoLinks::refreshSecondsAccepted, this,
            &Self::communicationRefreshSecondsAccepted);
    connect(&mManualDrive, &TrovaAutoManualDrive::stateChanged, this, &Self::manualDriveStateChanged);
    connect(&mGateway, &TrovaAutoAiGateway::statusChanged, this, &Self::aiGatewayStatusChanged);
}

void TrovaAutoVehiclesUnderTest::takeRunData(const QVariantMap &data)
{
    // Looking for the entry itself tells a missing one from an empty one: without the key the
    // current state stays, while an empty map is still handed to setManualDriveState.
    const auto manualDrive = data.constFind(TrovaAutoProtocolKeys::key(TrovaAutoHostProtocol::Snapshot::ManualDrive));
    if (manualDrive != data.cend())
        setManualDriveState(manualDrive->toMap());
}

void TrovaAutoVehiclesUnderTest::resetSummaries()
{
    resetEgoConfigSummary();
    resetEgoExternalControlSummary();
}

void TrovaAutoVehiclesUnderTest::resetEgoConfigSummary()
{
    const QVariantMap summary{
        {QStringLiteral("available"), false},
        {QStringLiteral("active"), false},
        {QStringLiteral("backendBound"), false},
        {QStringLiteral("level"), QStringLiteral("info")},
        {QStringLiteral("actionKind"), QString()},
        {QStringLiteral("actionTitle"), QStringLiteral("尚未选择主车操作")},
        {QStringLiteral("title"), QStringLiteral("尚未进入主车配置预检")},
        {QStringLiteral("message"), QStringLiteral("点击“新增主车”或“保存配置”后显示主车配置预检要求。")},
        {QStringLiteral("source"), QStringLiteral("尚未进入主车配置预检。")},
        {QStringLiteral("requirementItems"), QVariantList()},
        {QStringLiteral("snapshotAvailable"), false},
        {QStringLiteral("roadGeometryReady"), false},
        {QStringLiteral("executiveRouteCount"), 0},
        {QStringLiteral("scriptRouteCount"), 0},
        {QStringLiteral("backgroundRouteCount"), 0},
    };
    // Comparing first keeps a repeated reset silent; the signal goes out only when the stored map
    // really changes, as after clear() has emptied it.
    if (summary == mEgoConfigSummary)
        return;
    mEgoConfigSummary = summary;
    emit egoConfigSummaryChanged();
}

void TrovaAutoVehiclesUnderTest::resetEgoExternalControlSummary()
{
    const QVariantMap summary{
        {QStringLiteral("available"), false},
        {QStringLiteral("active"), false},
        {QStringLiteral("backendBound"), false},
        {QStringLiteral("level"), QStringLiteral("info")},
        {QStringLiteral("protocolKind"), QString()},
        {QStringLiteral("protocolTitle"), QStringLiteral("TCP")},
        {QStringLiteral("title"), QStringLiteral("主车通信配置")},
        {QStringLiteral("message"), QStringLiteral("通过被测车辆配置中的 TCP 通信参数接入主车控制器。")},
        {QStringLiteral("source"), QStringLiteral("尚未开始主车通信会话。")},
        {QStringLiteral("requirementItems"), QVariantList()},
        {QStringLiteral("snapshotAvailable"), false},
        {QStringLiteral("executiveRouteCount"), 0},
    };
    if (summary == mEgoExternalControlSummary)
        return;
    mEgoExternalControlSummary = summary;
    emit egoExternalControlSummaryChanged();
}

void TrovaAutoVehiclesUnderTest::clear()
{
    // Emptied directly, since the reset methods would put the starting texts back and emit.
    mEgoConfigSummary.clear();
    mEgoExternalControlSummary.clear();
    mGateway.clear();
    mLinks.takeItems({});
    mLinks.stopStatusRefresh();
}

void TrovaAutoVehiclesUnderTest::recordEgoConfigurationSelection(qlonglong externalEgoId, const QString &phase)
{
    // Only a debug line is written, such as "phase=open externalEgoId=12"; no summary or selection
    // changes.
    TrovaAutoLogger::log(TrovaAutoLogLevel::Debug, QStringLiteral("ego.configuration"),
                         QStringLiteral("phase=%1 externalEgoId=%2").arg(phase).arg(externalEgoId));
}
