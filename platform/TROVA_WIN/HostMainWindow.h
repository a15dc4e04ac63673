#pragma once

#include "TROVA_WIN.h"

#include <QMainWindow>

class QGraphicsScene;
class QGraphicsView;

// The simulator's main window: the road-network view in the centre. Once the
// launcher has shown it, it opens the workbench (the library
// libTROVA_AUTO_SDK_UI.so beside the program) as its host window and steps
// back behind it; TROVA_WIN_WORKBENCH=off keeps the simulator's window alone.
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
    void openWorkbench();

    QGraphicsScene *mScene = nullptr;
    QGraphicsView *mRoadNetworkView = nullptr;
    bool mWorkbenchRequested = false;
};
