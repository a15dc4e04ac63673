/*
 * Exports marked classes while the library is built and imports them elsewhere.
 */
#pragma once

#include <QtGlobal>

#if defined(TROVABRIDGE_LIBRARY)
#define TROVABRIDGE_EXPORT Q_DECL_EXPORT
#else
#define TROVABRIDGE_EXPORT Q_DECL_IMPORT
#endif
