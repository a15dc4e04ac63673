/*
 * Plays the host's part towards a plug-in, its network callbacks and Qt widgets. The callback
 * wrappers put the arguments into local variables, let the callback change those, then pack the
 * answer and the final values into one list. The remaining calls query the plug-in, write a sample
 * network file or send input events straight to a widget. Nothing is kept between calls here
 * except the one network object of hostMadeNet().
 */
#include "ProbePluginHost.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <PyCustomerNet.h>
#include <RoadNet.h>
#include <RoadNetFile.h>
#include <RoadNetSamples.h>
#include <TrovaPlugin.h>
#include <ValueHolders.h>
#include <cstdint>

QVariantList ProbePluginHost::netFileSuffix(CustomerNet *net, const QString &suffix)
{
    // The callback needs a variable it can write to, so the const argument is copied first. An
    // untouched ".x" with a refusal comes back as [false, ".x"].
    QString value = suffix;
    const bool taken = net->netFileSuffix(value);
    return {taken, value};
}

// The by-value parameters themselves serve as the host's variables: the callback changes these
// copies, and the list is built from them after it returns.
QVariantList ProbePluginHost::curvaturePrecision(CustomerNet *net, int itemType, long itemId, double extend1,
                                                 double extend2, double precision)
{
    const bool taken = net->curvaturePrecision(itemType, itemId, extend1, extend2, precision);
    return {taken, extend1, extend2, precision};
}

QVariantList ProbePluginHost::curvatureMinDist(CustomerNet *net, int itemType, long itemId, double minDist)
{
    const bool taken = net->curvatureMinDist(itemType, itemId, minDist);
    return {taken, minDist};
}

QVariantList ProbePluginHost::labelNameAndFont(CustomerNet *net, int itemType, long itemId, int propName,
                                               double fontSize)
{
    net->labelNameAndFont(itemType, itemId, propName, fontSize);
    // The callback's answer is not used, so an invalid QVariant fills the first place and the
    // values keep the same positions as in the other wrappers.
    return {QVariant(), propName, fontSize};
}

QVariantList ProbePluginHost::linkType(CustomerNet *net, const QStringList &types)
{
    QList<QString> value = types;
    const bool taken = net->linkType(value);
    // Converted to a QStringList so that the whole list becomes one QVariant element of the
    // answer.
    return {taken, QStringList(value)};
}

QVariantList ProbePluginHost::refCurvatureMinDist(PyCustomerNet *net, int itemType, long itemId, double minDist)
{
    // The holder exists only for this call, so its value is read right after it and the callee
    // must not keep a reference to it.
    objreal holder(minDist);
    const bool taken = net->ref_curvatureMinDist(itemType, itemId, holder);
    return {taken, holder.value};
}

QMap<QString, QString> ProbePluginHost::customerTableDDL(CustomerNet *net)
{
    return net->customerTableDDL();
}

CustomerNet *ProbePluginHost::customerNet(TrovaPlugin *plugin)
{
    return plugin->customerNet();
}

QString ProbePluginHost::projName(TrovaPlugin *plugin)
{
    return plugin->projName();
}

// The addresses are one byte apart and point to no object: a count of 3 passes 0xdead0000,
// 0xdead0001 and 0xdead0002. Whatever handles the call may count or compare them but must not
// dereference them. A count of 0 or less passes an empty list.
QString ProbePluginHost::callMethodWithAddresses(TrovaPlugin *plugin, const QString &name, int count)
{
    QList<void *> params;
    for (int i = 0; i < count; ++i)
        params << reinterpret_cast<void *>(std::uintptr_t(0xdead0000) + std::uintptr_t(i));
    plugin->callMethod(name, params);
    return QStringLiteral("%1:%2").arg(plugin->lastCalledMethod()).arg(plugin->lastCalledParamCount());
}

CustomerNet *ProbePluginHost::hostMadeNet()
{
    // Built on the first call and the same object on each later one. It has static storage, so
    // whoever receives the pointer must not delete it.
    static PyCustomerNet net;
    return &net;
}

QString ProbePluginHost::writeGrid(const QString &path, int side)
{
    TROVA_NET::RoadNet net;
    TROVA_NET::RoadNetSamples::buildGrid(net, side, 200);
    QString error;
    // Success is judged by the error text alone; the result of save is not looked at.
    TROVA_NET::RoadNetFile::save(net, path, &error);
    return error;
}

void ProbePluginHost::sendMouse(QWidget *widget, int type, int x, int y)
{
    const QPointF at(x, y);
    const auto eventType = QEvent::Type(type);
    // Follows Qt's convention: a press has the left button as both cause and held, a move has no
    // cause but the button held, and a release has the cause but nothing held any more.
    const Qt::MouseButtons held = eventType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = eventType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(eventType, at, QPointF(widget->mapToGlobal(at.toPoint())), button, held, Qt::NoModifier);
    // sendEvent delivers at once and returns after the widget has handled the event, which is why
    // the event can live on the stack.
    QApplication::sendEvent(widget, &event);
}

void ProbePluginHost::sendKey(QWidget *widget, int type, int key)
{
    // The event carries no text, so a widget that inserts event->text() gets nothing from it; only
    // handlers that look at the key code react.
    QKeyEvent event(QEvent::Type(type), key, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void ProbePluginHost::sendWheel(QWidget *widget, int x, int y, int angleDelta)
{
    const QPointF at(x, y);
    // The turn is on the y axis, in Qt's eighths of a degree: 120 is 15 degrees, one notch of a
    // common mouse wheel. The pixel delta stays null.
    QWheelEvent event(at, QPointF(widget->mapToGlobal(at.toPoint())), QPoint(), QPoint(0, angleDelta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}
