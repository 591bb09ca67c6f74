// The documents behind a figure of the synthetic report, on both engines: for every amount of
// every line (the overdue line, the days, the line after the period) the documents listed add up
// to the amount the synthetic query gives, also where the analytic report counts otherwise; and
// in the preview a double click on an amount opens them, Esc returns.
#include "abredocumentos.h"
#include "cashflowfixture.h"
#include "datetimeedit.h"
#include "defaultlocale.h"
#include "documentosdialog.h"
#include "documentosfluxo.h"
#include "numedit.h"
#include "page.h"
#include "preview.h"
#include "query.h"
#include "relatoriofluxo.h"
#include "reportviewer.h"
#include "review.h"
#include "rfluxocaixafrigorifico.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <set>

using namespace cashflowfixture;

namespace
{

// Every column kind on the overdue line, on days and after the period, with what the analytic
// report counts otherwise: a receivable and a payable overdue by five days or less (the
// analytic's "VENCIDOS 5 DIAS"), a payable's allocation line of value 0 beside valued lines (it
// takes nothing), a cheque of a company without cash-flow parameters (the analytic
// leaves it out), an export invoice with an exchange contract applied, the forecasts.
QString movimentos()
{
    return QString::fromUtf8(kPrevisoes) + QString::fromUtf8(kExportacao) + R"(
INSERT INTO kalmo_fin.parametro_fluxo_caixa (codigo_empresa, floating_cheques) VALUES (1, 0);
INSERT INTO kalmo_fin.cheque_pre (sequencial_cheque_pre, codigo_empresa, codigo_empresa_local, codigo_cliente, sequencial_especie_titulo, codigo_empenho, numero_cheque, data, vencimento, valor) VALUES
 (1, 1, 1, 1, 1, 100, 850, '2024-03-01', '2024-03-14', 220), (2, 2, 2, 1, 1, 100, 851, '2024-03-01', '2024-03-14', 66.66);
)" + receber(1, "2024-03-12", "600") +
           receber(2, "2024-03-13", "400") + receber(3, "2024-02-20", "70") +
           receber(4, "2024-03-07", "120.5", {{"codigo_cliente", "2"}}) +
           receber(5, "2024-03-14", "35.25", {{"codigo_cliente", "2"}}) +
           receber(6, "2024-04-10", "500") + pagar(1, "2024-03-01", "110") +
           pagar(2, "2024-03-12", "700") + linha(2, 200, "400") + linha(2, 209, "300") +
           pagar(3, "2024-03-14", "900") + linha(3, 210, "100") + linha(3, 211, "50") +
           linha(3, 200, "0") + pagar(4, "2024-03-13", "10000", {{"situacao_aprovacao", "'N'"}}) +
           pagar(5, "2024-04-10", "5000") + pagar(6, "2024-03-07", "80") +
           pagar(7, "2024-04-12", "45", {{"situacao_aprovacao", "'N'"}});
}

cashflow::Parametros parametros()
{
    cashflow::Parametros p;
    p.inicio = QDate(2024, 3, 11);
    p.fim = QDate(2024, 3, 31);
    p.dataBase = QDate(2024, 3, 11);
    p.saldoInicial = cashflow::Dinheiro::de(1000);
    p.vencidos = true;
    p.previsaoCompras = p.previsaoGado = p.previsaoComissao = p.previsaoFrete = true;
    return p;
}

const char* const kCampos[] = {"VALOR_RECEITA",  "VALOR_DESPESA", "VALOR_PECUARISTA",
                               "VALOR_COMISSAO", "VALOR_FRETE",   "VALOR_DESPESA_PENDENTE"};

qint64 centavos(double v)
{
    return qRound64(v * 100);
}

struct Documentos {
    qint64 total = 0;
    QStringList linhas; // "DOCUMENTO|NOME_ENTIDADE"
};

Documentos documentos(const cashflow::RelatorioFluxo& relatorio,
                      const cashflow::FiguraFluxo& figura)
{
    const std::unique_ptr<db::Query> q = cashflow::abreDocumentos(relatorio, figura);
    Documentos d;
    double soma = 0;
    for (q->first(); !q->eof(); q->next()) {
        soma += q->fieldByName(QStringLiteral("VALOR")).asFloat();
        d.linhas << q->fieldByName(QStringLiteral("DOCUMENTO")).asText() + QLatin1Char('|') +
                        q->fieldByName(QStringLiteral("NOME_ENTIDADE")).asText();
    }
    d.total = centavos(soma);
    return d;
}

} // namespace

