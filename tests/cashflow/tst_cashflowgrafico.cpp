// The balance chart of the synthetic report on both engines: read back from the display list the
// painter draws, its line passes through each day's balance at the day's slot, the receipts'
// bars stand above zero and the expenses' hang below it, the days below zero are shaded; off, the
// report has no chart. The chart page is saved as a PNG for review.
#include "cashflowfixture.h"
#include "pagepainter.h"
#include "pagestore.h"
#include "parametrosfixture.h"
#include "relatoriofluxo.h"
#include "report.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace cashflowfixture;

namespace
{

// The chart's colours in the synthetic layouts.
const QColor kSaldo(0x1f, 0x4e, 0x9a);
const QColor kReceitas(0x4f, 0x9a, 0x5a);
const QColor kDespesas(0xd0, 0x64, 0x5a);
const QColor kZero(0x40, 0x40, 0x40);
const QColor kAbaixo(0xf6, 0xd6, 0xd6);

struct Grafico {
    int pagina = -1;
    std::vector<report::Item> saldo, receitas, despesas, zero, abaixo;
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
            const QRgb cor = i.kind == report::ItemKind::Rect ? s.fill : s.color;
            std::vector<report::Item>* lista = nullptr;
            if (i.kind == report::ItemKind::Line && cor == kSaldo.rgba() && s.weight == 1.5)
                lista = &g.saldo;
            else if (i.kind == report::ItemKind::Line && cor == kZero.rgba())
                lista = &g.zero;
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
            QVERIFY2(qAbs(pontos[d].y() - (zero - escala * saldos[d])) <= 2,
                     qPrintable(QStringLiteral("day %1: y %2, balance %3")
                                    .arg(d + 11)
                                    .arg(pontos[d].y())
                                    .arg(saldos[d])));

        // Bars centred on their day's slot, receipts above zero, expenses below.
        const auto centro = [](const report::Item& r) { return r.x + r.w / 2; };
        QCOMPARE(g.receitas.size(), size_t(1));
        QVERIFY(qAbs(centro(g.receitas[0]) - pontos[2].x()) <= 1);
        QCOMPARE(g.receitas[0].y + g.receitas[0].h, zero);
        QVERIFY(qAbs(g.receitas[0].h - escala * 200) <= 2);
        QCOMPARE(g.despesas.size(), size_t(2));
        const double pagos[] = {700, 900};
        for (int i = 0; i < 2; ++i) {
            QVERIFY(qAbs(centro(g.despesas[i]) - pontos[i == 0 ? 1 : 3].x()) <= 1);
            QCOMPARE(int(g.despesas[i].y), zero);
            QVERIFY(qAbs(g.despesas[i].h - escala * pagos[i]) <= 2);
        }

        // The days below zero, and only they, lie on a shaded slot.
        for (int d = 0; d < saldos.size(); ++d) {
            bool sombreado = false;
            for (const report::Item& r : g.abaixo)
                sombreado = sombreado || (pontos[d].x() > r.x && pontos[d].x() < r.x + r.w);
            QCOMPARE(sombreado, saldos[d] < 0);
        }

        if (!vencidos || engine != testsupport::engines().constFirst())
            return;
        // The page for review, as the viewer, the printer and the PDF draw it.
        const report::PageSetup& setup = paginas.pageSetup();
        QImage imagem(qRound(setup.width / 25.4 * 100), qRound(setup.height / 25.4 * 100),
                      QImage::Format_RGB32);
        imagem.fill(Qt::white);
        {
            QPainter pintor(&imagem);
            pintor.setRenderHint(QPainter::Antialiasing);
            report::PagePainter::useUnits(pintor, 100);
            report::PagePainter(paginas.styles())
                .paint(pintor, paginas.page(g.pagina), g.pagina + 1, paginas.count());
        }
        const QString png = QDir::current().absoluteFilePath(QStringLiteral("grafico-saldo.png"));
        QVERIFY(imagem.save(png));
        qInfo("chart page saved: %s", qPrintable(png));
    }
};

QTEST_MAIN(TestCashflowGrafico)
#include "tst_cashflowgrafico.moc"
