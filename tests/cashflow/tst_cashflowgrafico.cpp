// The balance chart of the synthetic report on both engines: read back from the display list the
// painter draws, its line passes through each day's balance at the day's slot, the receipts'
// bars stand above zero and the expenses' hang below it, the days below zero are shaded; off, the
// report has no chart. The chart page is saved as a PNG for review. The minimum balance as a
// dashed level, billions on the value axis, and the points of a period: late forecasts on its
// first day, a long period in weeks, months or years.
#include "cashflowfixture.h"
#include "graficosaldo.h"
#include "pagepainter.h"
#include "pagestore.h"
#include "parametrosfixture.h"
#include "query.h"
#include "relatoriofluxo.h"
#include "report.h"
#include "review.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace cashflowfixture;

namespace
{

// The chart's colours in the synthetic layouts.
const QColor kSaldo(0x1f, 0x4e, 0x9a);
const QColor kReceitas(0x4f, 0x9a, 0x5a);
const QColor kDespesas(0xd0, 0x64, 0x5a);
const QColor kZero(0x40, 0x40, 0x40);
const QColor kAbaixo(0xf6, 0xd6, 0xd6);

const QColor kMinimo(0xc0, 0x70, 0x00);

struct Grafico {
    int pagina = -1;
    std::vector<report::Item> saldo, receitas, despesas, zero, abaixo, minimo;
    QStringList textos; // the axes' labels
};

// The chart's items below its title and legend line (the first 4 mm of its frame, the one item a
// page break never cuts).
Grafico leGrafico(const report::PageStore& paginas)
{
    Grafico g;
    const report::StyleTable& estilos = *paginas.styles();
    for (int p = 0; p < paginas.count(); ++p) {
        int topo = -1;
        for (const report::Item& i : paginas.page(p).items()) {
            if (i.kind == report::ItemKind::Rect && (i.flags & report::ItemKeepWhole))
                topo = i.y;
            if (topo < 0 || i.y < topo + 400)
                continue;
            const report::Style& s = estilos.at(i.style);
            if (i.kind == report::ItemKind::Text)
                g.textos << paginas.page(p).text(i);
            const QRgb cor = i.kind == report::ItemKind::Rect ? s.fill : s.color;
            std::vector<report::Item>* lista = nullptr;
            if (i.kind == report::ItemKind::Line && cor == kSaldo.rgba() && s.weight == 1.5)
                lista = &g.saldo;
            else if (i.kind == report::ItemKind::Line && cor == kZero.rgba())
                lista = &g.zero;
            else if (i.kind == report::ItemKind::Line && cor == kMinimo.rgba() && s.dashed)
                lista = &g.minimo;
            else if (i.kind == report::ItemKind::Rect && s.hasFill && cor == kReceitas.rgba())
                lista = &g.receitas;
            else if (i.kind == report::ItemKind::Rect && s.hasFill && cor == kDespesas.rgba())
                lista = &g.despesas;
            else if (i.kind == report::ItemKind::Rect && s.hasFill && cor == kAbaixo.rgba())
                lista = &g.abaixo;
            if (lista) {
                lista->push_back(i);
                g.pagina = p;
            }
        }
    }
    return g;
}

} // namespace

