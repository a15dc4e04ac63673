#pragma once

#include "TrovaInterfacesGlobal.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

class CustomerGui;
class CustomerNet;
class CustomerSimulator;

// The root object of a plug-in: the host calls its virtual members to run it
// and to obtain its callback objects. The members here answer as a plug-in
// that adds nothing: no callback objects, an empty project name.
//
// The texts, the library and folder names and the configuration are only
// kept: the host loads no library a plug-in names and reads no folder from
// here. callMethod records the call's name and argument count and never
// looks at the pointers, which a script can set to any address.
class TROVAINTERFACES_EXPORT TrovaPlugin
{
public:
    TrovaPlugin(QString name = "defaultPlugin", QString description = QString(),
                QString category = QString(), QString version = QString(),
                QString uuid = QString());
    virtual ~TrovaPlugin();

    virtual void init();
    virtual void unload();
    virtual CustomerGui *customerGui();
    virtual CustomerNet *customerNet();
    virtual CustomerSimulator *customerSimulator();
    virtual void unEnableActions();
    virtual void enableActions();
    virtual void callMethod(QString methodName, QList<void *> params);
    virtual QString projName();

    QString name();
    QString description();
    QString category();
    QString version();
    QString uuid();

    QString library();
    void setLibrary(QString lib);
    // The library's file name, its name without the last suffix, and that
    // suffix.
    QString pluginFileName();
    QString pluginFileBaseName();
    QString pluginFileSuffix();
    QString workspace();
    void setWorkspace(QString workspace);
    QString corvexDir();
    void setCorvexDir(QString dir);
    QJsonObject corvexConfig();
    void setCorvexConfig(QJsonObject obj);
    // Sets one key of the configuration.
    void setConfigProperty(QString key, QJsonValue value);

    // Whether the process runs as a plug-in of the host; only kept.
    static bool isPlugin();
    static void setIsPlugin(bool isPlugin);

    // What the last callMethod of the host's own implementation was given:
    // the method's name and how many pointers.
    QString lastCalledMethod() const;
    int lastCalledParamCount() const;

private:
    QString mName;
    QString mDescription;
    QString mCategory;
    QString mVersion;
    QString mUuid;
    QString mLibrary;
    QString mWorkspace;
    QString mCorvexDir;
    QJsonObject mCorvexConfig;
    QString mLastCalledMethod;
    int mLastCalledParamCount = 0;
};
