#pragma once

#include "layout.h"

#include <QByteArray>
#include <QString>

namespace report
{

// Reads layouts from JSON documents (files or Qt resources). Only values that differ from the
// defaults need to be written; docs/layouts.md lists every key with its default. Anything
// malformed throws LayoutError with the file and the element at fault.
class LayoutReader
{
public:
    static Layout readFile(const QString& path);
    // The layout checked against what its code binds (checkBinding): a name of one missing from
    // the other throws LayoutError with the file and that name.
    static Layout readFile(const QString& path, const Binding& binding);
    // path names the document in messages and is where sub-report files are looked up from.
    static Layout read(const QByteArray& json, const QString& path);
};

} // namespace report
