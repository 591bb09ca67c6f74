// The analytic cash-flow printout on both engines, produced by the report form as the batch
// command produces it and read back from the PDF: the running balance of the date groups, a
// footer carried to the next page, blank and printed zeros, the entity subtotals, and the
// financial-group lists.
#include "cashflowfixture.h"
#include "datetimeedit.h"
#include "defaultlocale.h"
#include "numedit.h"
#include "pagestore.h"
#include "pdftext.h"
#include "query.h"
#include "radiogroup.h"
#include "report.h"
#include "rfluxocaixafrigorifico.h"

#include <QCheckBox>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace cashflowfixture;

namespace
{

// The report's left margin: the layout places everything from it, the PDF from the paper edge.
constexpr double kMargem = 6.35;

// Columns of the date-group footer (left and right of each value box in the layout), as they
// are printed: the balance carried in, the five sums, the net and the balance after the group.
struct Coluna {
    double esquerda, direita;
};
constexpr Coluna kSaldoInicial{89.4, 108.7};
constexpr Coluna kValores[] = {
    {110.1, 130.7}, {131.5, 152.7}, {153.5, 174.7}, {175.7, 196.9}, {197.9, 219.3}};
constexpr Coluna kSaldoDia{228.6, 240.0};
constexpr Coluna kSaldoAtual{249.2, 262.4};
constexpr Coluna kPendente{263.0, 284.4};

// The words of a page lying in a band of the page (top between de and ate, in mm from the
// paper's top) whose middle falls inside a column of the layout; joined by blanks.
QString texto(const PdfText& pdf, int pagina, double de, double ate, Coluna c)
{
    QStringList partes;
    for (const PdfWord& w : pdf.words) {
        const double meio = (w.left + w.right) / 2 - kMargem;
        if (w.page == pagina && w.top >= de && w.top < ate && meio >= c.esquerda &&
            meio <= c.direita)
            partes << w.text;
    }
    return partes.join(QLatin1Char(' '));
}

// Every date-group footer of the printout, in order, as
// "page:label|carried in|receipts|payables|cattle|commissions|freight|net|after|awaiting".
// A footer is found by its caption "Saldo Inicial"; its values print 4.3 mm below the captions
// and its label beside them.
QStringList rodapes(const PdfText& pdf)
{
    std::vector<PdfWord> legendas;
    for (const PdfWord& w : pdf.words)
        if (w.text == QLatin1String("Inicial"))
            legendas.push_back(w);
    std::sort(legendas.begin(), legendas.end(), [](const PdfWord& a, const PdfWord& b) {
        return a.page != b.page ? a.page < b.page : a.top < b.top;
    });
    QStringList out;
    for (const PdfWord& w : legendas) {
        const double linha = w.top + 4.3;
        QStringList campos;
        campos << texto(pdf, w.page, w.top + 1.0, w.top + 4.0, {20.0, 86.0});
        campos << texto(pdf, w.page, linha - 1, linha + 1, kSaldoInicial);
        for (const Coluna& c : kValores)
            campos << texto(pdf, w.page, linha - 1, linha + 1, c);
        campos << texto(pdf, w.page, linha - 1, linha + 1, kSaldoDia)
               << texto(pdf, w.page, linha - 1, linha + 1, kSaldoAtual)
               << texto(pdf, w.page, w.top - 1, w.top + 1.5, kPendente);
        out << QString::number(w.page) + QLatin1Char(':') + campos.join(QLatin1Char('|'));
    }
    return out;
}

// The financial-group lists of the printout, in order, each as "GROUP value; ...; = total":
// the lines of the list's column after each "Grupo Financeiro" heading, down to its total
// (the first line holding only a number).
QStringList listas(const PdfText& pdf)
{
    struct Linha {
        int pagina;
        double topo;
        QStringList palavras;
    };
    std::vector<PdfWord> palavras;
    for (const PdfWord& w : pdf.words) {
        const double meio = (w.left + w.right) / 2 - kMargem;
        if (meio >= 87.0 && meio <= 87.0 + 102.4)
            palavras.push_back(w);
    }
    std::sort(palavras.begin(), palavras.end(), [](const PdfWord& a, const PdfWord& b) {
        return a.page != b.page ? a.page < b.page
                                : (qAbs(a.top - b.top) > 0.3 ? a.top < b.top : a.left < b.left);
    });
    std::vector<Linha> linhas;
    for (const PdfWord& w : palavras) {
        if (linhas.empty() || linhas.back().pagina != w.page ||
            qAbs(linhas.back().topo - w.top) > 0.3)
            linhas.push_back({w.page, w.top, {}});
        linhas.back().palavras << w.text;
    }
    QStringList out;
    QStringList atual;
    bool aberta = false;
    for (const Linha& l : linhas) {
        const QString t = l.palavras.join(QLatin1Char(' '));
        if (t == QLatin1String("Grupo Financeiro Valor")) {
            aberta = true;
            atual.clear();
            continue;
        }
        if (!aberta)
            continue;
        if (l.palavras.size() == 1 && l.palavras[0].contains(QLatin1Char(','))) {
            atual << QStringLiteral("= ") + t;
            out << atual.join(QStringLiteral("; "));
            aberta = false;
        } else {
            atual << t;
        }
    }
    return out;
}

// A database with company 1 as the session's current company, and the report form on it in
// the analytic format, with the period 2024-03-05 to 2024-03-28 and base date the start.
struct Fixture {
    Env env;
    TF_RFluxoCaixaFrigorifico form;
    QTemporaryDir pasta;

