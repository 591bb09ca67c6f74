/*
 * Gives a SQLite connection the SQL functions that report and posting statements call, along with
 * its own round and sum. registerSqliteRoutines creates one ConnectionState per connection and
 * hands it to the table's routines as user data. SQLite then calls entry, which runs the routine's
 * body and turns a thrown exception into the error of the calling statement. Bodies read their
 * arguments with the Arg helpers, query through Statement, which borrows a prepared statement from
 * the state, and answer through the result helpers. The state also carries the current company and
 * the last refused posting from one call to the next. When the connection closes, the kept
 * statements are finalised first and the state is freed afterwards.
 */
#include "routines_sqlite.h"

#include "decimal.h"
#include "error_text.h"
#include "role.h"
#include "text_sqlite.h"

#include <QDate>
#include <QMutex>
#include <QSet>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <vector>

// The host routines on SQLite. They behave as the PostgreSQL functions of routines_pg.sql
// (docs/host-database.md is the contract of both). Report queries call several of them for every
// title, so each keeps its statements prepared for the life of the connection. Money is added up
// in whole cents and index values in millionths, so the results are the ones NUMERIC gives.

namespace hostdb
{

namespace
{

// A routine's failure; it becomes the error of the statement that called the routine.
struct RoutineError {
    QString message;
};

// Statement uses these values as indexes into kSql and into the statements array, so the order
// here must be the order of the texts in kSql. SqlCount stays last because it gives both arrays
// their size.
enum Sql : int {
    TituloReceberAberto,
    TituloPagarAtualizado,
    TituloPagarAberto,
    ChequeAberto,
    Cotacao,
    Feriado,
    FechamentoEntidade,
    FechamentoEmpresa,
    SaldoEntidade,
    SaldoRepresentante,
    SaldoConta,
    PagamentoEletronico,
    Fornecedor,
    Configuracao,
    Papel,
    TrocaHashPapel,
    Lancamento,
    ContaDoPlano,
    MarcaContabilizado,
    GravaInconsistencia,
    SqlCount
};

// ?1, ?2... are the routine's arguments; a null date means "no date limit".
const std::array<const char*, SqlCount> kSql = {
    // TituloReceberAberto
    "SELECT t.valor, (SELECT SUM(b.valor_baixa) FROM kalmo_fin__baixa_titulo_receber b"
    " WHERE b.sequencial_titulo_receber = t.sequencial_titulo_receber"
    " AND (?2 IS NULL OR b.data_baixa <= ?2))"
    " FROM kalmo_fin__titulo_receber t WHERE t.sequencial_titulo_receber = ?1",
    // TituloPagarAtualizado
    "SELECT t.valor, t.codigo_indice,"
    " (SELECT SUM(b.valor_baixa) FROM kalmo_fin__baixa_titulo_pagar b"
    " WHERE b.sequencial_titulo_pagar = t.sequencial_titulo_pagar"
    " AND (?2 IS NULL OR b.data_baixa <= ?2)),"
    " (SELECT SUM(c.valor_correcao) FROM kalmo_fin__correcao_titulo_pagar c"
    " WHERE c.sequencial_titulo_pagar = t.sequencial_titulo_pagar"
    " AND (?2 IS NULL OR c.data_correcao <= ?2))"
    " FROM kalmo_fin__titulo_pagar t WHERE t.sequencial_titulo_pagar = ?1",
    // TituloPagarAberto
    "SELECT t.valor, (SELECT SUM(b.valor_baixa) FROM kalmo_fin__baixa_titulo_pagar b"
    " WHERE b.sequencial_titulo_pagar = t.sequencial_titulo_pagar)"
    " FROM kalmo_fin__titulo_pagar t WHERE t.sequencial_titulo_pagar = ?1",
    // ChequeAberto
    "SELECT c.valor, (SELECT SUM(b.valor_baixa) FROM kalmo_fin__baixa_cheque_pre b"
    " WHERE b.sequencial_cheque_pre = c.sequencial_cheque_pre"
    " AND (?2 IS NULL OR b.data_baixa <= ?2))"
    " FROM kalmo_fin__cheque_pre c WHERE c.sequencial_cheque_pre = ?1",
    // Cotacao
    "SELECT valor FROM kalmo_fin__cotacao_indice WHERE codigo_indice = ?1"
    " AND (?2 IS NULL OR data <= ?2) ORDER BY data DESC LIMIT 1",
    // Feriado
    "SELECT 1 FROM kalmo_fin__feriado WHERE codigo_empresa = ?1 AND data = ?2",
    // FechamentoEntidade
    "SELECT dia_fechamento, COALESCE(dias_pagamento, 0) FROM kalmo_fin__fechamento_comissao_frete"
    " WHERE codigo_empresa = ?1 AND tipo_fechamento = ?2 AND id_entidade = ?3 LIMIT 1",
    // FechamentoEmpresa
    "SELECT dia_fechamento, COALESCE(dias_pagamento, 0) FROM kalmo_fin__fechamento_comissao_frete"
    " WHERE codigo_empresa = ?1 AND tipo_fechamento = ?2 AND id_entidade IS NULL LIMIT 1",
    // SaldoEntidade: without a date every entry; with one the kept sum less the entries after it
    "SELECT CASE WHEN ?2 IS NULL THEN (SELECT SUM(CASE WHEN natureza = 'D' THEN -valor ELSE valor"
    " END) FROM kalmo_ven__conta_corrente_entidade WHERE id_entidade = ?1 AND codigo_empresa = ?3"
    " AND tipo = ?4) ELSE (SELECT s.saldo - CASE WHEN s.data_ultimo_lancamento > ?2 THEN"
    " COALESCE((SELECT SUM(c.valor_saldo) FROM kalmo_ven__conta_corrente_entidade c"
    " WHERE c.id_entidade = ?1 AND c.codigo_empresa = ?3 AND c.tipo = ?4 AND c.data > ?2), 0)"
    " ELSE 0 END FROM kalmo_ven__saldo_conta_corrente_entidade s WHERE s.id_entidade = ?1"
    " AND s.codigo_empresa = ?3 AND s.tipo = ?4) END",
    // SaldoRepresentante: as SaldoEntidade
    "SELECT CASE WHEN ?2 IS NULL THEN (SELECT SUM(CASE WHEN natureza = 'D' THEN -valor ELSE valor"
    " END) FROM kalmo_fin__conta_corrente_agente WHERE codigo_representante = ?1"
    " AND codigo_empresa = ?3) ELSE (SELECT s.saldo - CASE WHEN s.data_ultimo_lancamento > ?2"
    " THEN COALESCE((SELECT SUM(c.valor_saldo) FROM kalmo_fin__conta_corrente_agente c"
    " WHERE c.codigo_representante = ?1 AND c.codigo_empresa = ?3 AND c.data > ?2), 0)"
    " ELSE 0 END FROM kalmo_fin__saldo_conta_corrente_agente s WHERE s.codigo_representante = ?1"
    " AND s.codigo_empresa = ?3) END",
    // SaldoConta
    "SELECT (SELECT COALESCE(saldo_inicial, 0) + saldo_movimentos FROM kalmo_fin__conta_corrente"
    " WHERE sequencial_conta_corrente = ?1),"
    " -(SELECT SUM(valor_movimento) FROM kalmo_fin__saldo_conta"
    " WHERE sequencial_conta_corrente = ?1 AND data >= ?2)",
    // PagamentoEletronico
    "SELECT SUM(valor) FROM kalmo_fin__item_pagamento_eletronico WHERE sequencial_pagamento = ?1",
    // Fornecedor
    "SELECT razao_social, nome_fantasia FROM kalmo_mat__fornecedor WHERE codigo_fornecedor = ?1",
    // Configuracao
    "SELECT valor FROM kalmo__configuracao WHERE nome = ?1",
    // Papel
    "SELECT sal, hash_senha FROM kalmo__papel_aplicacao WHERE papel = ?1",
    // TrocaHashPapel
    "UPDATE kalmo__papel_aplicacao SET sal = 'bcrypt', hash_senha = ?2 WHERE papel = ?1",
    // Lancamento
    "SELECT codigo_empresa, conta_debito, conta_credito, valor, situacao"
    " FROM kalmo_fis__lancamento_contabil WHERE id_lancamento = ?1",
    // ContaDoPlano
    "SELECT 1 FROM kalmo_fis__conta_contabil WHERE conta = ?1 AND codigo_empresa = ?2 LIMIT 1",
    // MarcaContabilizado
    "UPDATE kalmo_fis__lancamento_contabil SET situacao = 'C' WHERE id_lancamento = ?1",
    // GravaInconsistencia
    "INSERT INTO kalmo_fis__inconsistencia_contabilizacao"
    " (codigo_empresa, data, chave, especie, documento, descricao_erro, id_lancamento)"
    " SELECT codigo_empresa, data, chave, especie, documento, ?2, id_lancamento"
    " FROM kalmo_fis__lancamento_contabil WHERE id_lancamento = ?1",
};

// What PostgreSQL keeps per session (settings, advisory locks), kept here per connection.
struct ConnectionState {
    // The handle is borrowed: the state lives inside the connection's function registration and
    // must not close the connection itself. Copying is ruled out because two copies would finalise
    // the same statements.
    explicit ConnectionState(sqlite3* handle) : db(handle) {}
    ~ConnectionState() { finalizeStatements(); }
    ConnectionState(const ConnectionState&) = delete;
    ConnectionState& operator=(const ConnectionState&) = delete;

