#pragma once

#include "dedadosparajson.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <stdexcept>
#include <utility>
#include <vector>

// A row of the ERP's dataset turned into the boleto API's JSON through one of the mapping lists.
namespace boleto
{

// Column name (or, in the lists keyed by the API field, the field's name) and value, in order.
using LinhaDados = std::vector<std::pair<QString, QVariant>>;

// A value that does not fit its field, or a column the list does not know; the message names it.
class ErroConversao : public std::runtime_error
{
public:
    explicit ErroConversao(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// The JSON object of a row: one field for each entry whose column the row holds, in the list's
// order, written by the entry's type:
//   tpString    text, escaped (quotes, backslashes, control characters; other text as UTF-8)
//   tpMoney     a number with two decimals, rounded half away from zero ("12.345" -> 12.35)
//   tpNumeric   a number as given
//   tpInteger   a whole number
//   tpBoolean   true / false (from true, false, 1, 0, S, N)
//   tpDate      "yyyy-MM-dd" (from a date, "dd/MM/yyyy" or "yyyy-MM-dd")
//   tpDateTime  "yyyy-MM-ddTHH:mm:ss" with the offset when one was given
// An empty value is null for every type but text. A value that is not of its type (NaN or an
// infinity for a number among them) is refused, as is a text XML or JSON cannot carry (a lone
// surrogate) and a column the list does not know.
QByteArray converteLinha(const ListaDeDados& lista, const LinhaDados& linha);

// The same through several lists at once (the title's columns and its print type).
QByteArray converteLinha(const std::vector<const ListaDeDados*>& listas, const LinhaDados& linha);

} // namespace boleto
