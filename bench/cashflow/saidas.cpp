// What the shortfall alert and the report-shaped workbook cost, on one demo database, printed as
// key=value lines:
//
//   kalmo-bench-cashflow-saidas --database URL --inicio DD/MM/AAAA --fim DD/MM/AAAA
//                               --data-base DD/MM/AAAA [--runs N]
//
// alerta:   the synthetic report to PDF (the overdue option and the four forecasts on), the alert
//           included, against the alert's own computation over the same daily rows (run as the
//           query's afterOpen runs it). alerta/relatorio is what the alert adds.  target <= 0.05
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
    p.saldoMinimo = 1000000;

    hostdb::install();
    const std::unique_ptr<db::Connection> connection = db::Session::defaultSession().connect(url);
    db::Database alias(QStringLiteral("Data_Base"));
    alias.adoptHandle(connection->handle());
    const char* motor = connection->engine() == db::Engine::PostgreSQL ? "postgresql" : "sqlite";

    QTemporaryDir pasta;
    cashflow::RelatorioFluxo relatorio;
    using Arquivo = cashflow::RelatorioFluxo::Arquivo;

    // The synthetic report, and the alert alone over its rows.
    const double pdf = mediana(runs, [&] {
        relatorio.grava(p, 1, Arquivo::Pdf, pasta.filePath(QStringLiteral("fluxo.pdf")));
    });
    relatorio.prepara(p, 1);
    relatorio.Q_Relatorio().open();
    const int linhas = relatorio.Q_Relatorio().recordCount();
    // Many passes per timed run: one pass is far below the clock's resolution.
    constexpr int kPassagens = 1000;
    const double alerta = mediana(runs,
                                  [&] {
                                      for (int i = 0; i < kPassagens; ++i)
                                          cashflow::calculaAlerta(relatorio.Q_Relatorio(), p);
                                  }) /
                          kPassagens;
    relatorio.encerra();
    std::printf("alerta engine=%s lines=%d report_pdf=%.4f alert=%.6f ratio=%.5f\n", motor, linhas,
                pdf, alerta, alerta / pdf);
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
