// What changed since an earlier run of the synthetic report. On both engines: a run written as
// CSV, then one payable settled and one supply order added, then the report compared with that
// CSV shows exactly those two changes (worked out by hand), on a page of its own after the
// summary, in a sheet of the workbook, and each difference leads to the documents of its day and
// column. Without a database: CSVs that are not an earlier run of the same options are refused
// with their reason, and runs of different periods compare only the lines both cover. The form
// once: with "Comparar com a última emissão" the preview of its second output has the
// differences page, and a double click there opens the documents.
#include "abredocumentos.h"
#include "cashflowfixture.h"
#include "comparacaofluxo.h"
#include "datetimeedit.h"
#include "defaultlocale.h"
#include "documentosdialog.h"
#include "formstest.h"
#include "page.h"
#include "pagepainter.h"
#include "pagestore.h"
#include "pdftext.h"
#include "preview.h"
#include "query.h"
#include "relatoriofluxo.h"
#include "report.h"
#include "reportviewer.h"
#include "review.h"
#include "rfluxocaixafrigorifico.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace cashflowfixture;

namespace
{

// March 2024 from base date 03-05, overdue values and supply forecasts in: 300.00 to receive on
// 03-10, 412,300.00 to pay on 03-12, 70.00 overdue since 02-20 and 50.00 due after the period.
QString antes()
{
    return receber(1, "2024-03-10", "300") + pagar(2, "2024-03-12", "412300") +
           linha(2, 200, "412300") + receber(3, "2024-02-20", "70") +
           receber(4, "2024-04-15", "50") +
           "INSERT INTO kalmo_mat.forma_pagamento (codigo_forma_pagamento, descricao, dias) "
           "VALUES (1, '7 DIAS', 7);\n";
}

// Between the runs: the payable is settled on 03-04 (before the base date: no longer open) and a
// supply order of 10 units at 10.00, 4 received, is to be paid whole on 03-25: 60.00 then.
const char* const kMudancas = R"(
INSERT INTO kalmo_fin.baixa_titulo_pagar (sequencial_titulo_pagar, data_baixa, valor_baixa) VALUES (2, '2024-03-04', 412300);
INSERT INTO kalmo_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, codigo_empresa, codigo_fornecedor, codigo_empenho, enviada, aprovado, previsao_entrega) VALUES (2024, 7, 1, 1, 200, 1, 'S', '2024-03-20');
INSERT INTO kalmo_mat.item_compra (ano_ordem_compra, numero_ordem_compra, aprovado, quantidade, quantidade_recebida, valor_unitario, valor_total) VALUES (2024, 7, 1, 10, 4, 10, 100);
INSERT INTO kalmo_mat.pagamento_ordem (ano_ordem_compra, numero_ordem_compra, codigo_forma_pagamento, data, percentual_pagamento) VALUES (2024, 7, 1, '2024-03-25', 100);
)";

cashflow::Parametros marco()
{
    cashflow::Parametros p;
    p.empresaLocal = 1;
    p.inicio = QDate(2024, 3, 1);
    p.fim = QDate(2024, 3, 31);
    p.dataBase = QDate(2024, 3, 5);
    p.saldoInicial = cashflow::Dinheiro::de(1000);
    p.vencidos = true;
    p.previsaoCompras = true;
    return p;
}

// A line of differences as "12/03: Contas Pagar -412.300,00; dia +412.300,00".
QString texto(const cashflow::DiferencaDaLinha& d)
{
    QStringList partes;
    for (const cashflow::ColunaFluxo& c : cashflow::kColunasFluxo)
        if (const cashflow::Dinheiro v = d.diferencas[static_cast<size_t>(c.coluna)];
            v != cashflow::Dinheiro())
            partes << QString::fromUtf8(c.titulo) + QLatin1Char(' ') + v.texto();
    partes << QStringLiteral("dia ") + d.saldoDoDia().texto();
    const QString linha = d.faixa == cashflow::Faixa::Periodo
                              ? d.dia.toString(QStringLiteral("dd/MM"))
                              : cashflow::codigoDaFaixa(d.faixa);
    return linha + QStringLiteral(": ") + partes.join(QStringLiteral("; "));
}

