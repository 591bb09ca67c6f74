#include "cashflowsql.h"

#include "dbutils.h"
#include "query.h"

#include <QFile>
#include <QRegularExpression>
#include <stdexcept>

namespace cashflow
{

namespace
{

const QLatin1String kSourcesMarker("/*FONTES*/");

QString resource(const QString& name)
{
    QFile file(QStringLiteral(":/cashflow/sql/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::logic_error("cash-flow SQL resource missing: " + name.toStdString());
    return QString::fromUtf8(file.readAll());
}

[[noreturn]] void blockFault(const QString& name, const char* what)
{
    throw std::logic_error("cash-flow SQL block " + name.toStdString() + ": " + what);
}

// The source blocks ("/*Q_<letters>(I)*/ ... /*Q_<letters>(F)*/") of the text, each name once, in
// order of appearance. Switched off, a block becomes one comment, so it may hold no comment of its
// own and no block of the same name; each start needs its end.
QStringList sourceBlocks(const QString& text)
{
    static const QRegularExpression start(QStringLiteral("/\\*(Q_[SARD]+)\\(I\\)\\*/"));
    QStringList names;
    for (const QRegularExpressionMatch& m : start.globalMatch(text)) {
        const QString name = m.captured(1);
        const qsizetype from = m.capturedEnd();
        const qsizetype end =
            text.indexOf(QStringLiteral("/*") + name + QStringLiteral("(F)*/"), from);
        if (end < 0)
            blockFault(name, "start without end");
        const QString body = text.mid(from, end - from);
        if (body.contains(QLatin1String("/*")) || body.contains(QLatin1String("*/")) ||
            body.contains(QLatin1String("--")))
            blockFault(name, "a comment or another block inside");
        if (!names.contains(name))
            names << name;
    }
    return names;
}

// A report query: the sources included at the marker line, the blocks of the other queries
// switched off. letter: S daily, A analytic, R financial-group summaries, D documents of a daily
// figure.
QString composed(const QString& file, QChar letter)
{
    QString text = resource(file);
    const qsizetype at = text.indexOf(kSourcesMarker);
    if (at < 0 || text.indexOf(kSourcesMarker, at + 1) >= 0)
        throw std::logic_error("cash-flow SQL " + file.toStdString() +
                               ": not exactly one sources marker");
    text.replace(at, kSourcesMarker.size(), resource(QStringLiteral("fontes.sql")));

    QStringList off;
    for (const QString& name : sourceBlocks(text))
        if (!name.mid(2).contains(letter))
            off << name;
    db::Query holder; // never opened: it only carries the text through the switch
    holder.setSqlText(text);
    AlternaBlocosSQL(holder, off, false);
    return holder.sqlText();
}

} // namespace

QString queryText(Sql which)
{
    switch (which) {
    case Sql::Relatorio:
        return composed(QStringLiteral("relatorio.sql"), QLatin1Char('S'));
    case Sql::RelatorioAnalitico:
        return composed(QStringLiteral("relatorio_analitico.sql"), QLatin1Char('A'));
    case Sql::Resumo:
        return composed(QStringLiteral("resumo.sql"), QLatin1Char('R'));
    case Sql::Documentos:
        return composed(QStringLiteral("relatorio_detalhe.sql"), QLatin1Char('D'));
    case Sql::SaldoInicial:
        return resource(QStringLiteral("saldo_inicial.sql"));
    case Sql::Empresa:
        return resource(QStringLiteral("empresa.sql"));
    case Sql::ParametroFluxo:
        return resource(QStringLiteral("parametro_fluxo.sql"));
    case Sql::Parametros:
        return resource(QStringLiteral("parametros.sql"));
    }
    throw std::logic_error("unknown cash-flow query");
}

} // namespace cashflow
