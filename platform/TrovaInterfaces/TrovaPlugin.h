#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QString>

// The root object of a plug-in: the host calls its virtual members to run it.
class TROVAINTERFACES_EXPORT TrovaPlugin
{
public:
    TrovaPlugin(QString name = "defaultPlugin", QString description = QString(),
                QString category = QString(), QString version = QString(),
                QString uuid = QString());
    virtual ~TrovaPlugin();

private:
    QString mName;
    QString mDescription;
    QString mCategory;
    QString mVersion;
    QString mUuid;
};
