// kalmo-fluxo, the batch command of the cash-flow report, run as a script runs it: the real
// program in a process of its own, without a display, on a small company on both engines. The
// outputs are read back; every refusal leaves no file behind and never shows the password.
#include "fluxoprogram.h"
#include "formstest.h"
#include "pdftext.h"
#include "testdb.h"

#include "connection.h"
#include "hostdb.h"
#include "modelos.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace fluxotest;

namespace
{

QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<cannot read %1>").arg(path)};
    QString text = QString::fromUtf8(file.readAll());
    if (!text.endsWith(QLatin1String("\r\n")))
        return {QStringLiteral("<not ended by CR LF>"), text};
    text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

const QString kHeader = QStringLiteral(
    "SEMANA,ORDEM,DATA,PRIMEIRA_DATA,PRIMEIRA_LINHA,VALOR_RECEITA,VALOR_DESPESA_BRUTA,"
    "VALOR_PECUARISTA,VALOR_COMISSAO,VALOR_FRETE,VALOR_DESPESA_PENDENTE,ORDEM_MOVIMENTOS,"
    "VALOR_DESPESA,SALDO_FINAL,SALDO_DIA,P_EMPRESA_LOCAL,P_EMPRESA,P_DATA_BASE,P_DATA_INICIAL,"
    "P_DATA_FINAL,P_USERNAME,P_SALDO_INICIAL,P_INCLUI_VENCIDOS,P_PREVISAO_COMPRAS,"
    "P_PREVISAO_GADO,P_PREVISAO_COMISSAO,P_PREVISAO_FRETE");

// The RFC 4180 form of the footer's user name.
QString csvUser(const QString& user)
{
    if (!user.contains(QLatin1Char(',')) && !user.contains(QLatin1Char('"')))
        return user;
    QString inner = user;
    inner.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

} // namespace

class TestFluxo : public QObject
{
    Q_OBJECT

private slots:
    void csv_data();
    void csv();
    void workbookAndPdf_data() { testsupport::addEngineColumn(); }
    void workbookAndPdf();
    void alertLine_data();
    void alertLine();
    void analyticOrdering_data();
    void analyticOrdering();
    void analyticGroupSummary_data();
    void analyticGroupSummary();
    void refusals_data();
    void refusals();
    void longOutputNames_data();
    void longOutputNames();
    void savedSettings_data() { testsupport::addEngineColumn(); }
    void comparison_data() { testsupport::addEngineColumn(); }
    void comparison();
    void savedSettings();
};

// Rows of the daily query: each line ends with the options echoed (local company, company, base
// date, start, end, user, opening balance); {user} and {saldo} stand for the last two.
void TestFluxo::csv_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QStringList>("expected");
    const QString echo =
        QStringLiteral(",2024-03-05,2024-03-05,2024-03-28,{user},{saldo},{vencidos},N,N,N,N");
    for (const QString& engine : testsupport::engines()) {
        const auto row = [&](const char* name) -> QTestData& {
            return QTest::newRow(qPrintable(engine + QStringLiteral(": ") + QLatin1String(name)))
                   << engine;
        };
        // A decimal comma in the balance; '.' and no grouping in the file; the accented
        // weekday in UTF-8; the user name quoted on SQLite.
        row("given balance")
            << QStringList{"--saldo-inicial", "1000,25"}
            << QStringList{
                   kHeader,
                   "QUA,2,2024-03-06,05/03/2024,N,1234.5,0,0,0,0,0,1,0,2234.75,1234.5,1,< Todas >" +
                       echo,
                   "SÁB,2,2024-03-09,05/03/2024,N,0,300,0,0,0,0,2,300,1934.75,-300,1,< Todas >" +
                       echo};
        // The form's defaults: the local company is the current one (1) and the opening
        // balance is the bank account's, proposed for the base date.
        row("defaults")
            << QStringList{}
            << QStringList{
                   kHeader,
                   "QUA,2,2024-03-06,05/03/2024,N,1234.5,0,0,0,0,0,1,0,1734.9,1234.5,1,< Todas >" +
                       echo,
                   "SÁB,2,2024-03-09,05/03/2024,N,0,300,0,0,0,0,2,300,1434.9,-300,1,< Todas >" +
                       echo};
        // The overdue option and all local companies reach the query: the overdue line comes
        // first and opens the balance.
        row("overdue, all local companies")
            << QStringList{"--vencidos", "--empresa-local", "0", "--saldo-inicial", "1000.25"}
            << QStringList{kHeader,
                           ",1,VENCIDOS,05/03/2024,S,99.99,0,0,0,0,0,1,0,1100.24,99.99,< Todas >,< "
                           "Todas >" +
                               echo,
                           "QUA,2,2024-03-06,05/03/2024,N,1234.5,0,0,0,0,0,2,0,2334.74,1234.5,< "
                           "Todas >,< Todas >" +
                               echo,
                           "SÁB,2,2024-03-09,05/03/2024,N,0,300,0,0,0,0,3,300,2034.74,-300,< Todas "
                           ">,< Todas >" +
                               echo};
    }
}

