#include "HostTrajectoryCsv.h"

#include "TrovaAutoHostProtocol.h"

#include <RoadGeometry.h>

#include <QFile>
#include <QFileInfo>
#include <QLineF>
#include <QtMath>

#include <algorithm>
#include <cmath>

using namespace TrovaAutoHostProtocol;
using TROVA_NET::RoadParticipantKind;
using TROVA_NET::RoadTimedPoint;

namespace {

// Files beyond this are refused before they are read.
constexpr qint64 MaxFileBytes = qint64(1) << 30;
// A line beyond this holds no trajectory point: it is refused, not held.
constexpr int MaxLineBytes = 1 << 20;
// The longest a run lasts (s), as the network's run settings hold it.
constexpr qreal LongestTimeSec = 2147483647;

enum Column { ObjectId, Time, X, Y, Heading, Speed, Type, Length, Width, Height, ColumnCount };

const char *const ColumnKeys[ColumnCount] = {
    TrajectoryWord::ColumnObjectId, TrajectoryWord::ColumnTime,  TrajectoryWord::ColumnX,
    TrajectoryWord::ColumnY,        TrajectoryWord::ColumnHeading, TrajectoryWord::ColumnSpeed,
    TrajectoryWord::ColumnParticipantType, TrajectoryWord::ColumnLength, TrajectoryWord::ColumnWidth,
    TrajectoryWord::ColumnHeight};

const char *const ColumnLabels[ColumnCount] = {"对象 ID", "时间戳（s）", "横坐标（m）", "纵坐标（m）", "航向角（°）",
                                               "速度（km/h）", "参与者类型", "长度（m）", "宽度（m）", "高度（m）"};

bool kindOfType(const QString &text, RoadParticipantKind fallback, RoadParticipantKind *kind)
{
    const QString type = text.trimmed().toLower();
    if (type.isEmpty())
        *kind = fallback;
    else if (type == QStringLiteral("机动车") || type == QLatin1String(TrajectoryWord::Motor))
        *kind = RoadParticipantKind::Motor;
    else if (type == QStringLiteral("非机动车") || type == QLatin1String(TrajectoryWord::NonMotor))
        *kind = RoadParticipantKind::NonMotor;
    else if (type == QStringLiteral("行人") || type == QLatin1String(TrajectoryWord::Pedestrian))
        *kind = RoadParticipantKind::Pedestrian;
    else
        return false;
    return true;
}

// The file's heading (degrees) as the network's: from +x towards +y. The
// file shares the network's axes, so "counterclockwise" turns from +x
// towards +y and "clockwise" from +y towards +x, as a map with +y up reads.
qreal networkHeading(qreal heading, const QString &convention)
{
    if (convention == QLatin1String(TrajectoryWord::XAxisCounterclockwise))
        return heading;
    if (convention == QLatin1String(TrajectoryWord::XAxisClockwise))
        return -heading;
    return 90 - heading;
}

// The fields of one line as bytes, trimmed; unquoted fields point into the
// line, quoted ones are copied out.
void splitBytes(const QByteArray &line, QVector<QByteArray> *fields)
{
    fields->clear();
    const char *data = line.constData();
    const int n = line.size();
    int start = 0;
    QByteArray unquoted;
    bool hadQuotes = false;
    bool quoted = false;
    for (int i = 0; i < n; ++i) {
        const char c = data[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < n && data[i + 1] == '"') {
                    unquoted += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                unquoted += c;
            }
        } else if (c == '"') {
            if (!hadQuotes)
                unquoted = QByteArray(data + start, i - start);
            hadQuotes = quoted = true;
        } else if (c == ',') {
            fields->append((hadQuotes ? unquoted : QByteArray::fromRawData(data + start, i - start)).trimmed());
            start = i + 1;
            unquoted.clear();
            hadQuotes = false;
        } else if (hadQuotes) {
            unquoted += c;
        }
    }
    fields->append((hadQuotes ? unquoted : QByteArray::fromRawData(data + start, n - start)).trimmed());
}

// Whether the bytes hold a character no number or name has: NUL and the
// other control characters.
bool hasControl(const QByteArray &field)
{
    return std::any_of(field.cbegin(), field.cend(), [](char c) { return uchar(c) < 0x20 && c != '\t'; });
}

QString shown(const QByteArray &field)
{
    return QString::fromUtf8(field);
}

} // namespace

QString HostTrajectoryCsv::cancelledText()
{
    return QStringLiteral("已停止读取轨迹文件。");
}

