/*
 * Seeds a test database with a small company and runs the real program against it in a separate
 * process. A test builds a Company, passes it to arguments() to get a command line for its URL,
 * and hands that list to runProgram(), which returns the exit code and both output streams as a
 * Run. The password set in the database by the constructor is the one programEnvironment()
 * exports, so the two must stay the same constant.
 */
#include "fluxoprogram.h"

#include "hostdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QUrl>

using testsupport::TestDatabase;

namespace fluxotest
{

const QString kRolePassword = QStringLiteral("F1UK1W0SHUBCST7SZM7SUACSW4EJL");
const QString kUrlPassword = QStringLiteral("Pw-Nunca-Mostrar-42");
const QString kSqliteUser = QStringLiteral("op,\"x\"");

namespace
{
// Each statement must end with a semicolon at the end of its line, because the constructor splits
// on that pair; a text value containing it would be cut in two.
const char* const kFixture = R"(
INSERT INTO kalmo_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'FRIGORIFICO MATRIZ'), (3, 'OUTRA EMPRESA');
INSERT INTO kalmo.empresas_permitidas (codigo_empresa) VALUES (1);
INSERT INTO kalmo_fin.especie_titulo (sequencial_especie_titulo, descricao) VALUES (1, 'DUPLICATA');
INSERT INTO kalmo_ger.empenho (codigo_empenho, descricao, fluxo_caixa, coluna_fluxo_caixa) VALUES (100, 'VENDAS', 1, NULL);
INSERT INTO kalmo_fin.cliente (codigo_cliente, razao_social) VALUES (1, 'CLIENTE A'), (2, 'AAA CLIENTE');
INSERT INTO kalmo_mat.fornecedor (codigo_fornecedor, razao_social) VALUES (1, 'FORNECEDOR A');
INSERT INTO kalmo_fin.conta_corrente (sequencial_conta_corrente, codigo_empresa, incide_fluxo, ativa, saldo_inicial) VALUES (1, 1, 1, 'S', 500.40);
INSERT INTO kalmo_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, codigo_cliente, numero_titulo, sequencial_especie_titulo, origem, codigo_empenho, data_emissao, data_vencimento, valor) VALUES (1, 1, 1, 1, 'R1', 1, 'N', 100, '2024-02-01', '2024-03-06', 1234.50);
INSERT INTO kalmo_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, codigo_cliente, numero_titulo, sequencial_especie_titulo, origem, codigo_empenho, data_emissao, data_vencimento, valor) VALUES (2, 1, 1, 1, 'R2', 1, 'N', 100, '2024-02-01', '2024-02-20', 99.99);
INSERT INTO kalmo_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, codigo_fornecedor, numero_titulo, sequencial_especie_titulo, origem, situacao_aprovacao, data_emissao, data_vencimento, valor) VALUES (1, 1, 1, 1, 'P1', 1, 'N', 'A', '2024-02-01', '2024-03-09', 300.00);
)";

} // namespace

Company::Company(const QString& engine) : db(engine)
{
    // The trimmed check drops pieces of only whitespace, which SkipEmptyParts alone would keep.
    for (const QString& statement :
         QString::fromUtf8(kFixture).split(QStringLiteral(";\n"), Qt::SkipEmptyParts))
        if (!statement.trimmed().isEmpty())
            db.connection().exec(statement);
    hostdb::setRolePassword(db.connection(), kRolePassword);
}

QString Company::url() const
{
    if (db.engine() != QLatin1String("postgresql"))
        return db.url();
    QUrl url(db.url());
    url.setPassword(kUrlPassword);
    // toString() keeps the password in the text, whereas toDisplayString() would drop it.
    return url.toString();
}

QString Company::user() const
{
    return db.engine() == QLatin1String("postgresql") ? QUrl(db.url()).userName() : kSqliteUser;
}

QProcessEnvironment programEnvironment()
{
    // Starts from the caller's environment so that things like PATH survive, then removes or
    // overrides what could change the result from one machine to another.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "KALMO_SERVER_NAME",
                             "KALMO_USER_NAME", "KALMO_PASSWORD"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("KALMO_ROLE_PASSWORD"), kRolePassword);
    env.insert(QStringLiteral("USER"), kSqliteUser);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"),
               QDir::tempPath() + QStringLiteral("/kalmo-fluxo-no-settings"));
    return env;
}

QString programPath(const QString& name)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
}

// Blocks until the program ends. An exitCode of -1 means it did not start or finish in time, and
// -2 that it ended by a signal, so neither can be mistaken for a real status.
Run runProgram(const QStringList& arguments, const QProcessEnvironment& env,
               const QStringList& launcher)
{
    QProcess process;
    process.setProcessEnvironment(env);
    // With a launcher, its first item is the command started; its other items come next, then the
    // program's path and arguments.
    if (launcher.isEmpty())
        process.start(programPath(), arguments);
    else
        process.start(launcher.first(), launcher.mid(1) + QStringList{programPath()} + arguments);
    Run run;
    // Waits up to two minutes; a program that could not be started also gets here.
    if (!process.waitForFinished(120000)) {
        process.kill();
        // Reaps the killed process before QProcess is destroyed.
        process.waitForFinished();
        run.standardError = QStringLiteral("did not finish: ") + process.errorString();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.standardError = QString::fromLocal8Bit(process.readAllStandardError());
    run.standardOutput = QString::fromLocal8Bit(process.readAllStandardOutput());
    return run;
}

QStringList arguments(const Company& company, const QString& output, const QStringList& changes)
{
    QStringList args{QStringLiteral("--database"),  company.url(),
                     QStringLiteral("--inicio"),    QStringLiteral("05/03/2024"),
                     QStringLiteral("--fim"),       QStringLiteral("28/03/2024"),
                     QStringLiteral("--data-base"), QStringLiteral("05/03/2024"),
                     QStringLiteral("--saida"),     output};
    for (qsizetype i = 0; i < changes.size(); ++i) {
        const QString& option = changes.at(i);
        // A following item that starts with two dashes is the next option, so a value cannot begin
        // that way; "-5" still counts as a value.
        const bool hasValue =
            i + 1 < changes.size() && !changes.at(i + 1).startsWith(QLatin1String("--"));
        // Advancing i here keeps the value from being read as an option in the next pass.
        const QString value = hasValue ? changes.at(++i) : QString();
        const qsizetype at = args.indexOf(option);
        if (value == QLatin1String("<none>"))
            args.remove(at, 2);
        else if (at >= 0 && hasValue)
            args[at + 1] = value;
        else
            args << option << (hasValue ? QStringList{value} : QStringList{});
    }
    return args;
}

} // namespace fluxotest
