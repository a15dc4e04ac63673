/*
 * Follows the vehicles of a run from snapshot to snapshot and keeps a list, a metric history for
 * each and a summary of the selected one. rebuild finds or creates the entry of each listed
 * vehicle, takes its values and a sample, and marks those no longer listed as exited. It then
 * brings the model up to date by moves, inserts and change ranges. During a run entries are added
 * but not removed, so their indexes serve as stable references in the lookup tables, the last
 * order and the row groups; forgetEntries empties all of these together.
 */
#include "TrovaAutoVehicleMonitor.h"

#include "TrovaAutoLogger.h"
#include "TrovaAutoWorkspaceMessages.h"

#include <algorithm>

#include <cmath>

namespace {

using Entry = TrovaAutoVehicleMonitor::Entry;

QString fixed2(double value)
{
    return QString::number(value, 'f', 2);
}

void logPassage(quint64 runGeneration, qint64 timeMs, const QString &id, const char *state)
{
    // Checked before the text is put together, so a disabled debug level costs no formatting.
    if (!TrovaAutoLogger::isEnabled() || TrovaAutoLogger::minimumLevel() > TrovaAutoLogLevel::Debug)
        return;
    TrovaAutoLogger::log(TrovaAutoLogLevel::Debug, QStringLiteral("simulation.vehicle-monitor"),
                         QStringLiteral("runGeneration=%1 timeMs=%2 vehicleId=%3 state=%4")
                             .arg(runGeneration)
                             .arg(timeMs)
                             .arg(id, QLatin1String(state)));
}

// Two sample times are one when they agree to twelve digits, offset by one
// second so that times near zero compare like the others.
bool sameTime(double a, double b)
{
    // Without the offset, 0 and 1e-13 would differ, as the smaller magnitude is 0. With it the
    // scaled difference is about 0.1 against 1, so they are one time, while 0 and 0.001 give 1e9
    // against 1 and stay apart.
    const double x = a + 1.0;
    const double y = b + 1.0;
    return std::abs(x - y) * 1e12 <= std::min(std::abs(x), std::abs(y));
}

QString statusText(bool exited)
{
    return exited ? QStringLiteral("已驶出") : QStringLiteral("运行中");
}

QString speedText(double speed)
{
    return QStringLiteral("%1 km/h").arg(fixed2(speed));
}

QString accelerationText(double acceleration)
{
    return QStringLiteral("%1 m/s^2").arg(fixed2(acceleration));
}

// The series is not included; updateSelectedSummary adds it.
QVariantMap summaryOf(const Entry &entry)
{
    return {
        {QStringLiteral("hasData"), true},
        {QStringLiteral("id"), entry.id},
        {QStringLiteral("rawId"), entry.rawId},
        {QStringLiteral("name"), entry.displayName()},
        {QStringLiteral("speedText"), speedText(entry.speed)},
        {QStringLiteral("accelerationText"), accelerationText(entry.acceleration)},
        {QStringLiteral("frontVehicleGapText"), entry.hasFrontVehicle
                                                    ? QStringLiteral("%1 m").arg(fixed2(entry.frontVehicleGap))
                                                    : QStringLiteral("暂无前车")},
        {QStringLiteral("hasStatus"), entry.hasStatus},
        {QStringLiteral("isEgo"), entry.isEgo},
        {QStringLiteral("exited"), entry.exited},
    };
}

} // namespace

QVariantList TrovaAutoVehicleMonitor::seriesOf(const TrovaAutoVehicleMetricHistory &samples) const
{
    QVariantList series;
    series.reserve(samples.size());
    for (int i = 0; i < samples.size(); ++i) {
        const TrovaAutoVehicleMetricSample &sample = samples.at(i);
        // A raw id of 0 means the front vehicle has no raw number here; then its text is looked up
        // by number, and -1 gives an empty id.
        QVariantMap point{
            {QStringLiteral("timeSeconds"), sample.timeSeconds},
            {QStringLiteral("speed"), sample.speed},
            {QStringLiteral("acceleration"), sample.acceleration},
            {QStringLiteral("hasFrontVehicle"), sample.hasFrontVehicle},
            {QStringLiteral("frontVehicleId"), sample.frontRawId ? QString::number(sample.frontRawId)
                                               : sample.frontTextId >= 0 ? mFrontTexts.at(sample.frontTextId)
                                                                         : QString()},
            {QStringLiteral("frontVehicleSegment"), sample.frontVehicleSegment},
        };
        // The key is left out when there is no front vehicle, so a missing gap is not taken for a
        // gap of 0.
        if (sample.hasFrontVehicle)
            point.insert(QStringLiteral("frontVehicleGap"), sample.frontVehicleGap);
        series.append(point);
    }
    return series;
}

