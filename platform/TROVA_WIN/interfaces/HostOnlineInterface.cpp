/*
 * Starting the interface writes one information line to Qt's log.
 */
#include "HostOnlineInterface.h"

#include <QtGlobal>

void HostOnlineInterface::start()
{
    qInfo("TROVA_WIN: online interface started");
}