QStringList textos(const cashflow::ComparacaoFluxo& c)
{
    QStringList t;
    for (const cashflow::DiferencaDaLinha& d : c.linhas())
        t << texto(d);
    return t;
}

QStringList maiores(const cashflow::ComparacaoFluxo& c)
{
    QStringList t;
    for (const cashflow::Mudanca& m : c.maiores())
        t << m.texto();
    return t;
}

const QStringList kDiferencas{QStringLiteral("12/03: Contas Pagar -412.300,00; dia 412.300,00"),
                              QStringLiteral("25/03: Contas Pagar 60,00; dia -60,00")};
const QStringList kMaiores{QStringLiteral("12/03 Contas Pagar -412.300,00"),
                           QStringLiteral("25/03 Contas Pagar +60,00")};

// A CSV of the synthetic report by hand: the header, then rows of the period 03-01 to 03-31,
// base date 03-05, all companies, overdue values and supply forecasts in.
QString csv(const QStringList& linhas)
{
    return cashflow::colunasDaEmissao().join(QLatin1Char(',')) + QStringLiteral("\r\n") +
           linhas.join(QStringLiteral("\r\n")) +
           (linhas.isEmpty() ? QString() : QStringLiteral("\r\n"));
}

QString linhaCsv(const QString& dia, const QString& receita, const QString& empresa = "< Todas >")
{
    return QStringLiteral("QUA,2,%1,01/03/2024,N,%2,0,0,0,0,0,1,0,1300,300,1,%3,2024-03-05,"
                          "2024-03-01,2024-03-31,\"usuario, com virgula\",1000,S,S,N,N,N")
        .arg(dia, receita, empresa);
}

} // namespace

class TestCashflowComparacao : public QObject
{
    Q_OBJECT

