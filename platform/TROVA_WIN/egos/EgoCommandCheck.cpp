/*
 * Gives the first reason a control command cannot be applied, or an empty string when none is
 * found. The command's mode picks which fields are looked at, and each later check runs only while
 * no reason has been found, so the order of the checks decides the message. Finiteness comes first
 * because a NaN compares false with every limit and would pass the speed and acceleration checks.
 */
#include "EgoCommandCheck.h"

#include "DriveReach.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace EgoCommandCheck {

QString problem(const EgoProtocol::Incoming &m, const QRectF &reach, double topSpeed, const QPointF *from,
                double stepSeconds)
{
    const auto figure = [](double value) { return QString::number(value, 'g', 6); };
    const auto finite = [&](std::initializer_list<std::pair<const char *, double>> values) {
        for (const auto &v : values) {
            if (!std::isfinite(v.second))
                return QStringLiteral("%1为 %2，不是有限数值。").arg(QString::fromUtf8(v.first), figure(v.second));
        }
        return QString();
    };
    // The sign is dropped, so reversing has the same limit: at a top speed of 20, -20.04 passes
    // and 20.06 is refused.
    const auto speed = [&](double value) {
        return std::abs(value) > topSpeed + SpeedRounding
                   ? QStringLiteral("速度 %1 m/s 超过本车最高速度 %2 m/s。").arg(figure(value), figure(topSpeed))
                   : QString();
    };
    const auto acceleration = [&](double value) {
        return std::abs(value) > MostAcceleration
                   ? QStringLiteral("加速度 %1 m/s² 超出车辆可能的范围（±%2 m/s²）。").arg(figure(value)).arg(MostAcceleration)
                   : QString();
    };
    QString why;
    switch (m.commandKind) {
    case EgoProtocol::ControlMode::Position: {
        const EgoProtocol::Pose &p = m.position;
        // A missing z counts as 0 and so passes.
        why = finite({{"位置 x ", p.x}, {"位置 y ", p.y}, {"位置 z ", p.z.value_or(0)}, {"航向角", p.yaw},
                      {"速度", m.speed}, {"加速度", m.acceleration}});
        if (why.isEmpty() && !reach.contains(QPointF(p.x, p.y)))
            why = QStringLiteral("位置 (%1, %2) 超出路网范围。").arg(figure(p.x), figure(p.y));
        // Without a `from`, the pose may lie anywhere within `reach`.
        if (why.isEmpty() && from) {
            const double moved = std::hypot(p.x - from->x(), p.y - from->y());
            if (!TROVA_MODEL::drove(moved, topSpeed, stepSeconds))
                why = QStringLiteral("位置距上一位置 %1 m，超过本车一步（%2 s）以最高速度所能行驶的 %3 m。")
                          .arg(figure(moved), figure(stepSeconds),
                               figure(TROVA_MODEL::driveReach(topSpeed, stepSeconds)));
        }
        if (why.isEmpty())
            why = speed(m.speed);
        if (why.isEmpty())
            why = acceleration(m.acceleration);
        break;
    }
    case EgoProtocol::ControlMode::WorldVelocity:
        why = finite({{"速度 x 分量", m.velocityX}, {"速度 y 分量", m.velocityY}});
        // The limit is on the resultant: components of 12 and 16 count as 20 m/s.
        if (why.isEmpty())
            why = speed(std::hypot(m.velocityX, m.velocityY));
        break;
    case EgoProtocol::ControlMode::BodyAcceleration:
        why = finite({{"横向加速度", m.lateralAcceleration}, {"纵向加速度", m.longitudinalAcceleration}});
        if (why.isEmpty())
            why = acceleration(m.lateralAcceleration);
        if (why.isEmpty())
            why = acceleration(m.longitudinalAcceleration);
        break;
    // With no mode there is nothing to check, and the reason stays empty.
    case EgoProtocol::ControlMode::Unspecified:
        break;
    }
    return why;
}

} // namespace EgoCommandCheck
