/*
 * Composes the SQL text of the searches as strings and line lists, without running anything. A
 * statement is wrapped as a derived table followed by two marker lines, and withFilter later
 * places or replaces the condition between them. A condition pairs columnExpression with
 * predicate, which yields the operator text and the value to bind separately, so the typed word
 * stays out of the SQL. Both sides must be given the same letter case setting to compare alike.
 */
#include "searchsql.h"

#include "sqlquote.h"

#include <stdexcept>

namespace search
{

QStringList wrappedStatement(const QString& sql, const QString& orderField)
{
    QStringList lines{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"), whereMarker,
                      orderByMarker};
    // Placed after the order marker, so withFilter, which removes lines only up to that marker,
    // leaves the ordering intact.
    if (!orderField.trimmed().isEmpty())
        lines << QStringLiteral("ORDER BY ") + db::quoteIdentifier(orderField.trimmed());
    return lines;
}

// The derived table is named T, so a condition can qualify its columns with it.
QStringList reportStatement(const QString& sql)
{
    return {QStringLiteral("SELECT T.*  FROM ("), sql, QStringLiteral(") T "), whereMarker,
            orderByMarker};
}

Operator operatorOf(const QString& item)
{
    static const std::pair<const char*, Operator> items[] = {
        {"Iniciado", Operator::Iniciado}, {"Finalizado", Operator::Finalizado},
        {"Contendo", Operator::Contendo}, {"=", Operator::Igual},
        {"<", Operator::Menor},           {"<=", Operator::MenorIgual},
        {">", Operator::Maior},           {">=", Operator::MaiorIgual},
        {"<>", Operator::Diferente}};
    for (const auto& [text, op] : items)
        if (item == QLatin1String(text))
            return op;
    // Matching is exact, including case. An unknown item throws, so no unlisted text gets into a
    // statement as an operator.
    throw std::invalid_argument("Operador de pesquisa desconhecido: " + item.toStdString());
}

// The word is trimmed but its case is left as given; wordInCase is the counterpart of the UPPER or
// LOWER that columnExpression puts around the column. With L as the escaped word, Contendo binds
// %L%, Iniciado L% and Finalizado %L.
Predicate predicate(const QString& operatorItem, const QString& word, LetterCase letterCase)
{
    const QString trimmed = word.trimmed();
    QString bound = QLatin1Char(':') + wordParameter;
    if (letterCase != LetterCase::Exact)
        bound = QStringLiteral("%1(%2)").arg(withoutAccents, bound);
    const QString like = QStringLiteral("LIKE ") + bound + QStringLiteral(" ESCAPE '") +
                         QChar(db::likeEscape) + QLatin1Char('\'');
    const QString literal = db::likeLiteral(trimmed);
    const QString percent = QStringLiteral("%");
    switch (operatorOf(operatorItem)) {
    case Operator::Contendo:
        return {like, percent + literal + percent};
    case Operator::Iniciado:
        return {like, literal + percent};
    case Operator::Finalizado:
        return {like, percent + literal};
    default:
        // The item itself becomes SQL here, after operatorOf has accepted it as one of the
        // comparison signs. The value is bound without LIKE escaping, since these operators know
        // no wildcards.
        return {operatorItem + QLatin1Char(' ') + bound, trimmed};
    }
}

QString columnExpression(const QString& column, db::FieldType type, LetterCase letterCase)
{
    QString expression = db::quoteIdentifier(column);
    // Numbers and dates compare by their text, as the word is text: one behaviour on every
    // engine (PostgreSQL has no UPPER or LIKE of a number).
    const bool text = type == db::FieldType::Text || type == db::FieldType::Unknown;
    // The cast goes innermost, because UPPER and LOWER are applied to its result. A column of
    // unknown type is taken as text and not cast.
    if (!text)
        expression = QStringLiteral("CAST(%1 AS VARCHAR(4000))").arg(expression);
    switch (letterCase) {
    case LetterCase::Upper:
        return QStringLiteral("%1(UPPER(%2))").arg(withoutAccents, expression);
    case LetterCase::Lower:
        return QStringLiteral("%1(LOWER(%2))").arg(withoutAccents, expression);
    case LetterCase::Exact:
        break;
    }
    return expression;
}

QString wordInCase(const QString& word, LetterCase letterCase)
{
    switch (letterCase) {
    case LetterCase::Upper:
        return word.toUpper();
    case LetterCase::Lower:
        return word.toLower();
    case LetterCase::Exact:
        break;
    }
    return word;
}

QStringList withFilter(QStringList sql, const QString& filterLine)
{
    qsizetype where = -1, orderBy = -1;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        // The last matching line wins, so the wrapper's marker takes precedence over the same text
        // inside the wrapped statement.
        if (sql.at(i).contains(whereMarker))
            where = i;
        if (sql.at(i).contains(orderByMarker))
            orderBy = i;
    }
    if (where >= 0 && orderBy > where)
        sql.erase(sql.begin() + where, sql.begin() + orderBy);
    const qsizetype at = where >= 0 ? where : sql.size();
    sql.insert(at, filterLine);
    sql.insert(at, whereMarker);
    return sql;
}

QString reorderedStatement(const QString& sql, const QString& field)
{
    const QString lowered = sql.toLower();
    const qsizetype where = lowered.indexOf(QLatin1String("where"));
    const qsizetype orderBy = lowered.indexOf(QLatin1String("order by"));
    // The text without its final line break.
    QString body = sql;
    if (body.endsWith(QLatin1Char('\n')))
        body.chop(1);
    const auto from = [&](qsizetype start, qsizetype skip) {
        return start < 0 ? QString() : body.mid(start + skip);
    };
    qsizetype headEnd = sql.size();
    if (where >= 0)
        headEnd = where;
    if (orderBy >= 0 && orderBy < headEnd)
        headEnd = orderBy;
    const QString head = sql.left(headEnd);
    QString filter;
    // The offset 6 is the five letters of "where" plus one separator; likewise 9 below is "order
    // by" plus one.
    if (where >= 0 && (orderBy < 0 || where < orderBy))
        filter = orderBy >= 0 ? sql.mid(where + 6, orderBy - where - 6) : from(where, 6);
    const QString order = from(orderBy, 9);

    const QString quoted = db::quoteIdentifier(field);
    const QString ascending = QStringLiteral(" ASC /* ORDER ASC */");
    const QString descending = QStringLiteral(" DESC /* ORDER DESC */");
    QString result = head;
    if (!filter.trimmed().isEmpty())
        result += QStringLiteral(" where ") + filter.trimmed();
    // The comment in the ordering text marks a sort written by this function. A first call on a
    // field gives ASC, the same field again finds that mark and gives DESC, and a third call gives
    // ASC once more.
    const bool wasAscending = sql.contains(QLatin1String(" order by ")) && sql.contains(quoted) &&
                              sql.contains(ascending);
    if (order != quoted)
        result += QStringLiteral(" order by ") + quoted + (wasAscending ? descending : ascending);
    return result;
}

QString wordSearchPattern(SearchMode mode, const QString& word)
{
    // The word is always put in upper case, so the column it is compared with must be in upper
    // case too.
    const QString literal = db::likeLiteral(word.trimmed().toUpper());
    switch (mode) {
    case SearchMode::IniciadoPor:
        return literal + QLatin1Char('%');
    case SearchMode::FinalizadoPor:
        return QLatin1Char('%') + literal;
    case SearchMode::Conteudo:
        break;
    }
    return QLatin1Char('%') + literal + QLatin1Char('%');
}

} // namespace search
