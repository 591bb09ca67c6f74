// The shortfall alert on both engines and in both formats: the day the running balance of the
// period first falls below the minimum, the lowest balance and its day, as the core works them
// out, as the PDF prints them (the synthetic summary, the head of the analytic report) and as a
// row dump of the same report finds them.
#include "cashflowfixture.h"
#include "parametrosfixture.h"
#include "pdftext.h"
#include "query.h"
#include "relatoriofluxo.h"

#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(cashflow::Ordenacao)

using namespace cashflowfixture;

class TestCashflowAlerta : public QObject
{
    Q_OBJECT

private slots:
    void alerta_data() { addEngineFormatRows(); }

    void alerta()
    {
        QFETCH(QString, engine);
        QFETCH(bool, analitico);
        Env env(engine);
        env.exec(QString::fromUtf8(kSaldoCurto));
        useCompany1(env);

        struct Caso {
            const char* nome;
            double minimo;
            bool vencidos;
            QDate diaAbaixo;
            bool comecaAbaixo;
            double menorSaldo;
            QDate diaMenor;
            QString texto;
        };
        const QDate d11(2024, 3, 11), d12(2024, 3, 12), d14(2024, 3, 14);
        const Caso casos[] = {
            {"cruza o mínimo", 400, false, d12, false, -400, d14,
             "Saldo mínimo 400,00: o saldo fica abaixo do mínimo em 12/03/2024. Menor saldo: "
             "-400,00 em 14/03/2024."},
            {"nunca abaixo",
             -500,
             false,
             {},
             false,
             -400,
             d14,
             "Saldo mínimo -500,00: o saldo não fica abaixo do mínimo no período. Menor saldo: "
             "-400,00 em 14/03/2024."},
            // The overdue payable takes the balance to 700.00 before the first day.
            {"começa abaixo", 800, true, d11, true, -700, d14,
             "Saldo mínimo 800,00: o saldo começa o período abaixo do mínimo (11/03/2024). Menor "
             "saldo: -700,00 em 14/03/2024."},
            // Not below: a balance equal to the minimum is not short of it.
            {"igual ao mínimo",
             -400,
             false,
             {},
             false,
             -400,
             d14,
             "Saldo mínimo -400,00: o saldo não fica abaixo do mínimo no período. Menor saldo: "
             "-400,00 em 14/03/2024."},
        };

        QTemporaryDir pasta;
        cashflow::RelatorioFluxo relatorio;
        for (const Caso& caso : casos) {
            cashflow::Parametros p = semanaDoSaldoCurto(analitico);
            p.saldoMinimo = cashflow::Dinheiro::de(caso.minimo);
            p.vencidos = caso.vencidos;

            const QString pdf = pasta.filePath(QStringLiteral("fluxo.pdf"));
            relatorio.grava(p, 1, cashflow::RelatorioFluxo::Arquivo::Pdf, pdf);
            const cashflow::AlertaSaldo a = relatorio.alerta();
            QVERIFY2(a.diaAbaixo == caso.diaAbaixo, caso.nome);
            QVERIFY2(a.comecaAbaixo == caso.comecaAbaixo, caso.nome);
            QVERIFY2(a.menorSaldo == cashflow::Dinheiro::de(caso.menorSaldo), caso.nome);
            QVERIFY2(a.diaMenorSaldo == caso.diaMenor, caso.nome);
            QCOMPARE(a.texto(), caso.texto);

            // Printed in the summary of either format, after the last line: the synthetic
            // report's totals, the analytic report's last date group.
            const PdfText lido = PdfText::read(pdf);
            QVERIFY2(lido.error.isEmpty(), qPrintable(lido.error));
            const QString pagina = lido.pageText(lido.pages);
            const qsizetype onde = pagina.indexOf(caso.texto);
            QVERIFY2(onde >= 0, qPrintable(caso.texto + QStringLiteral(" not in ") + pagina));
            if (analitico)
                QVERIFY2(onde > pagina.lastIndexOf(QStringLiteral("FORNECEDOR A")), caso.nome);

            // The row dump reads the same query and finds the same alert.
            relatorio.grava(p, 1, cashflow::RelatorioFluxo::Arquivo::Csv,
                            pasta.filePath(QStringLiteral("fluxo.csv")));
            QCOMPARE(relatorio.alerta().texto(), caso.texto);
        }
    }