    Fixture(const QString& engine, const QString& titulos) : env(engine)
    {
        env.exec(titulos);
        env.db.connection().exec(QStringLiteral("BEGIN KALMO.PKG_KALMO.SET_EMPRESA(1); END;"));
        form.FormShow();
        form.AdrockDateTimeEdit3->setDate(QDate(2024, 3, 5));
        form.AdrockDateTimeEdit2->setDate(QDate(2024, 3, 28));
        form.AdrockDateTimeEdit1->setDate(QDate(2024, 3, 5));
        form.NumEdit1->setValue(1000);
        form.rgFormato->setItemIndex(1);
    }

    PdfText pdf(const QString& nome = QStringLiteral("analitico.pdf"))
    {
        const QString caminho = pasta.filePath(nome);
        form.gravaPdf(caminho);
        PdfText lido = PdfText::read(caminho);
        if (!lido.error.isEmpty())
            qFatal("%s", qPrintable(lido.error));
        return lido;
    }
};

// n receivables of 10.00 due on one day, numbered from primeiro.
QString recebiveis(int primeiro, int n, const QString& dia)
{
    QString out;
    for (int i = 0; i < n; ++i)
        out += receber(primeiro + i, dia, QStringLiteral("10"));
    return out;
}

QTestData& newRow(const QString& engine, const char* name)
{
    return QTest::newRow(qPrintable(engine + QLatin1String(": ") + QLatin1String(name))) << engine;
}

// Horizontal rules of the produced pages that start at x mm (from the margin) and are w mm long.
int regras(const report::PageStore& paginas, double x, double w)
{
    int n = 0;
    for (int p = 0; p < paginas.count(); ++p)
        for (const report::Item& i : paginas.page(p).items())
            if (i.kind == report::ItemKind::Line && i.y == i.h &&
                qAbs(i.x - qRound((x + kMargem) * 100)) <= 1 &&
                qAbs(i.w - i.x - qRound(w * 100)) <= 1)
                ++n;
    return n;
}

} // namespace

class TestCashflowAnalitico : public QObject
{
    Q_OBJECT

