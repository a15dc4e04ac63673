#pragma once

#include <QString>
#include <QVariant>
#include <QDir>

#include <functional>

class QImage;
class QQuickItem;
class QWidget;
class TrovaAutoUiBridge;

// The walk through the workbench that the user manual shows, one picture a
// step: the start page, the host's "new network" dialog, the workspace, a
// scene, the run start, a run with its monitor, and the run's evaluation.
class ShotTour
{
public:
    // Works in `workFolder`, which must exist, and leaves the pictures in
    // `pictureFolder`.
    ShotTour(const QString &workFolder, const QString &pictureFolder);

    // False, with the reason on standard error, when a step did not come
    // about; the pictures taken before it stay.
    bool run();

private:
    bool prepareNetwork();
    bool startPage();
    bool newNetworkDialog();
    bool workspace();
    bool scene();
    bool runStart();
    bool runMonitor();
    bool evaluation();

    void zoomCanvas(int steps);
    bool waitFor(const std::function<bool()> &condition, int timeoutMs, const char *what);
    // The whole screen, after the user interface had a moment to settle.
    bool grabScreen(const QString &name);
    bool save(const QImage &image, const QString &name);
    // Presses a ribbon tool of the workspace page, as its button does.
    bool pressRibbonTool(const QString &key);
    QQuickItem *workspacePage() const;

    QString mPictureFolder;
    QDir mDir;
    QString mNetworkPath;
    QWidget *mHost = nullptr;
    TrovaAutoUiBridge *mBridge = nullptr;
};
