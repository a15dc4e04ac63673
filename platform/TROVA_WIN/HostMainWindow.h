#pragma once

#include "TROVA_WIN.h"

#include <QMainWindow>

class QGraphicsScene;
class QGraphicsView;

// The simulator's main window: the road-network view in the centre.
class TROVA_WIN_EXPORT HostMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit HostMainWindow(QWidget *parent = nullptr);
    ~HostMainWindow() override;

    QGraphicsView *roadNetworkView() const { return mRoadNetworkView; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QGraphicsScene *mScene = nullptr;
    QGraphicsView *mRoadNetworkView = nullptr;
};
