/*
 * Builds a small tool window with a title and a button, styles it and places it over its host
 * window. The constructor lays out the parts and passes the button's click on as returnRequested;
 * it sets neither style nor position, so applyTheme() and placeOnHostWindow() have to be called
 * for those. Nothing here follows the host window, so the bar must be placed again after that one
 * moves or changes size.
 */
#include "TrovaAutoReturnBar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// The selectors match the object names given in the constructor; renaming a part there without
// changing both sheets leaves it unstyled.
const char *const LightStyle =
    "QFrame#trovaAutoReturnFrame{background:#f6f8fa;border:2px solid #6697bd;border-radius:9px;}"
    "QLabel#trovaAutoReturnTitle{background:#ddeffc;border:1px solid #0078d7;border-radius:6px;color:#172b3f;"
    "font-family:'Microsoft YaHei UI';font-size:13px;font-weight:600;}"
    "QPushButton#trovaAutoReturnButton{background:transparent;border:1px solid transparent;border-radius:6px;"
    "color:#40566c;font-family:'Microsoft YaHei UI';font-size:13px;font-weight:600;}"
    "QPushButton#trovaAutoReturnButton:hover{background:#edf6fc;}"
    "QPushButton#trovaAutoReturnButton:pressed{background:#ddeffc;}";

const char *const DarkStyle =
    "QFrame#trovaAutoReturnFrame{background:rgba(5,16,28,235);border:2px solid #3f6f94;border-radius:9px;}"
    "QLabel#trovaAutoReturnTitle{background:#2b8cff;border:1px solid transparent;border-radius:6px;color:#ffffff;"
    "font-family:'Microsoft YaHei UI';font-size:13px;font-weight:600;}"
    "QPushButton#trovaAutoReturnButton{background:transparent;border:1px solid transparent;border-radius:6px;"
    "color:#c4d5e6;font-family:'Microsoft YaHei UI';font-size:13px;font-weight:600;}"
    "QPushButton#trovaAutoReturnButton:hover{background:rgba(43,140,255,36);}"
    "QPushButton#trovaAutoReturnButton:pressed{background:rgba(43,140,255,90);}";

} // namespace

TrovaAutoReturnBar::TrovaAutoReturnBar(QWidget *hostWindow)
    : QWidget(hostWindow, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("trovaAutoReturnBar"));
    // Closing the bar only hides it, so pointers to it stay valid.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Keeps the focus where it is when the bar appears.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    // Lets the corners outside the frame's rounded border show what lies behind.
    setAttribute(Qt::WA_TranslucentBackground, true);
    // Width 202 is two parts of 95, the gap of 4, and a margin and a border of 2 on either side;
    // height 34 is 26 plus the same 8.
    setFixedSize(202, 34);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("trovaAutoReturnFrame"));
    frame->setAttribute(Qt::WA_StyledBackground, true);
    outer->addWidget(frame);
    auto *inner = new QHBoxLayout(frame);
    inner->setContentsMargins(2, 2, 2, 2);
    inner->setSpacing(4);
    auto *title = new QLabel(QStringLiteral("CORVEX"), frame);
    title->setObjectName(QStringLiteral("trovaAutoReturnTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setFixedSize(95, 26);
    inner->addWidget(title, 0, Qt::AlignCenter);
    auto *button = new QPushButton(QStringLiteral("TROVA DUDA"), frame);
    button->setObjectName(QStringLiteral("trovaAutoReturnButton"));
    button->setFixedSize(95, 26);
    button->setToolTip(QStringLiteral("返回 TROVA DUDA（Ctrl+Tab）"));
    inner->addWidget(button, 0, Qt::AlignCenter);
    connect(button, &QPushButton::clicked, this, &TrovaAutoReturnBar::returnRequested);
}

void TrovaAutoReturnBar::applyTheme(bool light)
{
    setStyleSheet(QString::fromLatin1(light ? LightStyle : DarkStyle));
}

void TrovaAutoReturnBar::placeOnHostWindow()
{
    const QWidget *host = parentWidget();
    if (!host)
        return;
    const QRect frame = host->frameGeometry();
    if (!frame.isValid())
        return;
    // A tool window is placed in screen coordinates, the same that frameGeometry() gives. A frame
    // at left 100 and 1000 wide puts the bar at 100 + (1000 - 202) / 2 = 499.
    move(frame.left() + (frame.width() - width()) / 2, frame.top() + 12);
}