class TestCashflowDocumentos : public QObject
{
    Q_OBJECT

    // The layouts print in Portuguese.
    testsupport::DefaultLocale m_portugues;

private slots:
    // Every amount of the synthetic report, read from its query as the layout prints it, against
    // the documents its tag leads to.
    void somamAFigura_data() { testsupport::addEngineColumn(); }
    void somamAFigura()
    {
        QFETCH(QString, engine);
        Env env(engine);
        env.exec(movimentos());
        useCompany1(env);

        cashflow::RelatorioFluxo relatorio;
        relatorio.prepara(parametros(), 1);
        struct Figura {
            report::ItemTag tag;
            qint64 valor;
        };
        std::vector<Figura> figuras;
        db::Query& sintetico = relatorio.Q_Relatorio();
        sintetico.open();
        for (sintetico.first(); !sintetico.eof(); sintetico.next()) {
            for (const char* campo : kCampos) {
                const qint64 valor =
                    centavos(sintetico.fieldByName(QLatin1String(campo)).asFloat());
                if (valor == 0)
                    continue;
                report::ItemTag tag;
                tag.element = QString::fromLatin1(campo);
                tag.pipeline = QStringLiteral("ppRelatorio");
                tag.keys = {{"ORDEM", sintetico.fieldByName("ORDEM").value()},
                            {"DATA", sintetico.fieldByName("DATA").value()}};
                figuras.push_back({tag, valor});
            }
        }
        relatorio.encerra();

        std::set<QString> vistos; // "line|column" kinds the fixture reached
        for (const Figura& f : figuras) {
            const auto figura = cashflow::figuraDoItem(f.tag);
            QVERIFY(figura);
            const QString caso = figura->titulo();
            const Documentos d = documentos(relatorio, *figura);
            QVERIFY2(!d.linhas.isEmpty(), qPrintable(caso));
            QVERIFY2(d.total == f.valor, qPrintable(QStringLiteral("%1: documents %2, figure %3")
                                                        .arg(caso)
                                                        .arg(d.total)
                                                        .arg(f.valor)));
            vistos.insert(QString::number(cashflow::grafia(figura->linha).ordemDiaria) + "|" +
                          f.tag.element);
        }
        for (const char* campo : kCampos)
            QVERIFY2(
                std::any_of(vistos.begin(), vistos.end(),
                            [&](const QString& v) { return v.endsWith(QLatin1String(campo)); }),
                campo);
        for (const char* visto : {"1|VALOR_RECEITA", "1|VALOR_DESPESA", "3|VALOR_RECEITA",
                                  "3|VALOR_DESPESA", "3|VALOR_DESPESA_PENDENTE"})
            QVERIFY2(vistos.count(QLatin1String(visto)), visto);

        // Where the analytic report counts otherwise, the documents follow the synthetic figure.
        using F = cashflow::FiguraFluxo;
        const auto lista = [&](cashflow::Faixa linha, QDate dia, F::Coluna coluna) {
            return documentos(relatorio, F{linha, dia, coluna}).linhas;
        };
        // Overdue by five days or less: on the overdue line.
        QVERIFY(lista(cashflow::Faixa::Vencidos, {}, F::Coluna::Receita)
                    .contains(QStringLiteral("TIT R4|CLIENTE B")));
        QVERIFY(lista(cashflow::Faixa::Vencidos, {}, F::Coluna::Despesa)
                    .contains(QStringLiteral("TIT P6|FORNECEDOR A")));
        // The cheque of a company without parameters among the day's receipts.
        const QStringList dia14 =
            lista(cashflow::Faixa::Periodo, QDate(2024, 3, 14), F::Coluna::Receita);
        QVERIFY2(dia14.contains(QStringLiteral("CHE 851|CLIENTE A")), qPrintable(dia14.join(',')));
        // A payable split over columns: each part in its own.
        QCOMPARE(lista(cashflow::Faixa::Periodo, QDate(2024, 3, 12), F::Coluna::Pecuarista),
                 QStringList{QStringLiteral("TIT P2|FORNECEDOR A")});
        QCOMPARE(lista(cashflow::Faixa::Periodo, QDate(2024, 3, 14), F::Coluna::Frete),
                 QStringList{QStringLiteral("TIT P3|FORNECEDOR A")});
    }

