#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace Online {

// The outcome of a call: whether it succeeded, a message, one result value
// and a list of result values.
struct CallResult
{
    bool success = false;
    QString message;
    QVariant one;
    QList<QVariant> list;
};

} // namespace Online