void TestFluxo::csv()
{
    QFETCH(QString, engine);
    QFETCH(QStringList, changes);
    QFETCH(QStringList, expected);
    Company company(engine);
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("fluxo.csv"));

    const Run run = runProgram(arguments(company, output, changes));
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));

    const QString saldo = changes.contains(QStringLiteral("--saldo-inicial"))
                              ? QStringLiteral("1000.25")
                              : QStringLiteral("500.4");
    for (QString& line : expected)
        line.replace(QLatin1String("{user}"), csvUser(company.user()))
            .replace(QLatin1String("{saldo}"), saldo)
            .replace(QLatin1String("{vencidos}"),
                     changes.contains(QStringLiteral("--vencidos")) ? "S" : "N");
    QCOMPARE(readLines(output), expected);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"fluxo.csv"});
}

// The shortfall alert is one line on standard output, for any output file: here the opening
// balance is already below the minimum, and stays the lowest balance of the period (the period
// has 1,234.50 in on 03-06 and 300.00 out on 03-11).
// The amounts are taken as typed by hand or as the report prints them, rounded to the cent.
void TestFluxo::alertLine_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("saldoInicial");
    QTest::addColumn<QString>("saldoMinimo");
    for (const QString& engine : testsupport::engines()) {
        QTest::newRow(qPrintable(engine + ": plain")) << engine << "1000.25"
                                                      << "1500,5";
        QTest::newRow(qPrintable(engine + ": as printed")) << engine << "1.000,25"
                                                           << "1.500,50";
        // More places than cents: money to the cent, halves away from zero.
        QTest::newRow(qPrintable(engine + ": to the cent")) << engine << "1000.245"
                                                            << "1500,4951";
    }
}

void TestFluxo::alertLine()
{
    QFETCH(QString, engine);
    QFETCH(QString, saldoInicial);
    QFETCH(QString, saldoMinimo);
    Company company(engine);
    QTemporaryDir dir;
    const Run run =
        runProgram(arguments(company, dir.filePath(QStringLiteral("fluxo.csv")),
                             {"--saldo-inicial", saldoInicial, "--saldo-minimo", saldoMinimo}));
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    QCOMPARE(run.standardOutput,
             QStringLiteral("Saldo mínimo 1.500,50: o saldo começa o período abaixo do mínimo "
                            "(05/03/2024). Menor saldo: 1.000,25 em 05/03/2024.\n"));
}

