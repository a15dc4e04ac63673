#include "EventDeliveryLock.h"

#include "HostThreadGil.h"

#include <QCoreApplication>
#include <QObject>

#include <cstring>
#include <typeinfo>

namespace {

// Shiboken gives every object made from Python (a Qt class or a Python
// subclass of one) a C++ class of its own, named <class>Wrapper; objects
// made by C++ have none. Read from the object's type, which needs no table.
bool isPythonMade(const QObject &object)
{
    const char *name = typeid(object).name();
    size_t length = std::strlen(name);
    // A class inside a namespace: N<scope><name>E.
    if (name[0] == 'N' && name[length - 1] == 'E')
        --length;
    static constexpr char suffix[] = "Wrapper";
    constexpr size_t suffixLength = sizeof(suffix) - 1;
    return length >= suffixLength && std::memcmp(name + length - suffixLength, suffix, suffixLength) == 0;
}

// Qt's hook in front of every event delivery: data holds the receiver, the
// event and where the answer goes. True means the event was delivered here.
bool deliverHoldingLock(void **data)
{
    auto *receiver = static_cast<QObject *>(data[0]);
    QCoreApplication *application = QCoreApplication::instance();
    if (!receiver || !application || !Py_IsInitialized() || _Py_IsFinalizing() || PyGILState_Check()
        || !isPythonMade(*receiver))
        return false;
    TrovaBinding::HostThreadGil gil;
    *static_cast<bool *>(data[2]) = application->notify(receiver, static_cast<QEvent *>(data[1]));
    return true;
}

} // namespace

namespace TrovaBinding {

void lockEventDeliveryToPythonObjects()
{
    static const bool registered = QInternal::registerCallback(QInternal::EventNotifyCallback, deliverHoldingLock);
    Q_UNUSED(registered)
}

} // namespace TrovaBinding
