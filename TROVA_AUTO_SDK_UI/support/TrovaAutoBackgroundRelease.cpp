#include "TrovaAutoBackgroundRelease.h"

#include <QRunnable>
#include <QThreadPool>

#include <utility>

namespace {

// Holds the value until the pool runs it; the pool deletes it on its thread.
class Release : public QRunnable
{
public:
    explicit Release(QVariant value)
        : mValue(std::move(value))
    {
    }

    void run() override { mValue = QVariant(); }

private:
    QVariant mValue;
};

} // namespace

void TrovaAutoBackgroundRelease::release(QVariant value)
{
    if (value.isNull())
        return;
    QThreadPool::globalInstance()->start(new Release(std::move(value)));
}
