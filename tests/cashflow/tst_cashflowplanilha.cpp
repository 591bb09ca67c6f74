// The workbook shaped like the report, on both engines and in both formats: its frozen heading,
// autofilter, formats and outline as written, and its balances as a real spreadsheet program
// computes them from the formulas (LibreOffice Calc, headless, recalculating and saving a copy),
// against the report's own figures to the cent. Both workbooks (the report-shaped one and the
// query's rows) as that program prints them when it opens them as they come, without
// recalculating: the figures, the page set-up and the chart's dates in the PDF it makes.
#include "cashflowfixture.h"
#include "formstest.h"
#include "parametrosfixture.h"
#include "pdftext.h"
#include "relatoriofluxo.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace cashflowfixture;

namespace
{

// LibreOffice Calc, headless, in a profile of its own (Brazilian regional settings, as the
// report's users have), converting every workbook of xlsx into the format `para` in one run (the
// program's start is most of a conversion's cost). recalcula: the profile tells Calc to
// recalculate every file it loads; else it never does, which is what a user who opens a file as
// it comes sees. Returns the converted files' paths by workbook, or an error.
struct Conversao {
    QHash<QString, QString> arquivos;
    QString erro;
};
Conversao converte(const QStringList& xlsx, const QString& pasta, const QString& para,
                   bool recalcula)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return {{}, QStringLiteral("soffice not found (libreoffice-calc-nogui)")};
    const QString modo = QStringLiteral("%1-%2").arg(para).arg(recalcula ? 1 : 0);
    const QString perfil = pasta + QStringLiteral("/perfil-") + modo;
    QDir().mkpath(perfil + QStringLiteral("/user"));
    QFile ajustes(perfil + QStringLiteral("/user/registrymodifications.xcu"));
    if (!ajustes.open(QIODevice::WriteOnly))
        return {{}, ajustes.errorString()};
    // OOXMLRecalcMode: 0 always recalculates, 1 never.
    ajustes.write(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\">\n"
                       "<item oor:path=\"/org.openoffice.Office.Calc/Formula/Load\">"
                       "<prop oor:name=\"OOXMLRecalcMode\" oor:op=\"fuse\"><value>%1</value></prop>"
                       "</item>\n"
                       "<item oor:path=\"/org.openoffice.Setup/L10N\">"
                       "<prop oor:name=\"ooSetupSystemLocale\" oor:op=\"fuse\"><value>pt-BR</value>"
                       "</prop></item>\n</oor:items>\n")
            .arg(recalcula ? 0 : 1)
            .toUtf8());
    ajustes.close();
    QProcess p;
    const QString saida = pasta + QStringLiteral("/convertido-") + modo;
    p.start(soffice,
            QStringList{QStringLiteral("-env:UserInstallation=") +
                            QUrl::fromLocalFile(perfil).toString(),
                        QStringLiteral("--headless"), QStringLiteral("--norestore"),
                        QStringLiteral("--convert-to"), para, QStringLiteral("--outdir"), saida} +
                xlsx);
    if (!p.waitForFinished(300000) || p.exitCode() != 0)
        return {{},
                QStringLiteral("soffice failed: ") +
                    QString::fromLocal8Bit(p.readAllStandardError())};
    Conversao c;
    for (const QString& x : xlsx) {
        const QString feito =
            saida + QLatin1Char('/') + QFileInfo(x).completeBaseName() + QLatin1Char('.') + para;
        if (!QFileInfo::exists(feito))
            return {{},
                    QStringLiteral("soffice made no %1 of %2: %3")
                        .arg(para, x, QString::fromLocal8Bit(p.readAllStandardError()))};
        c.arquivos.insert(x, feito);
    }
    return c;
}

// The PDF page's width over its height (pdfinfo), more than 1 for landscape.
double proporcao(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(60000);
    static const QRegularExpression tamanho(
        QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    const QRegularExpressionMatch m = tamanho.match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toDouble() / m.captured(2).toDouble() : 0;
}

// The short week's workbook (overdue values in) of the given kind, written on the engine into
// pasta under a name of its own.
QString gravaSemana(const QString& engine, bool analitico, bool linhas, const QString& pasta)
{
    Env env(engine);
    env.exec(QString::fromUtf8(kSaldoCurto));
    useCompany1(env);
    cashflow::Parametros p = semanaDoSaldoCurto(analitico);
    p.vencidos = true;
    const QString xlsx = pasta + QLatin1Char('/') + engine +
                         (analitico ? QStringLiteral("-analitico") : QStringLiteral("-sintetico")) +
                         (linhas ? QStringLiteral("-linhas.xlsx") : QStringLiteral(".xlsx"));
    cashflow::RelatorioFluxo relatorio;
    relatorio.grava(p, 1,
                    linhas ? cashflow::RelatorioFluxo::Arquivo::Planilha
                           : cashflow::RelatorioFluxo::Arquivo::PlanilhaRelatorio,
                    xlsx);
    return xlsx;
}

double emCentavos(double v)
{
    return std::round(v * 100);
}

} // namespace

