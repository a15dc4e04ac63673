/*
 * Turns a command key into a host command, decides whether it may run now, and carries the outcome
 * into the project's name and state, the operation log and signals. requestFileCommand looks the
 * key up and passes its guards in order; the first one that fails shows and logs a message and
 * returns false. Opening or making a network then calls the host directly and hands the path on
 * through networkOpened, while saves go through the private saveNetwork, which the public overload
 * shares. Both ways set the context's busy flag around the host call, and the first guard reads
 * it.
 */
#include "TrovaAutoFileCommands.h"

#include "TrovaAutoFileHostCalls.h"
#include "TrovaAutoHostCommands.h"
#include "TrovaAutoHostProtocol.h"
#include "TrovaAutoSceneDrafts.h"
#include "TrovaAutoSceneHistory.h"
#include "TrovaAutoWorkspaceContext.h"
#include "TrovaAutoWorkspaceMessages.h"

#include <QFileInfo>

// The file commands of the open project: open another network, make a new
// one, save it, save it under another name, and save it with a scene. The
// host does the work and shows its own file dialogs; the workbench guards,
// sends and reports.

namespace Command = TrovaAutoHostProtocol::Command;

using namespace TrovaAutoMessageWords;

namespace {

const QString FileCategory = QStringLiteral("file");

// A command key the workbench accepts, what it sends and how it logs it.
struct FileCommand
{
    const char *hostCommand;
    bool opensProject;
    // Of the saves: the payload's recordSceneSaveHistory.
    bool recordsSceneSave;
    QString title;

    // Compares the text, not the pointers, so it holds wherever the two constants are stored.
    bool sends(const char *key) const { return QLatin1String(hostCommand) == QLatin1String(key); }
    bool savesAs() const { return sends(Command::FileSaveNetAs); }
};

// Takes the workbench's short key or the host's own command name. Only "saveSceneNet" has no host
// name: it sends the same command as "saveNet" and differs in recording the scene's save. When it
// returns false, *command is left untouched.
bool findFileCommand(const QString &key, FileCommand *command)
{
    if (key == QLatin1String("openNet") || key == QLatin1String(Command::FileOpenNet))
        *command = {Command::FileOpenNet, true, false, QStringLiteral("打开路网")};
    else if (key == QLatin1String("newNet") || key == QLatin1String(Command::FileNewNet))
        *command = {Command::FileNewNet, true, false, QStringLiteral("新建路网")};
    else if (key == QLatin1String("saveNet") || key == QLatin1String(Command::FileSaveNet))
        *command = {Command::FileSaveNet, false, false, QStringLiteral("保存路网")};
    else if (key == QLatin1String("saveSceneNet"))
        *command = {Command::FileSaveNet, false, true, QStringLiteral("保存场景")};
    else if (key == QLatin1String("saveNetAs") || key == QLatin1String(Command::FileSaveNetAs))
        *command = {Command::FileSaveNetAs, false, false, QStringLiteral("另存为路网")};
    else
        return false;
    return true;
}

} // namespace

TrovaAutoFileCommands::TrovaAutoFileCommands(TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages,
                                             TrovaAutoSceneHistory &history, TrovaAutoSceneDrafts &drafts)
    : mContext(context)
    , mMessages(messages)
    , mHistory(history)
    , mDrafts(drafts)
{
}

void TrovaAutoFileCommands::setFileCommandBusyText(const QString &text)
{
    if (mFileCommandBusyText == text)
        return;
    mFileCommandBusyText = text;
    emit fileCommandBusyTextChanged();
}