class TestCashflowGrafico : public QObject
{
    Q_OBJECT

private slots:
    void grafico_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("vencidos");
        QTest::addColumn<QList<double>>("saldos");
        for (const QString& engine : testsupport::engines()) {
            // 11/03 to 15/03: 700,00 paid on the 12th, 200,00 received on the 13th (the 10.000,00
            // awaiting approval are not counted), 900,00 paid on the 14th; the overdue 300,00
            // count with the option.
            QTest::newRow(qPrintable(engine + QStringLiteral(": sem vencidos")))
                << engine << false << QList<double>{1000, 300, 500, -400, -400};
            QTest::newRow(qPrintable(engine + QStringLiteral(": com vencidos")))
                << engine << true << QList<double>{700, 0, 200, -700, -700};
        }
    }

    void grafico()
    {
        QFETCH(QString, engine);
        QFETCH(bool, vencidos);
        QFETCH(QList<double>, saldos);
        Env env(engine);
        env.exec(QString::fromUtf8(kSaldoCurto));
        useCompany1(env);

        cashflow::Parametros p = semanaDoSaldoCurto();
        p.vencidos = vencidos;
        cashflow::RelatorioFluxo relatorio;

        // Off, nothing of the chart is drawn.
        {
            report::PageStore paginas;
            relatorio.prepara(p, 1).print(paginas, true);
            QCOMPARE(leGrafico(paginas).pagina, -1);
        }

        p.grafico = true;
        report::PageStore paginas;
        relatorio.prepara(p, 1).print(paginas, true);
        const Grafico g = leGrafico(paginas);
        QCOMPARE(g.pagina, paginas.count() - 1);
        QCOMPARE(g.zero.size(), size_t(1));
        const int zero = g.zero.front().y;

        // The line: one segment from each day's slot to the next one's.
        QCOMPARE(g.saldo.size(), size_t(saldos.size() - 1));
        std::vector<QPoint> pontos;
        for (const report::Item& s : g.saldo)
            pontos.emplace_back(s.x, s.y);
        pontos.emplace_back(g.saldo.back().w, g.saldo.back().h);
        for (size_t i = 1; i < g.saldo.size(); ++i)
            QCOMPARE(QPoint(g.saldo[i].x, g.saldo[i].y),
                     QPoint(g.saldo[i - 1].w, g.saldo[i - 1].h));
        // One scale for every day, and zero on the zero line: each point is the day's balance.
        const double escala = (zero - pontos.front().y()) / saldos.front();
        QVERIFY(escala > 0);
        for (int d = 0; d < saldos.size(); ++d)
            KALMO_COMPARE_NEAR(pontos[d].y(), zero - escala * saldos[d], 2);

        // Bars centred on their day's slot, receipts above zero, expenses below.
        const auto centro = [](const report::Item& r) { return r.x + r.w / 2; };
        QCOMPARE(g.receitas.size(), size_t(1));
        KALMO_COMPARE_NEAR(centro(g.receitas[0]), pontos[2].x(), 1);
        QCOMPARE(g.receitas[0].y + g.receitas[0].h, zero);
        KALMO_COMPARE_NEAR(g.receitas[0].h, escala * 200, 2);
        QCOMPARE(g.despesas.size(), size_t(2));
        const double pagos[] = {700, 900};
        for (int i = 0; i < 2; ++i) {
            KALMO_COMPARE_NEAR(centro(g.despesas[i]), pontos[i == 0 ? 1 : 3].x(), 1);
            QCOMPARE(int(g.despesas[i].y), zero);
            KALMO_COMPARE_NEAR(g.despesas[i].h, escala * pagos[i], 2);
        }

        // The days below zero, and only they, lie on a shaded slot.
        for (int d = 0; d < saldos.size(); ++d) {
            bool sombreado = false;
            for (const report::Item& r : g.abaixo)
                sombreado = sombreado || (pontos[d].x() > r.x && pontos[d].x() < r.x + r.w);
            QCOMPARE(sombreado, saldos[d] < 0);
        }

        // No minimum balance set: no level.
        QVERIFY(g.minimo.empty());

        if (!vencidos || engine != testsupport::engines().constFirst())
            return;
        // The page for review, as the viewer, the printer and the PDF draw it, at 100 dpi.
        const QImage imagem = report::PagePainter::picture(
            paginas, g.pagina, qRound(paginas.pageSetup().width / 25.4 * 100));
        const QString png = testsupport::screenshotPath(QStringLiteral("grafico-saldo"));
        if (png.isEmpty())
            return;
        QVERIFY(imagem.save(png));
        qInfo("chart page saved: %s", qPrintable(png));
    }

    // A minimum balance is a dashed level across the plot at its value; amounts of billions read
    // "bi" on the value axis, millions "mi".
    void minimoEEscala_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<double>("saldoInicial");
        QTest::addColumn<double>("minimo");
        QTest::addColumn<QString>("sufixo");
        for (const QString& engine : testsupport::engines()) {
            QTest::newRow(qPrintable(engine + QStringLiteral(": mil")))
                << engine << 1000.0 << 400.0 << QString();
            QTest::newRow(qPrintable(engine + QStringLiteral(": milhões")))
                << engine << 6e6 << 5.5e6 << QStringLiteral(" mi");
            QTest::newRow(qPrintable(engine + QStringLiteral(": bilhões")))
                << engine << 6e9 << 5.5e9 << QStringLiteral(" bi");
        }
    }

    void minimoEEscala()
    {
        QFETCH(QString, engine);
        QFETCH(double, saldoInicial);
        QFETCH(double, minimo);
        QFETCH(QString, sufixo);
        Env env(engine);
        env.exec(QString::fromUtf8(kSaldoCurto));
        useCompany1(env);
        cashflow::Parametros p = semanaDoSaldoCurto();
        p.saldoInicial = cashflow::Dinheiro::de(saldoInicial);
        p.saldoMinimo = cashflow::Dinheiro::de(minimo);
        p.grafico = true;
        cashflow::RelatorioFluxo relatorio;
        report::PageStore paginas;
        relatorio.prepara(p, 1).print(paginas, true);
        const Grafico g = leGrafico(paginas);

        // The level runs across the plot, as wide as the zero line, at the minimum's height on
        // the scale of the balance line (the first day's balance is the opening one).
        QCOMPARE(g.minimo.size(), size_t(1));
        QCOMPARE(g.zero.size(), size_t(1));
        const report::Item& z = g.zero.front();
        const report::Item& m = g.minimo.front();
        QCOMPARE(m.x, z.x);
        QCOMPARE(m.w, z.w); // a line's w is its end's x
        QCOMPARE(m.y, m.h);
        const double escala = (z.y - g.saldo.front().y) / saldoInicial;
        KALMO_COMPARE_NEAR(m.y, z.y - escala * minimo, 2);

        // The value labels: in the amounts' own unit, never a smaller one.
        int comSufixo = 0;
        for (const QString& t : g.textos) {
            if (!sufixo.isEmpty() && t.endsWith(sufixo))
                ++comSufixo;
            for (const QString& outro :
                 {QStringLiteral(" mil"), QStringLiteral(" mi"), QStringLiteral(" bi")})
                QVERIFY2(outro == sufixo || !t.endsWith(outro), qPrintable(t));
        }
        QVERIFY2(sufixo.isEmpty() || comSufixo >= 3, qPrintable(g.textos.join(u'|')));
    }

    // The chart's points from the daily lines: a late forecast (a line of the period's bucket
    // dated before its first day) counts on the first day; a long period is grouped so that the
    // points stay few, every line still counted in its point.
    void pontos_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<QDate>("fim");
        QTest::addColumn<int>("unidade");
        QTest::addColumn<int>("pontos");
        using U = cashflow::AgrupamentoDoGrafico::Unidade;
        for (const QString& engine : testsupport::engines()) {
            const auto row = [&](const char* nome) -> QTestData& {
                return QTest::newRow(
                           qPrintable(engine + QStringLiteral(": ") + QLatin1String(nome)))
                       << engine;
            };
            row("five days") << QDate(2024, 3, 11) << QDate(2024, 3, 15) << int(U::Dia) << 5;
            // The largest period of days: a leap year.
            row("a year") << QDate(2024, 1, 1) << QDate(2024, 12, 31) << int(U::Dia) << 366;
            // Weeks from Monday; the period starts on a Monday and ends on a Wednesday.
            row("two years") << QDate(2024, 1, 1) << QDate(2025, 12, 31) << int(U::Semana) << 105;
            // Starting mid-week: the first week is cut short (Thursday to Sunday).
            row("two years from a Thursday")
                << QDate(2024, 1, 4) << QDate(2025, 12, 31) << int(U::Semana) << 105;
            row("thirty years") << QDate(2000, 1, 1) << QDate(2029, 12, 31) << int(U::Mes) << 360;
            // 8,100 years: 21 years a point.
            row("every year there is")
                << QDate(1900, 1, 1) << QDate(9999, 12, 31) << int(U::Anos) << 386;
        }
    }

    void pontos()
    {
        QFETCH(QString, engine);
        QFETCH(QDate, inicio);
        QFETCH(QDate, fim);
        QFETCH(int, unidade);
        QFETCH(int, pontos);
        Env env(engine);
        // The daily query's shape: the overdue line, a late forecast three days before the
        // period, the period's second and last days, and the line after the period.
        const auto dia = [](const QDate& d) {
            return QStringLiteral("'%1'").arg(d.toString(Qt::ISODate));
        };
        const auto linha = [](const char* ordem, const QString& data, const char* receita,
                              const char* despesa, const char* saldo) {
            return QStringLiteral("select %1 as ORDEM, %2 as DATA, %3 as VALOR_RECEITA, "
                                  "%4 as VALOR_DESPESA_BRUTA, %5 as SALDO_FINAL")
                .arg(QLatin1String(ordem), data, QLatin1String(receita), QLatin1String(despesa),
                     QLatin1String(saldo));
        };
        const QString nulo = QStringLiteral("null");
        db::Query q;
        q.setSqlText(QStringList{linha("1", nulo, "0", "300", "700"),
                                 linha("2", dia(inicio.addDays(-3)), "100", "0", "800"),
                                 linha("2", dia(inicio.addDays(1)), "0", "50", "750"),
                                 linha("2", dia(fim), "25", "0", "775"),
                                 linha("3", nulo, "0", "5000", "-4225")}
                         .join(QStringLiteral(" union all ")));
        q.open();
        const auto agrupamento = cashflow::AgrupamentoDoGrafico::para(inicio, fim);
        QCOMPARE(int(agrupamento.unidade), unidade);
        const cashflow::LeituraDaPosicao leitura(q, false);
        cashflow::PosicaoDeCaixa posicao(cashflow::Dinheiro::de(1000));
        for (q.first(); !q.eof(); q.next()) {
            std::vector<QVariant> valores;
            for (int c = 0; c < q.fieldCount(); ++c)
                valores.push_back(q.field(c).value());
            posicao.soma(leitura.le(valores));
        }
        const std::vector<cashflow::DiaDoGrafico> r =
            cashflow::pontosDoGrafico(posicao, inicio, fim);
        QCOMPARE(int(r.size()), pontos);
        QVERIFY(r.size() <= size_t(cashflow::kPontosDoGrafico));

        // The first point starts the period and holds the late forecast; the points follow
        // one another; the last holds the period's last day.
        QCOMPARE(r.front().dia, inicio);
        QCOMPARE(r.front().receitas.real(), 100.0);
        for (size_t i = 1; i < r.size(); ++i)
            QVERIFY2(r[i].dia > r[i - 1].dia, qPrintable(r[i].dia.toString(Qt::ISODate)));
        QVERIFY(r.back().dia <= fim);
        QCOMPARE(agrupamento.pontoDe(fim, inicio), r.back().dia);
        cashflow::Dinheiro receitas, despesas;
        for (const cashflow::DiaDoGrafico& d : r)
            receitas += d.receitas, despesas += d.despesas;
        QCOMPARE(receitas.real(), 125.0);
        QCOMPARE(despesas.real(), 50.0); // the overdue and the after-the-period lines have no bars
        QCOMPARE(r.back().saldo.real(), 775.0);
        // Before the second day's line the balance is the late forecast's.
        const QDate segundo = agrupamento.pontoDe(inicio.addDays(1), inicio);
        if (segundo != inicio)
            QCOMPARE(r.front().saldo.real(), 800.0);
    }
};

QTEST_MAIN(TestCashflowGrafico)
#include "tst_cashflowgrafico.moc"
