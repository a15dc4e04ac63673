#include "BridgedQuickView.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

#include <memory>

// The workbench's icons as Qt Quick draws them in software (a machine
// without a graphics card, and this test): each in its colour.
class TestTintedIcon : public QObject
{
    Q_OBJECT

private slots:
    void iconShowsInItsColour();
};

namespace {

// The pixels of the image drawn fully in the colour.
int pixelsOf(const QImage &image, QColor colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour.rgba() ? 1 : 0;
    }
    return count;
}

} // namespace

void TestTintedIcon::iconShowsInItsColour()
{
    BridgedQuickView quick;
    QQuickView &view = quick.view;
    QQmlComponent component(view.engine());
    component.setData(R"(import QtQuick 2.15
import "qrc:/TrovaAutoUi/qml/components"
Rectangle {
    width: 64
    height: 64
    color: "#ffffff"
    property alias icon: icon
    AutoIcon {
        id: icon
        width: 48
        height: 48
        source: "qrc:/TrovaAutoUi/qml/assets/icons/eye.svg"
        color: "#ff0000"
    }
})",
                      QUrl(QStringLiteral("qrc:/tintedicontest.qml")));
    const std::unique_ptr<QObject> made(component.create());
    QVERIFY2(made, qPrintable(component.errorString()));
    auto *root = qobject_cast<QQuickItem *>(made.get());
    root->setParentItem(view.contentItem());
    view.resize(64, 64);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const QImage red = drawnImage(root);
    QCOMPARE(red.size(), QSize(64, 64));
    const int shape = pixelsOf(red, Qt::red);
    // The eye's outline, not a filled square nor nothing.
    QVERIFY2(shape > 40 && shape < 48 * 48 / 2, qPrintable(QString::number(shape)));
    QVERIFY(pixelsOf(red, Qt::white) > 64 * 64 / 2);

    root->property("icon").value<QObject *>()->setProperty("color", QColor(Qt::blue));
    const QImage blue = drawnImage(root);
    QCOMPARE(pixelsOf(blue, Qt::red), 0);
    QCOMPARE(pixelsOf(blue, Qt::blue), shape);
}

QTEST_MAIN(TestTintedIcon)
#include "tst_tintedicon.moc"
