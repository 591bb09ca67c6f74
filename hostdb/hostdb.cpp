#include "hostdb.h"

#include "connection.h"
#include "dialect.h"
#include "error.h"
#include "role.h"
#include "routines_sqlite.h"
#include "sqliteextension.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <array>
#include <crypt.h>

namespace hostdb
{

namespace
{

QString resourceText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw db::DatabaseError(QStringLiteral("Host database script missing: %1").arg(path));
    return QString::fromUtf8(file.readAll());
}

// Splits a script into its statements at the semicolons outside comments and string literals;
// chunks that hold only blanks and comments are dropped.
QStringList statements(const QString& script)
{
    QStringList result;
    QString current;
    bool hasCode = false;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script.at(i);
        const QChar next = i + 1 < script.size() ? script.at(i + 1) : QChar();
        if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            const qsizetype end = script.indexOf(QLatin1Char('\n'), i);
            i = (end < 0 ? script.size() : end) - 1;
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = script.indexOf(QStringLiteral("*/"), i + 2);
            i = (end < 0 ? script.size() : end + 2) - 1;
            continue;
        }
        if (c == QLatin1Char('\'')) { // a literal, with '' for a quote inside
            qsizetype end = i + 1;
            while (end < script.size()) {
                if (script.at(end) == QLatin1Char('\'')) {
                    if (end + 1 < script.size() && script.at(end + 1) == QLatin1Char('\'')) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            current += script.mid(i, end - i + 1);
            hasCode = true;
            i = end;
            continue;
        }
        if (c == QLatin1Char(';')) {
            if (hasCode)
                result << current.trimmed();
            current.clear();
            hasCode = false;
            continue;
        }
        current += c;
        hasCode = hasCode || !c.isSpace();
    }
    if (hasCode)
        result << current.trimmed();
    return result;
}

// The totals kept of a table of rows (settlements, corrections, daily rows, account entries):
// the table that keeps them and its key, the total and latest-date columns, the rows' table,
// amount and date. A document (a title, a cheque, an account) keeps the totals of its own rows
// in its row; a table of sums (saldo) has a row per key of several columns (listed with commas)
// that the triggers make as the key's first row arrives, rows without one of the keys counting
// nowhere. The same list, in the same order, as the PostgreSQL triggers, refaz_totais and
// refaz_saldos of routines_pg.sql.
struct Totais {
    const char *documentos, *chave, *total, *data, *linhas, *valor, *dataLinha;
    bool saldo = false;
};
constexpr Totais totais[] = {
    {"kalmo_fin.titulo_receber", "sequencial_titulo_receber", "valor_baixado", "data_ultima_baixa",
     "kalmo_fin.baixa_titulo_receber", "valor_baixa", "data_baixa"},
    {"kalmo_fin.titulo_pagar", "sequencial_titulo_pagar", "valor_baixado", "data_ultima_baixa",
     "kalmo_fin.baixa_titulo_pagar", "valor_baixa", "data_baixa"},
    {"kalmo_fin.titulo_pagar", "sequencial_titulo_pagar", "valor_corrigido", "data_ultima_correcao",
     "kalmo_fin.correcao_titulo_pagar", "valor_correcao", "data_correcao"},
    {"kalmo_fin.cheque_pre", "sequencial_cheque_pre", "valor_baixado", "data_ultima_baixa",
     "kalmo_fin.baixa_cheque_pre", "valor_baixa", "data_baixa"},
    {"kalmo_fin.conta_corrente", "sequencial_conta_corrente", "saldo_movimentos",
     "data_ultimo_movimento", "kalmo_fin.saldo_conta", "valor_movimento", "data"},
    {"kalmo_ven.saldo_conta_corrente_entidade", "id_entidade,codigo_empresa,tipo", "saldo",
     "data_ultimo_lancamento", "kalmo_ven.conta_corrente_entidade", "valor_saldo", "data", true},
    {"kalmo_fin.saldo_conta_corrente_agente", "codigo_representante,codigo_empresa", "saldo",
     "data_ultimo_lancamento", "kalmo_fin.conta_corrente_agente", "valor_saldo", "data", true},
};

QString sqliteName(const char* table)
{
    return QString::fromLatin1(table).replace(QLatin1Char('.'), QLatin1String("__"));
}

// The key columns joined by the separator, each written by the pattern (%1 the column).
QString chaves(const Totais& t, const QString& pattern, const char* separator)
{
    QStringList parts;
    for (const QString& c : QString::fromLatin1(t.chave).split(QLatin1Char(',')))
        parts << QString(pattern).arg(c);
    return parts.join(QLatin1String(separator));
}

// Fills a template's %D (documents), %K (key columns), %M (the NEW row's keys), %O and %N (the
// key matched to the OLD and NEW row), %R (to the row r), %P and %Q (the NEW row's, the row's
// keys all present), %T (total), %A (latest date), %L (rows), %V (amount) and %E (row date) with
// the SQLite names of one entry.
QString sqliteTotais(const Totais& t, QString text)
{
    return text.replace(QLatin1String("%D"), sqliteName(t.documentos))
        .replace(QLatin1String("%K"), chaves(t, QStringLiteral("%1"), ", "))
        .replace(QLatin1String("%M"), chaves(t, QStringLiteral("NEW.%1"), ", "))
        .replace(QLatin1String("%O"), chaves(t, QStringLiteral("%1 = OLD.%1"), " AND "))
        .replace(QLatin1String("%N"), chaves(t, QStringLiteral("%1 = NEW.%1"), " AND "))
        .replace(QLatin1String("%R"),
                 chaves(t,
                        QLatin1String("r.%1 = ") + sqliteName(t.documentos) + QLatin1String(".%1"),
                        " AND "))
        .replace(QLatin1String("%P"), chaves(t, QStringLiteral("NEW.%1 IS NOT NULL"), " AND "))
        .replace(QLatin1String("%Q"), chaves(t, QStringLiteral("%1 IS NOT NULL"), " AND "))
        .replace(QLatin1String("%T"), QLatin1String(t.total))
        .replace(QLatin1String("%A"), QLatin1String(t.data))
        .replace(QLatin1String("%L"), sqliteName(t.linhas))
        .replace(QLatin1String("%V"), QLatin1String(t.valor))
        .replace(QLatin1String("%E"), QLatin1String(t.dataLinha));
}

// The day of a cattle purchase order's first settlement that stands (docs/host-database.md), for
// the order being updated; the same as kalmo_pec.data_acerto_ordem of routines_pg.sql.
const QLatin1String dataAcertoOrdem(
    "(SELECT MIN(a.data) FROM kalmo_pec__acerto a WHERE a.id_ordem_compra_gado = "
    "kalmo_pec__ordem_compra_gado.id_ordem_compra_gado AND a.cancelado = 0 AND (EXISTS (SELECT 1 "
    "FROM "
    "kalmo_pec__acerto_forma_pagamento afp JOIN kalmo_fin__titulo_pagar tp ON "
    "tp.sequencial_titulo_pagar = afp.sequencial_titulo_pagar WHERE afp.id_acerto = a.id_acerto) "
    "OR EXISTS (SELECT 1 FROM kalmo_pec__acerto_nota_fiscal anf JOIN kalmo_mat__vencimentos_nota "
    "vn ON vn.sequencial_nota_entrada = anf.sequencial_nota_entrada JOIN kalmo_fin__titulo_pagar "
    "tp ON tp.sequencial_titulo_pagar = vn.sequencial_titulo_pagar WHERE anf.id_acerto = "
    "a.id_acerto AND anf.tipo_nota <> 'C')))");

// Works the day out anew for the orders the subquery gives (every order without one). No alias:
// SQLite's triggers take none for the table they update.
QString refazDataAcerto(const QString& ordens = {})
{
    return QLatin1String("UPDATE kalmo_pec__ordem_compra_gado SET data_acerto = ") +
           dataAcertoOrdem + QLatin1String(" WHERE ") +
           (ordens.isEmpty()
                ? QString()
                : QLatin1String("id_ordem_compra_gado IN (") + ordens + QLatin1String(") AND ")) +
           QLatin1String("data_acerto IS NOT ") + dataAcertoOrdem;
}

// SQLite's triggers that keep the totals: as PostgreSQL's, each write moves the total by the
// difference (rounded to the cent, SQLite adding binary fractions) and the latest date only grows;
// a table of sums gets the key's row first. And those that keep the cattle orders' day of
// settlement: the orders a row touches get it anew.
void createSqliteTotais(db::Connection& connection)
{
    static const QLatin1String menos("UPDATE %D SET %T = round(%T - OLD.%V, 2) WHERE %O;");
    static const QLatin1String cria("INSERT OR IGNORE INTO %D (%K) SELECT %M WHERE %P;");
    static const QLatin1String mais(
        "UPDATE %D SET %T = round(%T + NEW.%V, 2), "
        "%A = CASE WHEN %A >= NEW.%E THEN %A ELSE COALESCE(NEW.%E, %A) END WHERE %N;");
    QStringList ddl;
    for (const Totais& t : totais) {
        const QString soma = t.saldo ? cria + QLatin1Char(' ') + mais : QString(mais);
        ddl << sqliteTotais(t,
                            QLatin1String("CREATE TRIGGER %L_totais_i AFTER INSERT ON %L BEGIN ") +
                                soma + QLatin1String(" END"))
            << sqliteTotais(t,
                            QLatin1String("CREATE TRIGGER %L_totais_u AFTER UPDATE ON %L BEGIN ") +
                                menos + QLatin1Char(' ') + soma + QLatin1String(" END"))
            << sqliteTotais(t,
                            QLatin1String("CREATE TRIGGER %L_totais_d AFTER DELETE ON %L BEGIN ") +
                                menos + QLatin1String(" END"));
    }
    // Table, and for a row R (OLD or NEW) the orders it touches.
    const std::pair<const char*, const char*> acertos[] = {
        {"kalmo_pec__acerto", "SELECT R.id_ordem_compra_gado"},
        {"kalmo_pec__acerto_forma_pagamento",
         "SELECT a.id_ordem_compra_gado FROM kalmo_pec__acerto a WHERE a.id_acerto = R.id_acerto"},
        {"kalmo_pec__acerto_nota_fiscal",
         "SELECT a.id_ordem_compra_gado FROM kalmo_pec__acerto a WHERE a.id_acerto = R.id_acerto"},
        {"kalmo_mat__vencimentos_nota",
         "SELECT a.id_ordem_compra_gado FROM kalmo_pec__acerto_nota_fiscal anf JOIN "
         "kalmo_pec__acerto a ON a.id_acerto = anf.id_acerto WHERE anf.sequencial_nota_entrada = "
         "R.sequencial_nota_entrada"},
        {"kalmo_fin__titulo_pagar",
         "SELECT a.id_ordem_compra_gado FROM kalmo_pec__acerto_forma_pagamento afp JOIN "
         "kalmo_pec__acerto a ON a.id_acerto = afp.id_acerto WHERE afp.sequencial_titulo_pagar = "
         "R.sequencial_titulo_pagar UNION SELECT a.id_ordem_compra_gado FROM "
         "kalmo_mat__vencimentos_nota vn JOIN kalmo_pec__acerto_nota_fiscal anf ON "
         "anf.sequencial_nota_entrada = vn.sequencial_nota_entrada JOIN kalmo_pec__acerto a ON "
         "a.id_acerto = anf.id_acerto WHERE vn.sequencial_titulo_pagar = "
         "R.sequencial_titulo_pagar"},
    };
    for (const auto& [tabela, ordens] : acertos) {
        const QString t = QLatin1String(tabela);
        const QString antigas =
            QString::fromLatin1(ordens).replace(QLatin1String("R."), QLatin1String("OLD."));
        const QString novas =
            QString::fromLatin1(ordens).replace(QLatin1String("R."), QLatin1String("NEW."));
        ddl << QStringLiteral("CREATE TRIGGER %1_data_acerto_i AFTER INSERT ON %1 BEGIN %2; END")
                   .arg(t, refazDataAcerto(novas));
        // A payable's updates are left out: the kept totals update it on every settlement, and
        // its key does not change.
        if (t != QLatin1String("kalmo_fin__titulo_pagar"))
            ddl << QStringLiteral(
                       "CREATE TRIGGER %1_data_acerto_u AFTER UPDATE ON %1 BEGIN %2; %3; END")
                       .arg(t, refazDataAcerto(antigas), refazDataAcerto(novas));
        ddl << QStringLiteral("CREATE TRIGGER %1_data_acerto_d AFTER DELETE ON %1 BEGIN %2; END")
                   .arg(t, refazDataAcerto(antigas));
    }
    // An order written after its settlements gets its day as it is written.
    ddl << QStringLiteral("CREATE TRIGGER kalmo_pec__ordem_compra_gado_data_acerto_i AFTER INSERT "
                          "ON kalmo_pec__ordem_compra_gado BEGIN %1; END")
               .arg(refazDataAcerto(QStringLiteral("SELECT NEW.id_ordem_compra_gado")));
    connection.execScript(ddl.join(QStringLiteral(";\n")));
}

void sqliteInitializer(sqlite3* handle)
{
    registerSqliteRoutines(handle);
}

// The host database's schemas, and the first parts the SQL maps.
const QStringList& schemas()
{
    static const QStringList names = {QStringLiteral("kalmo"),     QStringLiteral("kalmo_fin"),
                                      QStringLiteral("kalmo_fis"), QStringLiteral("kalmo_ger"),
                                      QStringLiteral("kalmo_ven"), QStringLiteral("kalmo_pdv"),
                                      QStringLiteral("kalmo_mat"), QStringLiteral("kalmo_pec")};
    return names;
}

} // namespace