QString HostTrajectoryCsv::read(const QString &path, const Settings &settings, QVector<Object> *objects,
                                Progress *progress)
{
    objects->clear();
    if (QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("轨迹文件必须为 CSV 格式。");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("无法读取轨迹文件：%1").arg(file.errorString());
    if (file.size() > MaxFileBytes)
        return QStringLiteral("轨迹文件超过 1 GiB，不能导入。");
    if (progress)
        progress->bytesTotal = file.size();

    // Reads the next line, without its end, into one buffer kept for all
    // lines; false at the end of the file. A line longer than a field can
    // be refuses the file.
    QByteArray buffer(MaxLineBytes + 2, Qt::Uninitialized);
    QByteArray line;
    int lineNumber = 0;
    QString lineRefusal;
    const auto nextLine = [&]() {
        if (file.atEnd())
            return false;
        qint64 length = file.readLine(buffer.data(), buffer.size());
        if (length < 0)
            return false;
        ++lineNumber;
        if (length > MaxLineBytes && buffer.at(int(length) - 1) != '\n') {
            lineRefusal = QStringLiteral("第 %1 行超过 %2 MiB，不能导入。").arg(lineNumber).arg(MaxLineBytes >> 20);
            return false;
        }
        while (length > 0 && (buffer.at(int(length) - 1) == '\n' || buffer.at(int(length) - 1) == '\r'))
            --length;
        const int start = lineNumber == 1 && buffer.startsWith("\xEF\xBB\xBF") && length >= 3 ? 3 : 0;
        line = QByteArray::fromRawData(buffer.constData() + start, int(length) - start);
        if (progress && (lineNumber & 1023) == 0)
            progress->bytesRead = file.pos();
        return true;
    };
    bool headerFound = false;
    while (!headerFound && nextLine())
        headerFound = !line.trimmed().isEmpty();
    if (!lineRefusal.isEmpty())
        return lineRefusal;
    if (!headerFound)
        return QStringLiteral("CSV 轨迹文件为空。");

    QVector<QByteArray> fields;
    splitBytes(line, &fields);
    QHash<QString, int> columnOf;
    for (int i = 0; i < fields.size(); ++i) {
        const QString name = QString::fromUtf8(fields[i]).remove(QChar(0xFEFF)).trimmed().toLower();
        if (!name.isEmpty() && !columnOf.contains(name))
            columnOf.insert(name, i);
    }
    int index[ColumnCount];
    for (int c = 0; c < ColumnCount; ++c) {
        const QString name = settings.fieldMap.value(QLatin1String(ColumnKeys[c])).trimmed().toLower();
        // An optional value whose column the file lacks is not given.
        index[c] = name.isEmpty() ? -1 : columnOf.value(name, c <= Y ? -2 : -1);
        if (index[c] == -2)
            return QStringLiteral("CSV 表头中没有“%1”映射的字段“%2”。")
                .arg(QString::fromUtf8(ColumnLabels[c]), settings.fieldMap.value(QLatin1String(ColumnKeys[c])).trimmed());
        if (index[c] == -1 && c <= Y)
            return QStringLiteral("必填字段“%1”没有映射到 CSV 字段。").arg(QString::fromUtf8(ColumnLabels[c]));
    }

    struct Row
    {
        RoadTimedPoint point;
        bool hasHeading;
        bool hasSpeed;
        int line;
    };
    QHash<QByteArray, int> objectOf;
    QVector<QVector<Row>> rows;
    while (nextLine()) {
        if (progress && progress->cancelled)
            return cancelledText();
        if (line.trimmed().isEmpty())
            continue;
        splitBytes(line, &fields);
        const QString where = QStringLiteral("第 %1 行").arg(lineNumber);
        const auto field = [&](int c) { return index[c] >= 0 ? fields.value(index[c]) : QByteArray(); };
        qreal values[ColumnCount] = {};
        bool given[ColumnCount] = {};
        for (int c : {Time, X, Y, Heading, Speed, Length, Width, Height}) {
            const QByteArray value = field(c);
            if (hasControl(value))
                return QStringLiteral("%1：“%2”含有空字符或控制字符。").arg(where, QString::fromUtf8(ColumnLabels[c]));
            if (value.isEmpty()) {
                if (c <= Y)
                    return QStringLiteral("%1：必填字段“%2”为空。").arg(where, QString::fromUtf8(ColumnLabels[c]));
                continue;
            }
            bool isNumber = false;
            values[c] = value.toDouble(&isNumber);
            if (!isNumber || !std::isfinite(values[c]))
                return QStringLiteral("%1：“%2”的值“%3”不是有限数值。").arg(where, QString::fromUtf8(ColumnLabels[c]), shown(value));
            if (c >= Speed && values[c] <= 0)
                return QStringLiteral("%1：“%2”必须为正值。").arg(where, QString::fromUtf8(ColumnLabels[c]));
            given[c] = true;
        }
        const QByteArray objectId = field(ObjectId);
        if (objectId.isEmpty())
            return QStringLiteral("%1：必填字段“对象 ID”为空。").arg(where);
        if (hasControl(objectId) || hasControl(field(Type)))
            return QStringLiteral("%1：对象 ID 或参与者类型含有空字符或控制字符。").arg(where);
        RoadParticipantKind kind = settings.defaultKind;
        if (!kindOfType(shown(field(Type)), settings.defaultKind, &kind))
            return QStringLiteral("%1：参与者类型“%2”不是机动车、非机动车或行人。").arg(where, shown(field(Type)));
        Row row;
        row.point.timeSec = values[Time] + settings.timeOffsetSec;
        row.point.position = QPointF(values[X] + settings.offsetX, values[Y] + settings.offsetY);
        // What the network cannot hold is refused here, as its file does.
        if (!TROVA_NET::RoadGeometry::isWithinReach(row.point.position))
            return QStringLiteral("%1：坐标超出路网可表示的范围（±%2 m）。")
                .arg(where)
                .arg(TROVA_NET::RoadGeometry::LargestCoordinate, 0, 'f', 0);
        if (!(std::abs(row.point.timeSec) <= LongestTimeSec))
            return QStringLiteral("%1：时间戳超出可表示的范围（±%2 s）。").arg(where).arg(LongestTimeSec, 0, 'f', 0);
        const QByteArray key = QByteArray::number(int(kind)) + '\n' + objectId;
        auto it = objectOf.constFind(key);
        if (it == objectOf.cend()) {
            it = objectOf.insert(key, rows.size());
            rows.append(QVector<Row>());
            Object object;
            object.kind = kind;
            object.objectId = shown(objectId);
            objects->append(object);
        }
        Object &object = (*objects)[*it];
        if (given[Length])
            object.length = values[Length];
        if (given[Width])
            object.width = values[Width];
        row.hasHeading = given[Heading];
        row.point.headingDeg = given[Heading] ? networkHeading(values[Heading], settings.headingConvention) : 0;
        row.hasSpeed = given[Speed];
        row.point.speedKmh = given[Speed] ? values[Speed] : 0;
        row.line = lineNumber;
        rows[*it].append(row);
    }
    if (!lineRefusal.isEmpty())
        return lineRefusal;
    if (progress)
        progress->bytesRead = file.pos();
    if (objects->isEmpty())
        return QStringLiteral("CSV 轨迹文件没有数据行。");

    for (int o = 0; o < objects->size(); ++o) {
        Object &object = (*objects)[o];
        QVector<Row> &points = rows[o];
        std::stable_sort(points.begin(), points.end(),
                         [](const Row &a, const Row &b) { return a.point.timeSec < b.point.timeSec; });
        if (points.size() < 2)
            return QStringLiteral("对象“%1”少于 2 个轨迹点，已停止导入。").arg(object.objectId);
        for (int i = 1; i < points.size(); ++i) {
            if (points[i].point.timeSec == points[i - 1].point.timeSec)
                return QStringLiteral("对象“%1”的时间戳 %2 s 重复（第 %3 行）。")
                    .arg(object.objectId)
                    .arg(points[i].point.timeSec - settings.timeOffsetSec)
                    .arg(points[i].line);
        }
        // Missing headings and speeds from the neighbouring points.
        for (int i = 0; i < points.size(); ++i) {
            const int a = i + 1 < points.size() ? i : i - 1;
            const RoadTimedPoint &from = points[a].point;
            const RoadTimedPoint &to = points[a + 1].point;
            const QLineF step(from.position, to.position);
            if (!points[i].hasHeading && step.length() > 0)
                points[i].point.headingDeg = qRadiansToDegrees(std::atan2(step.dy(), step.dx()));
            else if (!points[i].hasHeading && i > 0)
                points[i].point.headingDeg = points[i - 1].point.headingDeg;
            if (!points[i].hasSpeed)
                points[i].point.speedKmh = step.length() / (to.timeSec - from.timeSec) * 3.6;
        }
        object.points.reserve(points.size());
        for (const Row &row : points)
            object.points.append(row.point);
    }
    return {};
}