    void finalizeStatements()
    {
        // Runs at the close trace and again from the destructor. Setting each slot to null makes
        // the second pass harmless, since sqlite3_finalize does nothing with a null pointer.
        for (sqlite3_stmt*& s : statements) {
            sqlite3_finalize(s);
            s = nullptr;
        }
    }

    sqlite3* db;
    std::array<sqlite3_stmt*, SqlCount> statements{};
    // The company chosen with setEmpresa, empty until then or after a null; getEmpresa gives it
    // back.
    std::optional<qint64> empresa;
    QString papel;
    // Id of the last posting that contabiliza refused. It lives in memory, so it outlasts the
    // failure of the statement that set it, and gravaInconsistencia can use it in a later one.
    std::optional<qint64> lancamentoRecusado;
};

// Writes the date as YYYY-MM-DD (the form SQLite stores dates in) and returns its length. Report
// queries pass dates to the routines row after row, so this stays clear of QString.
int isoDate(const QDate& date, char* out)
{
    // Zero padding to fixed widths makes text order equal date order, which the date comparisons
    // in kSql rely on: 7 March 2024 becomes 2024-03-07, 10 characters.
    int y = 0, m = 0, d = 0;
    date.getDate(&y, &m, &d);
    return std::snprintf(out, 16, "%04d-%02d-%02d", y, m, d);
}

// One use of a kept statement: prepared on first use, reset when the use ends.
class Statement
{
public:
    // Takes the statement from the connection's slot, preparing it if the slot is empty. Two live
    // objects for the same Sql value would share one sqlite3_stmt, and the end of one would reset
    // the other, so a use must end before the next of the same kind begins.
    Statement(ConnectionState& state, Sql which) : m_db(state.db)
    {
        sqlite3_stmt*& slot = state.statements[static_cast<size_t>(which)];
        if (!slot && sqlite3_prepare_v3(m_db, kSql[static_cast<size_t>(which)], -1,
                                        SQLITE_PREPARE_PERSISTENT, &slot, nullptr) != SQLITE_OK) {
            // An empty slot lets the next call try to prepare again, for example once a table that
            // was lacking exists. The destructor does not run after this throw, so nothing is
            // reset.
            slot = nullptr;
            throw RoutineError{QString::fromUtf8(sqlite3_errmsg(m_db))};
        }
        m_stmt = slot;
    }
    ~Statement()
    {
        // The reset ends the read, so a kept statement does not hold its transaction open between
        // calls. Clearing the bindings turns the parameters back to NULL, so no value leaks into
        // the next use.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, std::optional<qint64> value)
    {
        check(value ? sqlite3_bind_int64(m_stmt, index, *value) : sqlite3_bind_null(m_stmt, index));
    }
    void bind(int index, std::optional<QDate> value)
    {
        if (!value) {
            check(sqlite3_bind_null(m_stmt, index));
            return;
        }
        char text[16];
        const int size = isoDate(*value, text);
        // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because the buffer ends
        // with this call while the statement is stepped later.
        check(sqlite3_bind_text(m_stmt, index, text, size, SQLITE_TRANSIENT));
    }
    void bind(int index, const QString& value)
    {
        // A null QString becomes SQL NULL, while an empty one is bound as empty text; the two
        // compare differently in a WHERE clause.
        if (value.isNull()) {
            check(sqlite3_bind_null(m_stmt, index));
            return;
        }
        const QByteArray utf8 = value.toUtf8();
        check(sqlite3_bind_text64(m_stmt, index, utf8.constData(),
                                  static_cast<sqlite3_uint64>(utf8.size()), SQLITE_TRANSIENT,
                                  SQLITE_UTF8));
    }

    // Steps to the next row; false when there is none.
    bool next()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throw RoutineError{QString::fromUtf8(sqlite3_errmsg(m_db))};
    }
    // Steps to the end, for the UPDATE and INSERT statements, whose work is done by stepping. A
    // failed step throws from next.
    void run()
    {
        while (next()) {
        }
    }