QString legacyPasswordHash(const QString& salt, const QString& password)
{
    return QString::fromLatin1(
        QCryptographicHash::hash((salt + password).toUtf8(), QCryptographicHash::Sha256).toHex());
}

bool isLegacyPasswordHash(const QString& stored)
{
    return !stored.startsWith(QLatin1String("$2"));
}

QString passwordHash(const QString& password)
{
    // "$2a$", the variant pgcrypto reads as well, so both engines check the same value.
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn("$2a$", kPasswordHashCost, nullptr, 0, setting, sizeof setting))
        throw db::DatabaseError(QStringLiteral("Não foi possível gerar o sal da senha."));
    crypt_data data{};
    const char* hash = crypt_r(password.toUtf8().constData(), setting, &data);
    if (!hash || hash[0] == '*')
        throw db::DatabaseError(QStringLiteral("Não foi possível calcular o hash da senha."));
    return QString::fromLatin1(hash);
}

bool passwordMatches(const QString& stored, const QString& salt, const QString& password)
{
    QByteArray computed;
    if (isLegacyPasswordHash(stored)) {
        computed = legacyPasswordHash(salt, password).toLatin1();
    } else {
        crypt_data data{};
        const char* hash =
            crypt_r(password.toUtf8().constData(), stored.toLatin1().constData(), &data);
        if (!hash || hash[0] == '*')
            return false;
        computed = hash;
    }
    // Compared in full whatever the first difference, so timing tells nothing.
    const QByteArray expected = stored.toLatin1();
    if (computed.size() != expected.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < expected.size(); ++i)
        difference |= static_cast<unsigned char>(computed[i] ^ expected[i]);
    return difference == 0;
}

