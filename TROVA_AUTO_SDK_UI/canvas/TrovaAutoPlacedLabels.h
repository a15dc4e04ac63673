#pragma once

#include <QHash>
#include <QPair>
#include <QRectF>
#include <QVector>

// The labels already laid out, indexed by the pixel cells they cover, so a
// new label is checked against its neighbours only. Finds the same label a
// scan of all of them in the order they were placed would find.
class TrovaAutoPlacedLabels
{
public:
    const QRectF &at(int index) const { return mRects.at(index); }

    // The first label placed after `after` that `rect` covers, or -1.
    int firstCovered(const QRectF &rect, int after) const;
    void add(const QRectF &rect);

    // How far above its place `own` must rise to cover none of the labels
    // placed, a gap between; more than `maximumLift` once it would have to
    // rise further.
    qreal liftFor(const QRectF &own, qreal maximumLift) const;

private:
    struct CellSpan
    {
        int left, top, right, bottom;
    };

    // False for a rectangle no cells can index (not finite, or far too big).
    static bool cellSpan(const QRectF &rect, CellSpan *span);
    int scan(const QRectF &rect, int after) const;

    QVector<QRectF> mRects;
    QHash<QPair<int, int>, QVector<int>> mCells;
    // Set once a label no cells can index was placed.
    bool mScanAll = false;
};
