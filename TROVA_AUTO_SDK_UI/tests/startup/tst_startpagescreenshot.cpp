/*
 * Loads the application's root QML into a view, saves the drawn frame as a PNG, then checks it by
 * its pixels and by the geometry of named items. An item's scene rectangle is used directly as
 * image coordinates, so the lightest pixel inside it shows whether the item was really painted.
 */
#include "BridgedQuickView.h"
#include "QuickItems.h"

#include <QDir>
#include <QSet>
#include <QtTest>

namespace {

// The brightest pixel in `area`, by its lightness.
int brightest(const QImage &image, const QRect &area)
{
    int best = 0;
    // Clipping keeps pixel() on valid coordinates; an area wholly outside the image gives an empty
    // rectangle, no pass of the loop and the result 0.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            best = qMax(best, QColor(image.pixel(x, y)).lightness());
    }
    return best;
}

// Rounds outwards to whole pixels, so edges that are only partly covered belong to the rectangle.
QRect sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
}

} // namespace

// The whole user interface as it first comes up, drawn in software and
// saved beside the test as startpage.png: the start page, not a blank window.
class TestStartPageScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void startPageIsDrawn();
};

void TestStartPageScreenshot::startPageIsDrawn()
{
    BridgedQuickView quick;
    QQuickView &view = quick.view;
    // Set before the source is loaded, because bindings are first evaluated while the QML loads.
    view.rootContext()->setContextProperty(QStringLiteral("autoShellWindow"), static_cast<QObject *>(nullptr));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(QUrl(QStringLiteral("qrc:/TrovaAutoUi/qml/AutoApp.qml")));
    QCOMPARE(view.status(), QQuickView::Ready);
    view.resize(1280, 760);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const QImage image = drawnImage(view.rootObject());
    QCOMPARE(image.size(), QSize(1280, 760));
    const QString saved = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("startpage.png"));
    QVERIFY(image.save(saved));

    QSet<QRgb> colours;
    // Samples every eighth pixel both ways, 160 by 95 points; a window of one plain colour would
    // leave a single entry in the set.
    for (int y = 0; y < image.height(); y += 8) {
        for (int x = 0; x < image.width(); x += 8)
            colours.insert(image.pixel(x, y));
    }
    QVERIFY2(colours.size() > 100, qPrintable(QStringLiteral("%1 colours").arg(colours.size())));

    QQuickItem *root = view.rootObject();
    auto *title = findQuickItem(root, QStringLiteral("startupProductTitle"));
    auto *panel = findQuickItem(root, QStringLiteral("startupPortalPanel"));
    QVERIFY(title && panel);
    QVERIFY(title->isVisible() && panel->isVisible());
    QVERIFY(image.rect().contains(sceneRect(title)));
    QVERIFY(image.rect().contains(sceneRect(panel)));
    // The title's letters are drawn: light on the dark page.
    QVERIFY(brightest(image, sceneRect(title)) > 200);
    auto *card = findQuickItem(root, QStringLiteral("portalCard_projects"));
    QVERIFY(card && card->isVisible());
    QVERIFY(brightest(image, sceneRect(card)) > 200);
}

QTEST_MAIN(TestStartPageScreenshot)
#include "tst_startpagescreenshot.moc"
