/*
 * Looks at the folder part of an output path, then at the path itself, and words the first
 * obstacle found through writeFailure; it creates nothing on disk.
 */
#include "destination.h"

#include "outputfile.h"

#include <QDir>
#include <QFileInfo>

namespace fluxo
{

using report::writeFailure;

QString destinationProblem(const QString& path)
{
    // A bare name such as "x.pdf" resolves against the working directory, so that is the folder
    // tested.
    const QFileInfo info(path);
    const QFileInfo folder(info.absolutePath());
    const QString shownFolder = QDir::toNativeSeparators(folder.absoluteFilePath());
    if (!folder.exists())
        return writeFailure(path, QStringLiteral("a pasta \"%1\" não existe.").arg(shownFolder));
    if (!folder.isDir())
        return writeFailure(path, QStringLiteral("\"%1\" não é uma pasta.").arg(shownFolder));
    if (info.isDir())
        return writeFailure(path, QStringLiteral("já existe uma pasta com esse nome."));
    if (!folder.isWritable())
        return writeFailure(
            path,
            QStringLiteral("não é possível criar arquivos na pasta \"%1\".").arg(shownFolder));
    return {};
}

} // namespace fluxo
