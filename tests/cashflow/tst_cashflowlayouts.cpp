// The synthetic cash-flow layouts as printed, on both engines: the report form writes the PDF of a
// three-page daily report, which is read back as words with their places on the page, and as a
// picture for the option boxes echoed in the header.
#include "cashflowfixture.h"
#include "datetimeedit.h"
#include "dblookupcombobox.h"
#include "defaultlocale.h"
#include "numedit.h"
#include "pdftext.h"
#include "report.h"
#include "review.h"
#include "rfluxocaixafrigorifico.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace cashflowfixture;

namespace
{

// Page set-up of both layouts; positions below are millimetres from the margins.
constexpr double kLeftMargin = 8.0;
constexpr double kTopMargin = 6.35;
constexpr double kTolerance = 0.2;

// A grid heading: its left edge, or its right edge when right-aligned (left < 0).
struct Heading {
    QString text;
    double left;
    double right;
};

// What the two layouts print differently.
struct Grid {
    QList<double> bounds; // column boundaries
    double headingTop;
    QList<Heading> headings;
    // The option elements, in the order of the form's boxes (supply purchases, cattle,
    // commissions, freight, overdue values).
    QStringList boxes;
};

Grid gridFor(bool awaitingApproval)
{
    if (!awaitingApproval)
        return {{0, 17.2, 26.7, 53.7, 77.3, 100.5, 123.8, 147.4, 171.4, 195.5},
                27.0,
                {{"Data", 5.8, -1},
                 {"Sem", 18.8, -1},
                 {"Contas Receber", 28.8, -1},
                 {"Contas Pagar", 55.8, -1},
                 {"Pecuarista", 81.2, -1},
                 {"Comissões", -1, 121.7},
                 {"Fretes", -1, 142.1},
                 {"Saldo do Dia", 150.8, -1},
                 {"Saldo Atual", 175.7, -1}},
                {"ppPrevisaoCompra", "ppPrevisaoCompraGado", "ppPrevisaoComissao",
                 "ppPrevisaoFrete", "myCheckBox1"}};
    return {{0, 15.9, 24.3, 49.2, 70.1, 91.0, 111.7, 129.6, 152.4, 176.2, 195.5},
            27.5,
            {{"Data", 5.8, -1},
             {"Sem", 17.5, -1},
             {"Contas Receber", 27.5, -1},
             {"Contas Pagar", 51.6, -1},
             {"Pecuarista", 74.3, -1},
             {"Comissões", -1, 107.7},
             {"Fretes", -1, 125.1},
             {"Saldo do Dia", 133.1, -1},
             {"Saldo Atual", 156.6, -1},
             {"Ag. Aprovação", 177.8, -1}},
            {"ppPrevisaoCompra2", "ppPrevisaoCompraGado2", "ppPrevisaoComissao2",
             "ppPrevisaoFrete2", "myCheckBox2"}};
}

// Period 2024-03-05 to 2024-08-20, opening balance 1,000.00, overdue values included: a
// "VENCIDOS" line (200.00 in, 50.00 out), 120 day lines of 100.00 received (on working days:
// what falls due on a weekend or the holiday 03-08 is moved to the next working day), 2,000.00
// paid on 03-06 (a negative day and balance), 500.00 awaiting approval on 03-07, and 400.00
// after the period ("A VENCER"): 122 lines, three pages.
QString fixture(int incluirTituloPendente)
{
    QString sql = receber(1, "2024-02-28", "200") + pagar(1, "2024-02-28", "50") +
                  pagar(2, "2024-03-06", "2000") +
                  pagar(3, "2024-03-07", "500", {{"situacao_aprovacao", "'N'"}}) +
                  receber(2, "2024-09-10", "400");
    int seq = 10;
    for (QDate day(2024, 3, 5); day <= QDate(2024, 8, 20); day = day.addDays(1))
        if (day.dayOfWeek() <= 5 && day != QDate(2024, 3, 8))
            sql += receber(seq++, day.toString(Qt::ISODate), "100");
    return sql + insert("kalmo_fin.parametros", {{"codigo_empresa", "1"},
                                                 {"incluir_titulo_pendente_fluxo",
                                                  QString::number(incluirTituloPendente)}});
}

// The words printed on the line of anchor, left to right.
std::vector<PdfWord> lineOf(const PdfText& pdf, const PdfWord& anchor)
{
    std::vector<PdfWord> line;
    for (const PdfWord& w : pdf.onPage(anchor.page))
        if (qAbs(w.top - anchor.top) < 1.0)
            line.push_back(w);
    std::sort(line.begin(), line.end(),
              [](const PdfWord& a, const PdfWord& b) { return a.left < b.left; });
    return line;
}

QString textOf(const std::vector<PdfWord>& words)
{
    QStringList parts;
    for (const PdfWord& w : words)
        parts << w.text;
    return parts.join(QLatin1Char(' '));
}

// The text of the line of anchor.
QString lineText(const PdfText& pdf, const QString& anchor, int page)
{
    const PdfWord* w = pdf.find(anchor, page);
    return w ? textOf(lineOf(pdf, *w)) : QStringLiteral("<no %1 on page %2>").arg(anchor).arg(page);
}

// The grid line of anchor as "column:text" cells, the column found from the middle of the word.
QString cellsOf(const PdfText& pdf, const QString& anchor, int page, const QList<double>& bounds)
{
    const PdfWord* w = pdf.find(anchor, page);
    if (!w)
        return QStringLiteral("<no %1 on page %2>").arg(anchor).arg(page);
    QStringList cells;
    for (const PdfWord& word : lineOf(pdf, *w)) {
        const double middle = (word.left + word.right) / 2 - kLeftMargin;
        int column = 0;
        while (column + 2 < bounds.size() && middle > bounds[column + 1])
            ++column;
        cells << QStringLiteral("%1:%2").arg(column).arg(word.text);
    }
    return cells.join(QLatin1Char('|'));
}

// Whether the option box of element e holds an X: dark pixels in the middle of its square (the
// frame lies outside that part), on a page rendered at 100 dpi.
bool ticked(const QImage& page, const report::Element& e)
{
    const double dotsPerMm = 100 / 25.4;
    const double side = qMin(e.width, e.height);
    const double x = kLeftMargin + e.left + (e.width - side) / 2;
    const double y = kTopMargin + e.top + (e.height - side) / 2;
    int dark = 0;
    for (int py = qCeil((y + side / 4) * dotsPerMm); py < (y + side * 3 / 4) * dotsPerMm; ++py)
        for (int px = qCeil((x + side / 4) * dotsPerMm); px < (x + side * 3 / 4) * dotsPerMm; ++px)
            if (qGray(page.pixel(px, py)) < 128)
                ++dark;
    return dark > 4;
}

} // namespace

