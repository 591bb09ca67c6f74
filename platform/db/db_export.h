#pragma once

// Symbols are hidden by default; the data-access layer is one shared library used by the host
// and by the plug-in, so its public classes are exported through this macro.
#if defined(KALMO_DB_BUILD)
#define KALMO_DB_EXPORT __attribute__((visibility("default")))
#else
#define KALMO_DB_EXPORT __attribute__((visibility("default")))
#endif
