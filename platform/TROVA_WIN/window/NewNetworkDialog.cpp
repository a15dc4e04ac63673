/*
 * Lets the user pick a blank network or a sample, set what the sample contains and where it is
 * saved, and hands the choices back as a recipe and a path. The selected row of the kind list
 * steers the rest: changing it enables the fields that apply and proposes a file name, until the
 * user types or browses for one. The recipe, the path and the blank test are worked out from the
 * widgets at each call, so they stay readable after the dialog closes while the object lives.
 * Accepting checks the path first, except for a blank network.
 */
#include "NewNetworkDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using TROVA_NET::RoadNetSampleRecipe;
namespace RoadNetSamples = TROVA_NET::RoadNetSamples;

namespace {

// Holds a sample's kind string on its list item. The blank item is given no value here, and
// blank() recognises it by that.
constexpr int KindRole = Qt::UserRole;
const QString GridKind = QStringLiteral("grid");

// The layout must already be installed on a widget: addWidget then gives the box that widget as
// its parent, which owns and deletes it.
QCheckBox *addCheck(QVBoxLayout *layout, const QString &name, const QString &text, bool checked)
{
    auto *box = new QCheckBox(text);
    box->setObjectName(name);
    box->setChecked(checked);
    layout->addWidget(box);
    return box;
}

} // namespace