    // The layouts print in Portuguese.
    testsupport::DefaultLocale m_portugues;

private slots:
    // Each date group opens with the balance the previous one closed with; the first with the
    // opening balance on the form. A second output in a row prints the same figures.
    void runningBalance_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("titulos");
        QTest::addColumn<bool>("vencidos");
        QTest::addColumn<QStringList>("esperado");
        for (const QString& e : testsupport::engines()) {
            newRow(e, "worked example")
                << receber(1, "2024-03-05", "500") + pagar(1, "2024-03-05", "200") +
                       pagar(2, "2024-03-06", "1500")
                << false
                << QStringList{
                       "1:05/03/2024|1.000,00|500,00|200,00|0,00|0,00|0,00|300,00|1.300,00|",
                       "1:06/03/2024|1.300,00|0,00|1.500,00|0,00|0,00|0,00|-1.500,00|-200,00|"};
            // Cattle, freight and commission lines leave the day's net like payables do; a
            // payable awaiting approval is summed apart and leaves the balance alone.
            newRow(e, "every expense column counts, awaiting approval does not")
                << receber(1, "2024-03-05", "500") + pagar(1, "2024-03-05", "100") +
                       linha(1, 209, "100") + pagar(2, "2024-03-05", "50") + linha(2, 210, "50") +
                       pagar(3, "2024-03-05", "25") + linha(3, 211, "25") +
                       pagar(4, "2024-03-05", "700", {{"situacao_aprovacao", "'N'"}})
                << false
                << QStringList{"1:05/03/2024|1.000,00|500,00|0,00|100,00|25,00|50,00|325,00|"
                               "1.325,00|700,00"};
            // The buckets before the period print their labels and carry the balance too.
            newRow(e, "overdue buckets first")
                << receber(1, "2024-02-20", "100") + receber(2, "2024-03-02", "50") +
                       pagar(1, "2024-03-05", "30")
                << true
                << QStringList{
                       "1:VENCIDOS|1.000,00|100,00|0,00|0,00|0,00|0,00|100,00|1.100,00|",
                       "1:VENCIDOS 5 DIAS|1.100,00|50,00|0,00|0,00|0,00|0,00|50,00|1.150,00|",
                       "1:05/03/2024|1.150,00|0,00|30,00|0,00|0,00|0,00|-30,00|1.120,00|"};
            newRow(e, "nothing due in the period: a page without groups")
                << QString() << true << QStringList{};
        }
    }
    void runningBalance()
    {
        QFETCH(QString, engine);
        QFETCH(QString, titulos);
        QFETCH(bool, vencidos);
        QFETCH(QStringList, esperado);
        Fixture f(engine, titulos);
        f.form.cbIncluirValoresVencidos->setChecked(vencidos);
        const PdfText primeira = f.pdf();
        QCOMPARE(rodapes(primeira), esperado);
        QCOMPARE(rodapes(f.pdf(QStringLiteral("outra.pdf"))), esperado);

        const QString pagina = primeira.pageText(1);
        QVERIFY2(pagina.contains(QStringLiteral("Fluxo de Caixa Analítico")), qPrintable(pagina));
        if (esperado.isEmpty())
            return; // the header's parameter fields come from the rows
        QVERIFY2(pagina.contains(QStringLiteral("< Todas >")), qPrintable(pagina));
        QVERIFY2(pagina.contains(QStringLiteral("05/03/2024 28/03/2024")), qPrintable(pagina));
    }

    // A date group whose lines fill the first page: its column headings print again at the top
    // of the next page, and its footer, prepared once more when moved there, keeps the balance
    // it got first; the next group opens with that balance, not with twice the movement.
    void pageBreaks_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<QStringList>("esperado");
        for (const QString& e : testsupport::engines()) {
            // 41 lines and the launch-type footer leave less than the date footer's 15.6 mm.
            newRow(e, "footer moved to the next page")
                << 41
                << QStringList{
                       "2:05/03/2024|1.000,00|410,00|0,00|0,00|0,00|0,00|410,00|1.410,00|",
                       "2:06/03/2024|1.410,00|0,00|100,00|0,00|0,00|0,00|-100,00|1.310,00|"};
            newRow(e, "lines running onto the next page")
                << 60
                << QStringList{
                       "2:05/03/2024|1.000,00|600,00|0,00|0,00|0,00|0,00|600,00|1.600,00|",
                       "2:06/03/2024|1.600,00|0,00|100,00|0,00|0,00|0,00|-100,00|1.500,00|"};
        }
    }
    void pageBreaks()
    {
        QFETCH(QString, engine);
        QFETCH(int, linhas);
        QFETCH(QStringList, esperado);
        Fixture f(engine, recebiveis(1, linhas, QStringLiteral("2024-03-05")) +
                              pagar(1, "2024-03-06", "100"));
        const PdfText pdf = f.pdf();
        QCOMPARE(pdf.pages, 2);
        QCOMPARE(rodapes(pdf), esperado);
        // Page 2 opens with the headings of the group it continues: above its first line, and
        // once more for the second group.
        const PdfWord* titulo = pdf.find(QStringLiteral("Documento"), 2);
        QVERIFY(titulo);
        QCOMPARE(pdf.count(QStringLiteral("Documento"), 2), 2);
        for (const PdfWord& w : pdf.onPage(2))
            if (w.text.startsWith(QLatin1String("R")) && w.text.size() > 1 && w.text[1].isDigit())
                QVERIFY2(w.top > titulo->top, qPrintable(w.text));
    }

    // Zeros print blank in the lines, the launch-type and entity subtotals and the awaiting-
    // approval sum; the date group's sums and balances print them as "0,00".
    void zeroAmounts_data() { testsupport::addEngineColumn(); }
    void zeroAmounts()
    {
        QFETCH(QString, engine);
        Fixture f(engine, receber(1, "2024-03-05", "500"));
        f.form.NumEdit1->setValue(0);
        f.form.rgOrdenacao->setItemIndex(2); // with the entity subtotals
        const PdfText pdf = f.pdf();
        QCOMPARE(rodapes(pdf),
                 QStringList{"1:05/03/2024|0,00|500,00|0,00|0,00|0,00|0,00|500,00|500,00|"});
        // The line, the entity and launch-type subtotals, the group's sum, net and balance; the
        // sixth "0,00" is the shortfall alert's lowest balance (the opening one) at the head.
        QCOMPARE(pdf.count(QStringLiteral("500,00")), 6);
        QCOMPARE(pdf.count(QStringLiteral("0,00")), 6);
    }

    // Entity subtotals only in the ordering "Data, Entidade", each sum with its rule only when
    // it is not zero.
    void entitySubtotals_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("ordem");
        QTest::addColumn<int>("somas");
        QTest::addColumn<int>("regrasReceber");
        QTest::addColumn<int>("regrasPagar");
        for (const QString& e : testsupport::engines()) {
            // Customer A receives on two documents, supplier A pays on one: two entity
            // footers, each with one non-zero sum.
            newRow(e, "Documento") << 0 << 0 << 0 << 0;
            newRow(e, "Entidade") << 1 << 0 << 0 << 0;
            newRow(e, "Data, Entidade") << 2 << 1 << 1 << 1;
        }
    }
    void entitySubtotals()
    {
        QFETCH(QString, engine);
        QFETCH(int, ordem);
        QFETCH(int, somas);
        QFETCH(int, regrasReceber);
        QFETCH(int, regrasPagar);
        Fixture f(engine, receber(1, "2024-03-05", "300") + receber(2, "2024-03-05", "200") +
                              pagar(1, "2024-03-05", "70"));
        f.form.rgOrdenacao->setItemIndex(ordem);
        // Besides the launch-type sum and the group's sum of the receipts, "500,00" prints only
        // as the entity subtotal.
        QCOMPARE(f.pdf().count(QStringLiteral("500,00")), 2 + somas);

        report::Report& r = f.form.preparaSaida();
        report::PageStore paginas;
        r.print(paginas, false);
        QCOMPARE(regras(paginas, 109.5, 21.2), regrasReceber);
        QCOMPARE(regras(paginas, 131.5, 21.2), regrasPagar);
    }

    // "Imprimir Resumo por Grupo Financeiro": each date group ends with its net by financial
    // group and the report with the list of the whole period; unticked, no list prints and the
    // summary queries stay closed.
    void financialGroupLists_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("titulos");
        QTest::addColumn<bool>("resumo");
        QTest::addColumn<QStringList>("esperado");
        const QString exemplo = receber(1, "2024-03-05", "500") + pagar(1, "2024-03-05", "200") +
                                pagar(2, "2024-03-06", "1500");
        for (const QString& e : testsupport::engines()) {
            newRow(e, "lists per day and for the period")
                << exemplo << true
                << QStringList{"PAGAR -200,00; RECEBER 500,00; = 300,00",
                               "PAGAR -1.500,00; = -1.500,00",
                               "PAGAR -1.700,00; RECEBER 500,00; = -1.200,00"};
            newRow(e, "unticked") << exemplo << false << QStringList{};
            // The overdue bucket holds two days; its list covers both, not only the day of
            // the group's last line.
            newRow(e, "a bucket's list covers the bucket")
                << receber(1, "2024-02-20", "100") + pagar(1, "2024-02-25", "30") << true
                << QStringList{"PAGAR -30,00; RECEBER 100,00; = 70,00",
                               "PAGAR -30,00; RECEBER 100,00; = 70,00"};
        }
    }
    void financialGroupLists()
    {
        QFETCH(QString, engine);
        QFETCH(QString, titulos);
        QFETCH(bool, resumo);
        QFETCH(QStringList, esperado);
        Fixture f(engine, titulos);
        f.form.cbIncluirValoresVencidos->setChecked(true);
        f.form.CheckGrupoFinanceiro->setChecked(resumo);
        const PdfText pdf = f.pdf();
        QCOMPARE(listas(pdf), esperado);
        QCOMPARE(pdf.count(QStringLiteral("Financeiro")), esperado.size());
        QCOMPARE(f.form.Q_Resumo->isActive(), resumo);
    }
};

QTEST_MAIN(TestCashflowAnalitico)
#include "tst_cashflowanalitico.moc"
