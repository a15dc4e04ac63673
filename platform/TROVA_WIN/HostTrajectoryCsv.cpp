/*
 * Reads a CSV of timed positions into one trajectory per object. The header first decides which
 * column holds which value; then each data row is checked and filed under its object; last, each
 * object's rows are sorted by time and gaps in heading and speed are filled from the positions.
 * The first problem ends the read with a message for the user, and an empty result means success.
 * The objects are filled along the way, so after a failure the list may hold incomplete ones and
 * must not be used.
 */
#include "HostTrajectoryCsv.h"

#include "TrovaAutoHostProtocol.h"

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

// Files beyond this are refused before they are read whole.
constexpr qint64 MaxFileBytes = qint64(1) << 30;

// The order carries meaning: read() takes everything up to Y as required, and the numbers from
// Speed on as values that must be positive. A new column has to be placed with both tests in mind.
enum Column { ObjectId, Time, X, Y, Heading, Speed, Type, Length, Width, Height, ColumnCount };

// Indexed by Column, as is ColumnLabels, so both tables must follow the enum's order.
const char *const ColumnKeys[ColumnCount] = {
    TrajectoryWord::ColumnObjectId, TrajectoryWord::ColumnTime,  TrajectoryWord::ColumnX,
    TrajectoryWord::ColumnY,        TrajectoryWord::ColumnHeading, TrajectoryWord::ColumnSpeed,
    TrajectoryWord::ColumnParticipantType, TrajectoryWord::ColumnLength, TrajectoryWord::ColumnWidth,
    TrajectoryWord::ColumnHeight};

const char *const ColumnLabels[ColumnCount] = {"对象 ID", "时间戳（s）", "横坐标（m）", "纵坐标（m）", "航向角（°）",
                                               "速度（km/h）", "参与者类型", "长度（m）", "宽度（m）", "高度（m）"};

// An empty type takes the fallback. An unknown one returns false and leaves *kind untouched, so
// the caller can report the row.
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
    // Any other convention is read as clockwise from +y: 0 becomes 90 (+y), 90 becomes 0 (+x) and
    // 270 becomes -180. The result is not wrapped into a fixed range.
    return 90 - heading;
}

} // namespace

// Walks the line character by character, with `quoted` telling whether a comma separates fields or
// belongs to the text. For example, "a ""b"", c",5 gives the two fields a "b", c and 5.
QStringList HostTrajectoryCsv::splitLine(const QString &line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    const int n = line.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote inside quotes stands for one quote character; skipping the
                // second keeps it from ending the quoted part.
                if (i + 1 < n && line.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << field.trimmed();
            field.clear();
        } else {
            field += c;
        }
    }
    // No comma follows the last field, so it is added here; a line ending in a comma thus yields
    // an empty last field. Trimming also removes the carriage return that a Windows line ending
    // leaves behind.
    fields << field.trimmed();
    return fields;
}

