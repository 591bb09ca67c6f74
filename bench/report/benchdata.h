#pragma once

#include "pipeline.h"

#include <QDate>
#include <QString>

// Rows of the benchmark: a cash-flow-like listing, one day every 120 rows, made on the fly so
// that neither the engine nor the floor pays for holding a million rows.
struct BenchRow {
    QDate day;
    QString doc;
    QString name;
    double receber = 0, pagar = 0, comissao = 0, frete = 0, saldo = 0;
};

class BenchRows
{
public:
    static constexpr int kRowsPerDay = 120;
    // About the rows the grouped layout puts on a page.
    static constexpr int kRowsPerPage = 52;
    void reset() { m_index = -1, m_saldo = 0; }
    BenchRow next();

private:
    int m_index = -1;
    double m_saldo = 0;
};

class BenchPipeline : public report::DataPipeline
{
public:
    explicit BenchPipeline(int rows) : m_total(rows) {}
    bool isActive() const override { return m_active; }
    void open() override { m_active = true; }
    void first() override;
    void next() override;
    bool eof() const override { return m_index >= m_total; }
    int columnCount() const override { return 8; }
    QString columnName(int column) const override;
    report::DataType columnType(int column) const override;
    QVariant value(int column) const override;

private:
    int m_total;
    int m_index = 0;
    bool m_active = false;
    BenchRows m_rows;
    BenchRow m_row;
};
