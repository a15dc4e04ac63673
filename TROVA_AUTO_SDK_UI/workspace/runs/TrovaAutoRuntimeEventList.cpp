/*
 * Turns paged event snapshots into list rows and detail maps keyed by event id. rebuild compares a
 * snapshot with the stored one, reads either its tail or all of it, then settles the selection.
 * setFilter feeds the stored snapshot back through rebuild by force. Both rebuild and select end
 * in updateSelectedDetail, which signals only when the shown detail differs.
 */
#include "TrovaAutoRuntimeEventList.h"

#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoProtocolKeys.h"
#include "TrovaAutoWorkspaceMessages.h"

namespace Event = TrovaAutoHostProtocol::RuntimeEventItem;
using TrovaAutoProtocolKeys::key;

namespace {

// Every page but the last must be full for this to hold: with a page size of 4, index 9 is slot 1
// of page 2. The caller keeps the index below the count.
const QVariantMap &itemAt(const TrovaAutoRuntimeEventItems &items, int index)
{
    using Items = TrovaAutoRuntimeEventItems;
    return items.pages.at(index / Items::PageSize).at(index % Items::PageSize);
}

QString fixed2(double value)
{
    return QString::number(value, 'f', 2);
}

// The host's event with the texts the page shows.
QVariantMap detailOf(const QVariantMap &event)
{
    QVariantMap detail = event;
    detail.insert(QStringLiteral("hasData"), true);
    // Dividing by 1000.0 keeps the fraction: 1500 ms reads as 1.50.
    detail.insert(QStringLiteral("timeText"),
                  QStringLiteral("%1 秒").arg(fixed2(event.value(key(Event::TimeMs)).toLongLong() / 1000.0)));
    detail.insert(QStringLiteral("participantText"),
                  QStringLiteral("车辆 ID %1 / %2")
                      .arg(event.value(key(Event::PrimaryVehicleId)).toLongLong())
                      .arg(event.value(key(Event::SecondaryVehicleId)).toLongLong()));
    detail.insert(QStringLiteral("positionText"),
                  QStringLiteral("约 X %1 m / Y %2 m")
                      .arg(fixed2(event.value(key(Event::PositionX)).toDouble()),
                           fixed2(event.value(key(Event::PositionY)).toDouble())));
    return detail;
}

// Takes the time and position texts from the detail, so detailOf has to run first.
TrovaAutoWorkspaceListItem rowOf(const QString &id, const QVariantMap &event, const QVariantMap &detail)
{
    TrovaAutoWorkspaceListItem row;
    row.id = id;
    row.name = detail.value(QStringLiteral("timeText")).toString();
    row.type = QString::number(event.value(key(Event::PrimaryVehicleId)).toLongLong());
    row.status = QString::number(event.value(key(Event::SecondaryVehicleId)).toLongLong());
    row.summary = detail.value(QStringLiteral("positionText")).toString();
    row.warningLevel = QStringLiteral("error");
    return row;
}

} // namespace

TrovaAutoRuntimeEventList::TrovaAutoRuntimeEventList(TrovaAutoWorkspaceMessages &messages)
    : mMessages(messages)
{
}

