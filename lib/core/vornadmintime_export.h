/*
 * Marks library symbols exported when building the library, imported otherwise.
 */
#pragma once

#include <QtGlobal>

#if defined(VORNADMINTIME_LIBRARY)
#define VORNADMINTIME_EXPORT Q_DECL_EXPORT
#else
#define VORNADMINTIME_EXPORT Q_DECL_IMPORT
#endif