class TestCashflowLayouts : public QObject
{
    Q_OBJECT

    // The layouts print in Portuguese.
    testsupport::DefaultLocale m_portugues;

private slots:

    void synthetic_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("parametro");
        // The form's boxes: supply purchases, cattle, commissions, freight, overdue values.
        QTest::addColumn<QList<bool>>("opcoes");
        for (const QString& engine : testsupport::engines()) {
            // Payables awaiting approval count as approved: nine columns.
            QTest::newRow(qPrintable(engine + QStringLiteral(": ppReport2")))
                << engine << 1 << QList<bool>{false, true, false, true, true};
            // They are shown apart: the tenth column, a smaller grid.
            QTest::newRow(qPrintable(engine + QStringLiteral(": ppReport1")))
                << engine << 0 << QList<bool>{true, false, true, false, true};
        }
    }

    void synthetic()
    {
        QFETCH(QString, engine);
        QFETCH(int, parametro);
        QFETCH(QList<bool>, opcoes);
        const bool pendentes = parametro != 1;
        const Grid grid = gridFor(pendentes);
        const QString layout =
            pendentes ? QStringLiteral("ppReport1") : QStringLiteral("ppReport2");

        Env env(engine);
        env.exec(QStringLiteral("BEGIN kalmo.pkg_kalmo.set_empresa(1); END;\n") +
                 fixture(parametro));
        TF_RFluxoCaixaFrigorifico form;
        form.FormShow();
        form.DBLookupComboBox2->setKeyValue(0);
        form.DBLookupComboBox1->setKeyValue(0);
        form.AdrockDateTimeEdit3->setDate(QDate(2024, 3, 5));
        form.AdrockDateTimeEdit2->setDate(QDate(2024, 8, 20));
        form.AdrockDateTimeEdit1->setDate(QDate(2024, 3, 5));
        form.NumEdit1->setValue(1000);
        const QList<QCheckBox*> caixas{form.cbComprasSuprimentos, form.cbComprasGado,
                                       form.cbPrevisoesComissao, form.cbPrevisoesFrete,
                                       form.cbIncluirValoresVencidos};
        for (int i = 0; i < caixas.size(); ++i)
            caixas[i]->setChecked(opcoes[i]);

        QTemporaryDir dir;
        const QString pdfPath = dir.filePath(QStringLiteral("fluxo.pdf"));
        const QDateTime antes = QDateTime::currentDateTime();
        form.gravaPdf(pdfPath);
        const QDateTime depois = QDateTime::currentDateTime();
        const PdfText pdf = PdfText::read(pdfPath);
        QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
        QCOMPARE(pdf.pages, 3);

        // Header: title at the right edge, the parameter line, the opening balance.
        QCOMPARE(lineText(pdf, QStringLiteral("Caixa"), 1), QStringLiteral("Fluxo de Caixa"));
        KALMO_COMPARE_NEAR(pdf.find(QStringLiteral("Caixa"))->right - kLeftMargin, 194.2,
                           kTolerance);
        QCOMPARE(lineText(pdf, QStringLiteral("Local:"), 1),
                 QStringLiteral("Empresa Local: < Todas > Empresa: < Todas > Período: 05/03/2024 "
                                "a 20/08/2024 Data Base: 05/03/2024"));
        QCOMPARE(lineText(pdf, QStringLiteral("Disponível:"), 1),
                 QStringLiteral("Saldo Disponível: 1.000,00"));

        // Headings, in order, at their places (words closer than 1.5 mm make one heading).
        QList<Heading> headings;
        const PdfWord* pecuarista = pdf.find(QStringLiteral("Pecuarista"), 1);
        QVERIFY(pecuarista);
        for (const PdfWord& w : lineOf(pdf, *pecuarista)) {
            if (!headings.isEmpty() && w.left - headings.back().right < 1.5) {
                headings.back().text += QLatin1Char(' ') + w.text;
                headings.back().right = w.right;
            } else {
                headings.append({w.text, w.left, w.right});
                QVERIFY2(qAbs(w.top - kTopMargin - grid.headingTop) < kTolerance,
                         qPrintable(w.text));
            }
        }
        QCOMPARE(headings.size(), grid.headings.size());
        for (int i = 0; i < headings.size(); ++i) {
            const Heading& want = grid.headings[i];
            const Heading& got = headings[i];
            const double edge = want.left >= 0 ? got.left : got.right;
            QVERIFY2(got.text == want.text &&
                         qAbs(edge - kLeftMargin - qMax(want.left, want.right)) < kTolerance,
                     qPrintable(QStringLiteral("%1 at %2-%3 mm")
                                    .arg(got.text)
                                    .arg(got.left - kLeftMargin)
                                    .arg(got.right - kLeftMargin)));
        }

        // Grid lines: bucket labels under "Data" and nothing under "Sem", zeros printed, negatives
        // with a leading minus, then the totals (none under the balances).
        const QString semPendente = pendentes ? QStringLiteral("|9:0,00") : QString();
        QCOMPARE(cellsOf(pdf, QStringLiteral("VENCIDOS"), 1, grid.bounds),
                 "0:VENCIDOS|2:200,00|3:50,00|4:0,00|5:0,00|6:0,00|7:150,00|8:1.150,00" +
                     semPendente);
        QCOMPARE(
            cellsOf(pdf, QStringLiteral("06/03/2024"), 1, grid.bounds),
            "0:06/03/2024|1:QUA|2:100,00|3:2.000,00|4:0,00|5:0,00|6:0,00|7:-1.900,00|8:-650,00" +
                semPendente);
        QCOMPARE(cellsOf(pdf, QStringLiteral("VENCER"), 3, grid.bounds),
                 pendentes ? QStringLiteral("0:A|0:VENCER|2:400,00|3:0,00|4:0,00|5:0,00|6:0,00|"
                                            "7:400,00|8:11.550,00|9:0,00")
                           : QStringLiteral("0:A|0:VENCER|2:400,00|3:0,00|4:0,00|5:0,00|6:0,00|"
                                            "7:400,00|8:11.050,00"));
        QCOMPARE(cellsOf(pdf, QStringLiteral("12.600,00"), 3, grid.bounds),
                 pendentes ? QStringLiteral("2:12.600,00|3:2.050,00|4:0,00|5:0,00|6:0,00|9:500,00")
                           : QStringLiteral("2:12.600,00|3:2.550,00|4:0,00|5:0,00|6:0,00"));

        // Every page: the footer with the page and the total, and the options echoed as the
        // form's boxes stood.
        QProcess render;
        render.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"), pdfPath,
                      dir.filePath(QStringLiteral("pagina"))});
        QVERIFY(render.waitForFinished(120000) && render.exitCode() == 0);
        report::Report& r = pendentes ? form.relatorio().ppReport1() : form.relatorio().ppReport2();
        // The database user (on SQLite the operating-system user, possibly none) and the time of
        // printing, to the minute.
        const QString usuario =
            env.db.connection()
                .exec(QStringLiteral("SELECT CAST(USER AS VARCHAR(30)) AS U FROM DUAL"))
                .rows[0][0]
                .toString();
        const auto rodape = [&](const QDateTime& quando, int page) {
            return QStringLiteral("DOVREL Software Usuário:%1 Emissão: %2 Página %3 de 3")
                .arg(usuario.isEmpty() ? QString() : QLatin1Char(' ') + usuario,
                     quando.toString(QStringLiteral("dd/MM/yyyy HH:mm")))
                .arg(page);
        };
        for (int page = 1; page <= 3; ++page) {
            const PdfWord* dovrel = pdf.find(QStringLiteral("DOVREL"), page);
            QVERIFY(dovrel);
            const std::vector<PdfWord> footer = lineOf(pdf, *dovrel);
            const QString footerText = textOf(footer);
            QVERIFY2(footerText == rodape(antes, page) || footerText == rodape(depois, page),
                     qPrintable(footerText));
            KALMO_COMPARE_NEAR(footer.back().right - kLeftMargin, 194.2, kTolerance);

            const QImage image(dir.filePath(QStringLiteral("pagina-%1.png").arg(page)));
            QVERIFY(!image.isNull());
            for (int i = 0; i < grid.boxes.size(); ++i)
                QVERIFY2(ticked(image, r.element(grid.boxes[i])) == opcoes[i],
                         qPrintable(QStringLiteral("%1 on page %2").arg(grid.boxes[i]).arg(page)));
            const QString png =
                testsupport::screenshotPath(QStringLiteral("fluxo-%1-%2").arg(layout, engine));
            if (page == 1 && !png.isEmpty()) {
                QFile::remove(png);
                QVERIFY(QFile::copy(dir.filePath(QStringLiteral("pagina-1.png")), png));
                qInfo("page 1: %s", qPrintable(png));
            }
        }
    }
};

QTEST_MAIN(TestCashflowLayouts)
#include "tst_cashflowlayouts.moc"
