/*
 * Turns one row of column and value pairs into a flat JSON object, steered by mapping lists.
 * converteLinha flattens the lists into a table of column, field name and type, checks every
 * column of the row against it, and only then writes, in list order. Each value passes through
 * escreveValor, which picks the converter for its type. A value that does not fit is thrown as
 * ErroConversao through recusa, so the caller gets a whole object or none.
 */
#include "conversaojson.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

namespace boleto
{

namespace
{

// Being noreturn, it lets booleano end on a call to it without a return value.
[[noreturn]] void recusa(const QString& campo, const QString& motivo)
{
    throw ErroConversao(QStringLiteral("%1: %2").arg(campo, motivo));
}

// Keeps messages short: past 40 UTF-16 units the quoted input is cut and an ellipsis added.
QString mostra(const QString& texto)
{
    return texto.size() > 40 ? texto.left(40) + QStringLiteral("…") : texto;
}

// A JSON string: quotes, backslashes and control characters escaped, the rest as UTF-8.
void escreveTexto(QByteArray& out, const QString& campo, const QString& texto)
{
    out += '"';
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        // A valid pair must be encoded as one slice, since neither half has a UTF-8 form alone;
        // the extra ++i skips the low half.
        if (QChar::isHighSurrogate(c) && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
            out += QStringView(texto).sliced(i, 2).toUtf8();
            ++i;
        } else if (QChar::isSurrogate(c)) {
            // A surrogate gets here only without its partner: a high one with no low one after it,
            // or a low one on its own.
            recusa(campo, QStringLiteral("the text holds a lone surrogate (U+%1)")
                              .arg(int(c), 4, 16, QLatin1Char('0')));
        } else if (c == u'"' || c == u'\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == u'\n') {
            out += "\\n";
        } else if (c == u'\r') {
            out += "\\r";
        } else if (c == u'\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x2028 || c == 0x2029) {
            out += "\\u" + QByteArray::number(c, 16).rightJustified(4, '0');
        } else {
            out += QStringView(texto).sliced(i, 1).toUtf8();
        }
    }
    out += '"';
}

// A decimal number's text, refused unless it is one (NaN and infinities among the refused).
QString decimal(const QString& campo, const QVariant& valor)
{
    if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float) {
        const double v = valor.toDouble();
        if (!std::isfinite(v))
            recusa(campo, QStringLiteral("%1 is not a finite number").arg(v));
        // Fixed notation, so duasCasas can work on plain digits with no exponent. Ten decimals
        // also absorb the binary error: 1.005, stored slightly below that, becomes "1.0050000000"
        // and later rounds to 1.01.
        return QString::number(v, 'f', 10);
    }
    // Digits are needed on both sides of the point, so "1,50", ".5" and "1e3" are refused.
    static const QRegularExpression forma(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?$"));
    const QString texto = valor.toString().trimmed();
    if (!forma.match(texto).hasMatch())
        recusa(campo, QStringLiteral("\"%1\" is not a number (digits, a point before the decimals)")
                          .arg(mostra(texto)));
    // JSON numbers may not start with a plus sign.
    return texto.startsWith(QLatin1Char('+')) ? texto.mid(1) : texto;
}

// A decimal's text rounded half away from zero to two places.
QByteArray duasCasas(const QString& numero)
{
    // The sign is set aside so that rounding up acts on the magnitude: -2.345 gives -2.35.
    const bool negativo = numero.startsWith(QLatin1Char('-'));
    QString digitos = negativo ? numero.mid(1) : numero;
    const qsizetype ponto = digitos.indexOf(QLatin1Char('.'));
    QString inteira = ponto < 0 ? digitos : digitos.left(ponto);
    QString casas = ponto < 0 ? QString() : digitos.mid(ponto + 1);
    // The third decimal alone settles a half-up rounding; later digits cannot change it.
    const bool sobe = casas.size() > 2 && casas[2] >= u'5';
    casas = casas.left(2).leftJustified(2, QLatin1Char('0'));
    QString todos = inteira + casas;
    // Adds one to the last kept digit and carries through nines: 9.995 gives "999", which turns
    // into "000" and then "1000", read back as 10.00.
    for (qsizetype i = todos.size() - 1; sobe && i >= 0; --i) {
        if (todos[i] == u'9') {
            todos[i] = u'0';
            if (i == 0)
                todos.prepend(QLatin1Char('1'));
        } else {
            todos[i] = QChar(todos[i].unicode() + 1);
            break;
        }
    }
    inteira = todos.left(todos.size() - 2);
    // Leading zeros are not valid in a JSON number; one digit must stay before the point.
    while (inteira.size() > 1 && inteira.startsWith(QLatin1Char('0')))
        inteira.remove(0, 1);
    casas = todos.right(2);
    // Keeps a small negative such as -0.004 from being written as -0.00.
    const bool zero = inteira == u"0" && casas == u"00";
    return ((negativo && !zero) ? "-" : "") + inteira.toLatin1() + '.' + casas.toLatin1();
}

QByteArray inteiro(const QString& campo, const QVariant& valor)
{
    bool ok = false;
    qint64 v = 0;
    if (valor.typeId() == QMetaType::Double) {
        const double d = valor.toDouble();
        // The bound lies just under 2^53, below which a double holds every whole number exactly.
        ok = std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9.0e15;
        v = static_cast<qint64>(d);
    } else
        v = valor.toString().trimmed().toLongLong(&ok);
    if (!ok)
        recusa(campo, QStringLiteral("\"%1\" is not a whole number").arg(mostra(valor.toString())));
    return QByteArray::number(v);
}

QByteArray booleano(const QString& campo, const QVariant& valor)
{
    if (valor.typeId() == QMetaType::Bool)
        return valor.toBool() ? "true" : "false";
    // Non-boolean values are judged by their text, so the integer 1 passes as "1" and "S" matches
    // in either case.
    const QString t = valor.toString().trimmed().toLower();
    if (t == u"true" || t == u"1" || t == u"s")
        return "true";
    if (t == u"false" || t == u"0" || t == u"n")
        return "false";
    recusa(campo, QStringLiteral("\"%1\" is not a yes or no (true, false, 1, 0, S, N)")
                      .arg(mostra(valor.toString())));
}

QString data(const QString& campo, const QVariant& valor)
{
    QDate d = valor.typeId() == QMetaType::QDate ? valor.toDate() : QDate();
    if (!d.isValid()) {
        const QString t = valor.toString().trimmed();
        // The day-first form is tried before ISO: "05/03/2024" is the 5th of March and leaves as
        // 2024-03-05.
        d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            d = QDate::fromString(t, Qt::ISODate);
    }
    if (!d.isValid())
        recusa(campo, QStringLiteral("\"%1\" is not a date (dd/mm/yyyy or yyyy-mm-dd)")
                          .arg(mostra(valor.toString())));
    return d.toString(Qt::ISODate);
}

QString dataHora(const QString& campo, const QVariant& valor)
{
    QDateTime d = valor.typeId() == QMetaType::QDateTime ? valor.toDateTime() : QDateTime();
    if (!d.isValid())
        d = QDateTime::fromString(valor.toString().trimmed(), Qt::ISODate);
    if (!d.isValid())
        recusa(campo, QStringLiteral("\"%1\" is not a date and time (yyyy-mm-ddThh:mm:ss)")
                          .arg(mostra(valor.toString())));
    // ISODate drops milliseconds and writes an offset or Z only when the value is not in local
    // time.
    return d.toString(Qt::ISODate);
}

void escreveValor(QByteArray& out, const QString& campo, TJSONTipoCampo tipo, const QVariant& valor)
{
    using Tipo = TJSONTipoCampo;
    const bool vazio = valor.isNull() || (valor.typeId() == QMetaType::QString &&
                                          valor.toString().trimmed().isEmpty());
    // Text is settled before the empty test, so a null or blank value stays a JSON string here
    // instead of becoming null.
    if (tipo == Tipo::tpString) {
        escreveTexto(out, campo, valor.toString());
        return;
    }
    if (vazio) {
        out += "null";
        return;
    }
    switch (tipo) {
    case Tipo::tpMoney:
        out += duasCasas(decimal(campo, valor));
        break;
    case Tipo::tpNumeric: {
        // Called for a double too, where its text goes unused, because it refuses NaN and
        // infinities. The 17 significant digits below let a double be read back unchanged.
        const QString n = decimal(campo, valor);
        out +=
            (valor.typeId() == QMetaType::Double ? QString::number(valor.toDouble(), 'g', 17) : n)
                .toLatin1();
        break;
    }
    case Tipo::tpInteger:
        out += inteiro(campo, valor);
        break;
    case Tipo::tpBoolean:
        out += booleano(campo, valor);
        break;
    case Tipo::tpDate:
        // The date goes through escreveTexto for its quotes.
        escreveTexto(out, campo, data(campo, valor));
        break;
    case Tipo::tpDateTime:
        escreveTexto(out, campo, dataHora(campo, valor));
        break;
    // Already handled above; listed so that the switch names every type.
    case Tipo::tpString:
        break;
    }
}

} // namespace

