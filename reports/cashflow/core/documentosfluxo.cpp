/*
 * Resolves a tagged text of the synthetic layouts to a line and an amount column, and opens the
 * query of the documents behind such a figure. The same two tables serve both directions: the
 * field name and ORDEM select the figure, whose chave and daily ORDEM then become query
 * parameters.
 */
#include "documentosfluxo.h"

#include "cashflowsql.h"
#include "page.h"
#include "query.h"
#include "relatoriofluxo.h"

#include <algorithm>

namespace cashflow
{

QString FiguraFluxo::titulo() const
{
    // Any bucket but these two prints its day, so dia must be valid there: an invalid QDate gives
    // empty text.
    const QString linhaTexto = linha == Faixa::Vencidos ? QStringLiteral("VENCIDOS")
                               : linha == Faixa::AVencer
                                   ? QStringLiteral("A VENCER")
                                   : dia.toString(QStringLiteral("dd/MM/yyyy"));
    return QStringLiteral("%1 - %2").arg(QString::fromUtf8(colunaFluxo(coluna).titulo), linhaTexto);
}

std::optional<FiguraFluxo> figuraDoItem(const report::ItemTag& tag)
{
    FiguraFluxo figura;
    const auto coluna =
        std::find_if(std::begin(kColunasFluxo), std::end(kColunasFluxo), [&](const ColunaFluxo& c) {
            return tag.element.compare(QLatin1String(c.campo), Qt::CaseInsensitive) == 0;
        });
    if (coluna == std::end(kColunasFluxo))
        return std::nullopt;
    figura.coluna = coluna->coluna;
    bool ok = false;
    const int ordem = tag.keys.value(QStringLiteral("ORDEM")).toInt(&ok);
    // ORDEM is read in the daily numbering: 2 is a day line here, but Vencidos5Dias in the
    // analytic one. A missing or non-numeric ORDEM leaves ok false and gives no figure.
    const std::optional<Faixa> faixa = ok ? faixaDaOrdem(ordem, false) : std::nullopt;
    if (!faixa)
        return std::nullopt;
    figura.linha = *faixa;
    if (figura.linha == Faixa::Periodo) {
        // DATA is the day as text in the connection's format (ISO on both engines).
        const QVariant data = tag.keys.value(QStringLiteral("DATA"));
        // Ten characters keep the date and drop a time after it: "2025-03-14T00:00:00" becomes
        // "2025-03-14".
        figura.dia = QDate::fromString(data.toString().left(10), Qt::ISODate);
        if (!figura.dia.isValid())
            figura.dia = data.toDate();
        if (!figura.dia.isValid())
            return std::nullopt;
    }
    return figura;
}

std::unique_ptr<db::Query> abreDocumentos(const RelatorioFluxo& relatorio,
                                          const FiguraFluxo& figura)
{
    auto q = std::make_unique<db::Query>(QStringLiteral("Data_Base"));
    q->setSqlText(queryText(Sql::Documentos));
    relatorio.vinculaParametros(*q);
    q->findParam(QStringLiteral("ordem"))->setInteger(grafia(figura.linha).ordemDiaria);
    // Off a day line the day takes no part; any date keeps the statement's types the same.
    q->findParam(QStringLiteral("dia"))
        ->setDate(figura.linha == Faixa::Periodo ? figura.dia : relatorio.parametros().inicio);
    q->findParam(QStringLiteral("coluna"))
        ->setText(QString::fromLatin1(colunaFluxo(figura.coluna).chave));
    // Opened only once every parameter is set; if this throws, the unique_ptr frees the query.
    q->open();
    return q;
}

} // namespace cashflow
