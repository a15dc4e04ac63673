/*
 * Handles the files around a trajectory import: it picks a CSV, reads the column names from its
 * header and writes out the built-in sample. Choosing and saving share one remembered folder,
 * which changes only after a file was chosen or a sample was saved. The header inspection is
 * static and depends on none of that state; it returns its outcome as a map instead of reporting
 * it. Each attempt to save the sample that gets past the dialog ends in reportSample, whether it
 * worked or not.
 */
#include "TrovaAutoTrajectoryFiles.h"

#include "TrovaAutoSceneDrafts.h"
#include "TrovaAutoWorkspaceMessages.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

using namespace TrovaAutoMessageWords;

namespace {

const QString CsvFilter = QStringLiteral("CSV 轨迹文件 (*.csv)");

QString runFileDialog(bool openFile, const QString &caption, const QString &suggested, const QString &filter)
{
    if (openFile)
        return QFileDialog::getOpenFileName(nullptr, caption, suggested, filter);
    // Saving uses a dialog object because the static getSaveFileName has no parameter for a
    // default suffix. With it, a name typed as "sample" comes back as "sample.csv".
    QFileDialog dialog(nullptr, caption, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                    : QString();
}

// The header's fields: quotes open and close quoted parts, two quotes in a
// quoted part are one, a comma outside quotes ends a field. The byte-order
// mark goes before the fields are trimmed.
QStringList headerFields(const QString &line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('"') && !quoted) {
            quoted = true;
        } else if (c == QLatin1Char('"')) {
            // A doubled quote adds one quote and skips the second by the ++i, without leaving the
            // quoted part. So "a ""b"", c",d gives the two fields a "b", c and d; the first comma
            // is kept because it stands inside quotes.
            if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"'))
                field += line.at(++i);
            else
                quoted = false;
        } else if (c == QLatin1Char(',') && !quoted) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no comma after it and is added here. An empty line therefore yields one
    // empty field, not an empty list.
    fields << field;
    if (!fields.isEmpty())
        fields.first().remove(QChar(0xFEFF));
    for (QString &f : fields)
        f = f.trimmed();
    return fields;
}

} // namespace

TrovaAutoTrajectoryFiles::TrovaAutoTrajectoryFiles(const TrovaAutoSceneDrafts &drafts,
                                                   TrovaAutoWorkspaceMessages &messages)
    : mDrafts(drafts)
    , mMessages(messages)
    , mFileDialog(runFileDialog)
{
}

QString TrovaAutoTrajectoryFiles::chooseExternalTrajectoryFile()
{
    QString refusal;
    // True here means that editing is allowed; on false the call has supplied the reason shown to
    // the user.
    if (!mDrafts.sceneEditBlockReason(&refusal)) {
        mMessages.setUserMessage(refusal, Warning);
        return {};
    }
    const QString chosen = mFileDialog(true, QStringLiteral("选择外部轨迹文件"), mLastFolder, CsvFilter);
    if (chosen.isEmpty())
        return {};
    const QFileInfo info(chosen);
    mLastFolder = info.absolutePath();
    mMessages.appendOperationLog(QStringLiteral("选择外部轨迹文件"), Edit, QStringLiteral("完成"), info.fileName(),
                                 Info);
    return chosen;
}

// Only the first line is read: trajectory files can be large and this runs
// on the GUI thread.
QVariantMap TrovaAutoTrajectoryFiles::inspectExternalTrajectoryCsv(const QString &filePath)
{
    QVariantMap result{{QStringLiteral("valid"), false}, {QStringLiteral("columns"), QStringList()}};
    // Works on result by reference and returns a copy, so valid and columns must be set before the
    // call. The early exits keep valid false and an empty column list.
    const auto finish = [&result](const QString &message) {
        result.insert(QStringLiteral("message"), message);
        return result;
    };
    const QFileInfo info(filePath);
    if (info.suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) != 0)
        return finish(QStringLiteral("轨迹文件必须为 CSV 格式。"));
    QFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return finish(QStringLiteral("无法读取轨迹文件：%1").arg(file.errorString()));
    QTextStream stream(&file);
    // Qt 5's QTextStream otherwise decodes by the system's locale, which would garble Chinese
    // column names on a machine whose locale is not UTF-8.
    stream.setCodec("UTF-8");
    if (stream.atEnd())
        return finish(QStringLiteral("CSV 轨迹文件为空。"));
    QStringList columns;
    // Unnamed columns are dropped, so a position in the list need not be the position in the file:
    // a,,b gives a and b.
    for (const QString &field : headerFields(stream.readLine())) {
        if (!field.isEmpty())
            columns << field;
    }
    if (columns.isEmpty())
        return finish(QStringLiteral("CSV 文件未包含有效表头。"));
    result.insert(QStringLiteral("valid"), true);
    result.insert(QStringLiteral("columns"), columns);
    return finish(QStringLiteral("已读取 %1 个 CSV 字段。").arg(columns.size()));
}

QString TrovaAutoTrajectoryFiles::startFolder() const
{
    // Falls back from the last used folder to the downloads folder, then to the home folder when
    // the platform names no downloads folder.
    if (!mLastFolder.isEmpty())
        return mLastFolder;
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return downloads.isEmpty() ? QDir::homePath() : downloads;
}

// The message is set before the signal goes out, so that a receiver of sampleReported already
// finds it in place.
void TrovaAutoTrajectoryFiles::reportSample(bool saved, const QString &message, const QString &detail)
{
    const QString level = saved ? Info : Error;
    mMessages.setUserMessage(message, level);
    mMessages.appendOperationLog(QStringLiteral("下载外部轨迹样例"), Edit,
                                 saved ? QStringLiteral("完成") : QStringLiteral("失败"), detail, level);
    emit sampleReported();
}

bool TrovaAutoTrajectoryFiles::saveExternalTrajectorySample()
{
    const QString chosen =
        mFileDialog(false, QStringLiteral("保存外部轨迹样例"),
                    QDir(startFolder()).filePath(QStringLiteral("TROVA_AUTO_外部轨迹样例.csv")), CsvFilter);
    if (chosen.isEmpty())
        return false;
    QFile sample(mSampleResource);
    if (!sample.open(QIODevice::ReadOnly)) {
        const QString message = QStringLiteral("内置外部轨迹样例不可用：%1").arg(sample.errorString());
        reportSample(false, message, message);
        return false;
    }
    QByteArray bytes = sample.readAll();
    // The UTF-8 byte-order mark lets spreadsheet programs recognise the encoding of the Chinese
    // text. It is added only when the resource lacks it, so it never stands there twice.
    const QByteArray bom("\xEF\xBB\xBF");
    if (!bytes.startsWith(bom))
        bytes.prepend(bom);
    const QFileInfo target(chosen);
    QSaveFile file(target.absoluteFilePath());
    // QSaveFile writes to a temporary file and replaces the target only at commit, so a failed or
    // short write leaves an existing file as it was. The chain stops at the first failing step,
    // before the commit.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!written) {
        const QString message = QStringLiteral("外部轨迹样例保存失败：%1").arg(file.errorString());
        reportSample(false, message, message);
        return false;
    }
    mLastFolder = target.absolutePath();
    reportSample(true, QStringLiteral("外部轨迹样例已保存：%1").arg(QDir::toNativeSeparators(target.absoluteFilePath())),
                 target.fileName());
    return true;
}
