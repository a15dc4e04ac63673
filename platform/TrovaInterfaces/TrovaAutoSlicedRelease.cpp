/*
 * Frees a long list from its end, 256 items at a time, in event-loop turns of about 4 ms.
 * release() either lets its argument die on return or hands it to a single SlicedRelease, made on
 * first need, which holds it and asks for a turn. A turn that runs out of time asks for the next.
 */
#include "TrovaAutoSlicedRelease.h"

#include "TrovaAutoTurn.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QVector>

namespace {

constexpr int TurnMs = 4;
// Items freed between looks at the clock.
constexpr int Batch = 256;

// Lives on the window's thread, a child of the application.
class SlicedRelease : public QObject
{
public:
    explicit SlicedRelease(QObject *parent)
        : QObject(parent)
    {
    }

    void hold(QVariantList list)
    {
        // Moved, not copied: a second owner would make removeLast() detach and copy the whole
        // list.
        mHeld.append(std::move(list));
        mTurn.ask();
    }

private:
    void turn()
    {
        QElapsedTimer clock;
        clock.start();
        while (!mHeld.isEmpty()) {
            QVariantList &list = mHeld.last();
            while (!list.isEmpty()) {
                for (int i = 0; i < Batch && !list.isEmpty(); ++i)
                    list.removeLast();
                if (clock.elapsed() >= TurnMs) {
                    mTurn.ask();
                    return;
                }
            }
            mHeld.removeLast();
        }
    }

    QVector<QVariantList> mHeld;
    TrovaAutoTurn mTurn{[this] { turn(); }};
};

// Becomes null when the application deletes its child, so no stale pointer is used.
QPointer<SlicedRelease> releaser;

} // namespace

void TrovaAutoSlicedRelease::release(QVariantList list)
{
    QCoreApplication *application = QCoreApplication::instance();
    // Removing items from a shared list would copy it first.
    if (list.size() < Batch || !list.isDetached() || !application || QThread::currentThread() != application->thread()
        || application->thread()->loopLevel() == 0)
        return;
    if (!releaser)
        releaser = new SlicedRelease(application);
    releaser->hold(std::move(list));
}
