#include "TrovaAutoUpdateController.h"

TrovaAutoUpdateController::TrovaAutoUpdateController(QObject *parent)
    : QObject(parent)
{
}

void TrovaAutoUpdateController::markUpdatesDisabled()
{
    if (mUpdatesMarkedDisabled)
        return;
    mUpdatesMarkedDisabled = true;
    setStatus(QStringLiteral("Disabled"), QStringLiteral("当前构建未启用自动更新"), QString());
}

void TrovaAutoUpdateController::acknowledgeReleaseNotes()
{
    if (!mReleaseNotesPending)
        return;
    mReleaseNotesPending = false;
    emit updateChanged();
}

void TrovaAutoUpdateController::setStatus(const QString &state, const QString &statusText, const QString &errorText)
{
    if (mState == state && mStatusText == statusText && mErrorText == errorText)
        return;
    mState = state;
    mStatusText = statusText;
    mErrorText = errorText;
    emit updateChanged();
}