void TrovaAutoRuntimeEventList::rebuild(quint64 sessionToken, quint64 runGeneration,
                                        const TrovaAutoRuntimeEventItems &items, bool force)
{
    const int oldCount = mItems.count;
    const int newCount = items.count;
    // Only the last known event is compared, standing for all before it. An empty stored list
    // passes too, since there is nothing to contradict.
    const bool incremental = !force && mSessionToken == sessionToken && mRunGeneration == runGeneration
                             && oldCount <= newCount
                             && (oldCount == 0 || itemAt(mItems, oldCount - 1) == itemAt(items, oldCount - 1));
    if (incremental && oldCount == newCount)
        return;
    mSessionToken = sessionToken;
    mRunGeneration = runGeneration;
    mItems = items;
    if (!incremental)
        mDetails.clear();

    QVector<TrovaAutoWorkspaceListItem> produced;
    const QString collision = QLatin1String(TrovaAutoHostProtocol::RuntimeEventWord::Collision);
    // Walks backwards so the newest comes first. With 3 known events and 5 now, an incremental
    // pass reads indexes 4 and 3, a full one 4 down to 0.
    for (int i = newCount - 1; i >= (incremental ? oldCount : 0); --i) {
        const QVariantMap &event = itemAt(items, i);
        const QString id = event.value(key(Event::Id)).toString();
        // An event without an id could not be found again in the details, and the empty id stands
        // for no selection.
        if (id.isEmpty() || event.value(key(Event::Type)).toString() != collision)
            continue;
        const QVariantMap detail = detailOf(event);
        mDetails.insert(id, detail);
        produced.append(rowOf(id, event, detail));
    }
    // The snapshot is already stored, so these events are not read again next time; rows and
    // selection stay untouched.
    if (incremental && produced.isEmpty())
        return;
    // The old rows are older than all the new ones and go behind them.
    if (incremental)
        produced += mRows;
    mRows = produced;
    mModel.resetItems(mRows);
    // The selection survives while its event has a detail. The empty id has none, so a cleared
    // selection also falls to the newest row here.
    if (!mDetails.contains(mSelectedId))
        mSelectedId = mRows.isEmpty() ? QString() : mRows.first().id;
    updateSelectedDetail();
}

void TrovaAutoRuntimeEventList::setFilter(const QString &filter)
{
    static const QStringList words{QStringLiteral("all"), QStringLiteral("collision"),
                                   QStringLiteral("nearCollision")};
    if (!words.contains(filter)) {
        qWarning("Invalid TROVA DUDA runtime event filter: %s", qUtf8Printable(filter));
        return;
    }
    if (filter == mFilter)
        return;
    mFilter = filter;
    emit filterChanged();
    // rebuild overwrites mItems from its argument, so it is given a copy. The zeros become the
    // stored run, and a next snapshot with any other token or generation is read in full.
    const TrovaAutoRuntimeEventItems stored = mItems;
    rebuild(0, 0, stored, true);
}

void TrovaAutoRuntimeEventList::select(const QString &eventId)
{
    if (eventId == mSelectedId)
        return;
    // An empty id is let through and clears the selection, which brings up the placeholder detail.
    if (!eventId.isEmpty() && !mDetails.contains(eventId)) {
        qWarning("TROVA DUDA runtime event selection not found: %s", qUtf8Printable(eventId));
        mMessages.setUserMessage(QStringLiteral("未找到所选运行事件，详情保持当前选择。"), QStringLiteral("warning"));
        return;
    }
    mSelectedId = eventId;
    updateSelectedDetail();
}

void TrovaAutoRuntimeEventList::updateSelectedDetail()
{
    QVariantMap detail = mSelectedId.isEmpty() ? QVariantMap() : mDetails.value(mSelectedId);
    if (detail.isEmpty())
        detail = {{QStringLiteral("hasData"), false}, {QStringLiteral("summary"), QStringLiteral("暂无真实运行事件。")}};
    if (detail == mSelectedDetail)
        return;
    mSelectedDetail = detail;
    emit selectedChanged();
}

// The filter and the run last seen stay: with the items gone, the next
// snapshot lists every collision it has.
void TrovaAutoRuntimeEventList::reset()
{
    mItems = TrovaAutoRuntimeEventItems();
    mRows.clear();
    mModel.resetItems(mRows);
    mDetails.clear();
    mSelectedId.clear();
    // The detail is left empty here, without the placeholder that updateSelectedDetail would put
    // in.
    if (!mSelectedDetail.isEmpty()) {
        mSelectedDetail.clear();
        emit selectedChanged();
    }
}

// Like reset, this leaves the filter and the stored session and generation as they are.
void TrovaAutoRuntimeEventList::clear()
{
    mItems = TrovaAutoRuntimeEventItems();
    mRows.clear();
    mDetails.clear();
    mSelectedId.clear();
    mSelectedDetail.clear();
    mModel.resetItems({});
}