    // Only the amount columns of a line lead to documents.
    void figuraDoItem()
    {
        struct Caso {
            const char* elemento;
            int ordem;
            const char* data;
            bool figura;
            cashflow::Faixa linha;
            QDate dia;
        };
        const Caso casos[] = {
            {"VALOR_FRETE", 2, "2024-03-14", true, cashflow::Faixa::Periodo, QDate(2024, 3, 14)},
            {"VALOR_RECEITA", 1, "VENCIDOS", true, cashflow::Faixa::Vencidos, {}},
            {"VALOR_DESPESA_PENDENTE", 3, "A VENCER", true, cashflow::Faixa::AVencer, {}},
            {"SALDO_FINAL", 2, "2024-03-14", false, {}, {}},
            {"DATA", 2, "2024-03-14", false, {}, {}},
            {"VALOR_RECEITA", 2, "", false, {}, {}},
        };
        for (const Caso& c : casos) {
            report::ItemTag tag;
            tag.element = QString::fromLatin1(c.elemento);
            tag.keys = {{"ORDEM", c.ordem}, {"DATA", QString::fromLatin1(c.data)}};
            const auto figura = cashflow::figuraDoItem(tag);
            QCOMPARE(bool(figura), c.figura);
            if (figura) {
                QVERIFY(figura->linha == c.linha);
                QCOMPARE(figura->dia, c.dia);
            }
        }
    }

    // The preview: a double click on the overdue receipts opens their documents over it, with
    // the figure as their total; Esc closes them and the preview stays.
    void duploCliqueNaPrevia_data() { testsupport::addEngineColumn(); }
    void duploCliqueNaPrevia()
    {
        QFETCH(QString, engine);
        Env env(engine);
        env.exec(movimentos());
        useCompany1(env);
        TF_RFluxoCaixaFrigorifico form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.AdrockDateTimeEdit3->setDate(QDate(2024, 3, 11));
        form.AdrockDateTimeEdit2->setDate(QDate(2024, 3, 31));
        form.AdrockDateTimeEdit1->setDate(QDate(2024, 3, 11));
        form.NumEdit1->setValue(1000);
        form.cbIncluirValoresVencidos->setChecked(true);

        bool visto = false, documentosVistos = false, previaFicou = false;
        QString figura, total, titulo;
        int linhas = 0;
        QString imagem;
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<TF_Preview*>(QApplication::activeModalWidget()),
                                     20000);
            auto* previa = qobject_cast<TF_Preview*>(QApplication::activeModalWidget());
            visto = true;
            report::ReportViewer* viewer = previa->ppViewer1;
            QTRY_VERIFY_WITH_TIMEOUT(viewer->isComplete(), 60000);
            // The overdue line's receipts: the first amount of the first detail line.
            const report::Page& pagina = viewer->pages().page(0);
            const report::TaggedCell* celula = nullptr;
            for (const report::TaggedCell& c : pagina.taggedCells())
                if (c.tag->element == QLatin1String("VALOR_RECEITA") &&
                    c.tag->keys.value("ORDEM").toInt() == 1)
                    celula = &c;
            QVERIFY(celula);
            for (const report::Item& item : pagina.items())
                if (item.kind == report::ItemKind::Text && item.x >= celula->x &&
                    item.x < celula->x + celula->w && item.y == celula->y)
                    figura = pagina.text(item);
            cashflowtest::abreDocumentos(viewer, *celula, [&](TF_DocumentosFluxo* d) {
                documentosVistos = true;
                titulo = d->L_Titulo->text();
                total = d->L_Total->text();
                linhas = d->Grade->rowCount();
                QVERIFY(QTest::qWaitForWindowExposed(d));
                imagem = testsupport::screenshotPath(QStringLiteral("documentos-%1").arg(engine));
                if (!imagem.isEmpty())
                    QVERIFY(d->grab().save(imagem));
            });
            previaFicou = QApplication::activeModalWidget() == previa && previa->isVisible();
            previa->close();
        });
        form.B_Visualiza->click();
        QVERIFY(visto);
        QVERIFY(documentosVistos);
        QVERIFY(previaFicou);
        if (!imagem.isEmpty())
            qInfo("drill-down screenshot: %s", qPrintable(imagem));
        QCOMPARE(titulo, QStringLiteral("Contas Receber - VENCIDOS"));
        QVERIFY(linhas >= 2);
        QVERIFY2(!figura.isEmpty() && total.endsWith(QStringLiteral("Total: ") + figura),
                 qPrintable(figura + QStringLiteral(" / ") + total));
    }
};

QTEST_MAIN(TestCashflowDocumentos)
#include "tst_cashflowdocumentos.moc"
