// What the shortfall alert and the report-shaped workbook cost, on one demo database, printed as
// key=value lines:
//
//   kalmo-bench-cashflow-saidas --database URL --inicio DD/MM/AAAA --fim DD/MM/AAAA
//                               --data-base DD/MM/AAAA [--runs N]
//
// grafico:  the synthetic report to PDF (the overdue option and the four forecasts on) with the
//           balance chart, against the same report without it. The alert is worked out as the
//           rows pass in both (the layouts always print it); ratio is what the chart adds,
//           plain_execs and chart_execs how many times the daily statement ran per report.
//                                                                                 target <= 1.05
// planilha: the analytic report as the workbook shaped like the report against the row dump of
//           the same query (both read the query; the dump is the print form's typed workbook).
//                                                                                  target <= 1.3
// Each figure is the median of N runs (default 5) after one warm-up.
#include "connection.h"
#include "database.h"
#include "hostdb.h"
#include "query.h"
#include "relatoriofluxo.h"
#include "session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{

// Counts the runs of a query's statement.
struct ContaExecucoes : db::RowObserver {
    int vezes = 0;
    void rowsStarted(const db::Query&) override { ++vezes; }
    void rowRead(const db::Query&, const std::vector<QVariant>&) override {}
    void rowsEnded(const db::Query&) override {}
};

double mediana(int runs, const std::function<void()>& f)
{
    f(); // warm-up
    std::vector<double> tempos;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        tempos.push_back(static_cast<double>(t.nsecsElapsed()) / 1e9);
    }
    std::sort(tempos.begin(), tempos.end());
    return tempos[tempos.size() / 2];
}

QDate data(const QString& texto)
{
    return QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString url;
    cashflow::Parametros p;
    int runs = 5;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        const QString& nome = args[i];
        const QString& valor = args[i + 1];
        if (nome == QLatin1String("--database"))
            url = valor;
        else if (nome == QLatin1String("--inicio"))
            p.inicio = data(valor);
        else if (nome == QLatin1String("--fim"))
            p.fim = data(valor);
        else if (nome == QLatin1String("--data-base"))
            p.dataBase = data(valor);
        else if (nome == QLatin1String("--runs"))
            runs = std::max(1, valor.toInt());
    }
    if (url.isEmpty() || !p.inicio.isValid() || !p.fim.isValid() || !p.dataBase.isValid()) {
        std::fprintf(stderr, "usage: kalmo-bench-cashflow-saidas --database URL --inicio "
                             "DD/MM/AAAA --fim DD/MM/AAAA --data-base DD/MM/AAAA [--runs N]\n");
        return 2;
    }
    p.vencidos = true;
    p.previsaoCompras = p.previsaoGado = p.previsaoComissao = p.previsaoFrete = true;
    p.saldoMinimo = cashflow::Dinheiro::de(1000000);

    hostdb::install();
    const std::unique_ptr<db::Connection> connection = db::Session::defaultSession().connect(url);
    db::Database alias(QStringLiteral("Data_Base"));
    alias.adoptHandle(connection->handle());
    const char* motor = connection->engine() == db::Engine::PostgreSQL ? "postgresql" : "sqlite";

    QTemporaryDir pasta;
    cashflow::RelatorioFluxo relatorio;
    using Arquivo = cashflow::RelatorioFluxo::Arquivo;

    // The synthetic report without the chart and with it; how often its statement runs.
    ContaExecucoes execucoes;
    relatorio.Q_Relatorio().addRowObserver(&execucoes);
    const auto sintetico = [&](bool grafico) {
        p.grafico = grafico;
        execucoes.vezes = 0;
        const double t = mediana(runs, [&] {
            relatorio.grava(p, 1, Arquivo::Pdf, pasta.filePath(QStringLiteral("fluxo.pdf")));
        });
        return std::pair(t, execucoes.vezes / (runs + 1));
    };
    const auto [simples, execSimples] = sintetico(false);
    const auto [comGrafico, execGrafico] = sintetico(true);
    p.grafico = false;
    relatorio.Q_Relatorio().removeRowObserver(&execucoes);
    std::printf("grafico engine=%s days=%zu plain_pdf=%.4f chart_pdf=%.4f ratio=%.4f "
                "plain_execs=%d chart_execs=%d\n",
                motor, relatorio.grafico().size(), simples, comGrafico, comGrafico / simples,
                execSimples, execGrafico);
    std::fflush(stdout);

    // The analytic report: the row dump and the workbook shaped like the report.
    p.formato = cashflow::Formato::Analitico;
    const QString xlsx = pasta.filePath(QStringLiteral("fluxo.xlsx"));
    const double dump = mediana(runs, [&] { relatorio.grava(p, 1, Arquivo::Planilha, xlsx); });
    const double forma =
        mediana(runs, [&] { relatorio.grava(p, 1, Arquivo::PlanilhaRelatorio, xlsx); });
    relatorio.prepara(p, 1);
    relatorio.Q_RelatorioAnalitico().open();
    const int documentos = relatorio.Q_RelatorioAnalitico().recordCount();
    relatorio.encerra();
    std::printf("planilha engine=%s rows=%d row_dump=%.4f report_shaped=%.4f ratio=%.3f\n", motor,
                documentos, dump, forma, forma / dump);
    return 0;
}