class TestCashflowPlanilha : public QObject
{
    Q_OBJECT

    // Every workbook the rows check, written once; LibreOffice recalculates the report-shaped
    // ones in one run and prints all of them as they come in another.
    QTemporaryDir m_pasta;
    QHash<QString, QString> m_escritos; // by chave()
    Conversao m_recalculados;
    Conversao m_impressos;

    static QString chave(const QString& engine, bool analitico, bool linhas)
    {
        return QStringLiteral("%1/%2/%3").arg(engine).arg(analitico).arg(linhas);
    }

private slots:
    void initTestCase()
    {
        QStringList relatorios;
        QStringList todos;
        for (const QString& engine : testsupport::engines())
            for (const auto& [analitico, linhas] :
                 {std::pair{false, false}, std::pair{true, false}, std::pair{false, true}}) {
                const QString xlsx = gravaSemana(engine, analitico, linhas, m_pasta.path());
                m_escritos.insert(chave(engine, analitico, linhas), xlsx);
                todos << xlsx;
                if (!linhas)
                    relatorios << xlsx;
            }
        m_recalculados = converte(relatorios, m_pasta.path(), QStringLiteral("xlsx"), true);
        m_impressos = converte(todos, m_pasta.path(), QStringLiteral("pdf"), false);
    }

    void planilha_data() { addEngineFormatRows(); }

    void planilha()
    {
        QFETCH(QString, engine);
        QFETCH(bool, analitico);
        const QString xlsx = m_escritos.value(chave(engine, analitico, false));

        // As written: the parameters above a frozen heading row with its autofilter.
        const XlsxBook escrito = XlsxBook::read(xlsx);
        QVERIFY2(escrito.error.isEmpty(), qPrintable(escrito.error));
        const XlsxSheet& f = escrito.sheets.at(0);
        QCOMPARE(f.cell("A7").text, QStringLiteral("Data"));
        QCOMPARE(f.frozenAt, QStringLiteral("A8"));
        QVERIFY2(f.autoFilter.startsWith(QLatin1String("A7:")), qPrintable(f.autoFilter));
        QCOMPARE(f.cell("B5").number, 1000.0);
        QCOMPARE(f.cell("B5").format, QStringLiteral("#,##0.00;[Red]-#,##0.00"));
        QCOMPARE(f.cell("B3").format, QStringLiteral("dd/mm/yyyy"));

        // The report's balances: the daily lines' running balance (the overdue line, then
        // 03-12, 03-13, 03-14 and the line after the period), or the analytic date groups'
        // balance after each group.
        QList<double> esperados;
        QString colunaSaldo;
        if (analitico) {
            colunaSaldo = QStringLiteral("L");
            esperados = {700, 0, 200, -700};
        } else {
            colunaSaldo = QStringLiteral("I");
            esperados = {700, 0, 200, -700, -5700};
        }

        // Rows whose balance is a formula, and the awaiting-approval amounts outside them.
        QList<int> linhasDeSaldo;
        for (int linha = 8; linha < 8 + 40; ++linha) {
            const XlsxCell saldo = f.cell(colunaSaldo + QString::number(linha));
            if (!saldo.formula.isEmpty() && f.cell("A" + QString::number(linha)).text != "TOTAL")
                linhasDeSaldo << linha;
        }
        QCOMPARE(linhasDeSaldo.size(), esperados.size());
        if (analitico) {
            // Each document one outline level down; the subtotal rows on the outer level.
            QVERIFY(!f.outlineLevels.isEmpty());
            for (int linha : linhasDeSaldo)
                QVERIFY2(!f.outlineLevels.contains(linha), qPrintable(QString::number(linha)));
            QCOMPARE(f.outlineLevels.value(8), 1);
        } else {
            QCOMPARE(f.cell("B9").text.isEmpty(), false); // the weekday
        }

        // Recalculated by a spreadsheet program: the formulas give the report's balances.
        QVERIFY2(m_recalculados.erro.isEmpty(), qPrintable(m_recalculados.erro));
        const XlsxBook calc = XlsxBook::read(m_recalculados.arquivos.value(xlsx));
        QVERIFY2(calc.error.isEmpty(), qPrintable(calc.error));
        const XlsxSheet& c = calc.sheets.at(0);
        for (int i = 0; i < esperados.size(); ++i) {
            const XlsxCell saldo = c.cell(colunaSaldo + QString::number(linhasDeSaldo[i]));
            QVERIFY2(saldo.kind == XlsxCell::Number &&
                         emCentavos(saldo.number) == emCentavos(esperados[i]),
                     qPrintable(QStringLiteral("row %1: %2, want %3")
                                    .arg(linhasDeSaldo[i])
                                    .arg(saldo.number)
                                    .arg(esperados[i])));
        }
    }

