#include "HostMainWindow.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QShowEvent>

HostMainWindow::HostMainWindow(QWidget *parent)
    : QMainWindow(parent)
    , mScene(new QGraphicsScene(this))
    , mRoadNetworkView(new QGraphicsView(mScene, this))
{
    setObjectName(QStringLiteral("TrovaHostMainWindow"));
    setWindowTitle(QStringLiteral("Corvex"));
    mRoadNetworkView->setObjectName(QStringLiteral("roadNetworkView"));
    mRoadNetworkView->setRenderHint(QPainter::Antialiasing);
    mRoadNetworkView->setDragMode(QGraphicsView::ScrollHandDrag);
    setCentralWidget(mRoadNetworkView);
    resize(1280, 800);
}

HostMainWindow::~HostMainWindow()
{
    qInfo("TROVA_WIN: main window closed");
}

void HostMainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        qInfo("TROVA_WIN: main window shown%s", isMaximized() ? " maximized" : "");
}