QString TrovaAutoVehicleMonitor::Entry::displayName() const
{
    // With raw id 7, a numbered name "Car" shows as "Car #7" and a plain one as "Car"; a plain
    // empty name falls back to the raw id.
    const QString shown = numberedName ? QStringLiteral("%1 #%2").arg(name).arg(rawId) : name;
    return shown.isEmpty() ? QStringLiteral("车辆 #%1").arg(rawId) : shown;
}

// Every field shown here that can change must also be compared in takeValues, or the row would go
// stale without a change being reported.
TrovaAutoWorkspaceListItem TrovaAutoVehicleMonitor::Entry::row() const
{
    TrovaAutoWorkspaceListItem row;
    row.id = id;
    row.name = QStringLiteral("ID %1").arg(rawId);
    row.type = isEgo ? QStringLiteral("主车") : QStringLiteral("背景车");
    row.status = statusText(exited);
    row.summary = QStringLiteral("速度 %1；加速度 %2").arg(speedText(speed), accelerationText(acceleration));
    row.warningLevel = hasStatus ? QStringLiteral("info") : QStringLiteral("warning");
    return row;
}

TrovaAutoVehicleMonitor::TrovaAutoVehicleMonitor(TrovaAutoWorkspaceMessages &messages)
    : mMessages(messages)
{
}

// Returns null for a vehicle without an id. The pointer leads into mEntries and holds only until
// the next new entry, which may move the vector's storage. The hint is an index into mEntries, or
// -1 for none.
TrovaAutoVehicleMonitor::Entry *TrovaAutoVehicleMonitor::entryOf(const TrovaAutoRuntimeVehicle &vehicle, int hint,
                                                                 quint64 runGeneration, qint64 simulationTimeMs)
{
    if (vehicle.numberedTexts) {
        // A numbered vehicle's id is its raw id: the entry last given that
        // raw id by a numbered vehicle is the one.
        if (hint >= 0) {
            // The hint is only a guess by position, so it counts only if the entry is numbered and
            // has the same raw id; a wrong one falls through to the lookup.
            Entry &hinted = mEntries[hint];
            if (hinted.numberedName && hinted.rawId == vehicle.rawId)
                return &hinted;
        }
        const auto found = mByRawId.constFind(vehicle.rawId);
        if (found != mByRawId.cend())
            return &mEntries[*found];
    }
    const QString id = vehicle.id();
    if (id.isEmpty())
        return nullptr;
    // Reached by vehicles with a text id and by numbered ones not yet known by raw id. The entry
    // is added without touching the model; insertArrivals lists it later.
    auto found = mById.constFind(id);
    if (found == mById.cend()) {
        logPassage(runGeneration, simulationTimeMs, id, "entered");
        mEntries.emplace_back();
        mEntries.back().id = id;
        found = mById.insert(id, int(mEntries.size()) - 1);
    }
    // From the next snapshot on, this vehicle is found without building its id text.
    if (vehicle.numberedTexts)
        mByRawId.insert(vehicle.rawId, *found);
    return &mEntries[*found];
}

void TrovaAutoVehicleMonitor::forgetEntries()
{
    // Swapping with an empty vector also gives back the memory, which clear() would keep. Callers
    // wrap this in a model reset, since the rows vanish with the entries.
    std::vector<Entry>().swap(mEntries);
    mById.clear();
    mByRawId.clear();
    mLastOrder.clear();
    mLastItems = {};
    mLastTimeMs = -1;
    mFrontTextIds.clear();
    mFrontTexts.clear();
    mEgoRows.clear();
    mOtherRows.clear();
}

