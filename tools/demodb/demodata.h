#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace db
{
class Connection;
}

namespace demodb
{

struct Options {
    int escala = 1;            // size of the company; the volume of documents grows linearly
    std::uint64_t semente = 1; // the same seed and reference date give the same data
    QDate dataReferencia;      // "today" of the demo company; every date is relative to it
    bool vazio = false;        // schema and routines only
    int anosHistorico = 0;     // years of settled documents before the usual window
    QString rolePassword;      // the application role's password; empty leaves it unset
};

struct TableCount {
    QString table;
    qint64 rows = 0;
};

struct Summary {
    std::vector<TableCount> tables; // in the order they were filled
    qint64 totalRows = 0;
    qint64 titles() const; // receivable and payable titles
};

// Called while rows are written: the phase being filled and the rows written so far.
using ProgressFn = std::function<void(const QString& phase, qint64 rowsSoFar)>;

// Creates schemas, tables and routines in the empty database of the connection and, unless
// options.vazio, fills it with a meat-packing company. Everything happens in one transaction:
// on failure nothing is left behind and the error propagates.
Summary createDemoDatabase(db::Connection& connection, const Options& options,
                           const ProgressFn& progress = {});

// Number of titles a scale gives; the generator keeps to it exactly.
qint64 receivableTitlesFor(int escala);
qint64 payableTitlesFor(int escala);

} // namespace demodb