    // Opened as it comes (no recalculation) and printed to PDF by LibreOffice: the stored results
    // of the formulas are the figures, every one of them to the cent, in the printed page; the
    // page is landscape with the title and the page numbers; the chart reads dates.
    void impressa_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("analitico");
        QTest::addColumn<bool>("linhas"); // the query's rows rather than the report's shape
        QTest::addColumn<QStringList>("figuras");
        for (const QString& engine : testsupport::engines()) {
            const auto row = [&](const char* nome) -> QTestData& {
                return QTest::newRow(
                           qPrintable(engine + QStringLiteral(": ") + QString::fromUtf8(nome)))
                       << engine;
            };
            // The daily lines' balances (overdue, 12/03, 13/03, 14/03, after the period); the
            // totals of receipts, payables, the day's net, the balance and awaiting approval.
            row("relatório sintético")
                << false << false << QStringList{"700,00",    "0,00",     "200,00",    "-700,00",
                                                 "-5.700,00", "6.900,00", "-6.700,00", "10.000,00"};
            // The date groups' balances; the totals of receipts, payables and the balance.
            row("relatório analítico")
                << true << false
                << QStringList{"700,00", "0,00", "200,00", "-700,00", "1.900,00", "10.000,00"};
            // The query's rows as numbers, the balances among them.
            row("linhas sintético")
                << false << true << QStringList{"700", "200", "-700", "-5700", "10000"};
        }
    }

    void impressa()
    {
        QFETCH(QString, engine);
        QFETCH(bool, analitico);
        QFETCH(bool, linhas);
        QFETCH(QStringList, figuras);
        QVERIFY2(m_impressos.erro.isEmpty(), qPrintable(m_impressos.erro));
        const QString pdf =
            m_impressos.arquivos.value(m_escritos.value(chave(engine, analitico, linhas)));
        const PdfText texto = PdfText::read(pdf);
        QVERIFY2(texto.error.isEmpty(), qPrintable(texto.error));
        QCOMPARE(texto.pages, 1);
        const QString pagina = texto.pageText(1);

        for (const QString& figura : figuras)
            QVERIFY2(texto.find(figura), qPrintable(figura + QStringLiteral(" not in: ") + pagina));
        // Page set-up: landscape, the title and the period above, the page numbers below.
        QVERIFY(proporcao(pdf) > 1.3);
        QVERIFY2(pagina.contains(analitico ? QStringLiteral("Fluxo de Caixa Analítico")
                                           : QStringLiteral("Fluxo de Caixa")),
                 qPrintable(pagina));
        QVERIFY2(pagina.contains(QStringLiteral("Período 11/03/2024 a 15/03/2024")),
                 qPrintable(pagina));
        QVERIFY2(pagina.contains(QStringLiteral("Página 1 de 1")), qPrintable(pagina));
        // Every column wide enough for what it holds: a date too wide for its column prints as
        // "###", a number as its rounding.
        QVERIFY2(!pagina.contains(QStringLiteral("###")), qPrintable(pagina));

        if (analitico || linhas)
            return;
        // The chart's axis reads the period's days as dates (the grid shows each once more),
        // never as day numbers; the overdue and the after-the-period lines are no points.
        for (const QString& dia : {QStringLiteral("12/03/2024"), QStringLiteral("14/03/2024")})
            QVERIFY2(texto.count(dia) == 2, qPrintable(dia + QStringLiteral(": ") + pagina));
        static const QRegularExpression serial(QStringLiteral("^4[0-9]{4}$"));
        for (const PdfWord& w : texto.words)
            QVERIFY2(!serial.match(w.text).hasMatch(), qPrintable(w.text));
    }
};

QTEST_MAIN(TestCashflowPlanilha)
#include "tst_cashflowplanilha.moc"
