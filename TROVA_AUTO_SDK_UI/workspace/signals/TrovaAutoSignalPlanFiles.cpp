/*
 * Guards and runs the choice of a signal plan file, and reports to the user through the workspace
 * messages. It only yields a path: reading or writing the file is left to the caller. The dialog
 * is called through a replaceable function, which starts out as the Qt one here.
 */
#include "TrovaAutoSignalPlanFiles.h"

#include "TrovaAutoWorkspaceContext.h"
#include "TrovaAutoWorkspaceMessages.h"
#include "TrovaAutoWorkspacePaths.h"

#include <QFileDialog>
#include <QFileInfo>

using namespace TrovaAutoMessageWords;

namespace {

QString runFileDialog(bool openFile, const QString &caption, const QString &start, const QString &filter)
{
    return openFile ? QFileDialog::getOpenFileName(nullptr, caption, start, filter)
                    : QFileDialog::getSaveFileName(nullptr, caption, start, filter);
}

} // namespace

TrovaAutoSignalPlanFiles::TrovaAutoSignalPlanFiles(const TrovaAutoWorkspaceContext &context,
                                                   TrovaAutoWorkspaceMessages &messages)
    : mContext(context)
    , mMessages(messages)
    , mFileDialog(runFileDialog)
{
}

QString TrovaAutoSignalPlanFiles::chooseSignalPlanFile(bool importFile)
{
    // Both directions need an open project; the scene lock is tested for an import alone.
    if (!mContext.projectOpen()) {
        mMessages.setUserMessage(QStringLiteral("请先打开真实项目，再选择信控方案文件。"), Warning);
        return {};
    }
    if (importFile && mContext.sceneEditLocked()) {
        mMessages.setUserMessage(QStringLiteral("仿真运行或停止处理中不能导入信控方案。"), Warning);
        return {};
    }
    const QString folder = workspaceFilePath(QStringLiteral("Config"));
    const QString filter = QStringLiteral("信控方案 JSON (*.json)");
    // An import starts in the Config folder itself, while an export starts at a proposed file name
    // inside it.
    const QString chosen =
        importFile ? mFileDialog(true, QStringLiteral("导入信控方案"), folder, filter)
                   : mFileDialog(false, QStringLiteral("导出信控方案"),
                                 joinPath(folder, QStringLiteral("信控方案.json")), filter);
    // A cancelled dialog returns before the log entry, so the log holds only real choices.
    if (chosen.isEmpty())
        return {};
    mMessages.appendOperationLog(importFile ? QStringLiteral("选择导入信控方案") : QStringLiteral("选择导出信控方案"),
                                 Edit, QStringLiteral("完成"), QFileInfo(chosen).fileName(), Info);
    return chosen;
}

// Does no locating and no check of its own: the caller has already found that the controller has
// no lamp heads. The same text goes to the user message and the log.
void TrovaAutoSignalPlanFiles::reportSignalControllerLocateUnavailable()
{
    const QString message = QStringLiteral("该信号机没有绑定任何信号灯头");
    mMessages.setUserMessage(message, Warning);
    mMessages.appendOperationLog(QStringLiteral("定位信号机"), Edit, QStringLiteral("未执行"), message, Warning);
}
