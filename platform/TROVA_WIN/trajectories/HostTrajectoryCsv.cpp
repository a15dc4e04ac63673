#include "HostTrajectoryCsv.h"

#include "TrovaAutoHostProtocol.h"

#include <RoadGeometry.h>

#include <QFile>
#include <QFileInfo>
#include <QLineF>
#include <QtMath>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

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

// Trimmed as QByteArray::trimmed trims.
std::string_view trimmed(std::string_view bytes)
{
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!bytes.empty() && space(bytes.front()))
        bytes.remove_prefix(1);
    while (!bytes.empty() && space(bytes.back()))
        bytes.remove_suffix(1);
    return bytes;
}

// The fields of one line, trimmed. Unquoted fields point into the line,
// quoted ones into `unquoted`, which holds them until the next line: no
// field is allocated on its own, as a million rows of ten fields would be.
void splitBytes(std::string_view line, std::vector<std::string_view> *fields, std::string *unquoted)
{
    fields->clear();
    unquoted->clear();
    // Never grows past the line: the views into it stay valid.
    unquoted->reserve(line.size());
    const char *data = line.data();
    const size_t n = line.size();
    size_t start = 0;
    size_t quotedStart = 0;
    bool hadQuotes = false;
    bool quoted = false;
    const auto endField = [&](size_t end) {
        fields->push_back(trimmed(hadQuotes ? std::string_view(unquoted->data() + quotedStart,
                                                               unquoted->size() - quotedStart)
                                            : line.substr(start, end - start)));
    };
    for (size_t i = 0; i < n; ++i) {
        const char c = data[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < n && data[i + 1] == '"') {
                    *unquoted += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                *unquoted += c;
            }
        } else if (c == '"') {
            if (!hadQuotes) {
                quotedStart = unquoted->size();
                unquoted->append(data + start, i - start);
            }
            hadQuotes = quoted = true;
        } else if (c == ',') {
            endField(i);
            start = i + 1;
            hadQuotes = false;
        } else if (hadQuotes) {
            *unquoted += c;
        }
    }
    endField(n);
}

// Whether the bytes hold a character no number or name has: NUL and the
// other control characters.
bool hasControl(std::string_view field)
{
    return std::any_of(field.cbegin(), field.cend(), [](char c) { return uchar(c) < 0x20 && c != '\t'; });
}

QString shown(std::string_view field)
{
    return QString::fromUtf8(field.data(), int(field.size()));
}

