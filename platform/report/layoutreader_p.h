#pragma once

#include "jsonfields_p.h"
#include "layout.h"

#include <QJsonObject>
#include <QString>

namespace report
{

// Where an element is read: enough to name it in a message and to resolve what it refers to.
struct ElementContext {
    QString path;     // the file
    QString location; // its place in the document, used when it has no name
    FontSpec font;    // the layout's default font
    bool inRegion = false;
};

Element readElement(const QJsonObject& object, const ElementContext& context);
FontSpec readFont(JsonFields& fields, const QString& key, const FontSpec& fallback);
// A layout nested in a sub-report element (an object) or named by file relative to path.
Layout readChildLayout(JsonFields& fields, const QString& path);
Layout readLayoutObject(const QJsonObject& object, const QString& path, bool child);

} // namespace report
