/*
 * Answers the commands that edit the scene library and write the scene list to the network's file.
 * Most handlers read their payload through a LibraryPayload, stop at its first fault, and pass an
 * edit to change(), which runs it in a HostSceneLibraryEditor under HostSceneChanges and turns the
 * resulting text into an answer. Writing the scene list goes another way: saveSceneList() puts a
 * mixed state into the network for the length of the save, then puts the present one back.
 */
#include "HostLibraryCommands.h"

#include "HostSceneChanges.h"
#include "HostSceneLibraryEditor.h"
#include "HostValues.h"
#include "RoadNetFile.h"
#include "TrovaAutoHostProtocol.h"

#include <limits>

using namespace TrovaAutoHostProtocol;
using TROVA_NET::RoadSceneType;

namespace {

// What a payload gives for the library commands; the first fault is kept
// and later reads give zero values.
class LibraryPayload
{
public:
    // Reads are made one by one, and a fault does not stop them, so a handler must ask fault()
    // after its last read and before it uses the values.
    explicit LibraryPayload(const QVariantMap &payload)
        : mPayload(payload)
    {
    }

    RoadSceneType sceneType()
    {
        RoadSceneType type = RoadSceneType::Fragment;
        const QString word = mPayload.value(QLatin1String(Payload::SceneType)).toString();
        // An unknown word still yields a type, so the result means something only while fault() is
        // empty.
        if (!TROVA_NET::RoadSceneLibrary::typeFromName(word, &type))
            complain(QStringLiteral("未知的场景类型：“%1”。").arg(word));
        return type;
    }

    // An id, 0 when it is missing (the root).
    qint64 id(const char *key)
    {
        const QVariant value = mPayload.value(QLatin1String(key));
        // Missing is no fault here, so a command that needs a real folder or scene passes 0 on and
        // leaves the refusal to the editor.
        if (!value.isValid())
            return 0;
        qint64 id = 0;
        // For example 7 gives 7, while -7 or a word records a fault and gives 0.
        if (!HostValues::wholeNumber(value, &id) || id < 0) {
            complain(QStringLiteral("%1 不是有效的标识：“%2”。").arg(QLatin1String(key), HostValues::quoted(value)));
            return 0;
        }
        return id;
    }

    // A position; a missing or negative one is the end.
    int targetIndex()
    {
        const QVariant value = mPayload.value(QLatin1String(Payload::TargetIndex));
        bool isNumber = false;
        const int index = value.toInt(&isNumber);
        // A missing value fails toInt() too, but only a value that is present and unreadable is a
        // fault.
        if (value.isValid() && !isNumber)
            complain(QStringLiteral("目标位置不是整数：“%1”。").arg(value.toString()));
        // The largest int stands for the end: 2 stays 2, while -1 and a missing value both become
        // that maximum.
        return isNumber && index >= 0 ? index : std::numeric_limits<int>::max();
    }

    // The name as the payload has it, untrimmed and unchecked; the handlers trim it only for their
    // messages.
    QString name() const { return mPayload.value(QLatin1String(Payload::Name)).toString(); }
    QString fault() const { return mFault; }

private:
    void complain(const QString &fault)
    {
        if (mFault.isEmpty())
            mFault = fault;
    }

    QVariantMap mPayload;
    QString mFault;
};

using LibraryEdit = std::function<QString(HostSceneLibraryEditor &)>;

} // namespace

HostLibraryCommands::HostLibraryCommands(HostSession &session, HostSceneChanges &changes)
    : HostCommandArea(session)
    , mChanges(changes)
{
}

