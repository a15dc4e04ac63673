/*
 * Turns the flat lists of a plan summary into one entry per controller, so that a card finds its
 * plan and phases by a single lookup. withCards joins the lists by id: a plan to its controller
 * through the plan's controller id, a phase to its plan through the phase's plan id. An id of 0
 * stands for no usable id and joins nothing. cardsOnly then cuts the result down, and expects a
 * summary that withCards has already filled.
 */
#include "TrovaAutoSignalCards.h"

#include "TrovaAutoHostProtocol.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace TrovaAutoSignalCards {

namespace {

namespace SignalPlan = TrovaAutoHostProtocol::SignalPlan;
namespace Key = TrovaAutoHostProtocol::SignalControl;

QVariantList listOf(const QVariantMap &summary, const char *key)
{
    return summary.value(QLatin1String(key)).toList();
}

// An entry's id under `key`; 0 when it holds no number.
qint64 idOf(const QVariantMap &entry, const char *key)
{
    bool isNumber = false;
    const qint64 id = entry.value(QLatin1String(key)).toLongLong(&isNumber);
    return isNumber ? id : 0;
}

// Adds one to the highest number found, so gaps are not filled: 相位1 and 相位 4 give 相位5. Names of
// another form are skipped, and when none matches the result is 相位1.
QString nextPhaseName(const QVariantList &phases)
{
    static const QRegularExpression Numbered(QStringLiteral("^相位\\s*(\\d+)$"));
    qint64 largest = 0;
    for (const QVariant &phase : phases) {
        const QRegularExpressionMatch match =
            Numbered.match(phase.toMap().value(QLatin1String(Key::Name)).toString().trimmed());
        if (match.hasMatch())
            largest = std::max(largest, match.captured(1).toLongLong());
    }
    return QStringLiteral("相位%1").arg(largest + 1);
}

} // namespace

QVariantMap withCards(QVariantMap summary)
{
    const QVariantList phases = listOf(summary, SignalPlan::Phases);
    QVariantMap cards;
    const auto cardOf = [&](qint64 controllerId, const QVariantMap &plan) {
        QVariantList own;
        // Without a plan the card still gets an empty phase list and the proposed name 相位1.
        if (!plan.isEmpty()) {
            const qint64 planId = idOf(plan, Key::Id);
            for (const QVariant &phase : phases) {
                if (planId != 0 && idOf(phase.toMap(), Key::PlanId) == planId)
                    own << phase;
            }
        }
        QVariantMap card{{QStringLiteral("phases"), own}, {QStringLiteral("nextPhaseName"), nextPhaseName(own)}};
        if (!plan.isEmpty())
            card.insert(QStringLiteral("plan"), plan);
        cards.insert(QString::number(controllerId), card);
    };
    // Plans go first, and the first one naming a controller takes its card; the loop over the
    // controllers then adds only those still missing. The other way round, cards without a plan
    // would keep the plans out.
    for (const QVariant &value : listOf(summary, SignalPlan::Plans)) {
        const QVariantMap plan = value.toMap();
        const qint64 controllerId = idOf(plan, Key::ControllerId);
        if (controllerId != 0 && !cards.contains(QString::number(controllerId)))
            cardOf(controllerId, plan);
    }
    for (const QVariant &value : listOf(summary, SignalPlan::Controllers)) {
        const qint64 controllerId = idOf(value.toMap(), Key::Id);
        if (controllerId != 0 && !cards.contains(QString::number(controllerId)))
            cardOf(controllerId, {});
    }

    QVariantList lampIds;
    QSet<qint64> seen;
    for (const QVariant &lamp : listOf(summary, SignalPlan::Lamps)) {
        const qint64 id = idOf(lamp.toMap(), Key::Id);
        // The set only finds repeats while the list keeps the order: 5, 2, 5 becomes 5, 2.
        if (id > 0 && !seen.contains(id)) {
            seen.insert(id);
            lampIds << id;
        }
    }
    summary.insert(QStringLiteral("cards"), cards);
    summary.insert(QStringLiteral("lampIds"), lampIds);
    return summary;
}

QVariantMap cardsOnly(const QVariantMap &summary)
{
    QVariantMap cards;
    for (const QString &key : {QString::fromLatin1(SignalPlan::Controllers), QStringLiteral("cards"), QStringLiteral("lampIds")})
        cards.insert(key, summary.value(key));
    return cards;
}

} // namespace TrovaAutoSignalCards
