#pragma once

// Symbols of libkalmo_soap.so: one shared library, so that the plug-in that registers and the
// programs that query share one set of registries.
#if defined(KALMO_SOAP_BUILD)
#define KALMO_SOAP_EXPORT __attribute__((visibility("default")))
#else
#define KALMO_SOAP_EXPORT __attribute__((visibility("default")))
#endif
