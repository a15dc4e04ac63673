#pragma once

#include <QVariantList>
#include <QVariantMap>

class TrovaAutoSceneDrafts;
class TrovaAutoSceneLibrary;
class TrovaAutoWorkspaceContext;
class TrovaAutoWorkspaceMessages;

// A continuous scene's segments edited one by one: each operation builds
// the new list from the open continuous draft (else the selected saved
// continuous scene) and hands it to the draft update, which opens the
// draft when none is. A refusal says why and changes nothing.
class TrovaAutoContinuousSegments
{
public:
    TrovaAutoContinuousSegments(const TrovaAutoWorkspaceContext &context, TrovaAutoWorkspaceMessages &messages,
                                TrovaAutoSceneDrafts &drafts, const TrovaAutoSceneLibrary &library);

    bool addContinuousDraftSegment(qlonglong fragmentSceneId);
    bool removeContinuousDraftSegment(int index);
    bool moveContinuousDraftSegment(int index, int targetIndex);
    bool updateContinuousDraftSegment(int index, const QVariantMap &payload);

private:
    // The open continuous draft, else the selected continuous scene's row;
    // empty for neither.
    QVariantMap continuousScene() const;
    bool refuse(const QString &message, const QString &level);
    bool send(const QVariantList &segments);

    const TrovaAutoWorkspaceContext &mContext;
    TrovaAutoWorkspaceMessages &mMessages;
    TrovaAutoSceneDrafts &mDrafts;
    const TrovaAutoSceneLibrary &mLibrary;
};