// The workbook holds the report query's rows as the print form exports them; the PDF is the
// synthetic layout.
void TestFluxo::workbookAndPdf()
{
    Company company(testsupport::currentEngine());
    QTemporaryDir dir;

    const QString xlsx = dir.filePath(QStringLiteral("fluxo.xlsx"));
    Run run = runProgram(arguments(company, xlsx, {"--saldo-inicial", "1000.25"}));
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    const XlsxBook book = XlsxBook::read(xlsx);
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    QCOMPARE(book.sheetNames().value(0), QStringLiteral("Relatório"));
    const XlsxSheet& sheet = book.sheets.at(0);
    // Field names as the engine hands them back (PostgreSQL folds them to lower case).
    QCOMPARE(sheet.cell("F1").text.toUpper(), QStringLiteral("VALOR_RECEITA"));
    QCOMPARE(sheet.cell("A2").text, QStringLiteral("QUA"));
    QCOMPARE(sheet.cell("F2").kind, XlsxCell::Number);
    QCOMPARE(sheet.cell("F2").number, 1234.5);
    QCOMPARE(sheet.cell("N3").number, 1934.75); // SALDO_FINAL of the second day
    QCOMPARE(sheet.cell("R2").number, 45356.0); // P_DATA_BASE, 2024-03-05, as a date
    QCOMPARE(sheet.cell("R2").format, QStringLiteral("dd/mm/yyyy"));
    QCOMPARE(sheet.rows, 3);

    // The same report shaped like the printed one: headings, and balances as formulas.
    const QString relatorio = dir.filePath(QStringLiteral("relatorio.xlsx"));
    run = runProgram(
        arguments(company, relatorio, {"--saldo-inicial", "1000.25", "--planilha", "relatorio"}));
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    const XlsxBook forma = XlsxBook::read(relatorio);
    QVERIFY2(forma.error.isEmpty(), qPrintable(forma.error));
    QCOMPARE(forma.sheetNames(), QStringList{"Fluxo"});
    QCOMPARE(forma.sheets.at(0).cell("I7").text, QStringLiteral("Saldo Atual"));
    QCOMPARE(forma.sheets.at(0).cell("I9").formula, QStringLiteral("I8+H9"));
    QFile::remove(relatorio);

    const QString pdf = dir.filePath(QStringLiteral("fluxo.pdf"));
    run = runProgram(arguments(company, pdf, {"--idioma", "3"}));
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    const PdfText text = PdfText::read(pdf);
    QVERIFY2(text.error.isEmpty(), qPrintable(text.error));
    QVERIFY2(text.pageText(1).contains(QLatin1String("Fluxo de Caixa")),
             qPrintable(text.pageText(1)));

    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"fluxo.pdf", "fluxo.xlsx"}));

    // A period without movements: both formats still say what the report was made for.
    for (const QString& formato : {QStringLiteral("sintetico"), QStringLiteral("analitico")}) {
        const QString vazio = dir.filePath(formato + QStringLiteral("-vazio.pdf"));
        run = runProgram(arguments(company, vazio,
                                   {"--inicio", "01/01/2000", "--fim", "05/01/2000", "--data-base",
                                    "01/01/2000", "--formato", formato}));
        QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
        const QString page = PdfText::read(vazio).pageText(1);
        for (const QString& echo : {QStringLiteral("01/01/2000"), QStringLiteral("05/01/2000"),
                                    QStringLiteral("< Todas >"), company.user()})
            QVERIFY2(page.contains(echo), qPrintable(formato + QStringLiteral(": ") + page));
    }
}

// A second receivable on 2024-03-06 whose customer sorts before the first one's and whose
// number sorts after it: the document ordering and the entity ordering disagree on that day.
const char* const kSecondReceivable =
    "INSERT INTO kalmo_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, "
    "codigo_empresa_local, codigo_cliente, numero_titulo, sequencial_especie_titulo, origem, "
    "codigo_empenho, data_emissao, data_vencimento, valor) VALUES (3, 1, 1, 2, 'R9', 1, 'N', 100, "
    "'2024-02-01', '2024-03-06', 10.00)";

// The analytic query's lines as NOME_ENTIDADE in file order.
void TestFluxo::analyticOrdering_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("ordenacao");
    QTest::addColumn<QStringList>("expected");
    for (const QString& engine : testsupport::engines()) {
        const auto row = [&](const char* ordenacao) -> QTestData& {
            return QTest::newRow(
                       qPrintable(engine + QStringLiteral(": ") + QLatin1String(ordenacao)))
                   << engine << QString::fromLatin1(ordenacao);
        };
        row("documento") << QStringList{"CLIENTE A", "AAA CLIENTE", "FORNECEDOR A"};
        row("entidade") << QStringList{"AAA CLIENTE", "CLIENTE A", "FORNECEDOR A"};
    }
}