// The inner edits capture by reference, which holds because change() runs them before the
// handler's locals go. The outer handlers keep `this`, so this object must live as long as the
// table may call them.
void HostLibraryCommands::addTo(HostCommandTable &table)
{
    table.add(Command::SceneLibraryFolderCreate, [this](const QVariantMap &p) {
        LibraryPayload payload(p);
        const RoadSceneType type = payload.sceneType();
        const qint64 parentId = payload.id(Payload::ParentFolderId);
        if (!payload.fault().isEmpty())
            return fail(payload.fault());
        const QString name = payload.name().trimmed();
        return change(
            QStringLiteral("新建场景文件夹"),
            [&](HostSceneLibraryEditor &editor) {
                // The editor reports the new folder's id here; the answer does not pass it on.
                qint64 id = 0;
                return editor.createFolder(type, payload.name(), parentId, &id);
            },
            QStringLiteral("已新建场景文件夹“%1”。").arg(name));
    });
    table.add(Command::SceneLibraryFolderRename, [this](const QVariantMap &p) {
        LibraryPayload payload(p);
        const qint64 id = payload.id(Payload::FolderId);
        if (!payload.fault().isEmpty())
            return fail(payload.fault());
        return change(
            QStringLiteral("重命名场景文件夹"),
            [&](HostSceneLibraryEditor &editor) { return editor.renameFolder(id, payload.name()); },
            QStringLiteral("场景文件夹已重命名为“%1”。").arg(payload.name().trimmed()));
    });
    table.add(Command::SceneLibraryFolderMove, [this](const QVariantMap &p) {
        LibraryPayload payload(p);
        const qint64 id = payload.id(Payload::FolderId);
        const qint64 parentId = payload.id(Payload::ParentFolderId);
        const int index = payload.targetIndex();
        if (!payload.fault().isEmpty())
            return fail(payload.fault());
        return change(
            QStringLiteral("调整文件夹顺序"),
            [&](HostSceneLibraryEditor &editor) { return editor.moveFolder(id, parentId, index); },
            QStringLiteral("场景文件夹已移动。"));
    });
    table.add(Command::SceneLibraryFolderRemove, [this](const QVariantMap &p) {
        LibraryPayload payload(p);
        const qint64 id = payload.id(Payload::FolderId);
        if (!payload.fault().isEmpty())
            return fail(payload.fault());
        // Looked up before the edit, since the message needs the name of a folder that is then
        // gone. The argument below is built before change() is entered, so the pointer is not used
        // after the removal. An unknown id gives null and an empty name.
        const TROVA_NET::RoadSceneFolder *folder = net().sceneLibrary().folder(id);
        return change(
            QStringLiteral("删除场景文件夹"), [&](HostSceneLibraryEditor &editor) { return editor.removeFolder(id); },
            QStringLiteral("场景文件夹“%1”已删除，其中的内容已移到上一级。").arg(folder ? folder->name : QString()));
    });
    table.add(Command::SceneLibrarySceneMove, [this](const QVariantMap &p) {
        LibraryPayload payload(p);
        // The order of the reads decides which fault is told: with an unknown type and a bad scene
        // id, the answer names the type.
        const RoadSceneType type = payload.sceneType();
        const qint64 id = payload.id(Payload::SceneId);
        const qint64 folderId = payload.id(Payload::FolderId);
        const int index = payload.targetIndex();
        if (!payload.fault().isEmpty())
            return fail(payload.fault());
        return change(
            QStringLiteral("移动场景"),
            [&](HostSceneLibraryEditor &editor) { return editor.moveScene(type, id, folderId, index); },
            QStringLiteral("场景已移动。"));
    });
    table.add(Command::SceneLibrarySelectionDuplicate, [this](const QVariantMap &p) { return duplicate(p); });

    // Renaming and removing a scene, one command per scene type.
    for (const RoadSceneType type : {RoadSceneType::Fragment, RoadSceneType::Continuous}) {
        // Both scene types share the handlers below; only the command names and the captured type
        // and word differ.
        const bool continuous = type == RoadSceneType::Continuous;
        const QString word = HostSceneLibraryEditor::typeWord(type);
        const char *rename = continuous ? Command::ContinuousRename : Command::SceneRename;
        const char *remove = continuous ? Command::ContinuousRemove : Command::SceneRemove;
        // Type and word are captured by value because the handler is called long after this loop
        // has ended.
        table.add(rename, [this, type, word](const QVariantMap &p) {
            LibraryPayload payload(p);
            const qint64 id = payload.id(Payload::SceneId);
            if (!payload.fault().isEmpty())
                return fail(payload.fault());
            return change(
                QStringLiteral("重命名") + word,
                [&](HostSceneLibraryEditor &editor) { return editor.renameScene(type, id, payload.name()); },
                QStringLiteral("%1已重命名为“%2”。").arg(word, payload.name().trimmed()));
        });
        table.add(remove, [this, type, word](const QVariantMap &p) {
            LibraryPayload payload(p);
            const qint64 id = payload.id(Payload::SceneId);
            if (!payload.fault().isEmpty())
                return fail(payload.fault());
            return change(
                QStringLiteral("删除") + word,
                [&](HostSceneLibraryEditor &editor) { return editor.removeScene(type, id); },
                QStringLiteral("%1已删除。").arg(word));
        });
    }
    table.add(Command::FileSaveSceneList, [this](const QVariantMap &p) { return saveSceneList(p); });
}

