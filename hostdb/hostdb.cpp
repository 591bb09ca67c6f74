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

// The totals each document keeps of a table of rows (settlements, corrections): the documents'
// table and key, the total and latest-date columns, the rows' table, amount and date. The same
// list, in the same order, as the PostgreSQL triggers and refaz_totais of routines_pg.sql.
struct Totais {
    const char *documentos, *chave, *total, *data, *linhas, *valor, *dataLinha;
};
constexpr Totais totais[] = {
    {"titulo_receber", "sequencial_titulo_receber", "valor_baixado", "data_ultima_baixa",
     "baixa_titulo_receber", "valor_baixa", "data_baixa"},
    {"titulo_pagar", "sequencial_titulo_pagar", "valor_baixado", "data_ultima_baixa",
     "baixa_titulo_pagar", "valor_baixa", "data_baixa"},
    {"titulo_pagar", "sequencial_titulo_pagar", "valor_corrigido", "data_ultima_correcao",
     "correcao_titulo_pagar", "valor_correcao", "data_correcao"},
    {"cheque_pre", "sequencial_cheque_pre", "valor_baixado", "data_ultima_baixa",
     "baixa_cheque_pre", "valor_baixa", "data_baixa"},
    {"conta_corrente", "sequencial_conta_corrente", "saldo_movimentos", "data_ultimo_movimento",
     "saldo_conta", "valor_movimento", "data"},
};

// Fills a template's %D (documents), %K (key), %T (total), %A (latest date), %L (rows),
// %V (amount) and %E (row date) with the SQLite names of one entry.
QString sqliteTotais(const Totais& t, QString text)
{
    return text
        .replace(QLatin1String("%D"), QLatin1String("kalmo_fin__") + QLatin1String(t.documentos))
        .replace(QLatin1String("%K"), QLatin1String(t.chave))
        .replace(QLatin1String("%T"), QLatin1String(t.total))
        .replace(QLatin1String("%A"), QLatin1String(t.data))
        .replace(QLatin1String("%L"), QLatin1String("kalmo_fin__") + QLatin1String(t.linhas))
        .replace(QLatin1String("%V"), QLatin1String(t.valor))
        .replace(QLatin1String("%E"), QLatin1String(t.dataLinha));
}

// SQLite's triggers that keep the totals: as PostgreSQL's, each write moves the document's total
// by the difference (rounded to the cent, SQLite adding binary fractions) and the latest date
// only grows.
void createSqliteTotais(db::Connection& connection)
{
    static const QLatin1String menos("UPDATE %D SET %T = round(%T - OLD.%V, 2) WHERE %K = OLD.%K;");
    static const QLatin1String mais(
        "UPDATE %D SET %T = round(%T + NEW.%V, 2), "
        "%A = CASE WHEN %A >= NEW.%E THEN %A ELSE COALESCE(NEW.%E, %A) END WHERE %K = NEW.%K;");
    QStringList ddl;
    for (const Totais& t : totais) {
        ddl << sqliteTotais(t,
                            QLatin1String("CREATE TRIGGER %L_totais_i AFTER INSERT ON %L BEGIN ") +
                                mais + QLatin1String(" END"))
            << sqliteTotais(t,
                            QLatin1String("CREATE TRIGGER %L_totais_u AFTER UPDATE ON %L BEGIN ") +
                                menos + QLatin1Char(' ') + mais + QLatin1String(" END"))
            << sqliteTotais(t,
                            QLatin1String("CREATE TRIGGER %L_totais_d AFTER DELETE ON %L BEGIN ") +
                                menos + QLatin1String(" END"));
    }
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

void refazTotais(db::Connection& connection)
{
    if (connection.engine() == db::Engine::PostgreSQL) {
        QStringList calls;
        for (const Totais& t : totais)
            calls << QStringLiteral("SELECT kalmo_fin.refaz_totais('kalmo_fin.%1', '%2', '%3', "
                                    "'%4', 'kalmo_fin.%5', '%6', '%7')")
                         .arg(QLatin1String(t.documentos), QLatin1String(t.chave),
                              QLatin1String(t.total), QLatin1String(t.data),
                              QLatin1String(t.linhas), QLatin1String(t.valor),
                              QLatin1String(t.dataLinha));
        connection.execScript(calls.join(QStringLiteral(";\n")));
        return;
    }
    // The sums through the host database's exact sum (registered on the connection).
    QStringList updates;
    for (const Totais& t : totais)
        updates << sqliteTotais(
            t, QStringLiteral("UPDATE %D SET %T = COALESCE((SELECT round(sum(r.%V), 2) FROM %L r "
                              "WHERE r.%K = %D.%K), 0), %A = (SELECT max(r.%E) FROM %L r "
                              "WHERE r.%K = %D.%K)"));
    connection.execScript(updates.join(QStringLiteral(";\n")));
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
