/*
 * Finds free places for labels by testing rectangles against those already placed. add() files
 * each label's index under the 64-pixel cells it covers, firstCovered() looks through the cells of
 * a new one, and liftFor() repeats that until nothing is covered. A plain scan takes over where
 * cells cannot be used.
 */
#include "TrovaAutoPlacedLabels.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal CellSize = 64;
constexpr int MaximumCellsAcross = 64;
constexpr qreal Gap = 2;

} // namespace

int TrovaAutoPlacedLabels::firstCovered(const QRectF &rect, int after) const
{
    CellSpan span;
    if (mScanAll || !cellSpan(rect, &span))
        return scan(rect, after);
    int first = -1;
    for (int column = span.left; column <= span.right; ++column) {
        for (int row = span.top; row <= span.bottom; ++row) {
            const QVector<int> indices = mCells.value(qMakePair(column, row));
            // add() appends growing indices, so each list is sorted, and nothing later in it can
            // beat a match already found.
            for (auto i = std::upper_bound(indices.cbegin(), indices.cend(), after); i != indices.cend(); ++i) {
                if (first >= 0 && *i >= first)
                    break;
                if (rect.intersects(mRects.at(*i))) {
                    first = *i;
                    break;
                }
            }
        }
    }
    return first;
}

void TrovaAutoPlacedLabels::add(const QRectF &rect)
{
    const int index = mRects.size();
    mRects << rect;
    CellSpan span;
    if (mScanAll || !cellSpan(rect, &span)) {
        // This label is in no cell, so from here on every search has to scan.
        mScanAll = true;
        return;
    }
    for (int column = span.left; column <= span.right; ++column)
        for (int row = span.top; row <= span.bottom; ++row)
            mCells[qMakePair(column, row)] << index;
}

// Passes over the placed labels in order, each covered one lifting it
// further, until a pass moves it no more.
qreal TrovaAutoPlacedLabels::liftFor(const QRectF &own, qreal maximumLift) const
{
    qreal lift = 0;
    for (bool moved = true; moved && lift <= maximumLift;) {
        moved = false;
        for (int other = firstCovered(own.translated(0, -lift), -1); other >= 0 && lift <= maximumLift;
             other = firstCovered(own.translated(0, -lift), other)) {
            // Measured from the unlifted place, not added to the last lift: a bottom at 100 and
            // another label's top at 90 give 12, which puts the bottom at 88.
            lift = own.bottom() - at(other).top() + Gap;
            moved = true;
        }
    }
    return lift;
}

bool TrovaAutoPlacedLabels::cellSpan(const QRectF &rect, CellSpan *span)
{
    const qreal edges[] = {rect.left(), rect.top(), rect.right(), rect.bottom()};
    int cells[4];
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(edges[i]))
            return false;
        // The bound keeps the value within what an int can hold.
        cells[i] = int(qBound<qreal>(-1e8, std::floor(edges[i] / CellSize), 1e8));
    }
    *span = {std::min(cells[0], cells[2]), std::min(cells[1], cells[3]), std::max(cells[0], cells[2]),
             std::max(cells[1], cells[3])};
    return span->right - span->left < MaximumCellsAcross && span->bottom - span->top < MaximumCellsAcross;
}

int TrovaAutoPlacedLabels::scan(const QRectF &rect, int after) const
{
    for (int i = after + 1; i < mRects.size(); ++i)
        if (rect.intersects(mRects.at(i)))
            return i;
    return -1;
}