// Inside a transaction the workbench reads the library once, at its end.
QVariantMap HostLibraryCommands::change(const QString &label, const LibraryEdit &edit, const QString &done)
{
    // The editor lives only for the edit and works on the library that changeLibrary() hands in; a
    // non-empty text from either becomes the failed answer.
    const QString error = mChanges.changeLibrary(label, [&edit](TROVA_NET::RoadSceneLibrary &library) {
        HostSceneLibraryEditor editor(library);
        return edit(editor);
    });
    if (!error.isEmpty())
        return fail(error);
    // The last argument is what makes the workbench read again: true for a lone edit, false within
    // a transaction, whose end command passes true instead.
    return answer(true, done, mSession.historyData(), !history().inTransaction());
}

// A list of folders and scenes, the folders beside themselves and the
// scenes into the target folder; or one folder or scene, beside itself.
QVariantMap HostLibraryCommands::duplicate(const QVariantMap &p)
{
    LibraryPayload payload(p);
    const RoadSceneType type = payload.sceneType();
    // The presence of the key decides, not its content: an empty list is still a batch and ends in
    // the refusal for nothing to copy.
    const bool batch = p.contains(QLatin1String(Payload::Selections));
    const qint64 targetFolderId = payload.id(Payload::TargetFolderId);
    // Without a list the payload itself serves as the one selection, so the loop below handles
    // both forms.
    const QVariantList selections = batch ? p.value(QLatin1String(Payload::Selections)).toList() : QVariantList{p};
    QVector<qint64> folders;
    QVector<qint64> scenes;
    for (const QVariant &selection : selections) {
        // Each selection has its own reader, so a fault in it is reported at once, ahead of one in
        // the payload's type or target folder.
        LibraryPayload item(selection.toMap());
        const QString kind = selection.toMap().value(QLatin1String(Payload::SelectionType)).toString();
        if (kind == QLatin1String(SelectionType::Folder))
            folders.append(item.id(Payload::FolderId));
        else if (kind == QLatin1String(SelectionType::Scene))
            scenes.append(item.id(Payload::SceneId));
        else
            return fail(QStringLiteral("未知的复制对象类型：“%1”。").arg(kind));
        if (!item.fault().isEmpty())
            return fail(item.fault());
    }
    if (!payload.fault().isEmpty())
        return fail(payload.fault());
    if (folders.isEmpty() && scenes.isEmpty())
        return fail(QStringLiteral("没有要复制的场景或文件夹。"));

    return change(
        QStringLiteral("复制场景与文件夹"),
        [&](HostSceneLibraryEditor &editor) {
            for (const qint64 id : qAsConst(folders)) {
                const TROVA_NET::RoadSceneFolder *folder = net().sceneLibrary().folder(id);
                // One command copies folders of one scene type. An unknown id is let through here
                // and left to duplicateFolder() to answer.
                if (folder && folder->sceneType != type)
                    return QStringLiteral("场景文件夹 %1 不存放%2。")
                        .arg(id)
                        .arg(HostSceneLibraryEditor::typeWord(type));
                const QString error = editor.duplicateFolder(id);
                if (!error.isEmpty())
                    return error;
            }
            for (const qint64 id : qAsConst(scenes)) {
                qint64 folderId = targetFolderId;
                // For a batch this stays the end of the target folder, so the copies follow one
                // another in the order of the selections.
                int index = std::numeric_limits<int>::max();
                // A single scene's copy goes right after it.
                if (!batch && editor.scenePlace(type, id, &folderId, &index))
                    ++index;
                // For a single scene at position 2 of its folder, scenePlace() gives that folder
                // and 2, and the copy is asked for at 3.
                const QString error = editor.duplicateScene(type, id, folderId, index);
                if (!error.isEmpty())
                    return error;
            }
            return QString();
        },
        QStringLiteral("已复制 %1 个文件夹、%2 个场景。").arg(folders.size()).arg(scenes.size()));
}

