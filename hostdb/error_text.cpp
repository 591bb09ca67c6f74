/*
 * Turns a raw database engine message into the text shown to users. The whole message is tested
 * against known failures in a fixed order and the first match decides, so a narrow pattern has to
 * stand before a broader one that would also match. Not-null and check failures also pull the
 * column or rule name out of the message. A message that matches nothing is cleaned line by line:
 * blanks are trimmed, context lines dropped, prefixes stripped and the rest joined again.
 */
#include "error_text.h"

#include <QRegularExpression>
#include <QStringList>

namespace hostdb
{

namespace
{

// Case-insensitive, and "." crosses line breaks, as in PostgreSQL's regular expressions.
QRegularExpression pattern(const QString& text)
{
    // Without the multiline option, "^" and "$" anchor to the whole subject, not to each line in
    // it, so the "^" patterns below are meant for single, already split lines.
    return QRegularExpression(text, QRegularExpression::CaseInsensitiveOption |
                                        QRegularExpression::DotMatchesEverythingOption);
}

bool matches(const QString& raw, const QString& text)
{
    return pattern(text).match(raw).hasMatch();
}

// The first capture of the first pattern that matches; null when none does.
QString firstCapture(const QString& raw, const QStringList& texts)
{
    // The order of the texts is the order of preference. Callers tell "no name found" by a null
    // result.
    for (const QString& text : texts) {
        const QRegularExpressionMatch m = pattern(text).match(raw);
        if (m.hasMatch())
            return m.captured(1);
    }
    return QString();
}

QString trimBlanks(QString line)
{
    auto blank = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r');
    };
    qsizetype from = 0, to = line.size();
    while (from < to && blank(line.at(from)))
        ++from;
    while (to > from && blank(line.at(to - 1)))
        --to;
    return line.mid(from, to - from);
}

// Lines that only carry the engine's context: where the error happened, details, hints.
bool isContextLine(const QString& line)
{
    static const QRegularExpression labels = pattern(QStringLiteral(
        "^(detail|hint|context|query|where|location|statement|line [0-9]+|internal query)\\s*:"));
    static const QRegularExpression routines =
        pattern(QStringLiteral("^(pl/pgsql function|sql statement \"|sql function \")"));
    static const QRegularExpression oracleStack = pattern(QStringLiteral("^(ora-06512|ora-04088)"));
    // The caret test looks at the first character only, so the line must arrive trimmed.
    return labels.match(line).hasMatch() || routines.match(line).hasMatch() ||
           oracleStack.match(line).hasMatch() || line.startsWith(QLatin1Char('^'));
}

QString withoutPrefixes(QString line)
{
    static const QRegularExpression severity =
        pattern(QStringLiteral("^(error|fatal|panic|warning|erro)\\s*:\\s*"));
    static const QRegularExpression oracleCode = pattern(QStringLiteral("^ora-[0-9]{5}\\s*:\\s*"));
    static const QRegularExpression sqlState =
        pattern(QStringLiteral("^sqlstate\\s*\\[?[0-9a-z]{5}\\]?\\s*:?\\s*"));
    // Prefixes can be stacked in any order, so passes repeat until one changes nothing.
    // "ORA-20001: ERROR: x" loses the code in the first pass and the severity in the second. Each
    // removal shortens the line, so the loop ends.
    QString before;
    do {
        before = line;
        line.remove(severity);
        line.remove(oracleCode);
        line.remove(sqlState);
    } while (line != before);
    return trimBlanks(line);
}

} // namespace

QString userErrorMessage(const QString& raw)
{
    if (raw.isNull())
        return QString();

    // Tested first, so "terminating connection due to conflict with recovery" counts as a lost
    // connection and not as the cancelled query below.
    if (matches(
            raw,
            QStringLiteral(
                "server closed the connection|no connection to the server|terminating connection"
                "|could not connect to server|connection to server .* failed|connection reset"
                "|broken pipe|ora-03113|ora-03114|ora-03135|ora-12170|ora-12514|ora-12541")))
        return QStringLiteral("A conexão com o banco de dados foi perdida.");

    if (matches(raw, QStringLiteral("canceling statement due to conflict with recovery")))
        return QStringLiteral("O servidor réplica cancelou a consulta porque ela conflitava com "
                              "alterações vindas do servidor principal; execute o relatório "
                              "novamente.");

    if (matches(raw, QStringLiteral(
                         "duplicate key value|unique constraint failed|primary key must be unique"
                         "|ora-00001")))
        return QStringLiteral("Registro duplicado: já existe um registro com esta chave.");

    // Must precede the next test: PostgreSQL's message for a row still referenced also contains
    // "violates foreign key constraint".
    if (matches(raw, QStringLiteral("update or delete on table .* violates foreign key|ora-02292")))
        return QStringLiteral("Registro em uso: existem registros que dependem dele.");
    if (matches(raw, QStringLiteral("violates foreign key constraint|ora-02291")))
        return QStringLiteral("Referência inválida: o registro relacionado não existe.");
    // SQLite words both directions of the failure alike, so the text names both causes.
    if (matches(raw, QStringLiteral("foreign key constraint failed")))
        return QStringLiteral(
            "Referência inválida: o registro relacionado não existe ou está em uso.");

    if (matches(raw, QStringLiteral(
                         "null value in column|not null constraint failed|ora-01400|ora-01407"))) {
        // Qualifiers are skipped: "cliente.nome" gives nome, and ("A"."B"."NOME") gives NOME,
        // lowercased below.
        const QString column = firstCapture(
            raw, {QStringLiteral("null value in column \"([^\"]+)\""),
                  QStringLiteral("not null constraint failed: (?:[^ .]+\\.)?([A-Za-z0-9_]+)"),
                  QStringLiteral("ora-0140[07]:[^(]*\\((?:\"[^\"]*\"\\.)*\"([^\"]+)\"\\)")});
        if (column.isNull())
            return QStringLiteral("Campo obrigatório não informado.");
        return QStringLiteral("Campo obrigatório não informado: %1.").arg(column.toLower());
    }

    if (matches(raw,
                QStringLiteral("violates check constraint|check constraint failed|ora-02290"))) {
        // The second pattern takes a lone name at the message's end; an expression such as "valor
        // > 0" yields null and the general text.
        const QString rule =
            firstCapture(raw, {QStringLiteral("violates check constraint \"([^\"]+)\""),
                               QStringLiteral("check constraint failed: ([A-Za-z0-9_]+)\\s*$"),
                               QStringLiteral("ora-02290:[^(]*\\((?:[^.)]*\\.)?([^.)]+)\\)")});
        if (rule.isNull())
            return QStringLiteral("Valor não permitido por uma regra de validação.");
        return QStringLiteral("Valor não permitido pela regra %1.").arg(rule.toLower());
    }

    QStringList kept;
    for (const QString& rawLine : raw.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        // Trimmed before the context test, whose patterns anchor at the first character.
        const QString line = trimBlanks(rawLine);
        if (isContextLine(line))
            continue;
        const QString text = withoutPrefixes(line);
        if (!text.isEmpty())
            kept << text;
    }
    const QString text = kept.join(QLatin1Char('\n'));
    // A null result is reserved for null input; when every line was dropped the result is empty
    // but not null.
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace hostdb
