#include "TrovaAutoVehiclesUnderTest.h"

#include "TrovaAutoCanvasController.h"
#include "TrovaAutoRunWords.h"
#include "TrovaAutoWorkspaceContext.h"

namespace {

QVariantMap manualDriveSlot(const QString &slot, const QString &keyHint, const QString &colour)
{
    return {{QStringLiteral("slot"), slot},
            {QStringLiteral("keyHint"), keyHint},
            {QStringLiteral("color"), colour},
            {QStringLiteral("state"), QStringLiteral("empty")},
            {QStringLiteral("statusText"), QStringLiteral("空闲")}};
}

} // namespace

TrovaAutoVehiclesUnderTest::TrovaAutoVehiclesUnderTest(TrovaAutoWorkspaceContext &context)
    : mContext(context)
{
    resetEgoConfigSummary();
    resetEgoExternalControlSummary();
    setManualDriveState(QVariantMap());
    mCommunicationStatusTimer.setTimerType(Qt::CoarseTimer);
    mCommunicationStatusTimer.setInterval(mCommunicationStatusRefreshSeconds * 1000);
    connect(&mCommunicationStatusTimer, &QTimer::timeout, this,
            &TrovaAutoVehiclesUnderTest::refreshExternalCommunicationStatus);
}

// No live run records its vehicles yet.
QVariantList TrovaAutoVehiclesUnderTest::liveCommunicationItems() const
{
    return {};
}

void TrovaAutoVehiclesUnderTest::setManualDriveState(const QVariantMap &manualDrive)
{
    using namespace TrovaAutoRunWords;
    QVariantMap state = manualDrive;
    if (!state.contains(QStringLiteral("slotA")))
        state.insert(QStringLiteral("slotA"),
                     manualDriveSlot(QStringLiteral("A"), QStringLiteral("W / A / S / D"), QStringLiteral("#FF00FF")));
    if (!state.contains(QStringLiteral("slotB")))
        state.insert(QStringLiteral("slotB"),
                     manualDriveSlot(QStringLiteral("B"), QStringLiteral("↑ / ← / ↓ / →"), QStringLiteral("#CD78D4")));
    if (!state.contains(QStringLiteral("slots")))
        state.insert(QStringLiteral("slots"),
                     QVariantList{state.value(QStringLiteral("slotA")), state.value(QStringLiteral("slotB"))});
    if (!state.contains(QStringLiteral("placementArmed")))
        state.insert(QStringLiteral("placementArmed"), false);
    if (!state.contains(QStringLiteral("controlActive")))
        state.insert(QStringLiteral("controlActive"), false);
    const QString unavailable = QStringLiteral("手动驾驶仅可在实车仿真或未暂停的虚拟仿真中使用。");
    if (!state.contains(QStringLiteral("available"))) {
        const QString run = mContext.simulationState();
        const bool available = run == QLatin1String(LiveRunning) || run == QLatin1String(PreviewRunning);
        state.insert(QStringLiteral("available"), available);
        state.insert(QStringLiteral("previewTwoDException"), run == QLatin1String(PreviewRunning));
        state.insert(QStringLiteral("inputEnabled"),
                     available && state.value(QStringLiteral("controlActive")).toBool());
        state.insert(QStringLiteral("availabilityReason"), available ? QString() : unavailable);
    } else if (!state.contains(QStringLiteral("availabilityReason"))) {
        state.insert(QStringLiteral("availabilityReason"),
                     state.value(QStringLiteral("available")).toBool() ? QString() : unavailable);
    }
    if (TrovaAutoCanvasController *canvas = mContext.canvas())
        canvas->setManualDrivePlacementMode(state.value(QStringLiteral("available")).toBool()
                                                && state.value(QStringLiteral("placementArmed")).toBool(),
                                            state.value(QStringLiteral("inputEnabled")).toBool());
    if (state == mManualDriveState)
        return;
    mManualDriveState = state;
    emit manualDriveStateChanged();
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

void TrovaAutoVehiclesUnderTest::startStatusRefresh()
{
    if (!mCommunicationStatusTimer.isActive())
        mCommunicationStatusTimer.start();
}

void TrovaAutoVehiclesUnderTest::clear()
{
    mEgoConfigSummary.clear();
    mEgoExternalControlSummary.clear();
    mAiGatewayStatus.clear();
    mExternalEgoItems.clear();
    mCommunicationStatusTimer.stop();
}

void TrovaAutoVehiclesUnderTest::recordEgoConfigurationSelection(qlonglong, const QString &) { }

bool TrovaAutoVehiclesUnderTest::requestExternalCommunicationCommand(const QString &, const QVariantMap &)
{
    return false;
}

bool TrovaAutoVehiclesUnderTest::refreshExternalCommunicationStatus()
{
    return false;
}

bool TrovaAutoVehiclesUnderTest::refreshAiGatewayStatus()
{
    return false;
}

bool TrovaAutoVehiclesUnderTest::configureAiGateway(bool, int)
{
    return false;
}

bool TrovaAutoVehiclesUnderTest::setCommunicationStatusRefreshSeconds(int)
{
    return false;
}

// Manual driving is not offered yet: the canvas's placement points, keys and
// cancels have no run to act on.
void TrovaAutoVehiclesUnderTest::placeManualDriveVehicle(double, double, bool) { }
void TrovaAutoVehiclesUnderTest::sendManualDriveKey(int, bool) { }
void TrovaAutoVehiclesUnderTest::cancelManualDriveFromCanvas() { }
void TrovaAutoVehiclesUnderTest::neutralizeManualDriveFromCanvas() { }

bool TrovaAutoVehiclesUnderTest::toggleManualDrivePlacement()
{
    return false;
}

bool TrovaAutoVehiclesUnderTest::takeOverSelectedVehicleForManualDrive(const QString &)
{
    return false;
}
