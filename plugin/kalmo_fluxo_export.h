#pragma once

// The plug-in exports its C entry points and nothing else: every other symbol is hidden.
#if defined(_WIN32)
#define KALMO_FLUXO_EXPORT __declspec(dllexport)
#else
#define KALMO_FLUXO_EXPORT __attribute__((visibility("default")))
#endif