void TestFluxo::analyticOrdering()
{
    QFETCH(QString, engine);
    QFETCH(QString, ordenacao);
    QFETCH(QStringList, expected);
    Company company(engine);
    company.db.connection().exec(QString::fromLatin1(kSecondReceivable));
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("analitico.csv"));

    const Run run = runProgram(
        arguments(company, output,
                  {"--formato", "analitico", "--ordenacao", ordenacao, "--saldo-inicial", "0"}));
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    const QStringList lines = readLines(output);
    const qsizetype entity =
        lines.value(0).split(QLatin1Char(',')).indexOf(QStringLiteral("NOME_ENTIDADE"));
    QVERIFY2(entity >= 0, qPrintable(lines.value(0)));
    QStringList entities;
    for (const QString& line : lines.mid(1))
        entities << line.split(QLatin1Char(',')).value(entity);
    QCOMPARE(entities, expected);
}

// The summaries by financial group close the analytic PDF only when asked for.
void TestFluxo::analyticGroupSummary_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("resumo");
    for (const QString& engine : testsupport::engines()) {
        QTest::newRow(qPrintable(engine + QStringLiteral(": with summaries"))) << engine << true;
        QTest::newRow(qPrintable(engine + QStringLiteral(": without"))) << engine << false;
    }
}

void TestFluxo::analyticGroupSummary()
{
    QFETCH(QString, engine);
    QFETCH(bool, resumo);
    Company company(engine);
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("analitico.pdf"));
    QStringList changes{"--formato", "analitico"};
    if (resumo)
        changes << "--resumo-grupo";

    const Run run = runProgram(arguments(company, output, changes));
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    const PdfText text = PdfText::read(output);
    QVERIFY2(text.error.isEmpty(), qPrintable(text.error));
    QVERIFY2(text.find(QStringLiteral("Analítico")), qPrintable(text.pageText(1)));
    QCOMPARE(text.find(QStringLiteral("Financeiro")) != nullptr, resumo);
}