    bool isNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }
    // A NULL column reads as 0.0 here, so callers that must tell the two apart ask isNull first.
    double real(int column) const { return sqlite3_column_double(m_stmt, column); }
    std::optional<qint64> integer(int column) const
    {
        if (isNull(column))
            return std::nullopt;
        return sqlite3_column_int64(m_stmt, column);
    }
    QString text(int column) const
    {
        if (isNull(column))
            return QString();
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column)),
                                 sqlite3_column_bytes(m_stmt, column));
    }
    // Amount in cents (null as 0).
    qint64 cents(int column) const { return isNull(column) ? 0 : decimal::scaled(real(column), 2); }

private:
    // Turns any result code but SQLITE_OK into a RoutineError carrying the connection's message,
    // which has to be read before another call on the connection replaces it.
    void check(int rc) const
    {
        if (rc != SQLITE_OK)
            throw RoutineError{QString::fromUtf8(sqlite3_errmsg(m_db))};
    }
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// ---- arguments and results -------------------------------------------------------------------

QString textArg(sqlite3_value* v)
{
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                             sqlite3_value_bytes(v));
}

// Codes arrive as integers; other numbers are rounded as PostgreSQL rounds NUMERIC to BIGINT.
std::optional<qint64> codeArg(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
        return sqlite3_value_int64(v);
    case SQLITE_FLOAT:
        // Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
        return std::llround(sqlite3_value_double(v));
    default: {
        // Text and blobs are read as a number after trimming, so ' 12 ' gives 12. Text that is no
        // number, the empty one included, raises an error instead of passing as code 0.
        const QString text = textArg(v).trimmed();
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (!ok)
            throw RoutineError{QStringLiteral("Código inválido: '%1'").arg(text)};
        return std::llround(number);
    }
    }
}

// Leaves the conversion to SQLite, so unlike codeArg it raises no error: text without a leading
// number counts as 0. NULL stays distinct as an empty optional.
std::optional<double> numberArg(sqlite3_value* v)
{
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return std::nullopt;
    return sqlite3_value_double(v);
}

// Dates are ISO texts; a time of day after the date is dropped.
std::optional<QDate> dateArg(sqlite3_value* v)
{
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL)
        return std::nullopt;
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    const int n = sqlite3_value_bytes(v);
    auto digits = [&](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i) {
            if (t[i] < '0' || t[i] > '9')
                return -1;
            value = value * 10 + (t[i] - '0');
        }
        return value;
    };
    // The length is tested before the separators are read, so short text is not indexed past its
    // end. '2024-03-07' and '2024-03-07T10:15' both give 7 March 2024, while '2024-03-07x' is
    // refused. Numbers are refused too, since the type must be text.
    if (type == SQLITE_TEXT && n >= 10 && t[4] == '-' && t[7] == '-' &&
        (n == 10 || t[10] == ' ' || t[10] == 'T')) {
        const QDate date(digits(0, 4), digits(5, 2), digits(8, 2));
        if (date.isValid())
            return date;
    }
    throw RoutineError{QStringLiteral("Data inválida: '%1'").arg(textArg(v))};
}

// The one place where whole cents turn back into a binary double, after all adding and rounding is
// done: 74950 becomes 749.5.
void resultCents(sqlite3_context* ctx, qint64 cents)
{
    sqlite3_result_double(ctx, static_cast<double>(cents) / 100.0);
}

// An empty optional becomes SQL NULL; a date goes out in the same text form that Statement binds,
// so results compare with stored dates.
void resultDate(sqlite3_context* ctx, std::optional<QDate> date)
{
    if (!date) {
        sqlite3_result_null(ctx);
        return;
    }
    char text[16];
    const int size = isoDate(*date, text);
    sqlite3_result_text(ctx, text, size, SQLITE_TRANSIENT);
}

