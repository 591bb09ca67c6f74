// The daily cash-flow query (or the analytic one) against its floor, on one database, printed
// as key=value lines:
//
//   kalmo-bench-cashflow --database URL --inicio DD/MM/AAAA --fim DD/MM/AAAA
//                        --data-base DD/MM/AAAA [--empresa-local N] [--runs N] [--sources]
//                        [--contar] [--explain] [--print real|floor] [--text FILE]
//                        [--consulta diario|analitico|resumo] [--linhas FILE]
//                        [--bare-xlsx FILE] [--bare-csv FILE]
//
// The floor is the same text with every host routine call replaced by the column the routine
// reads (an open value by the title's value, an extended date by the date it is given), so
// real / floor is what the routines cost the report. The parameters are those of the report with
// the overdue option and the four forecasts on, bound as the form binds them (--empresa-local:
// the local company, default 0, the whole group). Each run sends a text of its own (a numbered
// comment), so every run is planned afresh, as a report run is.
//
// --sources  times each CTE of the movement sources alone (the CTE materialized, its rows
//            counted), real and floor, to show where the time goes
// --contar   prints the rows each CTE of the sources gives (cte=NAME rows=N), real query
// --explain  prints the plans with their timings (PostgreSQL: EXPLAIN ANALYZE; SQLite: the query
//            plan), real and floor
// --print    writes the text of the real query (comments dropped) or of the floor and exits
// --consulta the query measured: diario (default), analitico (ordered by document, as the form
//            opens it) or resumo (the financial-group lists)
// --linhas   also writes every row of the real query to FILE, cells separated by "|"
// --bare-xlsx, --bare-csv
//            the floor of the exports: the real query streamed forward only through the
//            data-access layer, every row written as it comes by a bare loop, into a bare
//            libxlsxwriter workbook (constant memory, numbers as numbers, dates with a date
//            format) or a CSV file (cells as text, comma-separated); with --runs 0 the process
//            does nothing else, to be timed whole against kalmo-fluxo writing the same rows
// --text     takes the real query from FILE (say, a variant of what --print real wrote) instead of
//            the report's own, to try a change of the SQL before making it; the floor stays the
//            report's own
#include "cashflowsql.h"
#include "connection.h"
#include "database.h"
#include "dbutils.h"
#include "error.h"
#include "hostdb.h"
#include "query.h"
#include "session.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>
#include <xlsxwriter.h>