// The network goes to its file, in one transaction, with the scene list as
// it is and each fragment scene's routes as the file held them: a scene's
// changes are saved with the scene. A network that has no file yet keeps its
// scene list until it is saved. The payload may name a new scene that must
// be in the list.
QVariantMap HostLibraryCommands::saveSceneList(const QVariantMap &payload)
{
    if (!mSession.isOpen())
        return fail(QStringLiteral("当前没有打开的路网。"));
    const QVariant ensured = payload.value(QLatin1String(Payload::EnsureEmptyFragmentSceneId));
    qint64 ensuredId = 0;
    // The id is parsed first and looked up only if that worked. This check comes before the one
    // for a temporary path, so a missing scene is refused even when nothing would be written.
    if (ensured.isValid() && !(HostValues::id(ensured, &ensuredId) && net().sceneLibrary().fragmentScene(ensuredId)))
        return fail(QStringLiteral("片段式场景“%1”不存在，场景列表未写入。").arg(HostValues::quoted(ensured)));
    if (mSession.hasTemporaryPath())
        return answer(true, QStringLiteral("路网尚未保存为文件，场景列表将随路网一起保存。"));
    // The scenes' content, the compositions and the model parameters as the
    // file holds them: their changes wait for the network's save.
    const HostDocumentState current = mSession.documentState();
    const HostDocumentState &file = history().savedState();
    // Mixed on purpose: the scene list, run settings and external egos are the present ones, while
    // the scenes' content, compositions and model parameters are those of the last save.
    const HostDocumentState listed{mChanges.libraryWithSavedContent(), net().runSettings(), net().externalEgos(),
                                   file.compositions, file.modelParameters};
    QString error;
    // RoadNetFile::save() writes what the network holds, so the state to be written has to stand
    // in the network for a moment.
    net().sceneLibrary() = listed.library;
    const bool compositionsKept = net().replaceVehicleCompositions(listed.compositions, &error);
    net().setModelParameters(listed.modelParameters);
    // Nothing is written if the compositions could not be put in. Both calls are given `error`, so
    // the failure below can tell either reason.
    const bool saved = compositionsKept && TROVA_NET::RoadNetFile::save(net(), net().filePath(), &error);
    // Put back before the result is looked at, so the user's unsaved changes return to the network
    // whether or not the file was written.
    net().sceneLibrary() = current.library;
    net().replaceVehicleCompositions(current.compositions);
    net().setModelParameters(current.modelParameters);
    if (!saved)
        return fail(QStringLiteral("场景列表未能写入路网文件：%1").arg(error));
    // The state that was written counts as saved, not the present one; changes left out of the
    // file thus still differ from the saved state.
    history().markSaved(listed);
    return answer(true, QStringLiteral("场景列表已写入路网文件。"));
}