bool TrovaAutoVehicleMonitor::takeValues(Entry &entry, const TrovaAutoRuntimeVehicle &vehicle)
{
    // From m/s to km/h: 10 becomes 36.
    const double speed = vehicle.speed * 3.6;
    const bool isEgo = vehicle.external || vehicle.role == QLatin1String("ego");
    // Compares just what row() shows, before the values are overwritten. Name and front gap are
    // left out because only the summary uses them, and that is compared on its own.
    const bool rowChanged = entry.exited || entry.rawId != vehicle.rawId || entry.speed != speed
                            || entry.acceleration != vehicle.acceleration || entry.hasStatus != vehicle.hasStatus
                            || entry.isEgo != isEgo;
    entry.exited = false;
    entry.rawId = vehicle.rawId;
    // Vehicles of a type share their name.
    if (!entry.name.isSharedWith(vehicle.name))
        entry.name = vehicle.name;
    entry.numberedName = vehicle.numberedTexts;
    entry.speed = speed;
    entry.acceleration = vehicle.acceleration;
    entry.hasFrontVehicle = vehicle.hasFrontVehicle;
    entry.frontVehicleGap = vehicle.hasFrontVehicle ? vehicle.frontVehicleGap : 0;
    entry.hasStatus = vehicle.hasStatus;
    entry.isEgo = isEgo;
    return rowChanged;
}

void TrovaAutoVehicleMonitor::rebuild(quint64 runGeneration, qint64 simulationTimeMs,
                                      const TrovaAutoRuntimeVehicleItems &vehicleItems)
{
    if (runGeneration != mRunGeneration) {
        mModel.beginResetModel();
        forgetEntries();
        mRunGeneration = runGeneration;
        mModel.endResetModel();
    } else if (simulationTimeMs == mLastTimeMs && vehicleItems.vehicles.isSharedWith(mLastItems.vehicles)) {
        // Sharing is a test of storage, not of contents, so it costs no look at the vehicles. The
        // held copy makes it reliable, since writing to a shared list detaches it. Of three calls
        // with one list at one time, the first is read and not held, the second is read and held,
        // and the third ends here.
        return;
    }
    // Held only while the run stands still: a running run's lists go back
    // to the host to be made over.
    mLastItems = simulationTimeMs == mLastTimeMs ? vehicleItems : TrovaAutoRuntimeVehicleItems();
    mLastTimeMs = simulationTimeMs;
    // The number of this rebuild is stamped on entries: seen marks those listed now, and changed
    // marks the rows to report. The early return above comes before the count, so rebuild - 1 is
    // the last pass that really ran.
    const quint64 rebuild = ++mRebuilds;
    // Entries from this index on are the arrivals of this rebuild.
    const int known = int(mEntries.size());
    TrovaAutoVehicleMetricSample sample;
    sample.timeSeconds = simulationTimeMs / 1000.0;
    QVector<int> order;
    order.reserve(vehicleItems.size());
    // How far the vehicles stood further down the last order: vehicles that
    // arrive or leave move all after them by as many places.
    int shift = 0;
    for (const TrovaAutoRuntimeVehicle &vehicle : vehicleItems) {
        const int place = order.size();
        // Say the last order was A B C D and A has left. B at place 0 is hinted as A and found by
        // lookup; its old place 1 sets the shift to 1, so C at place 1 is hinted at 2, which is
        // right.
        const int hinted = place + shift;
        Entry *entry = entryOf(vehicle, hinted >= 0 && hinted < mLastOrder.size() ? mLastOrder.at(hinted) : -1,
                               runGeneration, simulationTimeMs);
        // Vehicles without an entry still take up a place, as -1, so that later places match the
        // list.
        order.append(entry ? int(entry - mEntries.data()) : -1);
        if (!entry)
            continue;
        // The old place refers to the last order only if the entry was listed in the last rebuild,
        // and it must be read before it is overwritten.
        if (entry->seen == rebuild - 1)
            shift = entry->place - place;
        entry->place = place;
        entry->seen = rebuild;
        if (takeValues(*entry, vehicle))
            entry->changed = rebuild;
        // A time already sampled refreshes the values but adds no second point to the history.
        if (sampledAt(*entry, sample.timeSeconds))
            continue;
        sample.speed = entry->speed;
        sample.acceleration = entry->acceleration;
        sample.hasFrontVehicle = entry->hasFrontVehicle;
        sample.frontVehicleGap = entry->frontVehicleGap;
        // A front vehicle is kept in one form only, raw number or text number; the other field is
        // set to its none value, as the sample is reused for all vehicles.
        sample.frontRawId = vehicle.numberedTexts ? vehicle.frontRawId : 0;
        sample.frontTextId = vehicle.numberedTexts ? -1 : frontTextIdOf(vehicle.frontVehicleId());
        takeSample(*entry, sample);
    }
    mLastOrder = std::move(order);
    for (Entry &entry : mEntries) {
        if (entry.exited || entry.seen == rebuild)
            continue;
        // An exited vehicle keeps its row, its history and its selection; takeValues clears the
        // mark if it is listed again.
        entry.exited = true;
        entry.changed = rebuild;
        logPassage(runGeneration, simulationTimeMs, entry.id, "exited");
    }
    // Moves come first, while the row groups hold just the known entries. Changes are reported
    // last, when the row numbers are final.
    moveRegrouped(known);
    insertArrivals(known);
    reportChangedRows(rebuild);
    // The empty id is not in the table, so a cleared selection is also replaced by the first row.
    if (!mById.contains(mSelectedId))
        mSelectedId = rowCount() == 0 ? QString() : mEntries.at(entryAt(0)).id;
    updateSelectedSummary();
}

