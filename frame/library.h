#pragma once

// Start and stop of the library inside the host's process, and the work behind the exports.
class TF_Erro;

namespace frame
{

// Completes the error dialog each time startLibrary creates it (the plug-in installs the
// accounting inconsistency list here; the library itself does not depend on that list).
void setErroSetup(void (*setup)(TF_Erro&));

// Creates the process-wide objects: the library's application object (with a QApplication of
// its own when the process has none) and DataModule_Library. Runs once: at load when the host
// already has its application object, otherwise at the first export call.
void startLibrary();
bool libraryStarted();

// The work of DBSync and LibExit. Exceptions propagate; the exports stop them.
void dbSync(void* handle);
void libExit();

// At unload: frees the application object with everything it still owns, while the process's
// application object still exists (at process exit it is gone, and so is the need).
void unloadLibrary();

} // namespace frame