namespace
{

// A routine call of the report queries and what stands for it in the floor. The pattern matches
// whatever the whitespace between its words (no case distinction); "diario", "analitico" and
// "resumo" are how often it occurs in the daily, the analytic and the summary query, so a change
// of the report's SQL stops the bench instead of measuring something else. Calls nested in other
// calls come first, so the outer pattern sees the inner call already replaced.
struct Substitution {
    const char* pattern;
    const char* replacement;
    int diario;
    int analitico;
    int resumo;
};

const Substitution kSubstitutions[] = {
    // Dates moved by some days, then extended past weekends and holidays: the date given.
    {"kalmo.soma_dias(t.data_vencimento, COALESCE(ec.floating, 0))", "t.data_vencimento", 1, 1, 1},
    {"kalmo.soma_dias(ch.vencimento, COALESCE(pfc.floating_cheques, 0))", "ch.vencimento", 1, 1, 1},
    {"kalmo.soma_dias(fp.data, 0)", "fp.data", 4, 4, 4},
    {"kalmo.soma_dias(oc.data_abate, fpg.dias)", "oc.data_abate", 4, 4, 4},
    {"kalmo.soma_dias(oc.previsao_entrega, fpg.dias)", "oc.previsao_entrega", 1, 1, 1},
    {"kalmo_fin.pkg_financeiro.vencimento_prorrogado(NULLIF(d.chave, -1), d.data_bruta)",
     "d.data_bruta", 2, 2, 2},
    {"kalmo_fin.pkg_financeiro.vencimento_prorrogado(NULLIF(d.chave, -1), d.data_bruta)",
     "d.data_bruta", 1, 1, 1}, // the outer of the two nested calls, once the inner one is replaced
    // Closing dates: the base date given.
    {"KALMO_FIN.PKG_FECHAMENTO_COMISSAO_FRETE.RETORNA_DATA_FECHAMENTO(emp.codigo_empresa, "
     "b.id_entidade, b.fechamento, :data_base, 'SALDO')",
     ":data_base", 1, 1, 1},
    {"KALMO_FIN.PKG_FECHAMENTO_COMISSAO_FRETE.RETORNA_DATA_FECHAMENTO(r.codigo_empresa, "
     "rp.id_entidade, 'CV', :data_base, 'SALDO')",
     ":data_base", 1, 1, 1},
    {"KALMO_FIN.PKG_FECHAMENTO_COMISSAO_FRETE.RETORNA_DATA_FECHAMENTO(f.codigo_empresa, "
     "f.id_entidade, f.fechamento, :data_base, 'DATA')",
     ":data_base", 1, 1, 1},
    // Open and updated values: the document's value column.
    {"kalmo_fin.pkg_titulo_receber.valor_aberto(t.sequencial_titulo_receber, :data_base)",
     "t.valor", 1, 1, 1},
    {"kalmo_fin.pkg_titulo_receber.valor_aberto(c.sequencial_titulo_receber, :data_base)",
     "c.valor", 1, 1, 1},
    {"kalmo_fin.pkg_titulo_pagar.valor_atualizado(tp.sequencial_titulo_pagar, :data_base)",
     "tp.valor", 1, 1, 1},
    {"kalmo_fin.pkg_cheque_pre.valor_aberto(ch.sequencial_cheque_pre, :data_base)", "ch.valor", 1,
     1, 1},
    {"kalmo_fin.valor_aberto(tp.sequencial_titulo_pagar)", "tp.valor", 2, 2, 2},
    // Balances of current accounts: they sum rows of another table, so the entity's key column
    // stands for them (a number that keeps the row, as most balances do).
    {"kalmo_ven.pkg_saldo_entidade.saldo_anterior(b.id_entidade, :data_base, emp.codigo_empresa, "
     "b.tipo_conta)",
     "b.id_entidade", 1, 1, 1},
    {"kalmo_fin.pkg_saldo_representante.saldo_anterior(rp.codigo_representante, :data_base, "
     "r.codigo_empresa)",
     "rp.codigo_representante", 1, 1, 1},
    // Index quotes: the index code column the routine looks the quote up by.
    {"kalmo_fin.valor_indice(l.codigo_indice, :data_base)", "l.codigo_indice", 1, 1, 1},
    {"kalmo_fin.valor_indice(cc.moeda, :data_base)", "cc.moeda", 1, 1, 1},
    // Days since a Sunday, for the weekday's name: the line's integer order column.
    {"kalmo.dias_entre('1900-01-07', l.data)", "l.ordem", 1, 0, 0},
    // Days from the base date: the row's integer order column.
    {"kalmo.dias_entre(:data_base, a.data)", "a.ordem", 0, 1, 0},
    // The start less five days, for the overdue buckets: the start.
    {"kalmo.soma_dias(:data_inicial, -5)", ":data_inicial", 0, 3, 3},
    // A favoured supplier's display name: the supplier name column; the switch that asks for it:
    // a constant.
    {"kalmo_mat.pkg_fornecedor.DESCRICAO_FORNECEDOR(l.codigo_favorecido, 'R')", "f.razao_social", 0,
     1, 0},
    // The summaries stop on an account found twice with the host's error routine: no account is,
    // so nothing.
    {"kalmo.erro('Conta contábil ' || CAST(m1.conta_contabil AS VARCHAR(20)) || "
     "' repetida nos planos de contas da empresa ' || CAST(m1.codigo_empresa AS VARCHAR(20)) || "
     "'.')",
     "NULL", 0, 0, 1},
    {"kalmo.visualiza_fornecedor_favorecid", "1", 0, 1, 0},
};

[[noreturn]] void fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

// The text without its comments (switched-off blocks are comments too); string literals and
// quoted names are kept whole.
QString withoutComments(const QString& sql)
{
    QString out;
    out.reserve(sql.size());
    for (qsizetype i = 0; i < sql.size();) {
        const QChar c = sql[i];
        const QChar next = i + 1 < sql.size() ? sql[i + 1] : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype end = i + 1;
            while (end < sql.size() && sql[end] != c)
                ++end;
            out += QStringView(sql).mid(i, end + 1 - i); // a doubled quote reads as two literals
            i = end + 1;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            while (i < sql.size() && sql[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                fail(QStringLiteral("unterminated comment"));
            out += QLatin1Char(' ');
            i = end + 2;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

QRegularExpression patternOf(const QString& text)
{
    QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (QString& w : words)
        w = QRegularExpression::escape(w);
    return QRegularExpression(words.join(QStringLiteral("\\s+")),
                              QRegularExpression::CaseInsensitiveOption);
}

// The floor of a daily-query text without comments. Fails when a substitution does not occur as
// often as it should or when a host routine call is left.
QString floorText(QString sql, const QString& consulta)
{
    for (const Substitution& s : kSubstitutions) {
        const QRegularExpression re = patternOf(QString::fromUtf8(s.pattern));
        int found = 0;
        for (auto it = re.globalMatch(sql); it.hasNext(); it.next())
            ++found;
        const int expected = consulta == QLatin1String("analitico") ? s.analitico
                             : consulta == QLatin1String("resumo")  ? s.resumo
                                                                    : s.diario;
        if (found != expected) {
            fail(QStringLiteral("the cash-flow SQL changed: \"%1\" occurs %2 time(s), expected %3")
                     .arg(QString::fromUtf8(s.pattern))
                     .arg(found)
                     .arg(expected));
        }
        sql.replace(re, QString::fromUtf8(s.replacement));
    }
    static const QRegularExpression call(
        QStringLiteral("\\bkalmo[a-z_]*\\.(?:[a-z_]+\\.)?[a-z_]+\\s*\\(|\\bkalmo\\.visualiza_\\w+"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch left = call.match(sql);
    if (left.hasMatch())
        fail(QStringLiteral("the cash-flow SQL calls a host routine the floor does not replace: ") +
             sql.mid(left.capturedStart(), 120).simplified());
    return sql;
}

struct Options {
    QString database;
    QDate inicio, fim, dataBase;
    int empresaLocal = 0;
    int runs = 7;
    bool sources = false;
    bool contar = false;
    bool explain = false;
    QString print;
    QString textFile;
    QString consulta = QStringLiteral("diario");
    QString rowsFile;
    QString bareXlsx;
    QString bareCsv;
};

QDate dateArg(const QString& text, const char* name)
{
    const QDate d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        fail(QStringLiteral("--%1: not a date DD/MM/AAAA: %2").arg(QLatin1String(name), text));
    return d;
}

Options parse(const QStringList& args)
{
    Options o;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&]() -> QString {
            if (i + 1 >= args.size())
                fail(a + QStringLiteral(" needs a value"));
            return args[++i];
        };
        if (a == QLatin1String("--database"))
            o.database = value();
        else if (a == QLatin1String("--inicio"))
            o.inicio = dateArg(value(), "inicio");
        else if (a == QLatin1String("--fim"))
            o.fim = dateArg(value(), "fim");
        else if (a == QLatin1String("--data-base"))
            o.dataBase = dateArg(value(), "data-base");
        else if (a == QLatin1String("--empresa-local"))
            o.empresaLocal = value().toInt();
        else if (a == QLatin1String("--runs"))
            o.runs = std::max(0, value().toInt());
        else if (a == QLatin1String("--sources"))
            o.sources = true;
        else if (a == QLatin1String("--contar"))
            o.contar = true;
        else if (a == QLatin1String("--explain"))
            o.explain = true;
        else if (a == QLatin1String("--print"))
            o.print = value();
        else if (a == QLatin1String("--text"))
            o.textFile = value();
        else if (a == QLatin1String("--linhas"))
            o.rowsFile = value();
        else if (a == QLatin1String("--bare-xlsx"))
            o.bareXlsx = value();
        else if (a == QLatin1String("--bare-csv"))
            o.bareCsv = value();
        else if (a == QLatin1String("--consulta")) {
            o.consulta = value();
            if (!QStringList{QStringLiteral("diario"), QStringLiteral("analitico"),
                             QStringLiteral("resumo")}
                     .contains(o.consulta))
                fail(QStringLiteral("--consulta diario|analitico|resumo"));
        } else
            fail(QStringLiteral("unknown option ") + a);
    }
    if (o.print.isEmpty() &&
        (o.database.isEmpty() || !o.inicio.isValid() || !o.fim.isValid() || !o.dataBase.isValid()))
        fail(QStringLiteral(
            "usage: kalmo-bench-cashflow --database URL --inicio DD/MM/AAAA "
            "--fim DD/MM/AAAA --data-base DD/MM/AAAA [--empresa-local N] [--runs N] [--sources] "
            "[--contar] [--explain] [--print real|floor] [--text FILE] [--consulta "
            "diario|analitico|resumo]"));
    return o;
}

struct Result {
    double seconds = 0;
    int rows = 0;
    double total = 0; // sum of the receipts column, to compare engines and texts by eye
};

QVariantMap reportParams(const Options& o, int pendente)
{
    return {{QStringLiteral("empresa"), 0},
            {QStringLiteral("empresa_local"), o.empresaLocal},
            {QStringLiteral("data_inicial"), o.inicio},
            {QStringLiteral("data_final"), o.fim},
            {QStringLiteral("data_base"), o.dataBase},
            {QStringLiteral("saldo_inicial"), 0.0},
            {QStringLiteral("inclui_vencidos"), 1.0},
            {QStringLiteral("incluir_titulo_pendente_fluxo"), pendente},
            {QStringLiteral("previsao_compras"), QStringLiteral("S")},
            {QStringLiteral("previsao_gado"), QStringLiteral("S")},
            {QStringLiteral("previsao_comissao"), QStringLiteral("S")},
            {QStringLiteral("previsao_frete"), QStringLiteral("S")}};
}

// The text's parameters bound by name, as the form binds its queries; each must have a value.
void bindByName(db::Query& q, const QString& sql, const QVariantMap& params)
{
    q.setSqlText(sql);
    for (db::Param& p : q.params()) {
        bool bound = false;
        for (auto v = params.begin(); v != params.end(); ++v)
            if (v.key().compare(p.name(), Qt::CaseInsensitive) == 0) {
                p.setValue(v.value());
                bound = true;
            }
        if (!bound)
            fail(QStringLiteral("parameter not bound: ") + p.name());
    }
}

// The rows of an open query, the cells of each joined by the separator.
void writeCells(db::Query& q, const QString& separator,
                const std::function<void(const QString&)>& line)
{
    for (q.first(); !q.eof(); q.next()) {
        QStringList cells;
        for (int i = 0; i < q.fieldCount(); ++i)
            cells << q.field(i).asText();
        line(cells.join(separator));
    }
}

// Opens the text on the alias as the form opens its queries, parameters bound by name.
Result run(const QString& sql, const QVariantMap& params, const QString& moneyColumn = {})
{
    db::Query q;
    bindByName(q, sql, params);
    QElapsedTimer clock;
    clock.start();
    q.open();
    Result r;
    r.seconds = clock.nsecsElapsed() / 1e9;
    r.rows = q.recordCount();
    if (!moneyColumn.isEmpty())
        for (q.first(); !q.eof(); q.next())
            r.total += q.fieldByName(moneyColumn).asFloat();
    q.close();
    return r;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs the texts in turns (one warm-up each, then runs times), each run under a text of its own.
std::vector<std::vector<Result>> measure(const QStringList& texts, const QVariantMap& params,
                                         int runs, const QString& moneyColumn = {})
{
    std::vector<std::vector<Result>> results(texts.size());
    for (int i = 0; i <= runs; ++i)
        for (qsizetype t = 0; t < texts.size(); ++t) {
            const QString numbered = QStringLiteral("/* bench run %1 */\n").arg(i) + texts[t];
            const Result r = run(numbered, params, moneyColumn);
            if (i > 0)
                results[t].push_back(r);
        }
    return results;
}

double medianSeconds(const std::vector<Result>& rs)
{
    std::vector<double> s;
    for (const Result& r : rs)
        s.push_back(r.seconds);
    return median(s);
}

// A CTE of the sources: its name and where its head and body lie.
struct Cte {
    QString name;
    qsizetype headStart, bodyOpen, end; // name, its "(", one past its ")"
};

// The WITH list of the sources in a text without comments: from "with" to the end of the last
// CTE.
std::vector<Cte> ctes(const QString& sql)
{
    static const QRegularExpression with(QStringLiteral("\\bwith\\s+"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression head(
        QStringLiteral("\\G\\s*([a-z_][a-z0-9_]*)\\s+as\\s+(?:not\\s+)?(?:materialized\\s+)?\\("),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch w = with.match(sql);
    if (!w.hasMatch())
        fail(QStringLiteral("the cash-flow SQL has no WITH list of sources"));
    std::vector<Cte> list;
    qsizetype at = w.capturedEnd();
    for (;;) {
        const QRegularExpressionMatch h = head.match(sql, at, QRegularExpression::NormalMatch,
                                                     QRegularExpression::AnchorAtOffsetMatchOption);
        if (!h.hasMatch())
            fail(QStringLiteral("unexpected text in the WITH list at: ") +
                 sql.mid(at, 80).simplified());
        Cte c{h.captured(1), h.capturedStart(1), h.capturedEnd() - 1, 0};
        int depth = 0;
        qsizetype i = c.bodyOpen;
        for (; i < sql.size(); ++i) {
            const QChar ch = sql[i];
            if (ch == QLatin1Char('\'')) {
                i = sql.indexOf(QLatin1Char('\''), i + 1);
                if (i < 0)
                    fail(QStringLiteral("unterminated string"));
            } else if (ch == QLatin1Char('(')) {
                ++depth;
            } else if (ch == QLatin1Char(')') && --depth == 0) {
                break;
            }
        }
        c.end = i + 1;
        list.push_back(c);
        at = c.end;
        while (at < sql.size() && sql[at].isSpace())
            ++at;
        if (at < sql.size() && sql[at] == QLatin1Char(','))
            ++at;
        else
            break;
    }
    return list;
}

// "with <every CTE> select count(*) from <name>", that CTE materialized so that all its columns
// (routine calls included) are worked out.
QString sourceQuery(const QString& sql, const Cte& target)
{
    const std::vector<Cte> list = ctes(sql);
    QString text;
    for (const Cte& c : list) {
        text += text.isEmpty() ? QStringLiteral("with ") : QStringLiteral(",\n");
        text += c.name == target.name ? c.name + QStringLiteral(" as materialized ")
                                      : sql.mid(c.headStart, c.bodyOpen - c.headStart);
        text += sql.mid(c.bodyOpen, c.end - c.bodyOpen);
    }
    return text + QStringLiteral("\nselect count(*) as n from ") + target.name;
}

void printPlan(const QString& title, const QString& sql, const QVariantMap& params,
               db::Engine engine)
{
    const QString prefix = engine == db::Engine::PostgreSQL
                               ? QStringLiteral("EXPLAIN (ANALYZE, BUFFERS) ")
                               : QStringLiteral("EXPLAIN QUERY PLAN ");
    db::Query q;
    bindByName(q, prefix + sql, params);
    q.open();
    std::printf("---- plan: %s\n", qPrintable(title));
    writeCells(q, QStringLiteral(" "),
               [](const QString& line) { std::printf("%s\n", qPrintable(line)); });
    std::fflush(stdout);
}

// Times the report query and its floor in turns and prints medians and the ratio.
void timeReport(const QString& real, const QString& floor, const QVariantMap& params, int runs,
                const char* engineName, const QString& moneyColumn)
{
    const auto results = measure({real, floor}, params, runs, moneyColumn);
    for (size_t t = 0; t < 2; ++t) {
        std::vector<double> s;
        for (const Result& r : results[t])
            s.push_back(r.seconds);
        std::printf("engine=%s query=%s runs=%d median_s=%.4f min_s=%.4f max_s=%.4f rows=%d "
                    "receita=%.2f\n",
                    engineName, t == 0 ? "real" : "floor", runs, median(s),
                    *std::min_element(s.begin(), s.end()), *std::max_element(s.begin(), s.end()),
                    results[t].front().rows, results[t].front().total);
    }
    std::printf("engine=%s ratio=%.2f\n", engineName,
                medianSeconds(results[0]) / medianSeconds(results[1]));
    std::fflush(stdout);
}

// Times each CTE of the sources alone, real and floor.
void timeSources(const QString& plain, const QString& floor, const QVariantMap& params, int runs,
                 const char* engineName)
{
    const std::vector<Cte> realCtes = ctes(plain);
    const std::vector<Cte> floorCtes = ctes(floor);
    for (const Cte& c : realCtes) {
        // By name: a variant of the text (--text) may have CTEs the floor lacks.
        const auto f = std::find_if(floorCtes.begin(), floorCtes.end(),
                                    [&](const Cte& x) { return x.name == c.name; });
        QStringList texts{sourceQuery(plain, c)};
        if (f != floorCtes.end())
            texts << sourceQuery(floor, *f);
        const auto rs = measure(texts, params, runs);
        const double a = medianSeconds(rs[0]);
        if (rs.size() < 2) {
            std::printf("engine=%s source=%s real_s=%.4f\n", engineName, qPrintable(c.name), a);
        } else {
            const double b = medianSeconds(rs[1]);
            std::printf("engine=%s source=%s real_s=%.4f floor_s=%.4f ratio=%.2f\n", engineName,
                        qPrintable(c.name), a, b, b > 0 ? a / b : 0.0);
        }
        std::fflush(stdout);
    }
}

// The rows each CTE of the sources gives, in the real query.
void countSources(const QString& plain, const QVariantMap& params, const char* engineName)
{
    for (const Cte& c : ctes(plain)) {
        db::Query q;
        bindByName(q, sourceQuery(plain, c), params);
        q.open();
        std::printf("engine=%s cte=%s rows=%lld\n", engineName, qPrintable(c.name),
                    static_cast<long long>(q.field(0).asFloat()));
    }
    std::fflush(stdout);
}

// Every row of the real query streamed to a file, its cells joined by the separator: "|" to
// compare engines row by row; "," as the floor of the CSV export.
void writeRows(const QString& sql, const QVariantMap& params, const QString& path,
               const QString& separator)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(QStringLiteral("cannot write ") + path);
    db::Query q;
    bindByName(q, sql, params);
    q.open(db::Query::FetchMode::ForwardOnly);
    writeCells(q, separator, [&](const QString& line) { file.write(line.toUtf8() + "\r\n"); });
}

// The workbook floor: the query streamed into a bare libxlsxwriter workbook.
void writeBareXlsx(const QString& sql, const QVariantMap& params, const QString& path)
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray name = QFile::encodeName(path);
    lxw_workbook* book = workbook_new_opt(name.constData(), &options);
    if (!book)
        fail(QStringLiteral("cannot write ") + path);
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "dd/mm/yyyy");
    db::Query q;
    bindByName(q, sql, params);
    q.open(db::Query::FetchMode::ForwardOnly);
    const std::vector<db::Column>& columns = q.columns();
    for (int c = 0; c < q.fieldCount(); ++c)
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c),
                               columns[static_cast<size_t>(c)].name.toUtf8().constData(), nullptr);
    const QDate epoch(1899, 12, 30);
    lxw_row_t row = 1;
    for (q.first(); !q.eof(); q.next(), ++row) {
        for (int c = 0; c < q.fieldCount(); ++c) {
            const db::Field& f = q.field(c);
            if (f.isNull())
                continue;
            const auto col = static_cast<lxw_col_t>(c);
            switch (columns[static_cast<size_t>(c)].type) {
            case db::FieldType::Float:
            case db::FieldType::Integer:
                worksheet_write_number(sheet, row, col, f.asFloat(), nullptr);
                break;
            case db::FieldType::Date:
            case db::FieldType::DateTime:
                worksheet_write_number(sheet, row, col,
                                       static_cast<double>(epoch.daysTo(f.asDate())), dateFormat);
                break;
            default:
                worksheet_write_string(sheet, row, col, f.asText().toUtf8().constData(), nullptr);
            }
        }
    }
    if (workbook_close(book) != LXW_NO_ERROR)
        fail(QStringLiteral("cannot write ") + path);
}

// The analytic query as the form opens it ordered by document.
QString analiticoPorDocumento()
{
    db::Query q;
    q.setSqlText(cashflow::queryText(cashflow::Sql::RelatorioAnalitico));
    AlternaBlocosSQL(
        q, {QStringLiteral("DOCUMENTO"), QStringLiteral("ENTIDADE"), QStringLiteral("DATA")},
        false);
    AlternaBlocosSQL(q, {QStringLiteral("DOCUMENTO")}, true);
    return q.sqlText();
}

int pendenteDaEmpresa(int empresa)
{
    db::Query q;
    q.setSqlText(cashflow::queryText(cashflow::Sql::ParametroFluxo));
    q.paramByName(QStringLiteral("codigo_empresa")).setInteger(empresa);
    q.open();
    return q.eof() ? 0 : static_cast<int>(q.field(0).asInteger());
}

int benchMain(const Options& o)
{
    // The floor always comes from the report's own text, so a variant meets the same yardstick.
    QString real = o.consulta == QLatin1String("analitico") ? analiticoPorDocumento()
                   : o.consulta == QLatin1String("resumo")
                       ? cashflow::queryText(cashflow::Sql::Resumo)
                       : cashflow::queryText(cashflow::Sql::Relatorio);
    const QString floor = floorText(withoutComments(real), o.consulta);
    if (!o.textFile.isEmpty()) {
        QFile file(o.textFile);
        if (!file.open(QIODevice::ReadOnly))
            fail(QStringLiteral("cannot read ") + o.textFile);
        real = QString::fromUtf8(file.readAll());
    }
    const QString plain = withoutComments(real);
    if (o.print == QLatin1String("real") || o.print == QLatin1String("floor")) {
        std::printf("%s\n", qPrintable(o.print == QLatin1String("real") ? plain : floor));
        return 0;
    }
    if (!o.print.isEmpty())
        fail(QStringLiteral("--print real|floor"));

    hostdb::install();
    const std::unique_ptr<db::Connection> connection =
        db::Session::defaultSession().connect(o.database);
    db::Database alias(QStringLiteral("Data_Base"));
    alias.adoptHandle(connection->handle());
    const db::Engine engine = connection->engine();
    const char* engineName = engine == db::Engine::PostgreSQL ? "postgresql" : "sqlite";

    // The financial parameter of the local company, or of the current company (the head
    // office, code 1, in a batch run) when the report covers them all.
    const QVariantMap params =
        reportParams(o, pendenteDaEmpresa(o.empresaLocal ? o.empresaLocal : 1));

    if (!o.rowsFile.isEmpty())
        writeRows(plain, params, o.rowsFile, QStringLiteral("|"));
    if (!o.bareXlsx.isEmpty())
        writeBareXlsx(plain, params, o.bareXlsx);
    if (!o.bareCsv.isEmpty())
        writeRows(plain, params, o.bareCsv, QStringLiteral(","));
    if (o.runs > 0)
        timeReport(real, floor, params, o.runs, engineName,
                   o.consulta == QLatin1String("resumo") ? QStringLiteral("VALOR")
                                                         : QStringLiteral("VALOR_RECEITA"));
    if (o.sources)
        timeSources(plain, floor, params, std::max(1, o.runs / 2), engineName);
    if (o.contar)
        countSources(plain, params, engineName);
    if (o.explain) {
        printPlan(QStringLiteral("real"), plain, params, engine);
        printPlan(QStringLiteral("floor"), floor, params, engine);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        return benchMain(parse(app.arguments()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kalmo-bench-cashflow: %s\n", e.what());
        return 1;
    }
}