    // The layouts print in Portuguese.
    testsupport::DefaultLocale m_portugues;

private slots:
    void oQueMudou_data() { testsupport::addEngineColumn(); }
    void oQueMudou()
    {
        QFETCH(QString, engine);
        Env env(engine);
        env.exec(antes());
        useCompany1(env);
        QTemporaryDir dir;
        const QString ontem = dir.filePath(QStringLiteral("ontem.csv"));
        {
            cashflow::RelatorioFluxo relatorio;
            relatorio.grava(marco(), 1, cashflow::RelatorioFluxo::Arquivo::Csv, ontem);
        }
        env.exec(QString::fromUtf8(kMudancas));

        cashflow::RelatorioFluxo relatorio;
        relatorio.comparaCom(cashflow::leEmissao(ontem), ontem);

        // In the pages: the differences after the totals, on a page of their own, and the
        // largest changes.
        report::PageStore paginas;
        relatorio.prepara(marco(), 1).print(paginas, true);
        const cashflow::ComparacaoFluxo* comparacao = relatorio.comparacao();
        QVERIFY(comparacao);
        QCOMPARE(textos(*comparacao), kDiferencas);
        QCOMPARE(maiores(*comparacao), kMaiores);
        QCOMPARE(paginas.count(), 2);

        // A difference leads to the documents of its day and column: the order's 60.00.
        const report::ItemTag* tag = nullptr;
        for (const report::TaggedCell& c : paginas.page(1).taggedCells())
            if (c.tag->pipeline == QLatin1String("ppDiferencas") &&
                c.tag->element == QLatin1String("VALOR_DESPESA") &&
                c.tag->keys.value(QStringLiteral("DATA")) == QLatin1String("2024-03-25"))
                tag = c.tag.get();
        QVERIFY(tag);
        const auto figura = cashflow::figuraDoItem(*tag);
        QVERIFY(figura);
        QCOMPARE(figura->titulo(), QStringLiteral("Contas Pagar - 25/03/2024"));
        const std::unique_ptr<db::Query> documentos = cashflow::abreDocumentos(relatorio, *figura);
        QVERIFY(!documentos->eof());
        QCOMPARE(documentos->fieldByName(QStringLiteral("VALOR")).asFloat(), 60.0);

        // The PDF: the totals on page 1, the differences on page 2, counted in "Página N de 2".
        const QString pdf = dir.filePath(QStringLiteral("hoje.pdf"));
        relatorio.grava(marco(), 1, cashflow::RelatorioFluxo::Arquivo::Pdf, pdf);
        const PdfText texto = PdfText::read(pdf);
        QVERIFY2(texto.error.isEmpty(), qPrintable(texto.error));
        QCOMPARE(texto.pages, 2);
        QVERIFY(!texto.pageText(1).contains(QStringLiteral("Diferenças")));
        QVERIFY(texto.pageText(1).contains(QStringLiteral("de 2")));
        const QString pagina2 = texto.pageText(2);
        for (const QString& esperado :
             {QStringLiteral("Diferenças em relação à emissão anterior"),
              QStringLiteral("Emissão anterior: período 01/03/2024 a 31/03/2024, data base "
                             "05/03/2024. Comparadas todas as linhas."),
              QStringLiteral("12/03/2024 TER -412.300,00 +412.300,00"),
              QStringLiteral("25/03/2024 SEG +60,00 -60,00"), QStringLiteral("Maiores mudanças"),
              kMaiores[0], kMaiores[1]})
            QVERIFY2(pagina2.contains(esperado), qPrintable(esperado + " in: " + pagina2));
        // Only the two lines: the unchanged receipts, overdue line and after-period line are not
        // there.
        for (const char* ausente : {"10/03/2024", "VENCIDOS", "A VENCER"})
            QVERIFY2(!pagina2.contains(QLatin1String(ausente)), ausente);
        if (const QString png = testsupport::screenshotPath(QStringLiteral("comparacao"));
            !png.isEmpty() && engine == testsupport::engines().constFirst()) {
            // The page for review, as the viewer, the printer and the PDF draw it, at 100 dpi.
            const int largura = qRound(paginas.pageSetup().width / 25.4 * 100);
            QVERIFY(report::PagePainter::picture(paginas, 1, largura).save(png));
        }

        // The workbook of rows: the sheet "Diferenças" after the report's.
        const QString xlsx = dir.filePath(QStringLiteral("hoje.xlsx"));
        relatorio.grava(marco(), 1, cashflow::RelatorioFluxo::Arquivo::Planilha, xlsx);
        const XlsxBook livro = XlsxBook::read(xlsx);
        QVERIFY2(livro.error.isEmpty(), qPrintable(livro.error));
        QCOMPARE(livro.sheetNames().mid(0, 2),
                 (QStringList{QStringLiteral("Relatório"), QStringLiteral("Diferenças")}));
        const XlsxSheet& folha = livro.sheets.at(1);
        QCOMPARE(folha.cell(QStringLiteral("A4")).text, QStringLiteral("Data"));
        QCOMPARE(folha.cell(QStringLiteral("C4")).text, QStringLiteral("Contas Pagar"));
        QCOMPARE(folha.cell(QStringLiteral("C5")).number, -412300.0);
        QCOMPARE(folha.cell(QStringLiteral("C6")).number, 60.0);
        QCOMPARE(folha.cell(QStringLiteral("A7")).kind, XlsxCell::Empty);
        QCOMPARE(folha.cell(QStringLiteral("A8")).text, QStringLiteral("Maiores mudanças"));
        QCOMPARE(folha.cell(QStringLiteral("B9")).text, QStringLiteral("Contas Pagar"));
        QCOMPARE(folha.cell(QStringLiteral("C9")).number, -412300.0);

        // Without an earlier run the report is as it was: one page, no differences.
        relatorio.comparaCom(std::nullopt);
        report::PageStore sem;
        relatorio.prepara(marco(), 1).print(sem, true);
        QCOMPARE(sem.count(), 1);
        QVERIFY(!relatorio.comparacao());
    }

