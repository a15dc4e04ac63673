/*
 * Collects the reports of the workspace's areas and turns them into list rows and HTML text.
 * appendOperationLog is the main entry: it stores a row, hands the stored rows to the list model,
 * raises the text revision and signals, and passes chosen rows on to appendEventLog. The two logs
 * run in opposite directions, the operation log with its newest row last and the event log with
 * its newest row first, so each is trimmed at the other end. The row vectors hold the data, and
 * the models are refilled from them after each change.
 */
#include "TrovaAutoWorkspaceMessages.h"

#include <QDateTime>
#include <QHash>

// The user message, the operation log of the last 20 operations and the
// event log of the last 80 events.

namespace {

constexpr int OperationLogLimit = 20;
constexpr int EventLogLimit = 80;

// Shared by the count and the text, so that the "warning" filter picks the same rows in both.
bool isWarningLike(const QString &level)
{
    return level == QLatin1String("warning") || level == QLatin1String("danger") || level == QLatin1String("error");
}

QString categoryLabel(const QString &category)
{
    // A category without an entry is shown under its own key rather than left blank.
    static const QHash<QString, QString> labels{
        {QStringLiteral("operation"), QStringLiteral("操作")},  {QStringLiteral("edit"), QStringLiteral("编辑")},
        {QStringLiteral("file"), QStringLiteral("文件")},       {QStringLiteral("simulation"), QStringLiteral("仿真")},
        {QStringLiteral("runtime"), QStringLiteral("运行")},    {QStringLiteral("replay"), QStringLiteral("回放")},
        {QStringLiteral("validation"), QStringLiteral("核验")},
    };
    return labels.value(category, category);
}

QString levelColour(const QString &level)
{
    // Levels other than these and "warning" get the green of the last line, "info" and unknown
    // ones included.
    if (level == QLatin1String("danger") || level == QLatin1String("error"))
        return QStringLiteral("#ff4d5f");
    return level == QLatin1String("warning") ? QStringLiteral("#ffb13d") : QStringLiteral("#33d081");
}

// A row of the operation log or the event log.
TrovaAutoWorkspaceListItem logRow(const QString &id, const QString &title, const QString &category,
                                  const QString &result, const QString &detail, const QString &level)
{
    // The timestamp is left unset here; appendOperationLog fills it in, event rows stay without
    // one.
    TrovaAutoWorkspaceListItem row;
    row.id = id;
    row.name = title;
    row.type = category;
    row.status = result;
    row.summary = detail;
    row.warningLevel = level;
    return row;
}

} // namespace

TrovaAutoWorkspaceMessages::TrovaAutoWorkspaceMessages(QObject *parent)
    : QObject(parent)
{
}

void TrovaAutoWorkspaceMessages::setUserMessage(const QString &message, const QString &level)
{
    mLastUserMessage = message;
    mLastUserMessageLevel = level;
    emit userMessageChanged();
}

void TrovaAutoWorkspaceMessages::appendOperationLog(const QString &title, const QString &category,
                                                    const QString &result, const QString &detail, const QString &level)
{
    // The counter goes up with each append and not down when rows are trimmed, so an id is not
    // used twice.
    TrovaAutoWorkspaceListItem row =
        logRow(QStringLiteral("operation:%1").arg(++mOperationCounter), title, category, result, detail, level);
    row.timestamp = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss"));
    mOperationLogRows.append(row);
    // Drops from the front, where the oldest rows are: the 21st append removes operation:1 and
    // leaves operation:2 to operation:21.
    while (mOperationLogRows.size() > OperationLogLimit)
        mOperationLogRows.removeFirst();
    mOperationLogModel.resetItems(mOperationLogRows);
    // Raised before the signal, so a listener that reads the revision in its slot already gets the
    // new number.
    ++mOperationLogTextRevision;
    emit operationLogTextChanged();
    if (category == QLatin1String("simulation") || category == QLatin1String("replay")
        || level == QLatin1String("error"))
        appendEventLog(title, category, result, detail, level);
}

int TrovaAutoWorkspaceMessages::operationLogCount(const QString &filter) const
{
    // A filter other than exactly "warning" counts as no filter.
    if (filter != QLatin1String("warning"))
        return mOperationLogRows.size();
    return int(std::count_if(mOperationLogRows.cbegin(), mOperationLogRows.cend(),
                             [](const auto &row) { return isWarningLike(row.warningLevel); }));
}

QString TrovaAutoWorkspaceMessages::operationLogText(const QString &filter, bool lightTheme) const
{
    const QString timeColour = lightTheme ? QStringLiteral("#000000") : QStringLiteral("#7f9db8");
    const QString messageColour = lightTheme ? QStringLiteral("#000000") : QStringLiteral("#d7e9ff");
    const QString colon = QStringLiteral("：");
    QStringList lines;
    for (const TrovaAutoWorkspaceListItem &row : mOperationLogRows) {
        if (filter == QLatin1String("warning") && !isWarningLike(row.warningLevel))
            continue;
        QString label;
        QString separator;
        QString message;
        // Rows with this title show the title itself in bold instead of their category; the detail
        // follows as the message, which stays empty when there is no detail.
        if (row.name == QStringLiteral("主车连接测试")) {
            label = row.summary.isEmpty() ? row.name : row.name + colon;
            message = row.summary;
        } else {
            label = categoryLabel(row.type);
            separator = QStringLiteral(" ");
            // A row of category "edit" titled "面板切换阻止" reads as a bold "编辑", a space, then the
            // title, a colon and the detail. The result of the row is not part of this text.
            message = row.summary.isEmpty() ? row.name : row.name + colon + row.summary;
        }
        // Each template is filled in one pass: text put in is never read
        // for placeholders again.
        const QString head = QStringLiteral(" <b><span style=\"color:%1\">%2</span></b>%3")
                                 .arg(levelColour(row.warningLevel), label.toHtmlEscaped(), separator);
        // The label, time and message are escaped because they are plain text put into HTML; head
        // is markup already and must not be escaped again.
        lines.append(QStringLiteral("<span style=\"color:%1\">[%2]</span>%3<span style=\"color:%4\">%5</span>")
                         .arg(timeColour, row.timestamp.toHtmlEscaped(), head, messageColour, message.toHtmlEscaped()));
    }
    return lines.join(QStringLiteral("<br>"));
}

void TrovaAutoWorkspaceMessages::appendEventLog(const QString &title, const QString &category, const QString &result,
                                                const QString &detail, const QString &level)
{
    mEventLogRows.prepend(
        logRow(QStringLiteral("event:%1").arg(++mEventLogCounter), title, category, result, detail, level));
    // New rows come in at the front, so the oldest is the last one.
    while (mEventLogRows.size() > EventLogLimit)
        mEventLogRows.removeLast();
    mEventLogModel.resetItems(mEventLogRows);
}

void TrovaAutoWorkspaceMessages::resetEventLog()
{
    mEventLogRows.clear();
    // Numbering starts over, so the next row is event:1 again.
    mEventLogCounter = 0;
    mEventLogModel.resetItems(mEventLogRows);
}

void TrovaAutoWorkspaceMessages::clear()
{
    // The counters and the text revision keep their values, so numbering would go on from there if
    // rows were appended afterwards.
    mOperationLogRows.clear();
    mEventLogRows.clear();
    mOperationLogModel.resetItems({});
    mEventLogModel.resetItems({});
}
