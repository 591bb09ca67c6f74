#pragma once

#include "kalmo_fluxo_export.h"

#include <cstdint>

// The entry points the host calls, with C linkage. Nothing else leaves the plug-in. No
// exception crosses this boundary: each export hands an error to the library's exception handler
// and returns.
extern "C" {

// Attaches the library to the host's open connection (handle: db::Connection::handle() of a
// connection in the default session), takes over the hand-over rows of kalmo.kalmo_session and
// switches the interface language. The two 32-bit values are not used.
KALMO_FLUXO_EXPORT void DBSync(std::int32_t unused1, void* handle, std::int32_t unused2);

// Frees the library's data module (letting go of the host's connection without closing it).
// Only unloading may follow.
KALMO_FLUXO_EXPORT void LibExit();

} // extern "C"
