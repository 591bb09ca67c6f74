#pragma once

#include "value.h"

#include <QString>
#include <QStringList>

// How a search dialog shows its rows: a plain list to pick from, or a list with the search panel.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

// The statements of the search dialogs, apart from any window.
namespace search
{

inline const QString whereMarker = QStringLiteral("/* Clausula WHERE */");
inline const QString orderByMarker = QStringLiteral("/* Clausula ORDER BY */");

// The parameter that carries the search word of a filter line; the word never becomes part of
// the statement's text.
inline const QString wordParameter = QStringLiteral("PalavraPesquisa");

// The caller's statement as a derived table followed by the two marker lines and, when orderField
// is not blank, the order line.
QStringList wrappedStatement(const QString& sql, const QString& orderField = {});
// The same for the report dialog: "SELECT T.*  FROM (", the statement, ") T ", the markers.
QStringList reportStatement(const QString& sql);

// The operators of the search panel.
enum class Operator {
    Iniciado,
    Finalizado,
    Contendo,
    Igual,
    Menor,
    MenorIgual,
    Maior,
    MaiorIgual,
    Diferente
};
// The operator of a list item ("Contendo", "<=" ...); throws std::invalid_argument for others.
Operator operatorOf(const QString& item);

// How letter case is treated: both sides upper-cased, both lower-cased, or as typed. The two
// options that ignore case ignore accents too ("frigorifico" finds "FRIGORÍFICO"): both sides go
// through the host database's kalmo.sem_acento. As typed is exact.
enum class LetterCase { Upper, Lower, Exact };

// The host database's function that takes the accents off letters.
inline const QString withoutAccents = QStringLiteral("kalmo.sem_acento");

// The predicate of a filter line for an operator item, and the text bound to wordParameter: the
// word trimmed; for the LIKE operators with '%' added where the operator says, and '%', '_' and
// the escape character inside the word matched literally (a word finds itself). Unless the case is
// exact, the bound word is compared without its accents.
struct Predicate {
    QString text;
    QString value;
};
Predicate predicate(const QString& operatorItem, const QString& word,
                    LetterCase letterCase = LetterCase::Exact);

// The column as the filter compares it: quoted, as text when it is not text, wrapped in UPPER or
// LOWER for those options and then without its accents.
QString columnExpression(const QString& column, db::FieldType type, LetterCase letterCase);
QString wordInCase(const QString& word, LetterCase letterCase);

// The statement with its filter replaced: the lines from the last WHERE marker up to the last
// ORDER BY marker (when that comes after it) give way to the WHERE marker and the filter line.
QStringList withFilter(QStringList sql, const QString& filterLine);

// The first generation's re-sort of a statement by a clicked field: the text cut at its first
// "where" and "order by", rebuilt with the filter and an order by the field that toggles between
// " ASC /* ORDER ASC */" and " DESC /* ORDER DESC */" on repeated clicks of the same field.
QString reorderedStatement(const QString& sql, const QString& field);

// The first generation's search modes and the pattern bound to :WordSearch (word trimmed and
// upper-cased, '%', '_' and the escape character matched literally).
enum class SearchMode { Conteudo, IniciadoPor, FinalizadoPor };
QString wordSearchPattern(SearchMode mode, const QString& word);

} // namespace search