// Each refusal (the faults of databases and destinations are in tst_faults): the exit status (2 for
// the command line, 1 for the rest), a piece of the message, no file left in the output folder, and
// no password in anything printed.
void TestFluxo::refusals_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QString>("breakDatabase"); // native SQL run before the program
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    for (const QString& engine : testsupport::engines()) {
        const bool pg = engine == QLatin1String("postgresql");
        const auto row = [&](const char* name) -> QTestData& {
            return QTest::newRow(qPrintable(engine + QStringLiteral(": ") + QLatin1String(name)))
                   << engine;
        };
        row("unknown company") << QStringList{"--empresa", "99"} << QString() << 2
                               << "empresa 99 não cadastrada";
        // The current company is the default local company; one the user may not see is not
        // in the look-up, and the report must not silently run for every company instead.
        row("current company the user may not see")
            << QStringList{"--empresa-atual", "3"} << QString() << 2
            << "empresa 3 não está entre as empresas permitidas";
        row("unknown current company") << QStringList{"--empresa-atual", "42"} << QString() << 2
                                       << "empresa 42 não cadastrada";
        row("date that does not exist")
            << QStringList{"--inicio", "31/02/2024"} << QString() << 2 << "--inicio";
        row("end before start") << QStringList{"--fim", "04/03/2024"} << QString() << 2
                                << "anterior";
        row("missing required option")
            << QStringList{"--data-base", "<none>"} << QString() << 2 << "--data-base";
        row("unknown option") << QStringList{"--formatoo", "sintetico"} << QString() << 2
                              << "opção desconhecida: --formatoo";
        row("unknown forecast") << QStringList{"--previsoes", "compras,boi"} << QString() << 2
                                << "--previsoes";
        // Amounts are taken as the report prints them ("1.234,56"), grouped in threes; any
        // other grouping would be a guess.
        row("amount grouped out of threes")
            << QStringList{"--saldo-inicial", "1.23,45"} << QString() << 2 << "--saldo-inicial";
        row("amount grouped by commas")
            << QStringList{"--saldo-inicial", "1,234.56"} << QString() << 2 << "--saldo-inicial";
        // A double carries 15 digits: beyond 13 integer digits the report would print wrong
        // cents (999999999999999 came out as ...827.902,88), so the largest exact amount is the
        // limit, on both sides.
        row("opening balance beyond the exact range")
            << QStringList{"--saldo-inicial", "10000000000000"} << QString() << 2
            << "9999999999999.99";
        row("negative opening balance beyond the exact range")
            << QStringList{"--saldo-inicial", "-999999999999999"} << QString() << 2
            << "--saldo-inicial";
        row("minimum balance grouped beyond the exact range")
            << QStringList{"--saldo-minimo", "10.000.000.000.000,00"} << QString() << 2
            << "9999999999999.99";
        // A value is echoed with its control characters escaped (they could forge a line or
        // drive the terminal) and cut when long; refusals() checks every message for both.
        row("control characters in a value")
            << QStringList{"--formato", "x\x1b[2J\a\rerro falso\nlinha"} << QString() << 2
            << "\"x\\x1b[2J\\x07\\x0derro falso\\x0alinha\"";
        row("control characters in an unknown option")
            << QStringList{"--a\x1b]0;titulo\x07", "1"} << QString() << 2
            << "opção desconhecida: --a\\x1b]0;titulo\\x07";
        row("very long value") << QStringList{"--idioma", QString(100000, QLatin1Char('9'))}
                               << QString() << 2 << "... (100000 caracteres)";
        row("minimum balance beyond the exact range")
            << QStringList{"--saldo-minimo", "-10000000000000"} << QString() << 2
            << "9999999999999.99";
        // The chart is a page of the synthetic report's PDF.
        row("chart of the analytic report")
            << QStringList{"--grafico", "--formato", "analitico"} << QString() << 2
            << "--grafico só vale com o formato sintético";
        row("chart in a CSV") << QStringList{"--grafico", "--saida", "<dir>/fluxo.csv"} << QString()
                              << 2 << "--grafico só vale com o formato sintético";
        // The differences are a page of the synthetic PDF or a sheet of its workbook.
        row("comparison into a CSV")
            << QStringList{"--comparar-com", "<dir>/ontem.csv", "--saida", "<dir>/fluxo.csv"}
            << QString() << 2 << "--comparar-com só vale com o formato sintético";
        row("comparison with a file that is not there")
            << QStringList{"--comparar-com", "<dir>/ontem.csv"} << QString() << 2
            << "o arquivo de comparação ontem.csv não existe";
        // The workbook's shape means nothing for a PDF or a CSV.
        row("workbook shape without a workbook")
            << QStringList{"--planilha", "relatorio"} << QString() << 2
            << "--planilha só vale com --saida ARQUIVO.xlsx";
        row("unknown workbook shape")
            << QStringList{"--saida", "<dir>/fluxo.xlsx", "--planilha", "grade"} << QString() << 2
            << "--planilha";
        row("unknown output extension")
            << QStringList{"--saida", "<dir>/fluxo.txt"} << QString() << 2 << "--saida";
        // The synthetic layout has neither: refused rather than dropped without a word.
        row("ordering without the analytic format")
            << QStringList{"--ordenacao", "data"} << QString() << 2
            << "--ordenacao só vale com --formato analitico";
        row("group summaries without the analytic format")
            << QStringList{"--formato", "sintetico", "--resumo-grupo"} << QString() << 2
            << "--resumo-grupo só vale com --formato analitico";
        // The report query fails after the session, the form and the look-ups worked.
        row("database error in the report query")
            << QStringList{"--saldo-inicial", "0"}
            << (pg ? "DROP FUNCTION kalmo_fin.pkg_titulo_pagar__valor_atualizado"
                   : "DROP TABLE kalmo_fin__titulo_pagar")
            << 1 << "erro do banco de dados";
    }
}

