#pragma once

#include <QString>

namespace fluxo
{

// Why no file can be written at path, in the words the library's exports use ("Não foi
// possível gravar o arquivo ...: a pasta ... não existe."); empty when the folder exists and
// takes new files. Checked before the database is touched, so a wrong path fails at once.
QString destinationProblem(const QString& path);

} // namespace fluxo
