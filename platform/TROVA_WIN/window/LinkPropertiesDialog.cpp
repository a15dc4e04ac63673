/*
 * Shows a link's name, type and lane types for editing, and hands the entered values back through
 * its getters. It reads the link only while it is built and keeps just the id, never writing to
 * the link itself. The window looks the link up again by that id once the dialog is accepted, and
 * applies the values then.
 */
#include "LinkPropertiesDialog.h"

#include "RoadLane.h"
#include "RoadLink.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

namespace {

// An editable choice holding `current` whether or not the list has it.
QComboBox *typeChoice(const QStringList &types, const QString &current, QWidget *parent)
{
    auto *choice = new QComboBox(parent);
    // Must come before setCurrentText: an editable box takes any text, while a fixed one ignores a
    // text its list lacks, and the lane or link would silently get the first type offered.
    choice->setEditable(true);
    choice->addItems(types);
    choice->setCurrentText(current);
    return choice;
}

} // namespace

LinkPropertiesDialog::LinkPropertiesDialog(const TROVA_NET::RoadLink &link, const QStringList &linkTypes,
                                           const QStringList &laneTypes, QWidget *parent)
    : QDialog(parent)
    , mLinkId(link.id())
{
    setObjectName(QStringLiteral("linkPropertiesDialog"));
    setWindowTitle(QStringLiteral("路段属性：%1").arg(link.id()));
    auto *form = new QFormLayout(this);
    mName = new QLineEdit(link.name(), this);
    form->addRow(QStringLiteral("名称"), mName);
    mLinkType = typeChoice(linkTypes, link.linkType(), this);
    mLinkType->setObjectName(QStringLiteral("linkType"));
    form->addRow(QStringLiteral("路段类型"), mLinkType);
    // The choices are appended in the order of link.lanes(), which the window relies on when it
    // pairs the types with the lanes by index.
    for (const TROVA_NET::RoadLane *lane : link.lanes()) {
        QComboBox *choice = typeChoice(laneTypes, lane->actionType(), this);
        choice->setObjectName(QStringLiteral("laneType%1").arg(lane->number()));
        // Lane numbers count from 0 inside and from 1 for the user: lane 0 has the object name
        // laneType0 and the label "车道 1 类型".
        form->addRow(QStringLiteral("车道 %1 类型").arg(lane->number() + 1), choice);
        mLaneTypes << choice;
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // accept() emits the accepted signal on which the window writes the values back; cancelling
    // emits rejected, and the link stays as it was.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

QString LinkPropertiesDialog::name() const
{
    return mName->text();
}

QString LinkPropertiesDialog::linkType() const
{
    return mLinkType->currentText();
}

// One entry per lane in the order the rows were made, with the text as it stands in the box, typed
// or picked.
QStringList LinkPropertiesDialog::laneTypes() const
{
    QStringList types;
    for (const QComboBox *choice : mLaneTypes)
        types << choice->currentText();
    return types;
}