void TestFluxo::refusals()
{
    QFETCH(QString, engine);
    QFETCH(QStringList, changes);
    QFETCH(QString, breakDatabase);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    Company company(engine);
    if (!breakDatabase.isEmpty())
        company.db.connection().execScript(breakDatabase);
    QTemporaryDir dir;
    changes.replaceInStrings(QStringLiteral("<dir>"), dir.path());

    const Run run =
        runProgram(arguments(company, dir.filePath(QStringLiteral("fluxo.pdf")), changes));
    QVERIFY2(run.standardError.contains(message), qPrintable(run.standardError));
    QCOMPARE(run.exitCode, exitCode);
    // One short line of printable text, whatever the arguments held.
    QVERIFY2(run.standardError.size() < 1000, qPrintable(run.standardError.left(1000)));
    for (const QChar c : run.standardError)
        QVERIFY2(c == QLatin1Char('\n') || c.category() != QChar::Other_Control,
                 qPrintable(run.standardError));
    QVERIFY2(!run.standardError.contains(QLatin1String("Nunca-Mostrar")),
             qPrintable(run.standardError));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A name up to the file system's limit (255 bytes) is written, in every format: the hidden
// temporary name beside it, which adds a random part, is cut to fit. Multi-byte characters are
// cut whole.
void TestFluxo::longOutputNames_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("name");
    for (const QString& engine : testsupport::engines()) {
        const auto row = [&](const QString& name) {
            QTest::newRow(qPrintable(QStringLiteral("%1: %2 bytes, %3")
                                         .arg(engine)
                                         .arg(QFile::encodeName(name).size())
                                         .arg(name.right(4))))
                << engine << name;
        };
        for (const char* format : {".pdf", ".xlsx", ".csv"})
            row(QString(255 - qstrlen(format), QLatin1Char('f')) + QLatin1String(format));
        row(QString(235, QLatin1Char('f')) + QStringLiteral(".pdf")); // 239 bytes
        row(QString(125, QChar(u'ç')) + QStringLiteral(".csv"));      // 254 bytes, 2 a letter
    }
}

void TestFluxo::longOutputNames()
{
    QFETCH(QString, engine);
    QFETCH(QString, name);
    Company company(engine);
    QTemporaryDir dir;
    const Run run = runProgram(arguments(company, dir.filePath(name), {"--saldo-inicial", "0"}));
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    QVERIFY(QFileInfo(dir.filePath(name)).size() > 0);
}

// A set saved by the form run by name: its choices, overridden by the options given, its dates
// when none are given; --modelos lists the sets and names a damaged one; a damaged set asked for
// is refused.
void TestFluxo::savedSettings()
{
    QFETCH(QString, engine);
    Company company(engine);
    company.db.connection().exec(QString::fromLatin1(kSecondReceivable));
    QTemporaryDir dir;
    QProcessEnvironment env = programEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    const QString file = dir.filePath(QStringLiteral("config/kalmo/fluxo-modelos.ini"));
    cashflow::Modelo model;
    model.nome = QStringLiteral("Por entidade");
    model.formato = cashflow::Formato::Analitico;
    model.ordenacao = cashflow::Ordenacao::Entidade;
    // The fixture's period, as days from today.
    const QDate today = QDate::currentDate();
    model.inicio = cashflow::DataRelativa::de(QDate(2024, 3, 5), today);
    model.fim = cashflow::DataRelativa::de(QDate(2024, 3, 28), today);
    model.dataBase = model.inicio;
    cashflow::ModelosFluxo(file).grava(model);
    {
        QSettings broken(file, QSettings::IniFormat);
        broken.beginWriteArray(QStringLiteral("modelos"), 2);
        broken.setArrayIndex(1);
        broken.setValue(QStringLiteral("nome"), QStringLiteral("Quebrado"));
        broken.setValue(QStringLiteral("formato"), QStringLiteral("colorido"));
        broken.endArray();
    }
    const QString output = dir.filePath(QStringLiteral("fluxo.csv"));
    const auto entities = [&] {
        const QStringList lines = readLines(output);
        const qsizetype column =
            lines.value(0).split(QLatin1Char(',')).indexOf(QStringLiteral("NOME_ENTIDADE"));
        QStringList names;
        for (const QString& line : lines.mid(1))
            names << line.split(QLatin1Char(',')).value(column);
        return column < 0 ? QStringList{QStringLiteral("<synthetic>")} : names;
    };

    Run run = runProgram(arguments(company, output, {"--modelo", "Por entidade"}), env);
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    QCOMPARE(entities(), (QStringList{"AAA CLIENTE", "CLIENTE A", "FORNECEDOR A"}));

    run = runProgram(
        arguments(company, output, {"--modelo", "Por entidade", "--ordenacao", "documento"}), env);
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    QCOMPARE(entities(), (QStringList{"CLIENTE A", "AAA CLIENTE", "FORNECEDOR A"}));

    run = runProgram(
        arguments(company, output, {"--modelo", "Por entidade", "--formato", "sintetico"}), env);
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    QCOMPARE(entities(), QStringList{"<synthetic>"});

    // No dates given: the set's, from today.
    run = runProgram(arguments(company, output,
                               {"--modelo", "Por entidade", "--inicio", "<none>", "--fim", "<none>",
                                "--data-base", "<none>"}),
                     env);
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    QCOMPARE(entities(), (QStringList{"AAA CLIENTE", "CLIENTE A", "FORNECEDOR A"}));

    run = runProgram({QStringLiteral("--modelos")}, env);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.standardOutput.startsWith(QStringLiteral("Por entidade\n  formato=analitico; "
                                                          "ordenacao=entidade;")),
             qPrintable(run.standardOutput));
    QVERIFY(run.standardOutput.contains(model.fim.texto()));
    QVERIFY2(run.standardError.contains(QStringLiteral("Modelo 2 (\"Quebrado\") ignorado")),
             qPrintable(run.standardError));

    QFile::remove(output);
    run = runProgram(arguments(company, output, {"--modelo", "Quebrado"}), env);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.standardError.contains(QStringLiteral("formato inválido: \"colorido\"")),
             qPrintable(run.standardError));
    QVERIFY(!QFile::exists(output));

    // A name that would drive the terminal is refused, shown escaped.
    run = runProgram(arguments(company, output, {"--modelo", "\x1b[2Jx"}), env);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.standardError.contains(QStringLiteral("\\x1b[2Jx")) &&
                 !run.standardError.contains(QChar(0x1b)),
             qPrintable(run.standardError));
}