// Egos first, then the others, each the latest seen first.
int TrovaAutoVehicleMonitor::entryAt(int row) const
{
    // With egos [1, 4] and others [0, 2, 3], the rows show entries 4, 1, 3, 2, 0.
    const int egos = mEgoRows.size();
    return row < egos ? mEgoRows.at(egos - 1 - row) : mOtherRows.at(mOtherRows.size() - 1 - (row - egos));
}

void TrovaAutoVehicleMonitor::insertArrivals(int known)
{
    const auto insert = [this, known](bool egos) {
        QVector<int> &group = egos ? mEgoRows : mOtherRows;
        int count = 0;
        // Counted beforehand because the model must be told the range before the rows exist.
        for (int i = known; i < int(mEntries.size()); ++i)
            count += mEntries.at(i).isEgo == egos;
        if (count == 0)
            return;
        // The egos are inserted first, so this size already includes the new ones.
        const int first = egos ? 0 : mEgoRows.size();
        mModel.beginInsertRows({}, first, first + count - 1);
        for (int i = known; i < int(mEntries.size()); ++i) {
            Entry &entry = mEntries[i];
            if (entry.isEgo != egos)
                continue;
            entry.listedAsEgo = egos;
            // A new row is read anew anyway.
            entry.changed = 0;
            // Arrivals have higher indexes than all known entries, so appending keeps the group
            // ascending, as the binary search in moveRegrouped needs, and puts them at the top of
            // the group on screen.
            group.append(i);
        }
        mModel.endInsertRows();
    };
    insert(true);
    insert(false);
}

void TrovaAutoVehicleMonitor::moveRegrouped(int known)
{
    for (int i = 0; i < known; ++i) {
        Entry &entry = mEntries[i];
        if (entry.isEgo == entry.listedAsEgo)
            continue;
        QVector<int> &from = entry.listedAsEgo ? mEgoRows : mOtherRows;
        QVector<int> &to = entry.isEgo ? mEgoRows : mOtherRows;
        // Both row numbers below are worked out from the sizes before the change.
        const int egosBefore = mEgoRows.size();
        const int fromAt = int(std::lower_bound(from.cbegin(), from.cend(), i) - from.cbegin());
        const int toAt = int(std::lower_bound(to.cbegin(), to.cend(), i) - to.cbegin());
        // Rows count each group from its end, the others after the egos.
        const int oldRow = entry.listedAsEgo ? egosBefore - 1 - fromAt : egosBefore + from.size() - 1 - fromAt;
        // With egos [1, 4] and others [0, 2, 3], entry 2 turning ego goes from row 3 to row 1.
        // Entry 4 turning other goes from row 0 to row 1.
        const int newRow = entry.isEgo ? egosBefore - toAt : egosBefore - 1 + to.size() - toAt;
        // An entry at the border of the groups can change group and keep its row; Qt refuses a
        // move onto itself. For a move down, Qt counts the target before the row is taken out,
        // hence the extra 1.
        const bool moves = newRow != oldRow;
        if (moves)
            mModel.beginMoveRows({}, oldRow, oldRow, {}, newRow > oldRow ? newRow + 1 : newRow);
        from.remove(fromAt);
        to.insert(toAt, i);
        entry.listedAsEgo = entry.isEgo;
        if (moves)
            mModel.endMoveRows();
    }
}

