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
    createTextFunctions(connection);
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
