/*
 * Exports marked symbols when TROVA_NET_LIBRARY is defined, and imports them otherwise.
 */
#pragma once

#include <QtGlobal>

#if defined(TROVA_NET_LIBRARY)
#define TROVA_NET_EXPORT Q_DECL_EXPORT
#else
#define TROVA_NET_EXPORT Q_DECL_IMPORT
#endif
