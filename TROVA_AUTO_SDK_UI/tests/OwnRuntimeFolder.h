#pragma once

#include "TrovaAutoHostProtocol.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QVariant>

// A runtime folder of the test's own, which the workbench also takes as its
// workspace: its demos, Config folder and results land there, not beside
// the test program. Removed with the object.
class OwnRuntimeFolder
{
public:
    OwnRuntimeFolder()
    {
        qApp->setProperty(TrovaAutoHostProtocol::ApplicationProperty::RuntimeDirectory, mDir.path());
        qApp->setProperty(TrovaAutoHostProtocol::ApplicationProperty::WorkspaceDirectory, mDir.path());
    }

    QString path() const { return mDir.path(); }

private:
    QTemporaryDir mDir;
};