bool TrovaAutoFileCommands::requestFileCommand(const QString &commandKey)
{
    // Ends every refusal the same way: the message to the user, an entry in the operation log, and
    // false for the caller to return.
    const auto refuse = [this](const QString &message, const QString &level, const QString &title,
                               const QString &result) {
        mMessages.setUserMessage(message, level);
        mMessages.appendOperationLog(title, FileCategory, result, message, level);
        return false;
    };
    const QString blocked = QStringLiteral("文件命令阻止");
    const QString notRun = QStringLiteral("未执行");
    // An unknown key is refused only after the guards, as neither an opening
    // nor a plain save.
    FileCommand command;
    const bool known = findFileCommand(commandKey, &command);
    // An unknown key leaves the command's plain members without a value, so known must be tested
    // before sends() reads them. plainSave goes by the host command and is therefore true for
    // "saveSceneNet" as well as "saveNet", but false for "saveNetAs".
    const bool opening = known && command.sends(Command::FileOpenNet);
    const bool plainSave = known && command.sends(Command::FileSaveNet);

    if (mContext.fileCommandBusy())
        return refuse(QStringLiteral("文件命令处理中，请等待当前打开或保存完成。"), Warning, blocked, notRun);
    if (opening && mContext.sceneEditLocked())
        return refuse(QStringLiteral("仿真运行、暂停或停止处理中不能打开路网，请先结束仿真。"), Warning,
                      QStringLiteral("打开路网阻止"), notRun);
    // The discard is tried only when a draft is active, and the command goes on if it succeeds; a
    // draft that could not be discarded stops it.
    if (mContext.sceneDraftActive()
        && !mDrafts.discardCleanSceneDraft(QStringLiteral("file-command:%1").arg(commandKey), false, false))
        return refuse(QStringLiteral("当前有未提交的场景草稿，请先提交或取消后再执行文件命令。"), Warning, blocked,
                      notRun);
    // A plain save keeps the route being drawn; everything else would lose it.
    if (mContext.routeDrawingInProgress() && !plainSave)
        return refuse(QStringLiteral("正在绘制路径，请先完成或取消绘制后再新建、打开或另存项目。"), Warning, blocked,
                      notRun);
    // Must come before both host calls below, as each dereferences the service pointer.
    if (!mContext.service())
        return refuse(QStringLiteral("项目命令服务不可用，无法执行打开或保存路网。"), QStringLiteral("error"),
                      QStringLiteral("文件命令失败"), QStringLiteral("失败"));

    if (!known) {
        const QString message = QStringLiteral("未知 TROVA DUDA 文件命令：%1").arg(commandKey);
        qWarning("%s", qUtf8Printable(message));
        return refuse(message, Warning, QStringLiteral("文件命令失败"), QStringLiteral("失败"));
    }

    if (command.opensProject) {
        // While this is set, another request is refused by the first guard. The flag has to be
        // cleared on success and failure alike, so nothing may return between here and the reset.
        mContext.setFileCommandBusy(true);
        setFileCommandBusyText(QString());
        const TrovaAutoFileAnswer opened = TrovaAutoFileHostCalls::run(*mContext.service(), command.hostCommand);
        mContext.setFileCommandBusy(false);
        setFileCommandBusyText(QString());
        const QString level = opened.answer.levelOrDefault();
        if (!opened.answer.success) {
            mMessages.setUserMessage(opened.answer.message, level);
            mMessages.appendOperationLog(command.title, FileCategory, QStringLiteral("失败"), opened.answer.message,
                                         level);
            return false;
        }
        // Emitted before the message is set, so directly connected receivers have already dealt
        // with the new path when the user reads of the success.
        emit networkOpened(opened.projectPath);
        if (opening) {
            mMessages.setUserMessage(QStringLiteral("已成功打开路网"), QStringLiteral("info"));
        } else {
            mMessages.setUserMessage(opened.answer.message, level);
            // The new network is drawn in the simulator's own window.
            emit newNetworkMade();
        }
        return true;
    }

    if (!mContext.projectOpen()) {
        return refuse(command.savesAs() ? QStringLiteral("请先打开真实项目，再另存为路网。")
                                        : QStringLiteral("请先打开真实项目，再保存路网。"),
                      Warning, command.title, notRun);
    }
    const TrovaAutoFileAnswer saved = saveNetwork(command.hostCommand, command.recordsSceneSave);
    const TrovaAutoHostAnswer &result = saved.answer;
    const QString level = result.levelOrDefault();
    // "D:/nets/city.net" gives "city.net"; an answer without a saved path gives an empty name, and
    // the project then keeps the name it has.
    const QString savedName = QFileInfo(saved.savedPath).fileName();
    if (result.success && !savedName.isEmpty())
        mContext.setProjectName(savedName);
    // A scene's save reports its success itself.
    if (!command.recordsSceneSave || !result.success)
        mMessages.setUserMessage(result.message, level);
    // A scene's save writes no entry here, even when it fails. For the others the detail is the
    // host's message on failure, else the saved file's name, else the project's current name.
    if (!command.recordsSceneSave) {
        const QString detail = !result.success       ? result.message
                               : savedName.isEmpty() ? mContext.projectName()
                                                     : savedName;
        mMessages.appendOperationLog(command.title, FileCategory,
                                     result.success ? QStringLiteral("完成") : QStringLiteral("失败"), detail, level);
    }
    return result.success;
}

// Reads the state word and not the context's dirty flag, because TrovaAutoSceneHistory::apply
// works both that flag and the history's own into the word.
bool TrovaAutoFileCommands::networkUnsaved() const
{
    return mContext.projectState() == TrovaAutoStateWords::Project::ProjectDirty
           || TrovaAutoHostCommands::isTemporaryNetwork(mContext.projectPath());
}

// Runs none of requestFileCommand's guards and reports nothing to the user: the caller must make
// sure there is a service and must read the answer.
TrovaAutoFileAnswer TrovaAutoFileCommands::saveNetwork()
{
    return saveNetwork(Command::FileSaveNet, false);
}

TrovaAutoFileAnswer TrovaAutoFileCommands::saveNetwork(const char *hostCommand, bool recordSceneSave)
{
    mContext.setFileCommandBusy(true);
    const TrovaAutoFileAnswer saved = TrovaAutoFileHostCalls::run(*mContext.service(), hostCommand, recordSceneSave);
    mContext.setFileCommandBusy(false);
    if (saved.answer.success) {
        // The order matters: applying the history while the project is still marked dirty can set
        // the state to ProjectDirty, so the mark is removed afterwards and the state set to
        // ProjectOpen last. A failed save skips all of this and leaves history and state as they
        // were.
        mHistory.takeAnswered(saved.answer);
        mContext.setProjectDirty(false);
        emit networkSaved();
        mContext.setProjectState(TrovaAutoStateWords::Project::ProjectOpen);
    }
    return saved;
}
