/*
 * Checks the target, then writes through QSaveFile, whose temporary file takes the target's place
 * only at commit; each failure passes through one lambda that hands out the reason.
 */
#include "TrovaAutoAtomicFile.h"

#include "TrovaAutoPathKind.h"

#include <QSaveFile>

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *errorText)
{
    const auto fail = [errorText](const QString &reason) {
        if (errorText)
            *errorText = reason;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("没有文件路径"));
    const QString kind = nonRegularPathKind(path);
    if (!kind.isEmpty())
        return fail(QStringLiteral("目标是%1，不是普通文件").arg(kind));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (file.write(bytes) != bytes.size()) {
        // The reason is read before cancelWriting, so it is that of the failed write.
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(reason);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
