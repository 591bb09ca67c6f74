/*
 * Builds the demo database on a connection and reports the rows written per table.
 * createDemoDatabase checks the options, fixes the reference date, creates the schema and, unless
 * only the schema is wanted, runs the parts of the generator through one shared Context, all in a
 * single transaction. Writers for the tables that several parts fill are opened once, after the
 * master data and banking parts, and finished after the last part. Progress calls carry the phase
 * last announced by the context. On SQLite, faster settings are put in place before the
 * transaction and replaced after it.
 */
#include "demodata.h"

#include "connection.h"
#include "context.h"
#include "hostdb.h"

#include <stdexcept>

namespace demodb
{

qint64 Summary::titles() const
{
    qint64 n = 0;
    for (const TableCount& t : tables)
        if (t.table == QLatin1String("kalmo_fin.titulo_receber") ||
            t.table == QLatin1String("kalmo_fin.titulo_pagar"))
            n += t.rows;
    return n;
}

qint64 receivableTitlesFor(int escala)
{
    // The LL suffix makes the product 64 bits wide, so a large scale cannot overflow int. Scale 3
    // gives 3600 receivables, and 2400 payables below.
    return 1200LL * escala;
}
qint64 payableTitlesFor(int escala)
{
    return 800LL * escala;
}

namespace
{

void openSharedWriters(Context& ctx)
{
    auto writer = [&](const char* table, QStringList columns) {
        return std::make_unique<TableWriter>(ctx.target, QString::fromLatin1(table), columns);
    };
    ctx.tituloReceber =
        writer("kalmo_fin.titulo_receber",
               {QStringLiteral("sequencial_titulo_receber"), QStringLiteral("codigo_empresa"),
                QStringLiteral("codigo_empresa_local"), QStringLiteral("codigo_cliente"),
                QStringLiteral("numero_titulo"), QStringLiteral("sequencial_especie_titulo"),
                QStringLiteral("codigo_empenho"), QStringLiteral("sequencial_bordero"),
                QStringLiteral("id_especie_cobranca"), QStringLiteral("id_cupom_recebimento"),
                QStringLiteral("origem"), QStringLiteral("data_emissao"),
                QStringLiteral("data_vencimento"), QStringLiteral("valor")});
    ctx.baixaTituloReceber = writer("kalmo_fin.baixa_titulo_receber",
                                    {QStringLiteral("sequencial_titulo_receber"),
                                     QStringLiteral("data_baixa"), QStringLiteral("valor_baixa")});
    // The parent is passed as a plain pointer while the context keeps ownership, so the title
    // writer has to be created first.
    ctx.baixaTituloReceber->setParent(ctx.tituloReceber.get());
    ctx.relacionamentoTituloReceber =
        writer("kalmo_fin.relacionamento_titulo_receber",
               {QStringLiteral("sequencial_titulo_receber"), QStringLiteral("sequencial_pedido")});
    ctx.pedido =
        writer("kalmo_ven.pedido",
               {QStringLiteral("sequencial_pedido"), QStringLiteral("codigo_empresa"),
                QStringLiteral("sequencial_romaneio"), QStringLiteral("valor_frete_pagar")});

    ctx.tituloPagar = writer(
        "kalmo_fin.titulo_pagar",
        {QStringLiteral("sequencial_titulo_pagar"), QStringLiteral("codigo_empresa"),
         QStringLiteral("codigo_empresa_local"), QStringLiteral("codigo_fornecedor"),
         QStringLiteral("codigo_favorecido"), QStringLiteral("numero_titulo"),
         QStringLiteral("sequencial_especie_titulo"), QStringLiteral("sequencial_nota_entrada"),
         QStringLiteral("codigo_indice"), QStringLiteral("situacao_aprovacao"),
         QStringLiteral("origem"), QStringLiteral("data_emissao"),
         QStringLiteral("data_vencimento"), QStringLiteral("valor")});
    ctx.custoTituloPagar = writer("kalmo_fin.custo_titulo_pagar",
                                  {QStringLiteral("sequencial_titulo_pagar"),
                                   QStringLiteral("codigo_empenho"), QStringLiteral("valor")});
    ctx.baixaTituloPagar = writer("kalmo_fin.baixa_titulo_pagar",
                                  {QStringLiteral("sequencial_titulo_pagar"),
                                   QStringLiteral("data_baixa"), QStringLiteral("valor_baixa")});
    ctx.baixaTituloPagar->setParent(ctx.tituloPagar.get());
    ctx.correcaoTituloPagar =
        writer("kalmo_fin.correcao_titulo_pagar",
               {QStringLiteral("sequencial_titulo_pagar"), QStringLiteral("data_correcao"),
                QStringLiteral("valor_correcao")});
    ctx.correcaoTituloPagar->setParent(ctx.tituloPagar.get());
    ctx.notaEntrada = writer(
        "kalmo_mat.nota_entrada",
        {QStringLiteral("sequencial_nota_entrada"), QStringLiteral("codigo_empresa"),
         QStringLiteral("numero_nota"), QStringLiteral("id_conta_corrente_entidade"),
         QStringLiteral("id_conta_corrente_agente"), QStringLiteral("id_ordem_compra_animal")});
    ctx.vencimentosNota =
        writer("kalmo_mat.vencimentos_nota", {QStringLiteral("sequencial_nota_entrada"),
                                              QStringLiteral("sequencial_titulo_pagar")});
}

void finishSharedWriters(Context& ctx)
{
    // The list holds pointers to the unique_ptrs because an initializer list copies its elements.
    // Every writer must be open by now, and each title table is finished before its settlements.
    for (auto* w : {&ctx.tituloReceber, &ctx.baixaTituloReceber, &ctx.relacionamentoTituloReceber,
                    &ctx.pedido, &ctx.tituloPagar, &ctx.custoTituloPagar, &ctx.baixaTituloPagar,
                    &ctx.correcaoTituloPagar, &ctx.notaEntrada, &ctx.vencimentosNota})
        (*w)->finish();
}

// The order matters. Master data comes first because later parts pick parties and accounts from
// the context. The shared writers are null until openSharedWriters, so the parts before it cannot
// write titles. Electronic payments follow the parts whose calls to writePayable fill
// pagamentosEletronicos, and the history takes the keys after all of theirs.
void generate(Context& ctx)
{
    generateMasterData(ctx);
    generateBanking(ctx);
    openSharedWriters(ctx);
    generateExports(ctx);
    generateReceivables(ctx);
    generateCattle(ctx);
    generateFreightAndCommissions(ctx);
    generateSupplyOrders(ctx);
    generatePayables(ctx);
    generateElectronicPayments(ctx);
    generateHistory(ctx);
    finishSharedWriters(ctx);
}

} // namespace

Summary createDemoDatabase(db::Connection& connection, const Options& options,
                           const ProgressFn& progress)
{
    // Both checks come before the connection is touched, so a bad option changes nothing in the
    // database.
    if (options.escala < 1)
        throw std::invalid_argument("the scale must be at least 1");
    if (options.anosHistorico < 0)
        throw std::invalid_argument("the years of history cannot be negative");
    Options opts = options;
    // Today is read once, so a run that passes midnight keeps one reference date. Without a given
    // date the data differs from day to day even for the same seed.
    if (!opts.dataReferencia.isValid())
        opts.dataReferencia = QDate::currentDate();

    WriteTarget target{connection, {}, 0, {}};
    QString phase = QStringLiteral("esquema");
    if (progress) {
        // phase is captured by reference: the callback handed to Context below changes it, and
        // later row counts are reported under the new name.
        target.onProgress = [&](qint64 rows) { progress(phase, rows); };
        progress(phase, 0);
    }

    // A SQLite target is a new file: while it is filled, the rollback journal stays in memory
    // (a new database has no old pages to save, and a failed run is removed whole) and a large
    // page cache keeps the index pages at hand. The usual settings return afterwards.
    const bool sqlite = connection.engine() == db::Engine::SQLite;
    // These must run before begin, since SQLite does not change the journal mode or synchronous
    // inside a transaction. A negative cache_size is in KiB, here 256 MiB.
    if (sqlite)
        connection.execScript(QStringLiteral("PRAGMA journal_mode = MEMORY; "
                                             "PRAGMA synchronous = OFF; "
                                             "PRAGMA cache_size = -262144;"));
    // The guard is declared outside the try block, so its destructor runs after the commit or
    // rollback, on return and on failure alike.
    struct RestoreSqlite {
        db::Connection& c;
        bool active;
        ~RestoreSqlite()
        {
            if (!active)
                return;
            try {
                c.execScript(QStringLiteral("PRAGMA cache_size = -2000; "
                                            "PRAGMA synchronous = NORMAL; "
                                            "PRAGMA journal_mode = WAL;"));
            } catch (...) {
                // Settings of this connection only; the data is already committed or gone.
            }
        }
    } restore{connection, sqlite};

    connection.begin();
    try {
        hostdb::createSchema(connection);
        if (!opts.rolePassword.isEmpty())
            hostdb::setRolePassword(connection, opts.rolePassword);
        if (!opts.vazio) {
            Context ctx(target, opts, [&](const QString& name, qint64 rows) {
                phase = name;
                if (progress)
                    progress(name, rows);
            });
            hostdb::beginLoad(connection);
            generate(ctx);
            hostdb::endLoad(connection);
        }
        connection.commit();
    } catch (...) {
        try {
            connection.rollback();
        } catch (...) {
            // The original failure is the one worth reporting.
        }
        // The inner handler has ended, so this rethrows the original exception even when the
        // rollback threw too.
        throw;
    }

    Summary summary;
    // With vazio no part has run, so the table list is empty and the total is 0.
    for (const auto& [table, rows] : target.rowsPerTable)
        summary.tables.push_back({table, rows});
    summary.totalRows = target.rowsWritten;
    return summary;
}

} // namespace demodb
