// The workbook shaped like the report, on both engines and in both formats: its frozen heading,
// autofilter, formats and outline as written, and its balances as a real spreadsheet program
// computes them from the formulas (LibreOffice Calc, headless, recalculating and saving a copy),
// against the report's own figures to the cent.
#include "cashflowfixture.h"
#include "formstest.h"
#include "parametrosfixture.h"
#include "relatoriofluxo.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using namespace cashflowfixture;

namespace
{

// The workbook recalculated and saved again by LibreOffice Calc; the copy's cells hold the values
// its formulas computed. The workbook carries no results of its own (a spreadsheet program
// computes them on opening), and the profile tells Calc to recalculate every file it loads.
XlsxBook recalculado(const QString& xlsx, const QString& pasta)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return {{}, QStringLiteral("soffice not found (libreoffice-calc-nogui)")};
    const QString perfil = pasta + QStringLiteral("/perfil");
    QDir().mkpath(perfil + QStringLiteral("/user"));
    QFile ajustes(perfil + QStringLiteral("/user/registrymodifications.xcu"));
    if (!ajustes.open(QIODevice::WriteOnly))
        return {{}, ajustes.errorString()};
    ajustes.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\">\n"
                  "<item oor:path=\"/org.openoffice.Office.Calc/Formula/Load\">"
                  "<prop oor:name=\"OOXMLRecalcMode\" oor:op=\"fuse\"><value>0</value></prop>"
                  "</item>\n</oor:items>\n");

    ajustes.close();
    QProcess p;
    const QString saida = pasta + QStringLiteral("/recalculado");
    p.start(soffice,
            {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(perfil).toString(),
             QStringLiteral("--headless"), QStringLiteral("--norestore"),
             QStringLiteral("--convert-to"), QStringLiteral("xlsx"), QStringLiteral("--outdir"),
             saida, xlsx});
    if (!p.waitForFinished(180000) || p.exitCode() != 0)
        return {{},
                QStringLiteral("soffice failed: ") +
                    QString::fromLocal8Bit(p.readAllStandardError())};
    return XlsxBook::read(saida + QLatin1Char('/') + QFileInfo(xlsx).fileName());
}

double emCentavos(double v)
{
    return std::round(v * 100);
}

} // namespace

class TestCashflowPlanilha : public QObject
{
    Q_OBJECT

private slots:
    void planilha_data() { addEngineFormatRows(); }

    void planilha()
    {
        QFETCH(QString, engine);
        QFETCH(bool, analitico);
        Env env(engine);
        env.exec(QString::fromUtf8(kSaldoCurto));
        useCompany1(env);

        cashflow::Parametros p = semanaDoSaldoCurto(analitico);
        p.vencidos = true;

        QTemporaryDir pasta;
        const QString xlsx = pasta.filePath(QStringLiteral("fluxo.xlsx"));
        cashflow::RelatorioFluxo relatorio;
        relatorio.grava(p, 1, cashflow::RelatorioFluxo::Arquivo::PlanilhaRelatorio, xlsx);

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
        const XlsxBook calc = recalculado(xlsx, pasta.path());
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
};

QTEST_MAIN(TestCashflowPlanilha)
#include "tst_cashflowplanilha.moc"