// The number a field holds, read as QByteArray::toDouble reads it; plain
// decimals take the quicker path.
double toDouble(std::string_view field, bool *isNumber)
{
    double value = 0;
    const char *end = field.data() + field.size();
    const std::from_chars_result read = std::from_chars(field.data(), end, value);
    if (read.ec == std::errc() && read.ptr == end && !field.empty() && field.front() != '+') {
        *isNumber = true;
        return value;
    }
    return QByteArray(field.data(), int(field.size())).toDouble(isNumber);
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
    std::string_view line;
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
        line = std::string_view(buffer.constData() + start, size_t(length) - start);
        if (progress && (lineNumber & 1023) == 0)
            progress->bytesRead = file.pos();
        return true;
    };
    bool headerFound = false;
    while (!headerFound && nextLine())
        headerFound = !trimmed(line).empty();
    if (!lineRefusal.isEmpty())
        return lineRefusal;
    if (!headerFound)
        return QStringLiteral("CSV 轨迹文件为空。");

    std::vector<std::string_view> fields;
    std::string unquoted;
    splitBytes(line, &fields, &unquoted);
    QHash<QString, int> columnOf;
    for (int i = 0; i < int(fields.size()); ++i) {
        const QString name = shown(fields[i]).remove(QChar(0xFEFF)).trimmed().toLower();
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
    // The key of the row's object, made in place for the lookup; only a
    // new object's is copied.
    QByteArray objectKey;
    QVector<QVector<Row>> rows;
    std::string lastType;
    bool lastTypeRead = false;
    RoadParticipantKind lastKind = settings.defaultKind;
    std::string lastObjectId;
    RoadParticipantKind lastObjectKind = settings.defaultKind;
    int lastObject = -1;
    while (nextLine()) {
        if (progress && progress->cancelled)
            return cancelledText();
        if (trimmed(line).empty())
            continue;
        splitBytes(line, &fields, &unquoted);
        // Made only for a refusal: formatting it for every row was a tenth of the read.
        const auto where = [lineNumber] { return QStringLiteral("第 %1 行").arg(lineNumber); };
        const auto field = [&](int c) {
            return index[c] >= 0 && index[c] < int(fields.size()) ? fields[size_t(index[c])] : std::string_view();
        };
        qreal values[ColumnCount] = {};
        bool given[ColumnCount] = {};
        for (int c : {Time, X, Y, Heading, Speed, Length, Width, Height}) {
            const std::string_view value = field(c);
            if (hasControl(value))
                return QStringLiteral("%1：“%2”含有空字符或控制字符。").arg(where(), QString::fromUtf8(ColumnLabels[c]));
            if (value.empty()) {
                if (c <= Y)
                    return QStringLiteral("%1：必填字段“%2”为空。").arg(where(), QString::fromUtf8(ColumnLabels[c]));
                continue;
            }
            bool isNumber = false;
            values[c] = toDouble(value, &isNumber);
            if (!isNumber || !std::isfinite(values[c]))
                return QStringLiteral("%1：“%2”的值“%3”不是有限数值。").arg(where(), QString::fromUtf8(ColumnLabels[c]), shown(value));
            if (c >= Speed && values[c] <= 0)
                return QStringLiteral("%1：“%2”必须为正值。").arg(where(), QString::fromUtf8(ColumnLabels[c]));
            given[c] = true;
        }
        const std::string_view objectId = field(ObjectId);
        if (objectId.empty())
            return QStringLiteral("%1：必填字段“对象 ID”为空。").arg(where());
        if (hasControl(objectId) || hasControl(field(Type)))
            return QStringLiteral("%1：对象 ID 或参与者类型含有空字符或控制字符。").arg(where());
        // Rows of one object mostly follow one another: the type and the
        // object of the row before are taken again without decoding them.
        const std::string_view type = field(Type);
        if (type != lastType || !lastTypeRead) {
            if (!kindOfType(shown(type), settings.defaultKind, &lastKind))
                return QStringLiteral("%1：参与者类型“%2”不是机动车、非机动车或行人。").arg(where(), shown(type));
            lastType = type;
            lastTypeRead = true;
        }
        const RoadParticipantKind kind = lastKind;
        Row row;
        row.point.timeSec = values[Time] + settings.timeOffsetSec;
        row.point.position = QPointF(values[X] + settings.offsetX, values[Y] + settings.offsetY);
        // What the network cannot hold is refused here, as its file does.
        if (!TROVA_NET::RoadGeometry::isWithinReach(row.point.position))
            return QStringLiteral("%1：坐标超出路网可表示的范围（±%2 m）。")
                .arg(where())
                .arg(TROVA_NET::RoadGeometry::LargestCoordinate, 0, 'f', 0);
        if (!(std::abs(row.point.timeSec) <= LongestTimeSec))
            return QStringLiteral("%1：时间戳超出可表示的范围（±%2 s）。").arg(where()).arg(LongestTimeSec, 0, 'f', 0);
        if (lastObject < 0 || kind != lastObjectKind || objectId != lastObjectId) {
            objectKey.resize(0);
            objectKey.append(char('0' + int(kind))).append('\n').append(objectId.data(), int(objectId.size()));
            auto it = objectOf.constFind(objectKey);
            if (it == objectOf.cend()) {
                it = objectOf.insert(objectKey, rows.size());
                rows.append(QVector<Row>());
                Object object;
                object.kind = kind;
                object.objectId = shown(objectId);
                objects->append(object);
            }
            lastObject = *it;
            lastObjectKind = kind;
            // A copy: the line's bytes are overwritten by the next line.
            lastObjectId = objectId;
        }
        Object &object = (*objects)[lastObject];
        if (given[Length])
            object.length = values[Length];
        if (given[Width])
            object.width = values[Width];
        row.hasHeading = given[Heading];
        row.point.headingDeg = given[Heading] ? networkHeading(values[Heading], settings.headingConvention) : 0;
        row.hasSpeed = given[Speed];
        row.point.speedKmh = given[Speed] ? values[Speed] : 0;
        row.line = lineNumber;
        rows[lastObject].append(row);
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
        // Files mostly list an object's points in time order: sorting them
        // anyway would take a buffer for each object.
        const auto earlier = [](const Row &a, const Row &b) { return a.point.timeSec < b.point.timeSec; };
        if (!std::is_sorted(points.cbegin(), points.cend(), earlier))
            std::stable_sort(points.begin(), points.end(), earlier);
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