QString HostTrajectoryCsv::read(const QString &path, const Settings &settings, QVector<Object> *objects)
{
    objects->clear();
    if (QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("轨迹文件必须为 CSV 格式。");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("无法读取轨迹文件：%1").arg(file.errorString());
    if (file.size() > MaxFileBytes)
        return QStringLiteral("轨迹文件超过 1 GiB，不能导入。");
    QString text = QString::fromUtf8(file.readAll());
    // A byte order mark left in the text would become part of the first column's name, and the
    // field map would not find that column.
    text.remove(QChar(0xFEFF));
    // The references point into text, which must stay unchanged while they are used. Blank lines
    // are kept in the list so that an index still gives the line number in the file. Splitting
    // comes before the quotes are read, so a field cannot span lines.
    QVector<QStringRef> lines = text.splitRef(QLatin1Char('\n'));
    int headerLine = 0;
    while (headerLine < lines.size() && lines[headerLine].trimmed().isEmpty())
        ++headerLine;
    if (headerLine >= lines.size())
        return QStringLiteral("CSV 轨迹文件为空。");

    // Names are compared in lower case, and of columns with the same name the first one counts.
    QHash<QString, int> columnOf;
    const QStringList header = splitLine(lines[headerLine].toString());
    for (int i = 0; i < header.size(); ++i) {
        const QString name = header[i].toLower();
        if (!name.isEmpty() && !columnOf.contains(name))
            columnOf.insert(name, i);
    }
    int index[ColumnCount];
    for (int c = 0; c < ColumnCount; ++c) {
        // index[c] becomes the column's position in a row, -1 when no column is mapped, or -2 when
        // a required value is mapped to a name the header lacks. The two negative values lead to
        // different messages below.
        const QString name = settings.fieldMap.value(QLatin1String(ColumnKeys[c])).trimmed().toLower();
        // An optional value whose column the file lacks is not given.
        index[c] = name.isEmpty() ? -1 : columnOf.value(name, c <= Y ? -2 : -1);
        if (index[c] == -2)
            return QStringLiteral("CSV 表头中没有“%1”映射的字段“%2”。")
                .arg(QString::fromUtf8(ColumnLabels[c]), settings.fieldMap.value(QLatin1String(ColumnKeys[c])).trimmed());
        if (index[c] == -1 && c <= Y)
            return QStringLiteral("必填字段“%1”没有映射到 CSV 字段。").arg(QString::fromUtf8(ColumnLabels[c]));
    }

    // Remembers whether heading and speed came from the file, and the line number, which the
    // sorting would otherwise lose.
    struct Row
    {
        RoadTimedPoint point;
        bool hasHeading;
        bool hasSpeed;
        int line;
    };
    // Maps an object's key to its index, which is the same in rows and in *objects; both must
    // therefore grow together.
    QHash<QString, int> objectOf;
    QVector<QVector<Row>> rows;
    for (int l = headerLine + 1; l < lines.size(); ++l) {
        if (lines[l].trimmed().isEmpty())
            continue;
        const QStringList fields = splitLine(lines[l].toString());
        const QString where = QStringLiteral("第 %1 行").arg(l + 1);
        // A row shorter than the header gives an empty string for the columns it lacks, so these
        // are handled like empty fields.
        const auto field = [&](int c) { return index[c] >= 0 ? fields.value(index[c]) : QString(); };
        qreal values[ColumnCount] = {};
        bool given[ColumnCount] = {};
        for (int c : {Time, X, Y, Heading, Speed, Length, Width, Height}) {
            const QString value = field(c);
            if (value.isEmpty()) {
                if (c <= Y)
                    return QStringLiteral("%1：必填字段“%2”为空。").arg(where, QString::fromUtf8(ColumnLabels[c]));
                continue;
            }
            bool isNumber = false;
            values[c] = value.toDouble(&isNumber);
            if (!isNumber || !std::isfinite(values[c]))
                return QStringLiteral("%1：“%2”的值“%3”不是有限数值。").arg(where, QString::fromUtf8(ColumnLabels[c]), value);
            if (c >= Speed && values[c] <= 0)
                return QStringLiteral("%1：“%2”必须为正值。").arg(where, QString::fromUtf8(ColumnLabels[c]));
            given[c] = true;
        }
        const QString objectId = field(ObjectId);
        if (objectId.isEmpty())
            return QStringLiteral("%1：必填字段“对象 ID”为空。").arg(where);
        RoadParticipantKind kind = settings.defaultKind;
        if (!kindOfType(field(Type), settings.defaultKind, &kind))
            return QStringLiteral("%1：参与者类型“%2”不是机动车、非机动车或行人。").arg(where, field(Type));
        // The kind is part of the key, so a motor vehicle and a pedestrian that share an id stay
        // two objects. The newline cannot occur in an id, because the text was split at it, so two
        // different pairs never give the same key.
        const QString key = QString::number(int(kind)) + QLatin1Char('\n') + objectId;
        auto it = objectOf.constFind(key);
        if (it == objectOf.cend()) {
            it = objectOf.insert(key, rows.size());
            rows.append(QVector<Row>());
            Object object;
            object.kind = kind;
            object.objectId = objectId;
            objects->append(object);
        }
        Object &object = (*objects)[*it];
        // Sizes belong to the object, not the point: when several rows give one, the last in file
        // order stays.
        if (given[Length])
            object.length = values[Length];
        if (given[Width])
            object.width = values[Width];
        Row row;
        row.point.timeSec = values[Time] + settings.timeOffsetSec;
        row.point.position = QPointF(values[X] + settings.offsetX, values[Y] + settings.offsetY);
        row.hasHeading = given[Heading];
        // The 0 is a placeholder, as for the speed below; the flags let the last stage replace it.
        row.point.headingDeg = given[Heading] ? networkHeading(values[Heading], settings.headingConvention) : 0;
        row.hasSpeed = given[Speed];
        row.point.speedKmh = given[Speed] ? values[Speed] : 0;
        row.line = l + 1;
        rows[*it].append(row);
    }
    if (objects->isEmpty())
        return QStringLiteral("CSV 轨迹文件没有数据行。");

    for (int o = 0; o < objects->size(); ++o) {
        Object &object = (*objects)[o];
        QVector<Row> &points = rows[o];
        // Rows of different objects may be mixed and out of order in the file. The stable sort
        // keeps rows of equal time in file order, so the message about a duplicate names the later
        // line.
        std::stable_sort(points.begin(), points.end(),
                         [](const Row &a, const Row &b) { return a.point.timeSec < b.point.timeSec; });
        if (points.size() < 2)
            return QStringLiteral("对象“%1”少于 2 个轨迹点，已停止导入。").arg(object.objectId);
        for (int i = 1; i < points.size(); ++i) {
            // After sorting, equal times are neighbours. Refusing them also keeps the time step
            // from being zero in the speed division below. The message takes the offset off again
            // to show the time as the file has it.
            if (points[i].point.timeSec == points[i - 1].point.timeSec)
                return QStringLiteral("对象“%1”的时间戳 %2 s 重复（第 %3 行）。")
                    .arg(object.objectId)
                    .arg(points[i].point.timeSec - settings.timeOffsetSec)
                    .arg(points[i].line);
        }
        // Missing headings and speeds from the neighbouring points.
        for (int i = 0; i < points.size(); ++i) {
            // Each point uses the step to its successor, and the last one the step that leads to
            // it: three points use the steps starting at 0, 1 and 1. The check for two points
            // above keeps this index valid.
            const int a = i + 1 < points.size() ? i : i - 1;
            const RoadTimedPoint &from = points[a].point;
            const RoadTimedPoint &to = points[a + 1].point;
            const QLineF step(from.position, to.position);
            // atan2 gives the angle from +x towards +y, so a step from (0,0) to (0,5) reads 90. A
            // point without movement takes the heading of the point before, already filled because
            // the loop runs forward; at the first point the 0 stays.
            if (!points[i].hasHeading && step.length() > 0)
                points[i].point.headingDeg = qRadiansToDegrees(std::atan2(step.dy(), step.dx()));
            else if (!points[i].hasHeading && i > 0)
                points[i].point.headingDeg = points[i - 1].point.headingDeg;
            // Metres per second times 3.6 is km/h: 5 m in 0.5 s gives 36.
            if (!points[i].hasSpeed)
                points[i].point.speedKmh = step.length() / (to.timeSec - from.timeSec) * 3.6;
        }
        object.points.reserve(points.size());
        for (const Row &row : points)
            object.points.append(row.point);
    }
    return {};
}