NewNetworkDialog::NewNetworkDialog(const QString &folder, const QString &suffix, const QString &filter, QWidget *parent)
    : QDialog(parent)
    , mFolder(folder)
    , mSuffix(suffix)
    , mFilter(filter)
{
    setWindowTitle(QStringLiteral("新建路网"));

    mKinds = new QListWidget;
    mKinds->setObjectName(QStringLiteral("newNetworkKinds"));
    // Comes first, so it takes row 0 and the samples start at row 1; the initial selection below
    // counts on this offset.
    auto *blankItem = new QListWidgetItem(QStringLiteral("空白路网"), mKinds);
    blankItem->setToolTip(QStringLiteral("没有路段的路网，保存时再选择文件。"));
    for (const QString &kind : RoadNetSamples::kinds()) {
        auto *item = new QListWidgetItem(RoadNetSamples::title(kind), mKinds);
        item->setData(KindRole, kind);
        item->setToolTip(RoadNetSamples::caption(kind));
    }
    mDescription = new QLabel;
    mDescription->setWordWrap(true);

    auto *size = new QGroupBox(QStringLiteral("路网规模"));
    auto *sizeForm = new QFormLayout(size);
    mGridSide = new QSpinBox;
    mGridSide->setObjectName(QStringLiteral("newNetworkGridSide"));
    // The range goes before the value, because a spin box clamps the value to its current range.
    // With the default maximum of 99, the 600 vehicles set further down would become 99.
    mGridSide->setRange(RoadNetSampleRecipe::MinGridSide, RoadNetSampleRecipe::MaxGridSide);
    mGridSide->setValue(RoadNetSampleRecipe().gridSide);
    mGridSpacing = new QDoubleSpinBox;
    mGridSpacing->setRange(50, 2000);
    mGridSpacing->setSuffix(QStringLiteral(" m"));
    mGridSpacing->setValue(RoadNetSampleRecipe().gridSpacing);
    sizeForm->addRow(QStringLiteral("每边路口数"), mGridSide);
    sizeForm->addRow(QStringLiteral("路口间距"), mGridSpacing);

    auto *content = new QGroupBox(QStringLiteral("路网内容"));
    auto *contentLayout = new QVBoxLayout(content);
    auto *flowRow = new QHBoxLayout;
    mFlows = new QCheckBox(QStringLiteral("车流：每个入口每小时"));
    mFlows->setObjectName(QStringLiteral("newNetworkFlows"));
    mFlows->setChecked(true);
    mVehiclesPerHour = new QSpinBox;
    mVehiclesPerHour->setObjectName(QStringLiteral("newNetworkVehiclesPerHour"));
    mVehiclesPerHour->setRange(1, 7200);
    mVehiclesPerHour->setValue(600);
    mVehiclesPerHour->setSuffix(QStringLiteral(" 辆"));
    flowRow->addWidget(mFlows);
    flowRow->addWidget(mVehiclesPerHour);
    flowRow->addStretch();
    contentLayout->addLayout(flowRow);
    connect(mFlows, &QCheckBox::toggled, mVehiclesPerHour, &QWidget::setEnabled);
    mSignalPlans = addCheck(contentLayout, QStringLiteral("newNetworkSignalPlans"),
                            QStringLiteral("信号配时方案（每个有信号灯的路口）"), true);
    mSceneLibrary =
        addCheck(contentLayout, QStringLiteral("newNetworkSceneLibrary"), QStringLiteral("自动驾驶测试场景库"), true);
    mFacilities = addCheck(contentLayout, QStringLiteral("newNetworkFacilities"),
                           QStringLiteral("公交线路、决策点、发车点与减速区"), false);
    mDetectors = addCheck(contentLayout, QStringLiteral("newNetworkDetectors"),
                          QStringLiteral("数据采集器、排队计数器与行程时间检测器"), false);
    mZones =
        addCheck(contentLayout, QStringLiteral("newNetworkZones"), QStringLiteral("施工区、事故区与限速区"), false);
    mTollStation = addCheck(contentLayout, QStringLiteral("newNetworkTollStation"), QStringLiteral("收费站"), false);
    mCarPark = addCheck(contentLayout, QStringLiteral("newNetworkCarPark"), QStringLiteral("停车场"), false);

    auto *pathRow = new QHBoxLayout;
    mPath = new QLineEdit;
    mPath->setObjectName(QStringLiteral("newNetworkPath"));
    // textEdited fires for the user's typing but not for setText, so a name filled in by
    // proposePath does not count as chosen.
    connect(mPath, &QLineEdit::textEdited, this, [this] { mPathChosen = true; });
    auto *browseButton = new QPushButton(QStringLiteral("浏览…"));
    connect(browseButton, &QPushButton::clicked, this, &NewNetworkDialog::browse);
    pathRow->addWidget(new QLabel(QStringLiteral("保存到")));
    pathRow->addWidget(mPath, 1);
    pathRow->addWidget(browseButton);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("新建"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &NewNetworkDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &NewNetworkDialog::reject);

    auto *options = new QVBoxLayout;
    options->addWidget(mDescription);
    options->addWidget(size);
    options->addWidget(content);
    options->addStretch();
    auto *columns = new QHBoxLayout;
    columns->addWidget(mKinds);
    columns->addLayout(options, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(pathRow);
    layout->addWidget(buttons);

    // Connected before the first selection and after the widgets exist, because selecting the row
    // runs kindChosen, which fills the description, the enabled states and the path.
    connect(mKinds, &QListWidget::currentRowChanged, this, &NewNetworkDialog::kindChosen);
    // indexOf gives -1 when the kind is missing, and qMax turns that into 0, the first sample. An
    // index of 2 selects row 3, past the blank item.
    const int crossroads = RoadNetSamples::kinds().indexOf(QStringLiteral("crossroads"));
    mKinds->setCurrentRow(1 + qMax(0, crossroads));
}

// No current item counts as blank too, so callers that have ruled out blank can use currentItem()
// without a null check.
bool NewNetworkDialog::blank() const
{
    return !mKinds->currentItem() || mKinds->currentItem()->data(KindRole).toString().isEmpty();
}

// A blank network gives a default recipe, whatever the disabled widgets still hold. The grid size
// is copied for other kinds as well, since a disabled spin box keeps its value.
RoadNetSampleRecipe NewNetworkDialog::recipe() const
{
    RoadNetSampleRecipe recipe;
    if (blank())
        return recipe;
    recipe.kind = mKinds->currentItem()->data(KindRole).toString();
    recipe.gridSide = mGridSide->value();
    recipe.gridSpacing = mGridSpacing->value();
    recipe.flows = mFlows->isChecked();
    recipe.vehiclesPerHour = recipe.flows ? mVehiclesPerHour->value() : 0;
    recipe.signalPlans = mSignalPlans->isChecked();
    recipe.sceneLibrary = mSceneLibrary->isChecked();
    recipe.facilities = mFacilities->isChecked();
    recipe.detectors = mDetectors->isChecked();
    recipe.zones = mZones->isChecked();
    recipe.tollStation = mTollStation->isChecked();
    recipe.carPark = mCarPark->isChecked();
    return recipe;
}

// An empty field stays empty so that accept can tell that no name was given. Otherwise the suffix
// is added unless the name already ends in it in any case: with the suffix "abc", "town.v2"
// becomes "town.v2.abc" and "town.ABC" is kept. A relative name is resolved against mFolder, while
// an absolute one keeps its own folder.
QString NewNetworkDialog::path() const
{
    QString path = mPath->text().trimmed();
    if (path.isEmpty())
        return path;
    if (QFileInfo(path).suffix().compare(mSuffix, Qt::CaseInsensitive) != 0)
        path += QLatin1Char('.') + mSuffix;
    return QFileInfo(QDir(mFolder), path).absoluteFilePath();
}

void NewNetworkDialog::accept()
{
    if (!blank()) {
        const QFileInfo file(path());
        if (path().isEmpty()) {
            QMessageBox::warning(this, windowTitle(), QStringLiteral("请选择路网的保存位置。"));
            return;
        }
        // Tested before exists(), which is also true for a folder and would offer to replace it.
        if (file.isDir()) {
            QMessageBox::warning(this, windowTitle(), QStringLiteral("“%1”是一个文件夹。").arg(file.filePath()));
            return;
        }
        // This is the one overwrite question, for typed and browsed names alike, since browse
        // turns off the file dialog's own. Any answer but Yes leaves the dialog open.
        if (file.exists()
            && QMessageBox::question(this, windowTitle(),
                                     QStringLiteral("“%1”已存在，要替换它吗？").arg(file.fileName()))
                   != QMessageBox::Yes)
            return;
    }
    QDialog::accept();
}

void NewNetworkDialog::kindChosen()
{
    const bool isBlank = blank();
    const QString kind = isBlank ? QString() : mKinds->currentItem()->data(KindRole).toString();
    mDescription->setText(isBlank ? QStringLiteral("没有路段的空白路网。") : RoadNetSamples::caption(kind));
    const bool grid = kind == GridKind;
    mGridSide->setEnabled(grid);
    mGridSpacing->setEnabled(grid);
    // The boxes are disabled but not unticked, so the user's ticks return on going from blank back
    // to a sample.
    for (QCheckBox *box :
         {mFlows, mSignalPlans, mSceneLibrary, mFacilities, mDetectors, mZones, mTollStation, mCarPark})
        box->setEnabled(!isBlank);
    // Needs both conditions: the toggled connection covers a change of the flow box, but not a
    // change of kind.
    mVehiclesPerHour->setEnabled(!isBlank && mFlows->isChecked());
    mPath->setEnabled(!isBlank);
    proposePath();
}

// setText leaves mPathChosen false, so the proposal follows the title of each newly selected kind
// until the user names a file.
void NewNetworkDialog::proposePath()
{
    if (mPathChosen || blank())
        return;
    const QString title = RoadNetSamples::title(mKinds->currentItem()->data(KindRole).toString());
    mPath->setText(QDir(mFolder).absoluteFilePath(title + QLatin1Char('.') + mSuffix));
}

void NewNetworkDialog::browse()
{
    const QString start = path().isEmpty() ? mFolder : path();
    const QString chosen =
        QFileDialog::getSaveFileName(this, windowTitle(), start, mFilter, nullptr, QFileDialog::DontConfirmOverwrite);
    if (chosen.isEmpty())
        return;
    mPath->setText(chosen);
    // Set by hand because setText does not emit textEdited. A cancelled file dialog returns
    // earlier and leaves both the name and this flag as they were.
    mPathChosen = true;
}
