/*
 * Runs Qt Quick Test cases with a recording object in the place of the UI bridge. The setup object
 * puts its single bridge into each engine's root context; calls from QML add to the bridge's lists
 * and counter, which the cases read back as properties.
 */
#include <QBuffer>
#include <QImage>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

// What the canvas view asks of the UI bridge, recorded; the still picture
// it hands out is set by the test.
class RecordingBridge : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool lightTheme READ lightTheme CONSTANT)
    Q_PROPERTY(QString snapshot MEMBER mSnapshot)
    Q_PROPERTY(QVariantList rects MEMBER mRects)
    Q_PROPERTY(QStringList shortcuts MEMBER mShortcuts)
    Q_PROPERTY(int captureCount MEMBER mCaptureCount)

public:
    bool lightTheme() const { return false; }

    Q_INVOKABLE void updateNativeCanvasRect(double x, double y, double width, double height, bool visible)
    {
        mRects << QVariantMap{{"x", x}, {"y", y}, {"width", width}, {"height", height}, {"visible", visible}};
    }
    Q_INVOKABLE QString captureNativeCanvasSnapshot()
    {
        // Counted before the return, so a capture that hands out an empty picture counts too.
        ++mCaptureCount;
        return mSnapshot;
    }
    Q_INVOKABLE void recordGlobalShortcut(const QString &shortcut, const QString &source)
    {
        // Shortcut "F" from source "canvas" is kept as "F/canvas".
        mShortcuts << shortcut + QLatin1Char('/') + source;
    }
    // A real picture as a data URL, as the bridge makes them.
    Q_INVOKABLE QString pictureUrl() const
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    }

private:
    // Bound with MEMBER and no NOTIFY: QML can read and write these, but bindings on them do not
    // update.
    QString mSnapshot;
    QVariantList mRects;
    QStringList mShortcuts;
    int mCaptureCount = 0;
};

class CanvasViewSetup : public QObject
{
    Q_OBJECT

public slots:
    // Qt Quick Test finds this slot by its name and signature and calls it before the QML file is
    // loaded.
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->rootContext()->setContextProperty(QStringLiteral("trovaAutoUiBridge"), &mBridge);
    }

private:
    RecordingBridge mBridge;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_canvasview, CanvasViewSetup)
#include "tst_canvasview.moc"
