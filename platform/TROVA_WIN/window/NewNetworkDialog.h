#pragma once

#include "RoadNetSampleRecipe.h"

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;

// "New network": a blank network, or one of the sample networks with the
// traffic, signal plans and scenes to add, saved where the user chooses.
// The window has no drawing tools, so this is how a user makes a network
// that runs.
class NewNetworkDialog : public QDialog
{
    Q_OBJECT

public:
    // Files are proposed in `folder`, named `*.suffix`; `filter` is the file
    // dialog's.
    NewNetworkDialog(const QString &folder, const QString &suffix, const QString &filter, QWidget *parent = nullptr);

    // True for a blank network: no recipe, no file yet.
    bool blank() const;
    TROVA_NET::RoadNetSampleRecipe recipe() const;
    // The file to save to, with the network file suffix.
    QString path() const;

    void accept() override;

private:
    void kindChosen();
    void browse();

    void proposePath();

    QString mFolder;
    QString mSuffix;
    QString mFilter;
    QListWidget *mKinds = nullptr;
    QLabel *mDescription = nullptr;
    QSpinBox *mGridSide = nullptr;
    QDoubleSpinBox *mGridSpacing = nullptr;
    QCheckBox *mFlows = nullptr;
    QSpinBox *mVehiclesPerHour = nullptr;
    QCheckBox *mSignalPlans = nullptr;
    QCheckBox *mSceneLibrary = nullptr;
    QCheckBox *mFacilities = nullptr;
    QCheckBox *mDetectors = nullptr;
    QCheckBox *mZones = nullptr;
    QCheckBox *mTollStation = nullptr;
    QCheckBox *mCarPark = nullptr;
    QLineEdit *mPath = nullptr;
    // The file name was typed or chosen, so a new kind no longer renames it.
    bool mPathChosen = false;
};
