#include "dbutils.h"

#include "query.h"

namespace
{

constexpr QLatin1String kAlias("Data_Base");

// Upper case for the letters a to z only, as the database's names are compared elsewhere.
QString upperAscii(QString text)
{
    for (QChar& c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    return text;
}

// The rest of one name's switch: the span from a start marker to the first end marker after it,
// markers and colons rewritten.
QString switchSpan(const QString& span, const QString& findStart, const QString& findEnd,
                   const QString& newStart, const QString& newEnd, bool ativar)
{
    QString result = SubstituiTexto(span, findStart, newStart);
    result = SubstituiTexto(result, findEnd, newEnd);
    return ativar ? SubstituiTexto(result, QStringLiteral("::"), QStringLiteral(":"))
                  : SubstituiTexto(result, QStringLiteral(":"), QStringLiteral("::"));
}

QString switchBlocks(QString text, const QString& nome, bool ativar)
{
    const QString open = QStringLiteral("/*");
    const QString findStart =
        ativar ? open + nome + QStringLiteral("(R)") : open + nome + QStringLiteral("(I)*/");
    const QString findEnd =
        ativar ? nome + QStringLiteral("(R)*/") : open + nome + QStringLiteral("(F)*/");
    const QString newStart =
        ativar ? open + nome + QStringLiteral("(I)*/") : open + nome + QStringLiteral("(R)");
    const QString newEnd =
        ativar ? open + nome + QStringLiteral("(F)*/") : nome + QStringLiteral("(R)*/");
    // Search on behind the block just switched. Switched markers no longer match, so this is the
    // same as searching from the beginning again; it also guarantees an end with names that
    // would rebuild their own markers.
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = text.indexOf(findStart, from);
        const qsizetype end = text.indexOf(findEnd, from);
        if (start < 0 || end < 0 || end < start)
            return text;
        const qsizetype spanEnd = end + findEnd.size();
        const QString span = switchSpan(text.mid(start, spanEnd - start), findStart, findEnd,
                                        newStart, newEnd, ativar);
        text = text.left(start) + span + text.mid(spanEnd);
        from = start + span.size();
    }
}

} // namespace

QString NomeEmpresa(double codigo_empresa)
{
    if (codigo_empresa <= 0)
        return QStringLiteral("<Todas>");
    db::Query query(kAlias);
    query.setSqlText(QStringLiteral(
        "SELECT RAZAO_SOCIAL AS NOME FROM KALMO_FIS.EMPRESA WHERE Codigo_Empresa = :empresa"));
    query.paramByName(QStringLiteral("empresa")).setFloat(codigo_empresa);
    query.open();
    return query.eof() ? QString() : upperAscii(query.field(0).asText());
}

QVariant EmpresaAtual()
{
    db::Query query(kAlias);
    query.setSqlText(QStringLiteral("SELECT KALMO.PKG_KALMO.Get_Empresa AS EMPRESA FROM dual"));
    query.open();
    return QVariant::fromValue(static_cast<qint32>(query.field(0).asInteger()));
}

QDateTime DataServidor()
{
    db::Query query(kAlias);
    query.setSqlText(QStringLiteral("SELECT SYSDATE AS Data FROM DUAL"));
    query.open();
    return query.field(0).asDateTime();
}

QString SubstituiTexto(const QString& texto, const QString& busca, const QString& troca)
{
    if (busca.isEmpty())
        return texto;
    QString result;
    qsizetype rest = 0;
    for (qsizetype found = texto.indexOf(busca); found >= 0; found = texto.indexOf(busca, rest)) {
        result += QStringView(texto).mid(rest, found - rest);
        result += troca;
        rest = found + busca.size();
    }
    result += QStringView(texto).mid(rest);
    return result;
}

void AlternaBlocosSQL(db::Query& query, const QStringList& nomes, bool Ativar)
{
    QString text = query.sqlText();
    for (const QString& nome : nomes)
        text = switchBlocks(text, nome, Ativar);
    query.setSqlText(text);
}