QByteArray converteLinha(const ListaDeDados& lista, const LinhaDados& linha)
{
    return converteLinha(std::vector<const ListaDeDados*>{&lista}, linha);
}

QByteArray converteLinha(const std::vector<const ListaDeDados*>& listas, const LinhaDados& linha)
{
    // Each entry's column: the dataset's column, else (in the lists keyed by the API field) the
    // key; entries without either are filled by no row.
    struct Campo {
        QString coluna;
        QString nome;
        TJSONTipoCampo tipo;
    };
    std::vector<Campo> campos;
    for (const ListaDeDados* lista : listas)
        for (qsizetype i = 0; i < lista->count(); ++i) {
            // Lists and their entries are dereferenced unchecked, so neither may be null.
            const TDeDadosParaJSON& e = *lista->objeto(i);
            const QString nome = e.NomeColunaAPI().isEmpty() ? lista->chave(i) : e.NomeColunaAPI();
            // Three cases: an entry with a column uses it; one without either name uses its key as
            // both column and field; one with only an API name gets no column and is left out.
            const QString coluna = !e.NomeColunaDataSet().isEmpty() ? e.NomeColunaDataSet()
                                   : e.NomeColunaAPI().isEmpty()    ? lista->chave(i)
                                                                    : QString();
            if (!coluna.isEmpty())
                campos.push_back({coluna, nome, e.TipoDoCampoJSON()});
        }
    // The whole row is checked before any output. Names must match exactly, case included.
    for (std::size_t i = 0; i < linha.size(); ++i) {
        const QString& coluna = linha[i].first;
        if (std::none_of(campos.begin(), campos.end(),
                         [&](const Campo& c) { return c.coluna == coluna; }))
            throw ErroConversao(
                QStringLiteral("no field of the boleto API comes from column \"%1\"")
                    .arg(mostra(coluna)));
        // Without this test the find_if below would take the first value and silently drop the
        // second.
        for (std::size_t j = 0; j < i; ++j)
            if (linha[j].first == coluna)
                throw ErroConversao(QStringLiteral("column \"%1\" given twice").arg(coluna));
    }
    QByteArray out = "{";
    for (const Campo& c : campos) {
        // The search starts from the entries, so a column named by two of them fills both fields.
        const auto valor = std::find_if(linha.begin(), linha.end(),
                                        [&](const auto& v) { return v.first == c.coluna; });
        // An absent column omits its field, unlike an empty value, which is still written.
        if (valor == linha.end())
            continue;
        // More than the opening brace means that a field came before.
        if (out.size() > 1)
            out += ',';
        escreveTexto(out, c.nome, c.nome);
        out += ':';
        escreveValor(out, c.nome, c.tipo, valor->second);
    }
    out += '}';
    return out;
}

} // namespace boleto
