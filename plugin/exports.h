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

// Creates a new cash-flow report form (F_RFluxoCaixaFrigorifico) and shows it: modal (non-zero)
// returns when the user closes it, after a check of the server's clock against the
// workstation's; modeless returns at once. The 32-bit value is not used.
KALMO_FLUXO_EXPORT void Ex_F_RFluxoCaixaFrigorifico(std::int32_t unused, std::uint8_t modal);

// Frees the library's data module (letting go of the host's connection without closing it).
// Only unloading may follow.
KALMO_FLUXO_EXPORT void LibExit();

} // extern "C"
