#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QComboBox;
class QLineEdit;
namespace TROVA_NET {
class RoadLink;
}

// The properties of one link that the user edits: its name, its type and
// the type of each of its lanes, chosen from the lists given (or typed).
class LinkPropertiesDialog : public QDialog
{
    Q_OBJECT

public:
    LinkPropertiesDialog(const TROVA_NET::RoadLink &link, const QStringList &linkTypes, const QStringList &laneTypes,
                         QWidget *parent = nullptr);

    qint64 linkId() const { return mLinkId; }
    QString name() const;
    QString linkType() const;
    // By lane number, from the rightmost lane.
    QStringList laneTypes() const;

private:
    qint64 mLinkId;
    QLineEdit *mName = nullptr;
    QComboBox *mLinkType = nullptr;
    QList<QComboBox *> mLaneTypes;
};