void install()
{
    db::registerHostNames({schemas(),
                           {QStringLiteral("kalmo.visualiza_fornecedor_favorecid"),
                            QStringLiteral("kalmo.set_nls_parameters")}});
    db::registerSqliteInitializer(sqliteInitializer);
}

bool isEmpty(db::Connection& connection)
{
    // The schema names are our own constants, not outside input.
    QStringList names;
    for (const QString& schema : schemas())
        names << (connection.engine() == db::Engine::PostgreSQL
                      ? QStringLiteral("'%1'").arg(schema)
                      : QStringLiteral("substr(name, 1, %1) = '%2__'")
                            .arg(schema.size() + 2)
                            .arg(schema));
    const db::RowSet rows =
        connection.engine() == db::Engine::PostgreSQL
            ? connection.execNative(QStringLiteral("SELECT count(*) FROM information_schema.tables "
                                                   "WHERE table_schema IN (%1)")
                                        .arg(names.join(QLatin1Char(','))),
                                    {})
            : connection.execNative(QStringLiteral("SELECT count(*) FROM sqlite_master "
                                                   "WHERE type = 'table' AND (%1)")
                                        .arg(names.join(QStringLiteral(" OR "))),
                                    {});
    return rows.rows.empty() || db::variantToInteger(rows.rows.front().front()) == 0;
}