// --comparar-com: a run written as CSV, a receivable added, the next run's PDF ends with the
// change. A file of other options or a damaged one is refused before anything is written.
void TestFluxo::comparison()
{
    QFETCH(QString, engine);
    Company company(engine);
    QTemporaryDir dir;
    const QString ontem = dir.filePath(QStringLiteral("ontem.csv"));
    Run run = runProgram(arguments(company, ontem));
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    company.db.connection().exec(QStringLiteral(
        "INSERT INTO kalmo_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, "
        "codigo_empresa_local, codigo_cliente, numero_titulo, sequencial_especie_titulo, origem, "
        "codigo_empenho, data_emissao, data_vencimento, valor) VALUES (3, 1, 1, 1, 'R3', 1, 'N', "
        "100, '2024-02-01', '2024-03-15', 2000)"));

    const QString hoje = dir.filePath(QStringLiteral("hoje.pdf"));
    run = runProgram(arguments(company, hoje, {"--comparar-com", ontem}));
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    const PdfText text = PdfText::read(hoje);
    QVERIFY2(text.pageText(text.pages).contains(QStringLiteral("15/03 Contas Receber +2.000,00")),
             qPrintable(text.pageText(text.pages)));
    QVERIFY(QFile::remove(hoje));

    run = runProgram(arguments(company, hoje, {"--comparar-com", ontem, "--vencidos"}));
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.standardError.contains(
                 QStringLiteral("o arquivo de comparação ontem.csv foi gravado com outras opções: "
                                "valores vencidos N (agora S)")),
             qPrintable(run.standardError));
    QFile arquivo(ontem);
    QVERIFY(arquivo.open(QIODevice::ReadOnly));
    const QByteArray cortado = arquivo.readAll().chopped(40);
    arquivo.close();
    QVERIFY(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    arquivo.write(cortado);
    arquivo.close();
    run = runProgram(arguments(company, hoje, {"--comparar-com", ontem}));
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.standardError.contains(QStringLiteral("ontem.csv está danificado na linha 3")),
             qPrintable(run.standardError));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ontem.csv"});
}

QTEST_GUILESS_MAIN(TestFluxo)
#include "tst_fluxo.moc"