    // A file that is not an earlier run of the same options is refused with what is wrong.
    void recusas_data()
    {
        QTest::addColumn<QString>("conteudo"); // "<none>": no file
        QTest::addColumn<QString>("mudanca");  // of the parameters: "empresa", "fretes", "abril"
        QTest::addColumn<QString>("mensagem");
        const QString valida = linhaCsv(QStringLiteral("2024-03-13"), QStringLiteral("300"));
        QTest::newRow("no file") << "<none>"
                                 << ""
                                 << "não existe";
        QTest::newRow("empty") << ""
                               << ""
                               << "não tem as linhas do relatório sintético";
        QTest::newRow("the analytic rows") << "TIPO_LANCAMENTO,ORDEM,DESCRICAO_DATA,DATA,"
                                              "DOCUMENTO\r\n07,1,VENCIDOS,2024-05-21,X\r\n"
                                           << ""
                                           << "não tem as linhas do relatório sintético";
        // Rows written before the options were part of them.
        QTest::newRow("without the options' columns")
            << csv({}).replace(QStringLiteral(",P_INCLUI_VENCIDOS"), QString()) << ""
            << "não tem as linhas do relatório sintético";
        QTest::newRow("header only") << csv({}) << ""
                                     << "não tem linhas";
        QTest::newRow("a line cut short") << csv({valida.section(QLatin1Char(','), 0, 9)}) << ""
                                          << "danificado na linha 2: 10 campos, e não 27";
        QTest::newRow("an amount that is no number")
            << csv({linhaCsv(QStringLiteral("2024-03-13"), QStringLiteral("3OO"))}) << ""
            << "danificado na linha 2: VALOR_RECEITA \"3OO\" não é um valor";
        QTest::newRow("a day that is no date")
            << csv({linhaCsv(QStringLiteral("2024-02-30"), QStringLiteral("300"))}) << ""
            << "DATA \"2024-02-30\" não é um dia do relatório";
        QTest::newRow("a line twice") << csv({valida, valida}) << ""
                                      << "danificado na linha 3: repete a linha 13/03/2024 da "
                                         "linha 2";
        QTest::newRow("a quote left open")
            << csv({valida}) + QStringLiteral("QUA,2,\"2024-03-14\r\n") << ""
            << "aspas abertas até o fim do arquivo";
        QTest::newRow("options that change between lines")
            << csv({valida, linhaCsv(QStringLiteral("2024-03-14"), QStringLiteral("1"),
                                     QStringLiteral("2"))})
            << ""
            << "danificado na linha 3: P_EMPRESA difere da primeira linha";
        QTest::newRow("another company")
            << csv({valida}) << "empresa"
            << "foi gravado com outras opções: Empresa < Todas > (agora 2)";
        QTest::newRow("other forecasts")
            << csv({valida}) << "fretes"
            << "foi gravado com outras opções: previsões de fretes N (agora S)";
        QTest::newRow("no day in common")
            << csv({valida}) << "abril"
            << "(01/03/2024 a 31/03/2024) não tem dia em comum com o do relatório (01/04/2024 a "
               "30/04/2024)";
    }
    void recusas()
    {
        QFETCH(QString, conteudo);
        QFETCH(QString, mudanca);
        QFETCH(QString, mensagem);
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("ontem.csv"));
        if (conteudo != QLatin1String("<none>")) {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(conteudo.toUtf8());
        }
        cashflow::Parametros p = marco();
        if (mudanca == QLatin1String("empresa"))
            p.empresa = 2;
        else if (mudanca == QLatin1String("fretes"))
            p.previsaoFrete = true;
        else if (mudanca == QLatin1String("abril"))
            p.inicio = QDate(2024, 4, 1), p.fim = QDate(2024, 4, 30);
        try {
            cashflow::verificaOpcoes(cashflow::leEmissao(arquivo), p, arquivo);
            QFAIL("accepted");
        } catch (const cashflow::ComparacaoInvalida& e) {
            QVERIFY2(e.mensagem().contains(mensagem), qPrintable(e.mensagem()));
            QVERIFY2(e.mensagem().contains(QLatin1String("ontem.csv")), qPrintable(e.mensagem()));
        }
    }

    // A saved setting run on another day moves the dates: only what both runs cover is
    // compared. The earlier run: 03-01 to 03-31; the overdue line, days 03-01 (forecast-only
    // days before a later start are the same kind of line) and 03-20, the after-period line.
    void periodosDiferentes_data()
    {
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<QDate>("fim");
        QTest::addColumn<QStringList>("diferencas");
        QTest::addColumn<QString>("descricao");
        // Same period: every line; a line missing now counts as zeros.
        QTest::newRow("same period") << QDate(2024, 3, 1) << QDate(2024, 3, 31)
                                     << QStringList{"VC: Contas Receber -10,00; dia -10,00",
                                                    "01/03: Contas Receber -1,00; dia -1,00",
                                                    "20/03: Contas Receber 5,00; dia 5,00",
                                                    "AV: Contas Receber -100,00; dia -100,00"}
                                     << "Comparadas todas as linhas.";
        // A day later: the overdue line and 03-01 are not compared; the end is the same.
        QTest::newRow("moved start")
            << QDate(2024, 3, 2) << QDate(2024, 3, 31)
            << QStringList{"20/03: Contas Receber 5,00; dia 5,00",
                           "AV: Contas Receber -100,00; dia -100,00"}
            << "Comparados os dias de 02/03/2024 a 31/03/2024, comuns às duas emissões, e a linha "
               "A VENCER.";
        // Both ends moved: the days in common only.
        QTest::newRow("moved period")
            << QDate(2024, 3, 2) << QDate(2024, 4, 1)
            << QStringList{"20/03: Contas Receber 5,00; dia 5,00"}
            << "Comparados os dias de 02/03/2024 a 31/03/2024, comuns às duas emissões.";
    }
    void periodosDiferentes()
    {
        QFETCH(QDate, inicio);
        QFETCH(QDate, fim);
        QFETCH(QStringList, diferencas);
        QFETCH(QString, descricao);
        const auto linha = [](cashflow::Faixa faixa, QDate dia, double receita) {
            cashflow::LinhaDaEmissao l;
            l.faixa = faixa;
            l.dia = dia;
            l.valores[0] = cashflow::Dinheiro::de(receita);
            return l;
        };
        cashflow::Parametros p = marco();
        cashflow::EmissaoFluxo anterior = cashflow::EmissaoFluxo::de(p);
        anterior.linhas = {linha(cashflow::Faixa::Vencidos, {}, 10),
                           linha(cashflow::Faixa::Periodo, QDate(2024, 3, 1), 1),
                           linha(cashflow::Faixa::Periodo, QDate(2024, 3, 20), 20),
                           linha(cashflow::Faixa::AVencer, {}, 100)};
        p.inicio = inicio;
        p.fim = fim;
        cashflow::EmissaoFluxo atual = cashflow::EmissaoFluxo::de(p);
        atual.linhas = {linha(cashflow::Faixa::Periodo, QDate(2024, 3, 20), 25)};
        const cashflow::ComparacaoFluxo c(anterior, atual);
        QCOMPARE(textos(c), diferencas);
        QVERIFY2(c.descricao().endsWith(descricao), qPrintable(c.descricao()));
    }

    // The form, once: the rows of its first output are kept in the folder it was given; with
    // the box ticked, the preview of the next one ends with the differences page, and a double
    // click on a difference opens the documents of its day and column.
    void formulario_data() { testsupport::addEngineColumn(); }
    void formulario()
    {
        QFETCH(QString, engine);
        Env env(engine);
        env.exec(antes());
        useCompany1(env);
        QTemporaryDir dir;
        TF_RFluxoCaixaFrigorifico form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(!form.cbComparar->isEnabled()); // no folder yet
        form.guardaEmissoesEm(dir.filePath(QStringLiteral("emissoes")));
        QVERIFY(form.cbComparar->isEnabled());
        form.AdrockDateTimeEdit3->setDate(QDate(2024, 3, 1));
        form.AdrockDateTimeEdit2->setDate(QDate(2024, 3, 31));
        form.AdrockDateTimeEdit1->setDate(QDate(2024, 3, 5));
        form.cbIncluirValoresVencidos->setChecked(true);
        form.cbComprasSuprimentos->setChecked(true);

        form.gravaPdf(dir.filePath(QStringLiteral("ontem.pdf")));
        QCOMPARE(form.arquivoDaUltimaEmissao(), dir.filePath("emissoes/sem-modelo.csv"));
        QVERIFY(QFileInfo::exists(form.arquivoDaUltimaEmissao()));

        env.exec(QString::fromUtf8(kMudancas));
        form.cbComparar->setChecked(true);
        QString pagina2, titulo, total;
        bool documentosVistos = false;
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<TF_Preview*>(QApplication::activeModalWidget()),
                                     20000);
            auto* previa = qobject_cast<TF_Preview*>(QApplication::activeModalWidget());
            report::ReportViewer* viewer = previa->ppViewer1;
            QTRY_VERIFY_WITH_TIMEOUT(viewer->isComplete(), 60000);
            QCOMPARE(viewer->pages().count(), 2);
            const report::Page& pagina = viewer->pages().page(1);
            for (const report::Item& item : pagina.items())
                if (item.kind == report::ItemKind::Text)
                    pagina2 += pagina.text(item) + QLatin1Char('|');
            const report::TaggedCell* celula = nullptr;
            for (const report::TaggedCell& c : pagina.taggedCells())
                if (c.tag->element == QLatin1String("VALOR_DESPESA") &&
                    c.tag->keys.value(QStringLiteral("DATA")) == QLatin1String("2024-03-25"))
                    celula = &c;
            QVERIFY(celula);
            viewer->gotoPage(2);
            cashflowtest::abreDocumentos(viewer, *celula, [&](TF_DocumentosFluxo* d) {
                documentosVistos = true;
                titulo = d->L_Titulo->text();
                total = d->L_Total->text();
            });
            previa->close();
        });
        form.B_Visualiza->click();
        for (const QString& esperado : kMaiores)
            QVERIFY2(pagina2.contains(esperado), qPrintable(pagina2));
        QVERIFY(documentosVistos);
        QVERIFY2(titulo.contains(QStringLiteral("Contas Pagar - 25/03/2024")), qPrintable(titulo));
        QVERIFY2(total.contains(QStringLiteral("60,00")), qPrintable(total));
        // The preview's rows are now the last run: the order's day is in them.
        const cashflow::EmissaoFluxo guardada = cashflow::leEmissao(form.arquivoDaUltimaEmissao());
        QVERIFY(std::any_of(
            guardada.linhas.begin(), guardada.linhas.end(),
            [](const cashflow::LinhaDaEmissao& l) { return l.dia == QDate(2024, 3, 25); }));
    }

    // A file as a script or an editor may leave it: a quoted field with a comma, a blank line
    // at the end. Its line and options are read as written.
    void leArquivoEditado()
    {
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("ontem.csv"));
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write((csv({linhaCsv(QStringLiteral("2024-03-13"), QStringLiteral("300.1"))}) +
                 QStringLiteral("\r\n"))
                    .toUtf8());
        f.close();
        const cashflow::EmissaoFluxo e = cashflow::leEmissao(arquivo);
        QCOMPARE(e.linhas.size(), size_t(1));
        QCOMPARE(e.linhas[0].dia, QDate(2024, 3, 13));
        QCOMPARE(e.linhas[0].valores[0].emCentavos(), 30010);
        QCOMPARE(e.empresaLocal, QStringLiteral("1"));
        QVERIFY(e.vencidos && e.previsaoCompras && !e.previsaoFrete);
        cashflow::verificaOpcoes(e, marco(), arquivo);
    }

    // A saved setting's name never leaves the folder of the kept runs.
    void arquivoDaEmissao()
    {
        const QString pasta = QStringLiteral("/dados/emissoes");
        QCOMPARE(cashflow::arquivoDaEmissao(pasta, QString()), pasta + "/sem-modelo.csv");
        QCOMPARE(cashflow::arquivoDaEmissao(pasta, QStringLiteral("Diário")),
                 pasta + "/modelo-Di%C3%A1rio.csv");
        QCOMPARE(cashflow::arquivoDaEmissao(pasta, QStringLiteral("../../x")),
                 pasta + "/modelo-%2E%2E%2F%2E%2E%2Fx.csv");
        const QString longo = cashflow::arquivoDaEmissao(pasta, QString(300, QLatin1Char('a')));
        QVERIFY(QFileInfo(longo).fileName().size() < 100);
        QCOMPARE(QFileInfo(longo).path(), pasta);
    }
};

QTEST_MAIN(TestCashflowComparacao)
#include "tst_cashflowcomparacao.moc"