void createSchema(db::Connection& connection)
{
    const bool postgres = connection.engine() == db::Engine::PostgreSQL;
    if (postgres) {
        QStringList ddl;
        for (const QString& schema : schemas())
            ddl << QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(schema);
        connection.execScript(ddl.join(QStringLiteral(";\n")));
    }
    for (const QString& statement :
         statements(resourceText(QStringLiteral(":/hostdb/schema.sql")))) {
        try {
            connection.exec(statement);
        } catch (const db::DatabaseError& e) {
            throw db::DatabaseError(e.message() + QStringLiteral("\nin: ") +
                                    statement.section(QLatin1Char('\n'), 0, 0));
        }
    }
    // PostgreSQL keeps its routines in the database; SQLite's live in the process, registered on
    // each connection (install()), here also on this one if it was opened before install().
    if (postgres)
        connection.execScript(resourceText(QStringLiteral(":/hostdb/routines_pg.sql")));
    else
        createSqliteTotais(connection);
    createTextFunctions(connection);
}

namespace
{

// PostgreSQL's calls that work the kept values out anew: every list, or the tables of sums alone.
QStringList refazPostgres(bool soSaldos)
{
    QStringList calls;
    for (const Totais& t : totais)
        if (t.saldo || !soSaldos)
            calls << QStringLiteral("SELECT kalmo_fin.%1('%2', '%3', '%4', '%5', '%6', '%7', '%8')")
                         .arg(QLatin1String(t.saldo ? "refaz_saldos" : "refaz_totais"),
                              QLatin1String(t.documentos), QLatin1String(t.chave),
                              QLatin1String(t.total), QLatin1String(t.data),
                              QLatin1String(t.linhas), QLatin1String(t.valor),
                              QLatin1String(t.dataLinha));
    calls << QStringLiteral("SELECT kalmo_pec.refaz_data_acerto(NULL)");
    return calls;
}

} // namespace

