/*
 * Exports marked symbols while the library is built, imports them elsewhere.
 */
#pragma once

#include <QtGlobal>

#if defined(TROVA_MODEL_LIBRARY)
#define TROVA_MODEL_EXPORT Q_DECL_EXPORT
#else
#define TROVA_MODEL_EXPORT Q_DECL_IMPORT
#endif
