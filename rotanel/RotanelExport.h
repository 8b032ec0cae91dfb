// What Rotanel shows to its clients; everything else stays inside the library.
#pragma once

#include <QtGlobal>

#if defined(ROTANEL_BIBLIOTECA)
#define ROTANEL_EXPORT Q_DECL_EXPORT
#else
#define ROTANEL_EXPORT Q_DECL_IMPORT
#endif
