#pragma once

// Running the cash-flow queries in tests as the form runs them: a query on the alias
// "Data_Base", parameters bound by name, and the chosen columns of each row as text.
#include "cashflowsql.h"
#include "dbutils.h"
#include "query.h"

#include <QDate>
#include <QStringList>
#include <QTest>
#include <QVariantMap>

namespace cashflowfixture
{

// Period Tuesday 2024-03-05 to Thursday 2024-03-28; base date the start.
inline QVariantMap defaultParams()
{
    return {{"empresa", 0},
            {"empresa_local", 0},
            {"data_inicial", QDate(2024, 3, 5)},
            {"data_final", QDate(2024, 3, 28)},
            {"data_base", QDate(2024, 3, 5)},
            {"saldo_inicial", 0.0},
            {"inclui_vencidos", 0.0},
            {"incluir_titulo_pendente_fluxo", 0},
            {"previsao_compras", "N"},
            {"previsao_gado", "N"},
            {"previsao_comissao", "N"},
            {"previsao_frete", "N"},
            {"codigo_empresa_local", 0},
            {"data", QDate(2024, 3, 5)}};
}

inline QVariantMap with(QVariantMap params, const QVariantMap& changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it)
        params[it.key()] = it.value();
    return params;
}

inline bool isMoney(const QString& column)
{
    return column.startsWith(QLatin1String("VALOR")) || column.startsWith(QLatin1String("SALDO")) ||
           column == QLatin1String("P_SALDO_INICIAL");
}

// A column's value as text: money with two decimals, dates in ISO form.
inline QString cell(db::Field f, const QString& column)
{
    const QVariant v = f.value();
    if (v.isNull())
        return QString();
    if (isMoney(column))
        return QString::number(f.asFloat(), 'f', 2);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    return f.asText();
}

// Opens the query with the parameters bound by name, as the form binds them, and returns the
// named columns of each row joined by "|".
inline QStringList run(const QString& text, const QVariantMap& params, const QStringList& columns)
{
    db::Query q;
    q.setSqlText(text);
    for (db::Param& p : q.params()) {
        bool bound = false;
        for (auto it = params.begin(); it != params.end(); ++it)
            if (it.key().compare(p.name(), Qt::CaseInsensitive) == 0) {
                p.setValue(it.value());
                bound = true;
            }
        if (!bound)
            qFatal("parameter %s not bound", qPrintable(p.name()));
    }
    q.open();
    QStringList rows;
    for (q.first(); !q.eof(); q.next()) {
        QStringList cells;
        for (const QString& c : columns)
            cells << cell(q.fieldByName(c), c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

inline QStringList run(cashflow::Sql which, const QVariantMap& params, const QStringList& columns)
{
    return run(cashflow::queryText(which), params, columns);
}

// The analytic query's text with one ordering block on, as the form switches it before opening.
inline QString analitico(const QString& bloco)
{
    db::Query holder;
    holder.setSqlText(cashflow::queryText(cashflow::Sql::RelatorioAnalitico));
    AlternaBlocosSQL(holder, {"DOCUMENTO", "ENTIDADE", "DATA"}, false);
    AlternaBlocosSQL(holder, {bloco}, true);
    return holder.sqlText();
}

inline QTestData& newRow(const QString& engine, const char* name)
{
    return QTest::newRow(qPrintable(engine + ": " + QString::fromUtf8(name))) << engine;
}

} // namespace cashflowfixture