void refazTotais(db::Connection& connection)
{
    if (connection.engine() == db::Engine::PostgreSQL) {
        connection.execScript(refazPostgres(false).join(QStringLiteral(";\n")));
        return;
    }
    // The sums through the host database's exact sum (registered on the connection).
    QStringList updates;
    for (const Totais& t : totais)
        updates << sqliteTotais(
            t, t.saldo ? QStringLiteral("DELETE FROM %D; INSERT INTO %D (%K, %T, %A) SELECT %K, "
                                        "round(sum(%V), 2), max(%E) FROM %L WHERE %Q GROUP BY %K")
                       : QStringLiteral(
                             "UPDATE %D SET %T = COALESCE((SELECT round(sum(r.%V), 2) FROM %L r "
                             "WHERE %R), 0), %A = (SELECT max(r.%E) FROM %L r WHERE %R)"));
    updates << refazDataAcerto();
    connection.execScript(updates.join(QStringLiteral(";\n")));
}

void beginLoad(db::Connection& connection)
{
    if (connection.engine() == db::Engine::PostgreSQL)
        connection.execScript(QStringLiteral("SELECT kalmo_fin.liga_gatilhos_carga(false)"));
}

void endLoad(db::Connection& connection)
{
    if (connection.engine() != db::Engine::PostgreSQL)
        return;
    connection.execScript(QStringLiteral("SELECT kalmo_fin.liga_gatilhos_carga(true);\n") +
                          refazPostgres(true).join(QStringLiteral(";\n")));
}

void createTextFunctions(db::Connection& connection)
{
    if (connection.engine() == db::Engine::PostgreSQL) {
        connection.execScript(resourceText(QStringLiteral(":/hostdb/text_pg.sql")));
    } else {
        install();
        db::initializeSqlite(connection);
    }
}

void setRolePassword(db::Connection& connection, const QString& password)
{
    if (password.isEmpty())
        throw db::DatabaseError(
            QStringLiteral("A senha do papel %1 não pode ser vazia.").arg(applicationRole()));
    // The bcrypt value carries its own salt; the column sal names the form instead.
    const QVariantMap params{{QStringLiteral("papel"), applicationRole()},
                             {QStringLiteral("sal"), QStringLiteral("bcrypt")},
                             {QStringLiteral("hash"), passwordHash(password)}};
    connection.exec(QStringLiteral("DELETE FROM kalmo.papel_aplicacao WHERE papel = :papel"),
                    params);
    connection.exec(QStringLiteral("INSERT INTO kalmo.papel_aplicacao (papel, sal, hash_senha) "
                                   "VALUES (:papel, :sal, :hash)"),
                    params);
}

} // namespace hostdb