// One data change for each run of neighbouring changed rows.
void TrovaAutoVehicleMonitor::reportChangedRows(quint64 rebuild)
{
    const int rows = rowCount();
    int first = -1;
    // Runs one step past the last row to close a range that reaches the end. Changed rows 2, 3, 4
    // and 7 are reported as 2 to 4 and 7 to 7.
    for (int row = 0; row <= rows; ++row) {
        const bool changed = row < rows && mEntries.at(entryAt(row)).changed == rebuild;
        if (changed && first < 0) {
            first = row;
        } else if (!changed && first >= 0) {
            mModel.rowsChanged(first, row - 1);
            first = -1;
        }
    }
}

bool TrovaAutoVehicleMonitor::sampledAt(const Entry &entry, double timeSeconds)
{
    // The flag is needed because the stored time means nothing before the first sample.
    return entry.sampled && sameTime(timeSeconds, entry.lastSampleSeconds);
}

void TrovaAutoVehicleMonitor::takeSample(Entry &entry, const TrovaAutoVehicleMetricSample &sample)
{
    entry.sampled = true;
    entry.lastSampleSeconds = sample.timeSeconds;
    entry.samples.append(sample);
}

int TrovaAutoVehicleMonitor::frontTextIdOf(const QString &frontVehicleId)
{
    if (frontVehicleId.isEmpty())
        return -1;
    auto found = mFrontTextIds.constFind(frontVehicleId);
    if (found == mFrontTextIds.cend()) {
        // The number is the position the text is about to take in mFrontTexts. Samples refer to
        // it, so texts may only be dropped together with the histories.
        found = mFrontTextIds.insert(frontVehicleId, mFrontTexts.size());
        mFrontTexts.append(frontVehicleId);
    }
    return *found;
}

void TrovaAutoVehicleMonitor::select(const QString &vehicleId)
{
    if (vehicleId == mSelectedId)
        return;
    // Exited vehicles stay in the table and can still be selected. An empty id passes and clears
    // the selection.
    if (!vehicleId.isEmpty() && !mById.contains(vehicleId)) {
        qWarning("TROVA DUDA vehicle metric selection not found: %s", qUtf8Printable(vehicleId));
        mMessages.setUserMessage(QStringLiteral("未找到所选车辆指标，详情保持当前选择。"), QStringLiteral("warning"));
        return;
    }
    mSelectedId = vehicleId;
    updateSelectedSummary();
}

void TrovaAutoVehicleMonitor::updateSelectedSummary()
{
    const auto found = mSelectedId.isEmpty() ? mById.cend() : mById.constFind(mSelectedId);
    QVariantMap summary;
    if (found != mById.cend()) {
        const Entry &entry = mEntries.at(*found);
        summary = summaryOf(entry);
        // Only the selected vehicle's history is turned into a list, which spares the others that
        // work. As the series is part of the comparison below, a new sample is enough to signal a
        // change.
        summary.insert(QStringLiteral("series"), seriesOf(entry.samples));
    } else {
        summary = {{QStringLiteral("hasData"), false},
                   {QStringLiteral("name"), QStringLiteral("暂无单车数据")},
                   {QStringLiteral("statusText"), QStringLiteral("等待运行快照车辆状态")}};
    }
    if (summary == mSelectedSummary)
        return;
    mSelectedSummary = summary;
    emit selectedChanged();
}

void TrovaAutoVehicleMonitor::reset()
{
    // The entries go between begin and end, so views do not ask for rows whose entries are gone.
    mModel.beginResetModel();
    forgetEntries();
    mModel.endResetModel();
    // A next rebuild with any other generation starts with a fresh model reset.
    mRunGeneration = 0;
    if (!mSelectedId.isEmpty() || !mSelectedSummary.isEmpty()) {
        mSelectedId.clear();
        mSelectedSummary.clear();
        emit selectedChanged();
    }
}

// Unlike reset, this keeps the stored generation and does not emit selectedChanged; the model
// reset is still announced.
void TrovaAutoVehicleMonitor::clear()
{
    mModel.beginResetModel();
    forgetEntries();
    mSelectedId.clear();
    mSelectedSummary.clear();
    mModel.endResetModel();
}
