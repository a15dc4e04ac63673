#include "OwnRuntimeFolder.h"
#include "TrovaAutoUiBridge.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

// The shared controls run against a real bridge, as in the workbench: the
// theme follows its lightTheme.
class QmlControlsSetup : public QObject
{
    Q_OBJECT

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        mRuntime.reset(new OwnRuntimeFolder);
        mBridge.reset(new TrovaAutoUiBridge(nullptr, nullptr));
        engine->rootContext()->setContextProperty(QStringLiteral("trovaAutoUiBridge"), mBridge.data());
    }

    void cleanupTestCase() { mBridge.reset(); }

private:
    QScopedPointer<OwnRuntimeFolder> mRuntime;
    QScopedPointer<TrovaAutoUiBridge> mBridge;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_qmlcontrols, QmlControlsSetup)
#include "tst_qmlcontrols.moc"
