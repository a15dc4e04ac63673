#include "GuiInterface.h"

#include <QApplication>
#include <QMessageBox>

GuiInterface::GuiInterface() = default;

GuiInterface::~GuiInterface() = default;

// Without a host window the message box shows on its own, over `parent` when
// there is one; without a widget application nobody can answer: no button.
int GuiInterface::execCustomMessageBox(QString title, QString text, QMessageBox::StandardButtons buttons,
                                       QWidget *parent)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return QMessageBox::NoButton;
    QMessageBox box(QMessageBox::NoIcon, title, text, buttons, parent);
    return box.exec();
}

void GuiInterface::drawGrid() { }

void GuiInterface::loadPlugins() { }

void GuiInterface::releasePlugins() { }
