#pragma once

#include <QStringList>

// Every file name the demo folder may hold, older names and current ones; the
// demo synchronisation of the start page reads it.
extern const QStringList demoNetworkFileNames;