// Keeps null and empty apart on the way out, as Statement::bind does on the way in.
void resultText(sqlite3_context* ctx, const QString& text)
{
    if (text.isNull()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text64(ctx, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()),
                          SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Removes the space character alone from both ends, where QString::trimmed would also drop tabs
// and line breaks. Text made of spaces gives an empty string, as the two ends meet.
QString trimSpaces(const QString& text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

// For error messages, so that a null id shows as <NULL> and not as a blank.
QString nullText(std::optional<qint64> value)
{
    return value ? QString::number(*value) : QStringLiteral("<NULL>");
}

// ---- shared computations ---------------------------------------------------------------------

// Index value in millionths: the latest quote on or before the date, 1 without one.
qint64 indexMillionths(ConnectionState& s, std::optional<qint64> index, std::optional<QDate> date)
{
    // A null index matches no row, because a comparison with NULL is not true, so a document
    // without an index gets the factor 1. A null date lifts the limit and takes the newest quote.
    Statement q(s, Cotacao);
    q.bind(1, index);
    q.bind(2, date);
    // A quote of 1.05 gives 1050000. A row whose value is NULL falls through to 1, like a missing
    // quote.
    if (q.next() && !q.isNull(0))
        return decimal::scaled(q.real(0), 6);
    return 1000000;
}

// face - settled, never below 0; the query gives face in column 0 and settled in column 1.
qint64 openCents(Statement& q)
{
    // Steps the query itself, so callers bind first and hand it over unstepped. An unknown
    // document gives 0. With a face of 1000.00 and 250.50 settled, 100000 - 25050 leaves 74950
    // cents; settlements above the face also give 0.
    if (!q.next())
        return 0;
    return std::max<qint64>(0, q.cents(0) - q.cents(1));
}

// The columns of an accounting entry that decide whether it can be posted. hasValue is kept beside
// the amount because cents reads NULL as 0.
struct Posting {
    std::optional<qint64> empresa, debito, credito;
    bool hasValue = false;
    qint64 valorCents = 0;
    QString situacao;
};

// Copies the row out so that the statement is free again before the checks run. The result is
// empty when no entry has the id, which includes a null id.
std::optional<Posting> loadPosting(ConnectionState& s, std::optional<qint64> id)
{
    Statement q(s, Lancamento);
    q.bind(1, id);
    if (!q.next())
        return std::nullopt;
    Posting p;
    p.empresa = q.integer(0);
    p.debito = q.integer(1);
    p.credito = q.integer(2);
    p.hasValue = !q.isNull(3);
    p.valorCents = q.cents(3);
    p.situacao = q.text(4);
    return p;
}

// The account has to exist in the chart of that same company; a null company matches no row, so
// the account then counts as unknown.
bool inChart(ConnectionState& s, qint64 conta, std::optional<qint64> empresa)
{
    Statement q(s, ContaDoPlano);
    q.bind(1, std::optional<qint64>(conta));
    q.bind(2, empresa);
    return q.next();
}

// The reasons why a posting cannot be posted, in a fixed order.
std::vector<QString> inconsistencies(ConnectionState& s, const Posting& p)
{
    std::vector<QString> list;
    const QString empresa = p.empresa ? QString::number(*p.empresa) : QString();
    // Zero, negative and absent amounts share one message, so an entry gets at most one reason
    // about its value.
    if (!p.hasValue || p.valorCents <= 0)
        list.push_back(QStringLiteral("Valor do lançamento deve ser maior que zero."));
    const struct {
        std::optional<qint64> conta;
        const char* lado;
    } sides[] = {{p.debito, "débito"}, {p.credito, "crédito"}};
    // Debit is checked before credit. A side without an account is reported as not given and skips
    // the lookup, so one side yields at most one reason.
    for (const auto& side : sides) {
        const QString lado = QString::fromUtf8(side.lado);
        if (!side.conta)
            list.push_back(QStringLiteral("Conta de %1 não informada.").arg(lado));
        else if (!inChart(s, *side.conta, p.empresa))
            list.push_back(
                QStringLiteral("Conta de %1 %2 não cadastrada no plano de contas da empresa %3.")
                    .arg(lado, QString::number(*side.conta), empresa));
    }
    // Compared only when both accounts are given: two absent ones are already reported above and
    // do not count as equal. An unknown account used on both sides yields three reasons, one per
    // side and this one.
    if (p.debito && p.credito && *p.debito == *p.credito)
        list.push_back(QStringLiteral("Contas de débito e crédito iguais."));
    return list;
}

// ---- the routines ----------------------------------------------------------------------------

using Args = sqlite3_value**;

// Serves both the one-argument and the two-argument form of round; a NULL in either argument gives
// NULL.
void decimalRound(sqlite3_context* ctx, int argc, Args argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL ||
        (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    // Without a second argument it rounds to whole numbers. The clamp bounds the places handed to
    // decimal::round.
    const int places = argc > 1 ? std::clamp(sqlite3_value_int(argv[1]), -400, 400) : 0;
    // An integer has no decimals to round, so with 0 or more places it only changes type: round(5,
    // 2) gives the real 5.0. Negative places do alter integers and go on to decimal::round.
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && places >= 0) {
        sqlite3_result_double(ctx, static_cast<double>(sqlite3_value_int64(argv[0])));
        return;
    }
    sqlite3_result_double(ctx, decimal::round(sqlite3_value_double(argv[0]), places));
}

// sum() adding amounts exactly, as NUMERIC adds them, where SQLite's own adds in binary and a
// running balance over hundreds of thousands of amounts drifts by cents. Otherwise as SQLite's:
// NULLs are skipped, no value gives NULL, integers alone give an integer. Also a window function
// (running balances, sliding frames).
struct DecimalSum {
    decimal::Sum sum; // amounts exact, magnitudes beyond them as SQLite adds them
    qint64 values;    // non-null values in the frame
    qint64 reals;     // of them, not integers
};

// Shared by rows entering and leaving the frame: sign is 1 or -1 and is applied to the counters as
// well as to the amount, so an inverse undoes exactly what the step did.
void addToSum(sqlite3_context* ctx, sqlite3_value* v, int sign)
{
    // The numeric type lets text that looks like a number count as that number, so '10' is added
    // as an integer.
    const int type = sqlite3_value_numeric_type(v);
    if (type == SQLITE_NULL)
        return;
    // SQLite hands out this memory zeroed on the first call of a group and returns the same block
    // afterwards. No constructor runs, so all-zero bytes must be a valid empty DecimalSum.
    auto* sum = static_cast<DecimalSum*>(sqlite3_aggregate_context(ctx, sizeof(DecimalSum)));
    if (!sum)
        return sqlite3_result_error_nomem(ctx);
    sum->values += sign;
    if (type == SQLITE_INTEGER) {
        const qint64 value = sqlite3_value_int64(v);
        sign > 0 ? sum->sum.add(value) : sum->sum.subtract(value);
    } else {
        sum->reals += sign;
        const double value = sqlite3_value_double(v);
        sign > 0 ? sum->sum.add(value) : sum->sum.subtract(value);
    }
}

void sumStep(sqlite3_context* ctx, int, Args argv)
{
    addToSum(ctx, argv[0], 1);
}

// Called for a row that leaves a sliding window frame, which spares adding up the whole frame
// again for each row.
void sumInverse(sqlite3_context* ctx, int, Args argv)
{
    addToSum(ctx, argv[0], -1);
}

// Registered both as the final result and as the current value of a window, so it must leave the
// sum unchanged for the rows still to come.
void sumValue(sqlite3_context* ctx)
{
    const auto* sum = static_cast<DecimalSum*>(sqlite3_aggregate_context(ctx, 0));
    // Asking for 0 bytes creates nothing: a null pointer means that no non-null value arrived. The
    // count can also fall back to 0 when a frame slides past its last value, and that gives NULL
    // too.
    if (!sum || sum->values == 0)
        return sqlite3_result_null(ctx);
    if (sum->sum.overflowed())
        return sqlite3_result_error(ctx, "integer overflow", -1);
    // With no real in the frame the result is an integer, so the units are scaled back to whole
    // numbers and checked against the 64-bit range before the cast. Because reals is counted down
    // by the inverse, a frame that slides from 1.5, 2 to 2, 3 turns from a real into the integer
    // 5.
    if (sum->reals == 0) {
        const decimal::Units whole = sum->sum.units() / decimal::kUnitsPerOne;
        if (whole > std::numeric_limits<qint64>::max() ||
            whole < std::numeric_limits<qint64>::min())
            return sqlite3_result_error(ctx, "integer overflow", -1);
        return sqlite3_result_int64(ctx, static_cast<qint64>(whole));
    }
    sqlite3_result_double(ctx, sum->sum.value());
}

// Accepts the call, changes nothing and answers NULL.
void setNlsParameters(sqlite3_context* ctx, ConnectionState&, Args)
{
    sqlite3_result_null(ctx);
}

// Keeps the company on this connection alone, for getEmpresa to return later. NULL clears it, and
// a fractional number is rounded to the nearest whole.
void setEmpresa(sqlite3_context* ctx, ConnectionState& s, Args argv)
{
    const std::optional<double> empresa = numberArg(argv[0]);
    s.empresa = empresa ? std::optional<qint64>(std::llround(*empresa)) : std::nullopt;
    sqlite3_result_null(ctx);
}

void getEmpresa(sqlite3_context* ctx, ConnectionState& s, Args)
{
    if (s.empresa)
        sqlite3_result_int64(ctx, *s.empresa);
    else
        sqlite3_result_null(ctx);
}

// Looks the role up by its upper-case name, checks the password and records the role on the
// connection last, so a failed attempt leaves the earlier role in place.
void setRole(sqlite3_context* ctx, ConnectionState& s, Args argv)
{
    const QString papel = textArg(argv[0]).toUpper();
    const QString senha = textArg(argv[1]);
    QString sal, hash;
    {
        // The inner block ends this query before the UPDATE below touches the same row.
        Statement q(s, Papel);
        q.bind(1, papel);
        if (!q.next())
            throw RoutineError{QStringLiteral("Papel %1 sem senha configurada.").arg(papel)};
        sal = q.text(0), hash = q.text(1);
    }
    // A null password is refused without hashing anything; an empty one goes through the normal
    // comparison.
    if (senha.isNull() || !passwordMatches(hash, sal, senha))
        throw RoutineError{QStringLiteral("Senha do papel %1 incorreta.").arg(papel)};
    if (isLegacyPasswordHash(hash)) {
        // A row of the earlier form is accepted once and replaced by bcrypt; a database that
        // cannot be written (a read-only file) keeps it and stays usable.
        Statement update(s, TrocaHashPapel);
        update.bind(1, papel);
        update.bind(2, passwordHash(senha));
        try {
            update.run();
        } catch (const RoutineError&) {
        }
    }
    s.papel = papel;
    sqlite3_result_null(ctx);
}

// Answers 1 or 0 from a configuration row. Without the row the answer is 1, but a row holding NULL
// or anything other than 1 or S (either case, spaces around it ignored) gives 0.
void visualizaFornecedorFavorecido(sqlite3_context* ctx, ConnectionState& s, Args)
{
    Statement q(s, Configuracao);
    q.bind(1, QStringLiteral("VISUALIZA_FORNECEDOR_FAVORECIDO"));
    if (!q.next()) {
        sqlite3_result_int(ctx, 1);
        return;
    }
    const QString valor = trimSpaces(q.text(0)).toUpper();
    sqlite3_result_int(ctx, valor == QLatin1String("1") || valor == QLatin1String("S") ? 1 : 0);
}

// Passes the text through userErrorMessage and touches no table, which is why it can be registered
// as pure.
void mensagemErro(sqlite3_context* ctx, ConnectionState&, Args argv)
{
    resultText(ctx, userErrorMessage(textArg(argv[0])));
}

// Stops the statement with exactly the caller's text (an empty one for null).
void erro(sqlite3_context*, ConnectionState&, Args argv)
{
    throw RoutineError{textArg(argv[0])};
}

void somaDias(sqlite3_context* ctx, ConnectionState&, Args argv)
{
    const std::optional<QDate> date = dateArg(argv[0]);
    const std::optional<double> days = numberArg(argv[1]);
    if (!date || !days) {
        sqlite3_result_null(ctx);
        return;
    }
    // Fractions of a day are cut toward zero: 2.9 adds 2 days and -2.9 takes off 2. Adding 2 to
    // 2024-02-28 gives 2024-03-01, as that February has 29 days.
    resultDate(ctx, date->addDays(static_cast<qint64>(std::trunc(*days))));
}

// Counts from the first date to the second, negative when the second is earlier: 2024-03-10 to
// 2024-03-01 gives -9. A NULL on either side gives NULL.
void diasEntre(sqlite3_context* ctx, ConnectionState&, Args argv)
{
    const std::optional<QDate> from = dateArg(argv[0]);
    const std::optional<QDate> to = dateArg(argv[1]);
    if (!from || !to)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int64(ctx, from->daysTo(*to));
}

void descricaoFornecedor(sqlite3_context* ctx, ConnectionState& s, Args argv)
{
    Statement q(s, Fornecedor);
    q.bind(1, codeArg(argv[0]));
    if (!q.next()) {
        sqlite3_result_null(ctx);
        return;
    }
    const bool fantasia = textArg(argv[1]).toUpper() == QLatin1String("F");
    // The trade name is used only when 'F' is asked for and the column is not NULL; otherwise the
    // company name is the answer. An unknown supplier has already given NULL.
    resultText(ctx, fantasia && !q.isNull(1) ? q.text(1) : q.text(0));
}

void vencimentoProrrogado(sqlite3_context* ctx, ConnectionState& s, Args argv)
{
    const std::optional<qint64> empresa = codeArg(argv[0]);
    std::optional<QDate> date = dateArg(argv[1]);
    if (!date) {
        sqlite3_result_null(ctx);
        return;
    }
    // Each tested day takes and releases the kept statement within the lambda, so the next day can
    // use it again. Without a company no day counts as a holiday and weekends alone move the date.
    auto holiday = [&](const QDate& day) {
        if (!empresa)
            return false;
        Statement q(s, Feriado);
        q.bind(1, empresa);
        q.bind(2, std::optional<QDate>(day));
        return q.next();
    };
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so 6 and 7 are the weekend, tested first
    // to save the lookup. Saturday 2024-03-09 moves to Monday the 11th, and to the 12th if that
    // Monday is a holiday. The limit of 366 steps ends the loop even when the table marks every
    // day.
    for (int steps = 0; steps < 366 && (date->dayOfWeek() >= 6 || holiday(*date)); ++steps)
        *date = date->addDays(1);
    resultDate(ctx, date);
}

// The index value itself, back from millionths: 1050000 gives 1.05, and an index without a quote
// gives 1.
void valorIndice(sqlite3_context* ctx, ConnectionState& s, Args argv)
{
    sqlite3_result_double(
        ctx, static_cast<double>(indexMillionths(s, codeArg(argv[0]), dateArg(argv[1]))) / 1e6);
}

// Counts the settlements up to and including the date, or all of them when the date is NULL.
void tituloReceberValorAberto(sqlite3_context* ctx, ConnectionState& s, Args argv)
{
    Statement q(s, TituloReceberAberto);
    q.bind(1, codeArg(argv[0]));
    q.bind(2, dateArg(argv[1]));
    resultCents(ctx, openCents(q));
}

void chequeValorAberto(sqlite3_context* ctx, ConnectionState& s, Args argv)
{
    Statement q(s, ChequeAberto);
    q.bind(1, codeArg(argv[0]));
    q.bind(2, dateArg(argv[1]));
    resultCents(ctx, openCents(q));
}

// Has no date argument, so every settlement counts whatever its day, and neither corrections nor
// the index enter the result.
void tituloPagarValorAberto(sqlite3_context* ctx, ConnectionState& s, Args argv)
{
    Statement q(s, TituloPagarAberto);
    q.bind(1, codeArg(argv[0]));
    resultCents(ctx, openCents(q));
}

// Open amount on a date, with corrections added and the index applied: the face less settlements
// plus corrections gives the base, which is then multiplied by the quote valid on that date.
void tituloPagarValorAtualizado(sqlite3_context* ctx, ConnectionState& s, Args argv)
{
    const std::optional<QDate> date = dateArg(argv[1]);
    qint64 base = 0;
    std::optional<qint64> index;
    {
        Statement q(s, TituloPagarAtualizado);
        q.bind(1, codeArg(argv[0]));
        q.bind(2, date);
        if (!q.next()) {
            resultCents(ctx, 0);
            return;
        }
        // The columns follow the query: 0 face, 1 index, 2 settled, 3 corrections. 1000.00 less
        // 200.00 plus 10.00 gives 81000 cents. Corrections go in before the floor at 0, so they
        // can offset settlements above the face.
        base = std::max<qint64>(0, q.cents(0) - q.cents(2) + q.cents(3));
        index = q.integer(1);
    }
    // cents x millionths, rounded back to cents with halves away from zero
    const decimal::Units product =
        static_cast<decimal::Units>(base) * indexMillionths(s, index, date);
    // Works on the magnitude because integer division cuts toward zero; adding half a million
    // first makes it round to the nearest cent. 10 cents at 1.05 is 10500000, plus 500000 is
    // 11000000, which gives 11 cents. The sign is put back afterwards.
    const decimal::Units magnitude = (product < 0 ? -product : product) + 500000;
    const qint64 cents = static_cast<qint64>(magnitude / 1000000);
    resultCents(ctx, product < 0 ? -cents : cents);
}

// A closing rule: the day of the month it cuts off on, and the days to payment after it.
struct RegraFechamento {
    // Day 1 and no extra days also stand in where a rule's row leaves the column NULL.
    int dia = 1;
    qint64 prazo = 0;
};

// The entity's own closing rule of the kind in the company, else the company's: each one search
// of the index by its whole key (one search for either, ordered, reads every rule of the company).
std::optional<RegraFechamento> regraFechamento(ConnectionState& s, Args argv)
{
    // The order of the list is the precedence: the company's rule is read only when the entity has
    // none. The arguments are company, entity and kind, in the order of the SQL call. A null
    // entity matches nothing in the first query and so falls to the company's rule.
    for (const Sql which : {FechamentoEntidade, FechamentoEmpresa}) {
        Statement q(s, which);
        q.bind(1, codeArg(argv[0]));
        q.bind(2, textArg(argv[2]).toUpper());
        if (which == FechamentoEntidade)
            q.bind(3, codeArg(argv[1]));
        if (q.next())
            return RegraFechamento{static_cast<int>(q.integer(0).value_or(1)),
                                   q.integer(1).value_or(0)};
    }
    return std::nullopt;
}

// Finds the last cut-off day on or before the base date. SALDO returns that day, DATA the day of
// payment after it. A null base or another mode gives NULL.
void retornaDataFechamento(sqlite3_context* ctx, ConnectionState& s, Args argv)
{
    const std::optional<QDate> base = dateArg(argv[3]);
    const QString modo = textArg(argv[4]).toUpper();
    if (!base || (modo != QLatin1String("DATA") && modo != QLatin1String("SALDO"))) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::optional<RegraFechamento> regra = regraFechamento(s, argv);
    if (!regra) {
        // Without a rule for the entity or the company, the base date comes back unchanged in both
        // modes.
        resultDate(ctx, base);
        return;
    }
    // With cut-off day 10 and 5 days to payment, a base of 2024-03-07 is before the 10th, so the
    // month steps back and the cut-off is 2024-02-10; SALDO gives that and DATA 2024-02-15. A base
    // of 2024-03-10 already counts for March.
    const QDate month = base->day() >= regra->dia ? *base : base->addMonths(-1);
    const QDate corte(month.year(), month.month(), regra->dia);
    resultDate(ctx, modo == QLatin1String("SALDO") ? corte : corte.addDays(regra->prazo));
}

// Balance at the end of the given day: the query takes only later entries off the kept sum. A kept
// 500.00 with 120.00 entered after the date gives 380.00. An account without a kept row or entries
// gives 0, since cents reads NULL as 0.
void saldoEntidade(sqlite3_context* ctx, ConnectionState& s, Args argv)
{
    Statement q(s, SaldoEntidade);
    q.bind(1, codeArg(argv[0]));
    q.bind(2, dateArg(argv[1]));
    q.bind(3, codeArg(argv[2]));
    q.bind(4, textArg(argv[3]).toUpper());
    resultCents(ctx, q.next() ? q.cents(0) : 0);
}

// Same reckoning as saldoEntidade, but keyed by representative and company, with no kind of
// account.
void saldoRepresentante(sqlite3_context* ctx, ConnectionState& s, Args argv)
{
    Statement q(s, SaldoRepresentante);
    q.bind(1, codeArg(argv[0]));
    q.bind(2, dateArg(argv[1]));
    q.bind(3, codeArg(argv[2]));
    resultCents(ctx, q.next() ? q.cents(0) : 0);
}

// Balance before the given day, so unlike saldoEntidade the day's own movements are left out.
// Column 1 already carries the minus sign: 500.00 in all, with 150.00 moved on or after the date,
// gives 50000 - 15000 = 35000 cents. A null date takes nothing off.
void saldoAnteriorConta(sqlite3_context* ctx, ConnectionState& s, Args argv)
{
    Statement q(s, SaldoConta);
    q.bind(1, codeArg(argv[0]));
    q.bind(2, dateArg(argv[1]));
    resultCents(ctx, q.next() ? q.cents(0) + q.cents(1) : 0);
}

// Sum of the payment's items; a payment without items gives 0, not NULL.
void totalPagarEletronico(sqlite3_context* ctx, ConnectionState& s, Args argv)
{
    Statement q(s, PagamentoEletronico);
    q.bind(1, codeArg(argv[0]));
    resultCents(ctx, q.next() ? q.cents(0) : 0);
}

// Marks an accounting entry as posted ('C') if the checks find nothing, and otherwise fails the
// calling statement. The reasons are not written here; gravaInconsistencia does that in a separate
// call.
void contabiliza(sqlite3_context* ctx, ConnectionState& s, Args argv)
{
    const std::optional<qint64> id = codeArg(argv[0]);
    const std::optional<Posting> posting = loadPosting(s, id);
    if (!posting)
        throw RoutineError{
            QStringLiteral("Lançamento contábil %1 não encontrado.").arg(nullText(id))};
    // An entry already posted is left alone and not checked again, so repeating the call does no
    // harm.
    if (posting->situacao == QLatin1String("C")) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::vector<QString> problems = inconsistencies(s, *posting);
    if (problems.empty()) {
        Statement update(s, MarcaContabilizado);
        update.bind(1, id);
        update.run();
        sqlite3_result_null(ctx);
        return;
    }
    // Must come before the throw: the error undoes the statement's changes in the database, and
    // this id in memory is what tells gravaInconsistencia which entry to explain.
    s.lancamentoRecusado = id;
    throw RoutineError{
        QStringLiteral("CTB_ONLINE: lançamento contábil %1 recusado com %2 inconsistência(s).")
            .arg(nullText(id))
            .arg(problems.size())};
}

// Writes one row per reason for the entry last refused. The reasons are worked out anew from the
// tables as they stand now, so an entry corrected in the meantime writes none. Without a refused
// entry, or if it no longer exists, nothing is written.
void gravaInconsistencia(sqlite3_context* ctx, ConnectionState& s, Args)
{
    if (s.lancamentoRecusado) {
        if (const std::optional<Posting> posting = loadPosting(s, s.lancamentoRecusado)) {
            for (const QString& problem : inconsistencies(s, *posting)) {
                // Built inside the loop so that the kept INSERT is reset after each reason; the
                // list itself was completed before the first insert.
                Statement insert(s, GravaInconsistencia);
                insert.bind(1, s.lancamentoRecusado);
                insert.bind(2, problem);
                insert.run();
            }
        }
    }
    sqlite3_result_null(ctx);
}

// Forgets the refused entry. Until this call or another refusal, the id stays, even if a later
// posting succeeds.
void zeraInconsistencia(sqlite3_context* ctx, ConnectionState& s, Args)
{
    s.lancamentoRecusado.reset();
    sqlite3_result_null(ctx);
}

// ---- registration ----------------------------------------------------------------------------

using Body = void (*)(sqlite3_context*, ConnectionState&, Args);

// Adapts a body to the C callback SQLite expects. As the body is a template argument, each routine
// gets a plain function pointer of its own. Exceptions must end here, because they cannot pass
// through SQLite's C code.
template <Body body> void entry(sqlite3_context* ctx, int, Args argv)
{
    auto* state = static_cast<ConnectionState*>(sqlite3_user_data(ctx));
    try {
        body(ctx, *state, argv);
    } catch (const RoutineError& e) {
        const QByteArray message = e.message.toUtf8();
        // SQLite copies the message, so the local byte array may go out of scope right after.
        sqlite3_result_error(ctx, message.constData(), static_cast<int>(message.size()));
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// arguments must cover every argv element the body reads, because entry drops the count; SQLite
// itself refuses calls with another number.
struct Routine {
    const char* name;
    int arguments;
    int flags;
    void (*function)(sqlite3_context*, int, Args);
};

constexpr int kReads = SQLITE_UTF8; // reads tables or state
// Deterministic lets SQLite evaluate a call with constant arguments once and reuse the result, so
// a body that reads tables or the connection's state does not belong in this group.
constexpr int kPure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS; // arguments only
// SQLITE_DIRECTONLY keeps these out of triggers, views and other schema expressions: they run only
// from a statement issued directly.
constexpr int kChanges = SQLITE_UTF8 | SQLITE_DIRECTONLY; // writes tables or state
// Not deterministic, so SQLite never evaluates it ahead of the branch that calls it.
constexpr int kRaises = SQLITE_UTF8 | SQLITE_INNOCUOUS;

// The first row is special: registerSqliteRoutines ties the lifetime of the shared state to it.
// The order of the others does not matter.
const Routine kRoutines[] = {
    {"kalmo__set_nls_parameters", 0, kChanges, entry<setNlsParameters>},
    {"kalmo__pkg_kalmo__set_empresa", 1, kChanges, entry<setEmpresa>},
    {"kalmo__pkg_kalmo__get_empresa", 0, kReads, entry<getEmpresa>},
    {"kalmo__set_role", 2, kChanges, entry<setRole>},
    {"kalmo__visualiza_fornecedor_favorecid", 0, kReads, entry<visualizaFornecedorFavorecido>},
    {"kalmo__pkg_erro__mensagem_erro", 1, kPure, entry<mensagemErro>},
    {"kalmo__erro", 1, kRaises, entry<erro>},
    {"kalmo__soma_dias", 2, kPure, entry<somaDias>},
    {"kalmo__dias_entre", 2, kPure, entry<diasEntre>},
    {"kalmo_mat__pkg_fornecedor__descricao_fornecedor", 2, kReads, entry<descricaoFornecedor>},
    {"kalmo_fin__pkg_financeiro__vencimento_prorrogado", 2, kReads, entry<vencimentoProrrogado>},
    {"kalmo_fin__valor_indice", 2, kReads, entry<valorIndice>},
    {"kalmo_fin__pkg_titulo_receber__valor_aberto", 2, kReads, entry<tituloReceberValorAberto>},
    {"kalmo_fin__pkg_titulo_pagar__valor_atualizado", 2, kReads, entry<tituloPagarValorAtualizado>},
    {"kalmo_fin__valor_aberto", 1, kReads, entry<tituloPagarValorAberto>},
    {"kalmo_fin__pkg_cheque_pre__valor_aberto", 2, kReads, entry<chequeValorAberto>},
    {"kalmo_fin__saldo_anterior", 2, kReads, entry<saldoAnteriorConta>},
    {"kalmo_fin__total_pagar_eletronico", 1, kReads, entry<totalPagarEletronico>},
    {"kalmo_fin__pkg_fechamento_comissao_frete__retorna_data_fechamento", 5, kReads,
     entry<retornaDataFechamento>},
    {"kalmo_ven__pkg_saldo_entidade__saldo_anterior", 4, kReads, entry<saldoEntidade>},
    {"kalmo_fin__pkg_saldo_representante__saldo_anterior", 3, kReads, entry<saldoRepresentante>},
    {"kalmo_fis__pkg_contabilizacao__contabiliza", 1, kChanges, entry<contabiliza>},
    {"kalmo_fis__pkg_inconsistencia_contabil__grava_inconsistencia", 0, kChanges,
     entry<gravaInconsistencia>},
    {"kalmo_fis__pkg_inconsistencia_contabil__zera_inconsistencia", 0, kChanges,
     entry<zeraInconsistencia>},
};

// Connections that carry the routines; a handle leaves the set when its connection closes.
QMutex g_registeredMutex;
// Keyed by the handle's address and guarded by g_registeredMutex, since it is shared by all
// connections of the process.
QSet<sqlite3*> g_registered;

// The address has to leave the set before the state goes, because SQLite may later give a new
// connection the same address, which would then be taken as registered and left without routines.
void deleteState(void* state)
{
    auto* connectionState = static_cast<ConnectionState*>(state);
    {
        QMutexLocker lock(&g_registeredMutex);
        g_registered.remove(connectionState->db);
    }
    delete connectionState;
}

// The kept statements must be finalised before SQLite can close the connection; the close trace
// comes first thing in sqlite3_close, before it checks for open statements.
int onTrace(unsigned event, void* state, void*, void*)
{
    if (event == SQLITE_TRACE_CLOSE)
        static_cast<ConnectionState*>(state)->finalizeStatements();
    return 0;
}

} // namespace

// Sets one open connection up; a second call for the same handle does nothing. Statements prepared
// afterwards, those of kSql included, resolve SUM to the decimal one registered here.
void registerSqliteRoutines(sqlite3* db)
{
    {
        QMutexLocker lock(&g_registeredMutex);
        // Test and insert happen under one lock, so two callers with the same handle cannot both
        // go on to register.
        if (g_registered.contains(db))
            return;
        g_registered.insert(db);
    }
    // round() as a decimal database rounds, in place of SQLite's binary one.
    sqlite3_create_function_v2(db, "round", 1, kPure, nullptr, decimalRound, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(db, "round", 2, kPure, nullptr, decimalRound, nullptr, nullptr,
                               nullptr);
    // sumValue fills both the final and the current-value slot, and sumInverse is what allows
    // sliding frames.
    sqlite3_create_window_function(db, "sum", 1, kPure, nullptr, sumStep, sumValue, sumValue,
                                   sumInverse, nullptr);
    // upper, lower and LIKE as PostgreSQL has them.
    registerSqliteTextFunctions(db);

    // The first routine owns the state: SQLite calls its destructor when the connection closes,
    // or at once when the registration fails.
    auto* state = new ConnectionState(db);
    const Routine& first = kRoutines[0];
    // When this fails, deleteState has already freed the state and taken the handle out of the
    // set, so the state must not be touched again, and a later call can try once more.
    if (sqlite3_create_function_v2(db, first.name, first.arguments, first.flags, state,
                                   first.function, nullptr, nullptr, deleteState) != SQLITE_OK)
        return;
    // These share the same state pointer but pass no destructor, so it is freed once, through the
    // first routine.
    for (const Routine& r : kRoutines)
        if (&r != &first)
            sqlite3_create_function_v2(db, r.name, r.arguments, r.flags, state, r.function, nullptr,
                                       nullptr, nullptr);
    // A connection has a single trace callback. Another sqlite3_trace_v2 call on this handle would
    // replace this one, and the kept statements would then still be open when sqlite3_close looks
    // for them.
    sqlite3_trace_v2(db, SQLITE_TRACE_CLOSE, onTrace, state);
}

} // namespace hostdb