    // Several documents of both kinds on a day, the period's first and last days among them:
    // the balance is weighed at each day's close, whatever the order of the day's documents,
    // and the last day counts. The same alert in every format and ordering; the chart's points
    // are the days' closes.
    void diaCheio_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("analitico");
        QTest::addColumn<cashflow::Ordenacao>("ordenacao");
        using O = cashflow::Ordenacao;
        for (const QString& engine : testsupport::engines()) {
            const auto linha = [&](const char* nome, bool analitico, O ordem) {
                QTest::newRow(qPrintable(engine + QStringLiteral(": ") + QLatin1String(nome)))
                    << engine << analitico << ordem;
            };
            linha("sintético", false, O::Documento);
            linha("analítico por documento", true, O::Documento);
            linha("analítico por entidade", true, O::Entidade);
            linha("analítico por data e entidade", true, O::DataEntidade);
        }
    }
    void diaCheio()
    {
        QFETCH(QString, engine);
        QFETCH(bool, analitico);
        QFETCH(cashflow::Ordenacao, ordenacao);
        Env env(engine);
        env.exec(QString::fromUtf8(kDiaCheio));
        useCompany1(env);

        const struct {
            double minimo;
            QString texto;
        } casos[] = {
            // Below only at the last day's close (0,00); 400,00 after the 11th's payment and
            // -100,00 after the 15th's are no closes.
            {500, QStringLiteral("Saldo mínimo 500,00: o saldo fica abaixo do mínimo em "
                                 "15/03/2024. Menor saldo: 0,00 em 15/03/2024.")},
            // The first day's close (650,00) is the first below it, not the opening balance.
            {651, QStringLiteral("Saldo mínimo 651,00: o saldo fica abaixo do mínimo em "
                                 "11/03/2024. Menor saldo: 0,00 em 15/03/2024.")},
        };
        QTemporaryDir pasta;
        cashflow::RelatorioFluxo relatorio;
        for (const auto& caso : casos) {
            cashflow::Parametros p = semanaDoSaldoCurto(analitico);
            p.ordenacao = ordenacao;
            p.saldoMinimo = cashflow::Dinheiro::de(caso.minimo);
            const QString pdf = pasta.filePath(QStringLiteral("fluxo.pdf"));
            relatorio.grava(p, 1, cashflow::RelatorioFluxo::Arquivo::Pdf, pdf);
            QCOMPARE(relatorio.alerta().texto(), caso.texto);
            const PdfText lido = PdfText::read(pdf);
            QVERIFY2(lido.error.isEmpty(), qPrintable(lido.error));
            QVERIFY2(lido.pageText(lido.pages).contains(caso.texto),
                     qPrintable(lido.pageText(lido.pages)));
        }
        if (analitico)
            return;
        // Day, balance at its close, receipts, counted expenses.
        QStringList dias;
        for (const cashflow::DiaDoGrafico& d : relatorio.grafico())
            dias << QStringLiteral("%1 %2 %3 %4")
                        .arg(d.dia.toString(QStringLiteral("dd/MM")))
                        .arg(d.saldo.real(), 0, 'f', 2)
                        .arg(d.receitas.real(), 0, 'f', 2)
                        .arg(d.despesas.real(), 0, 'f', 2);
        QCOMPARE(dias, (QStringList{"11/03 650.00 250.00 600.00", "12/03 650.00 0.00 0.00",
                                    "13/03 600.00 450.00 500.00", "14/03 600.00 0.00 0.00",
                                    "15/03 0.00 100.00 700.00"}));
    }

    // The alert is heard from the rows the output reads: the format's statement runs once for
    // each output (also for the synthetic PDF, counted then printed from the same daily lines),
    // and asking for the alert afterwards runs nothing. Asked before any output, it reads the
    // statement in a query of its own and leaves the format's query closed.
    void umaLeituraPorPassagem_data() { addEngineFormatRows(); }
    void umaLeituraPorPassagem()
    {
        QFETCH(QString, engine);
        QFETCH(bool, analitico);
        Env env(engine);
        env.exec(QString::fromUtf8(kSaldoCurto));
        useCompany1(env);

        struct Conta : db::RowObserver {
            int vezes = 0;
            void rowsStarted(const db::Query&) override { ++vezes; }
            void rowRead(const db::Query&, const std::vector<QVariant>&) override {}
            void rowsEnded(const db::Query&) override {}
        } conta;
        cashflow::RelatorioFluxo relatorio;
        db::Query& formato = analitico ? relatorio.Q_RelatorioAnalitico() : relatorio.Q_Relatorio();
        formato.addRowObserver(&conta);

        cashflow::Parametros p = semanaDoSaldoCurto(analitico);
        p.saldoMinimo = cashflow::Dinheiro::de(400);
        const QString esperado = QStringLiteral(
            "Saldo mínimo 400,00: o saldo fica abaixo do mínimo em 12/03/2024. Menor saldo: "
            "-400,00 em 14/03/2024.");

        relatorio.prepara(p, 1);
        QCOMPARE(relatorio.alerta().texto(), esperado);
        QCOMPARE(conta.vezes, 0);
        QVERIFY(!formato.isActive());

        QTemporaryDir pasta;
        using Arquivo = cashflow::RelatorioFluxo::Arquivo;
        const struct {
            Arquivo arquivo;
            const char* nome;
            int passagens;
        } saidas[] = {{Arquivo::Pdf, "fluxo.pdf", 1},
                      {Arquivo::Csv, "fluxo.csv", 1},
                      {Arquivo::PlanilhaRelatorio, "fluxo.xlsx", 1}};
        for (const auto& saida : saidas) {
            conta.vezes = 0;
            relatorio.grava(p, 1, saida.arquivo, pasta.filePath(QLatin1String(saida.nome)));
            QCOMPARE(relatorio.alerta().texto(), esperado);
            QVERIFY2(
                conta.vezes == saida.passagens,
                qPrintable(
                    QStringLiteral("%1: %2 runs").arg(QLatin1String(saida.nome)).arg(conta.vezes)));
        }
        formato.removeRowObserver(&conta);
    }

    // An out-of-range minimum is refused before anything runs, naming its own field.
    void minimoForaDoLimite()
    {
        cashflow::Parametros p;
        p.inicio = p.fim = p.dataBase = QDate(2024, 3, 11);
        p.saldoMinimo = cashflow::Dinheiro::de(-10'000'000'000'000.0);
        try {
            cashflow::verifica(p);
            QFAIL("accepted");
        } catch (const cashflow::ParametroInvalido& e) {
            QCOMPARE(e.campo(), cashflow::ParametroInvalido::Campo::SaldoMinimo);
        }
    }
};

QTEST_MAIN(TestCashflowAlerta)
#include "tst_cashflowalerta.moc"
