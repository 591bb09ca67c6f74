/*
 * Computes a synthetic listing from the row index alone and feeds it to the report engine one row
 * at a time. BenchRows makes the rows and carries the running balance, so they must be taken in
 * order. BenchPipeline keeps just the current row and counts positions up to the total.
 */
#include "benchdata.h"

BenchRow BenchRows::next()
{
    ++m_index;
    const int i = m_index;
    BenchRow r;
    r.day = QDate(2026, 1, 1).addDays(i / kRowsPerDay);
    r.doc = QStringLiteral("DOC-%1").arg(i, 6, 10, QLatin1Char('0'));
    r.name = QStringLiteral("Entidade %1").arg(i % 997);
    // Amounts in cents, some zero (printed blank), spread over thousands.
    r.receber = (i % 3 == 0) ? 0 : ((i * 7919) % 1000000) / 100.0;
    r.pagar = (i % 4 == 1) ? 0 : ((i * 104729) % 500000) / 100.0;
    r.comissao = (i % 5 == 0) ? ((i * 31) % 20000) / 100.0 : 0;
    r.frete = (i % 7 == 0) ? ((i * 53) % 90000) / 100.0 : 0;
    // Row 0 has zero amounts throughout; row 1 receives 79.19 and pays nothing, so the balance
    // becomes 79.19.
    m_saldo += r.receber - r.pagar - r.comissao - r.frete;
    r.saldo = m_saldo;
    return r;
}

void BenchPipeline::first()
{
    // Clears the balance too, so a second pass repeats the first exactly.
    m_rows.reset();
    m_index = 0;
    if (m_total > 0)
        m_row = m_rows.next();
}

void BenchPipeline::next()
{
    // At the end no row is made, so value() still returns the last one.
    if (++m_index < m_total)
        m_row = m_rows.next();
}

QString BenchPipeline::columnName(int column) const
{
    static const char* names[] = {"DIA",   "DOC",      "NOME",  "RECEBER",
                                  "PAGAR", "COMISSAO", "FRETE", "SALDO"};
    // Expects 0 to 7, in the order value() uses.
    return QLatin1String(names[column]);
}

report::DataType BenchPipeline::columnType(int column) const
{
    return column == 0  ? report::DataType::Date
           : column < 3 ? report::DataType::String
                        : report::DataType::Float;
}

QVariant BenchPipeline::value(int column) const
{
    switch (column) {
    case 0:
        return m_row.day;
    case 1:
        return m_row.doc;
    case 2:
        return m_row.name;
    case 3:
        return m_row.receber;
    case 4:
        return m_row.pagar;
    case 5:
        return m_row.comissao;
    case 6:
        return m_row.frete;
    default:
        return m_row.saldo;
    }
}
