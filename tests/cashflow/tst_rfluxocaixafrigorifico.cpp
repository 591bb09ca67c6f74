// The cash-flow report form on both engines: its defaults, the format switch, the opening-balance
// proposal, the binding rule, the choice of layout by the financial parameter, the preview and
// the printout, and a database error in the middle of an output.
#include "application.h"
#include "cashflowfixture.h"
#include "datetimeedit.h"
#include "dblookupcombobox.h"
#include "defaultlocale.h"
#include "erro.h"
#include "numedit.h"
#include "page.h"
#include "pagestore.h"
#include "pdftext.h"
#include "preview.h"
#include "query.h"
#include "radiogroup.h"
#include "report.h"
#include "reportviewer.h"
#include "review.h"
#include "rfluxocaixafrigorifico.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <functional>

using namespace cashflowfixture;

namespace
{

// A receivable overdue before 2024-03-05, two days with movements and one after the end.
const QString kTitulos = receber(1, "2024-02-28", "200") + pagar(1, "2024-02-28", "50") +
                         receber(2, "2024-03-05", "300") + pagar(2, "2024-03-06", "120") +
                         pagar(3, "2024-03-06", "500", {{"situacao_aprovacao", "'N'"}}) +
                         receber(3, "2024-04-10", "40");

// The host database with company 1 as the session's current company, and the form on it.
struct Fixture {
    Env env;
    TF_RFluxoCaixaFrigorifico form;

    explicit Fixture(const QString& engine, int empresaAtual = 1) : env(engine)
    {
        env.exec(kTitulos);
        env.db.connection().exec(QStringLiteral("BEGIN KALMO.PKG_KALMO.SET_EMPRESA(:e); END;"),
                                 {{QStringLiteral("e"), empresaAtual}});
        // Imprime prints on Impressora() as a test sets it up, without the print dialog.
        form.EscolheImpressora = [](QPrinter&, report::Report&) { return true; };
    }

    // A bank account of the cash flow of each company: the proposals differ by company.
    void contas()
    {
        env.exec(QStringLiteral(
            "INSERT INTO kalmo_fin.conta_corrente (sequencial_conta_corrente, codigo_empresa, "
            "codigo_indice, incide_fluxo, ativa, valor_limite, saldo_inicial) VALUES "
            "(1, 1, NULL, 1, 'S', 0, 1234.56), (2, 2, NULL, 1, 'S', 0, 222.22);\n"));
    }

    bool mostra()
    {
        form.show();
        form.activateWindow();
        return QTest::qWaitForWindowActive(&form);
    }

    // The user's choices for the fixture's period.
    void preenche()
    {
        form.FormShow();
        form.AdrockDateTimeEdit3->setDate(QDate(2024, 3, 5));
        form.AdrockDateTimeEdit2->setDate(QDate(2024, 3, 28));
        form.AdrockDateTimeEdit1->setDate(QDate(2024, 3, 5));
        form.NumEdit1->setValue(1000);
        form.cbIncluirValoresVencidos->setChecked(true);
    }

    void parametro(int empresa, int valor)
    {
        env.exec(QStringLiteral("INSERT INTO kalmo_fin.parametros (codigo_empresa, "
                                "incluir_titulo_pendente_fluxo) VALUES (%1, %2);\n")
                     .arg(empresa)
                     .arg(valor));
    }
};

// Runs check on the modal window of type W once it is up, then closes it.
template <typename W> void quandoModal(std::function<void(W*)> check, bool* visto)
{
    auto* tentativa = new std::function<void()>;
    *tentativa = [=] {
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) {
            check(w);
            *visto = true;
            w->close();
            delete tentativa;
            return;
        }
        QTimer::singleShot(20, *tentativa);
    };
    QTimer::singleShot(0, *tentativa);
}

// Answers the next message box with the button, keeping its text.
void respondeMensagem(QMessageBox::StandardButton botao, QString* texto = nullptr)
{
    auto* tentativa = new std::function<void()>;
    *tentativa = [=] {
        if (auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (texto)
                *texto = caixa->text();
            caixa->button(botao)->click();
            delete tentativa;
            return;
        }
        QTimer::singleShot(20, *tentativa);
    };
    QTimer::singleShot(0, *tentativa);
}

// The value printed to the right of a label on a page of the viewer, on the label's line.
QString aoLado(const report::Page& pagina, const QString& rotulo)
{
    const report::Item* achado = nullptr;
    for (const report::Item& item : pagina.items())
        if (item.kind == report::ItemKind::Text && pagina.text(item) == rotulo)
            achado = &item;
    if (!achado)
        return QStringLiteral("<sem %1>").arg(rotulo);
    const report::Item* valor = nullptr;
    for (const report::Item& item : pagina.items())
        if (item.kind == report::ItemKind::Text && item.x > achado->x &&
            std::abs(int(item.y) - int(achado->y)) < 150 && (!valor || item.x < valor->x))
            valor = &item;
    return valor ? pagina.text(*valor) : QString();
}

// Presses Visualiza as a user does and reads "Empresa Local" and "Saldo Disponível" off the
// first page of the preview.
QPair<QString, QString> cabecalhoDaVisualizacao(TF_RFluxoCaixaFrigorifico& form)
{
    QPair<QString, QString> lido;
    bool visto = false;
    quandoModal<TF_Preview>(
        [&](TF_Preview* p) {
            if (QTest::qWaitFor([&] { return p->ppViewer1->isComplete(); }, 60000)) {
                const report::Page& pagina = p->ppViewer1->pages().page(0);
                lido = {aoLado(pagina, QStringLiteral("Empresa Local:")),
                        aoLado(pagina, QStringLiteral("Saldo Disponível:"))};
            }
        },
        &visto);
    QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
    if (!visto)
        return {QStringLiteral("<sem visualização>"), QString()};
    // The user is back at the form.
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        return {QStringLiteral("<formulário inativo>"), QString()};
    return lido;
}

// The opening balance kalmo-fluxo proposes for a local company on the form's dates.
QString propostaDoFluxo(TF_RFluxoCaixaFrigorifico& form, qint64 empresaLocal)
{
    const std::optional<cashflow::Dinheiro> saldo = cashflow::RelatorioFluxo::saldoProposto(
        empresaLocal, form.AdrockDateTimeEdit1->date(), form.AdrockDateTimeEdit3->date(),
        form.AdrockDateTimeEdit2->date());
    return TNumEdit::FormatValue(saldo.value_or(cashflow::Dinheiro()).real(), 2, true);
}

QStringList linhas(db::Query& q, const QStringList& colunas)
{
    QStringList out;
    for (q.first(); !q.eof(); q.next()) {
        QStringList c;
        for (const QString& n : colunas)
            c << (n.startsWith(QLatin1String("SALDO"))
                      ? QString::number(q.fieldByName(n).asFloat(), 'f', 2)
                      : q.fieldByName(n).asText());
        out << c.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

class TestRFluxoCaixaFrigorifico : public QObject
{
    Q_OBJECT

    // The layouts print in Portuguese.
    testsupport::DefaultLocale m_portugues;

private slots:
    // What the user finds when the form opens, and how the option group follows the format.
    void defaultsAndFormatSwitch_data() { testsupport::addEngineColumn(); }
    void defaultsAndFormatSwitch()
    {
        QFETCH(QString, engine);
        Fixture f(engine, 2);
        f.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
        QCOMPARE(f.form.windowTitle(), QStringLiteral("Relatório Fluxo de Caixa"));
        QCOMPARE(f.form.DBLookupComboBox1->KeyValue().toInt(), 0);
        QCOMPARE(f.form.DBLookupComboBox1->currentText(), QStringLiteral("<Todas>"));
        QCOMPARE(f.form.DBLookupComboBox2->KeyValue().toInt(), 2); // the current company
        QCOMPARE(f.form.DBLookupComboBox2->currentText(), QStringLiteral("( 02) FILIAL NORTE"));
        // Only the permitted companies, "<Todas>" last by the text's order.
        QStringList itens;
        for (int i = 0; i < f.form.DBLookupComboBox1->count(); ++i)
            itens << f.form.DBLookupComboBox1->itemText(i);
        QCOMPARE(itens, (QStringList{"( 01) FRIGORIFICO MATRIZ", "( 02) FILIAL NORTE", "<Todas>"}));
        const QDate hoje = QDate::currentDate();
        QCOMPARE(f.form.AdrockDateTimeEdit3->date(), hoje);
        QCOMPARE(f.form.AdrockDateTimeEdit2->date(), hoje.addDays(30));
        QCOMPARE(f.form.AdrockDateTimeEdit1->date(), hoje);
        QCOMPARE(f.form.NumEdit1->Value(), 0.0);
        QCOMPARE(f.form.rgFormato->ItemIndex(), 0);

        // Synthetic: no ordering, the group summary unchecked and disabled, the shorter form.
        QVERIFY(f.form.Panel2->isHidden());
        QVERIFY(!f.form.CheckGrupoFinanceiro->isEnabled());
        QCOMPARE(f.form.gbOpcaoDeImpressao->height(), 200);
        const int sintetico = f.form.height();

        f.form.rgFormato->button(1)->click();
        QVERIFY(!f.form.Panel2->isHidden());
        QCOMPARE(f.form.rgOrdenacao->ItemIndex(), 0);
        QVERIFY(f.form.CheckGrupoFinanceiro->isEnabled());
        QVERIFY(!f.form.CheckGrupoFinanceiro->isChecked());
        QCOMPARE(f.form.gbOpcaoDeImpressao->height(), 225);
        QCOMPARE(f.form.height() - sintetico, 25);

        // Back to synthetic: whatever was chosen, the summary ends unchecked and disabled; back
        // to analytic, the ordering starts over at "Documento".
        f.form.rgOrdenacao->button(2)->click();
        f.form.CheckGrupoFinanceiro->setChecked(true);
        f.form.rgFormato->button(0)->click();
        QVERIFY(!f.form.CheckGrupoFinanceiro->isChecked());
        QVERIFY(!f.form.CheckGrupoFinanceiro->isEnabled());
        QCOMPARE(f.form.height(), sintetico);
        f.form.rgFormato->button(1)->click();
        QCOMPARE(f.form.rgOrdenacao->ItemIndex(), 0);

        // For review, when asked: the form in each format.
        const QString imagemAnalitico =
            testsupport::screenshotPath(QStringLiteral("rfluxo-%1-analitico").arg(engine));
        if (!imagemAnalitico.isEmpty())
            f.form.grab().save(imagemAnalitico);
        f.form.rgFormato->button(0)->click();
        const QString imagemSintetico =
            testsupport::screenshotPath(QStringLiteral("rfluxo-%1-sintetico").arg(engine));
        if (!imagemSintetico.isEmpty())
            f.form.grab().save(imagemSintetico);
    }

    // The opening balance follows the local company, the period and the base date as a user
    // changes them, and the preview prints the local company's proposal, the one kalmo-fluxo
    // makes; a balance the user typed survives those changes, marked as typed beside the box,
    // until "Usar a proposta" takes the proposal back.
    void proposalFollowsTheChoices_data() { testsupport::addEngineColumn(); }
    void proposalFollowsTheChoices()
    {
        QFETCH(QString, engine);
        Fixture f(engine);
        f.contas();
        QVERIFY(f.mostra());
        TF_RFluxoCaixaFrigorifico& form = f.form;
        QCOMPARE(form.NumEdit1->Value(), 1234.56);
        QCOMPARE(form.lbSaldoProposto->text(), QStringLiteral("proposto"));
        QVERIFY(!form.B_UsaProposta->isVisible());

        // "Empresa Local" from the head office to the branch, with the keyboard.
        form.DBLookupComboBox2->setFocus();
        QTRY_VERIFY(form.DBLookupComboBox2->hasFocus());
        QTest::keyClick(form.DBLookupComboBox2, Qt::Key_Down);
        QCOMPARE(form.DBLookupComboBox2->KeyValue().toInt(), 2);
        QCOMPARE(form.NumEdit1->Value(), 222.22);
        QCOMPARE(cabecalhoDaVisualizacao(form),
                 (QPair<QString, QString>("2", propostaDoFluxo(form, 2))));
        QCOMPARE(propostaDoFluxo(form, 2), QStringLiteral("222,22"));
        // For review: the form after the change of company.
        const QString imagem =
            testsupport::screenshotPath(QStringLiteral("rfluxo-%1-empresa-local").arg(engine));
        if (!imagem.isEmpty())
            form.grab().save(imagem);

        // A balance typed in the box stays through a change of company and of the start.
        QTest::mouseClick(form.NumEdit1, Qt::LeftButton); // selects the whole number
        QTRY_VERIFY(form.NumEdit1->hasFocus());
        QTest::keyClicks(form.NumEdit1, QStringLiteral("5000"));
        QTest::keyClick(form.NumEdit1, Qt::Key_Tab);
        QCOMPARE(form.NumEdit1->Value(), 5000.0);
        QVERIFY(form.saldoDigitado());
        QCOMPARE(form.lbSaldoProposto->text(), QStringLiteral("digitado"));
        QCOMPARE(form.B_UsaProposta->text(), QStringLiteral("Usar a proposta: 222,22"));
        QVERIFY(form.B_UsaProposta->isVisible());
        form.DBLookupComboBox2->setFocus();
        QTest::keyClick(form.DBLookupComboBox2, Qt::Key_Up);
        QCOMPARE(form.DBLookupComboBox2->KeyValue().toInt(), 1);
        form.AdrockDateTimeEdit3->setFocus();
        form.AdrockDateTimeEdit3->setCurrentSection(QDateTimeEdit::YearSection);
        QTest::keyClick(form.AdrockDateTimeEdit3, Qt::Key_Down); // the start a year earlier
        QCOMPARE(form.AdrockDateTimeEdit3->date().year(), QDate::currentDate().year() - 1);
        QCOMPARE(form.NumEdit1->Value(), 5000.0);
        QCOMPARE(form.lbSaldoProposto->text(), QStringLiteral("digitado"));
        QCOMPARE(form.B_UsaProposta->text(), QStringLiteral("Usar a proposta: 1.234,56"));
        const QString digitado =
            testsupport::screenshotPath(QStringLiteral("rfluxo-%1-saldo-digitado").arg(engine));
        if (!digitado.isEmpty())
            form.grab().save(digitado); // for review
        QCOMPARE(cabecalhoDaVisualizacao(form),
                 (QPair<QString, QString>("1", QStringLiteral("5.000,00"))));

        // "Usar a proposta" puts the proposal for the choices as they stand back.
        QTest::mouseClick(form.B_UsaProposta, Qt::LeftButton);
        QCOMPARE(form.NumEdit1->Value(), 1234.56);
        QVERIFY(!form.saldoDigitado());
        QCOMPARE(form.lbSaldoProposto->text(), QStringLiteral("proposto"));
        QVERIFY(!form.B_UsaProposta->isVisible());
        // Untyped, the balance follows the next change again.
        form.DBLookupComboBox2->setFocus();
        QTest::keyClick(form.DBLookupComboBox2, Qt::Key_Down);
        QCOMPARE(form.NumEdit1->Value(), 222.22);
    }

    // Shown and previewed at once: the report carries the proposal, not 0,00.
    void shownAndPreviewedAtOnce_data() { testsupport::addEngineColumn(); }
    void shownAndPreviewedAtOnce()
    {
        QFETCH(QString, engine);
        Fixture f(engine);
        f.contas();
        QVERIFY(f.mostra());
        QCOMPARE(cabecalhoDaVisualizacao(f.form),
                 (QPair<QString, QString>("1", propostaDoFluxo(f.form, 1))));
        QCOMPARE(propostaDoFluxo(f.form, 1), QStringLiteral("1.234,56"));
    }

    // A current company outside the permitted ones: the form says so, leaves "Empresa Local"
    // empty for the user to choose, and makes no report until one is chosen; never one of
    // every company.
    void currentCompanyNotPermitted_data() { testsupport::addEngineColumn(); }
    void currentCompanyNotPermitted()
    {
        QFETCH(QString, engine);
        Fixture f(engine, 5);
        f.env.exec(QStringLiteral(
            "INSERT INTO kalmo_fis.empresa (codigo_empresa, razao_social) VALUES (5, 'FILIAL "
            "SUL');\n"));
        f.contas();
        QString aviso;
        bool visto = false;
        quandoModal<QMessageBox>(
            [&](QMessageBox* b) { aviso = b->windowTitle() + ": " + b->text(); }, &visto);
        f.form.show();
        QTRY_VERIFY(visto);
        QVERIFY(f.mostra());
        QCOMPARE(aviso, QStringLiteral("Aviso: A empresa atual (05) não está entre as empresas "
                                       "permitidas ao usuário. Escolha a Empresa Local."));
        TF_RFluxoCaixaFrigorifico& form = f.form;
        QVERIFY(form.DBLookupComboBox2->KeyValue().isNull());
        QVERIFY(form.DBLookupComboBox2->currentText().isEmpty());
        QCOMPARE(form.NumEdit1->Value(), 0.0);
        QTRY_VERIFY(form.DBLookupComboBox2->hasFocus());

        // Visualiza before a choice: said so, no preview.
        visto = false;
        quandoModal<QWidget>(
            [&](QWidget* w) {
                aviso = qobject_cast<QMessageBox*>(w)
                            ? static_cast<QMessageBox*>(w)->text()
                            : QString::fromLatin1(w->metaObject()->className());
            },
            &visto);
        QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
        QVERIFY(visto);
        QCOMPARE(aviso, QStringLiteral("Escolha a Empresa Local."));
        QTRY_COMPARE(form.focusWidget(), static_cast<QWidget*>(form.DBLookupComboBox2));

        // The user's choice is the report's.
        QVERIFY(f.mostra());
        QTest::keyClick(form.DBLookupComboBox2, Qt::Key_Down);
        QCOMPARE(form.DBLookupComboBox2->KeyValue().toInt(), 1);
        QCOMPARE(form.NumEdit1->Value(), 1234.56);
        QCOMPARE(cabecalhoDaVisualizacao(form),
                 (QPair<QString, QString>("1", QStringLiteral("1.234,56"))));
    }

    // Imprime with no printer installed: the report's layouts ask for the print dialog, which
    // offers printing to a PDF file; a layout that does not ask says that there is no printer,
    // never naming an empty one.
    void printingWithoutAPrinter_data() { testsupport::addEngineColumn(); }
    void printingWithoutAPrinter()
    {
        QFETCH(QString, engine);
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("this machine has a printer installed");
        Fixture f(engine);
        f.form.EscolheImpressora = nullptr; // the standard dialog
        f.preenche();
        QVERIFY(f.mostra());
        f.preenche();

        bool visto = false;
        bool arquivo = false;
        QString tipo;
        quandoModal<QDialog>(
            [&](QDialog* d) {
                tipo = QString::fromLatin1(d->metaObject()->className());
                if (auto* dialogo = qobject_cast<QPrintDialog*>(d))
                    arquivo = dialogo->testOption(QAbstractPrintDialog::PrintToFile);
            },
            &visto); // closing the dialog cancels
        QTest::mouseClick(f.form.B_Imprime, Qt::LeftButton);
        QVERIFY(visto);
        QVERIFY2(tipo.contains(QLatin1String("PrintDialog")), qPrintable(tipo));
        QVERIFY(arquivo);

        f.form.preparaSaida().layout().output.showPrintDialog = false;
        QString aviso;
        visto = false;
        quandoModal<QMessageBox>([&](QMessageBox* b) { aviso = b->text(); }, &visto);
        QTest::mouseClick(f.form.B_Imprime, Qt::LeftButton);
        QVERIFY(visto);
        QCOMPARE(aviso, QStringLiteral("Nenhuma impressora instalada."));
        QVERIFY(!f.form.Q_Relatorio->isActive());
        QVERIFY(f.form.lbAlertaSaldo->text().isEmpty()); // nothing printed, nothing to alert of
    }

    // An output takes the controls as they stand when it starts: the report query binds that
    // parameters value whenever it opens, and a control changed afterwards counts from the next
    // output on.
    void outputTakesTheControlsAtItsStart_data() { testsupport::addEngineColumn(); }
    void outputTakesTheControlsAtItsStart()
    {
        QFETCH(QString, engine);
        Fixture f(engine);
        f.preenche();
        f.form.preparaSaida();
        f.form.Q_Relatorio->open();
        const QStringList antes =
            linhas(*f.form.Q_Relatorio, {QStringLiteral("DATA"), QStringLiteral("SALDO_FINAL")});
        QCOMPARE(antes, (QStringList{"VENCIDOS|1150.00", "2024-03-05|1450.00", "2024-03-06|1330.00",
                                     "A VENCER|1370.00"}));

        f.form.cbIncluirValoresVencidos->setChecked(false);
        f.form.NumEdit1->setValue(0);
        f.form.Q_Relatorio->close();
        f.form.Q_Relatorio->open();
        QCOMPARE(
            linhas(*f.form.Q_Relatorio, {QStringLiteral("DATA"), QStringLiteral("SALDO_FINAL")}),
            antes);

        f.form.preparaSaida();
        f.form.Q_Relatorio->open();
        QCOMPARE(
            linhas(*f.form.Q_Relatorio, {QStringLiteral("DATA"), QStringLiteral("SALDO_FINAL")}),
            (QStringList{"2024-03-05|300.00", "2024-03-06|180.00", "A VENCER|220.00"}));
    }

    // The financial parameter of the chosen local company, or of the current company when all
    // are chosen, picks the synthetic layout; the analytic format ignores it.
    void layoutFollowsFinancialParameter_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("empresaLocal");
        QTest::addColumn<int>("formato");
        QTest::addColumn<QString>("layout");
        for (const QString& e : testsupport::engines()) {
            const auto row = [&](const char* n) -> QTestData& {
                return QTest::newRow(qPrintable(e + QLatin1String(": ") + QLatin1String(n))) << e;
            };
            // Company 1 (current) has 1, company 2 has 0, company 3 has no row.
            row("all local companies: the current company's parameter") << 0 << 0 << "ppReport2";
            row("local company with 0") << 2 << 0 << "ppReport1";
            row("local company without a row") << 3 << 0 << "ppReport1";
            row("local company with 1") << 1 << 0 << "ppReport2";
            row("analytic whatever the parameter") << 1 << 1 << "ppReport3";
        }
    }
    void layoutFollowsFinancialParameter()
    {
        QFETCH(QString, engine);
        QFETCH(int, empresaLocal);
        QFETCH(int, formato);
        QFETCH(QString, layout);
        Fixture f(engine);
        f.parametro(1, 1);
        f.parametro(2, 0);
        f.env.exec(QStringLiteral("INSERT INTO kalmo.empresas_permitidas (codigo_empresa) "
                                  "VALUES (3);\n"));
        f.preenche();
        f.form.DBLookupComboBox2->setKeyValue(empresaLocal);
        QCOMPARE(f.form.DBLookupComboBox2->KeyValue().toInt(), empresaLocal);
        f.form.rgFormato->setItemIndex(formato);
        if (layout == QLatin1String("ppReport3") &&
            !QFile::exists(QStringLiteral(":/cashflow/layouts/ppreport3.json")))
            QSKIP("analytic layout not in this build");
        QCOMPARE(f.form.preparaSaida().layout().name, layout);
        QCOMPARE(f.form.relatorio().vIncluirTituloPendenteFluxo(),
                 empresaLocal == 0 || empresaLocal == 1 ? 1 : 0);
    }

    // Visualiza opens the preview on the report; Imprime prints it; the daily query is closed
    // after each output.
    void previewAndPrint_data() { testsupport::addEngineColumn(); }
    void previewAndPrint()
    {
        QFETCH(QString, engine);
        Fixture f(engine);
        f.preenche();
        f.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
        f.preenche(); // FormShow ran again on showing; the choices again

        // "Saldo Mínimo" follows the forecasts and reaches the parameters; the alert shows
        // under the options once the preview is done.
        QCOMPARE(f.form.NumEdit2->Value(), 0.0);
        f.form.NumEdit2->setValue(1000000);
        QCOMPARE(f.form.parametros().saldoMinimo, cashflow::Dinheiro::de(1000000));
        QVERIFY(f.form.NumEdit2->y() > f.form.gbOpcaoDeImpressao->geometry().bottom());
        QVERIFY(f.form.lbAlertaSaldo->text().isEmpty());
        // "Gráfico do saldo", on the same row, is off until ticked.
        QVERIFY(!f.form.parametros().grafico);
        QCOMPARE(f.form.cbGraficoSaldo->y() / 10, f.form.NumEdit2->y() / 10);
        f.form.cbGraficoSaldo->setChecked(true);
        QVERIFY(f.form.parametros().grafico);
        f.form.cbGraficoSaldo->setChecked(false);

        bool visto = false;
        int paginas = 0;
        quandoModal<TF_Preview>(
            [&](TF_Preview* p) {
                // The pages are made on the viewer's thread after the window opens.
                if (QTest::qWaitFor([&] { return p->ppViewer1->isComplete(); }, 60000))
                    paginas = p->ppViewer1->pageCount();
            },
            &visto);
        f.form.B_Visualiza->click();
        QVERIFY(visto);
        QVERIFY(paginas >= 1);
        QVERIFY(!f.form.Q_Relatorio->isActive());
        QVERIFY2(f.form.lbAlertaSaldo->text().startsWith(
                     QStringLiteral("Saldo mínimo 1.000.000,00: o saldo começa o período abaixo "
                                    "do mínimo (05/03/2024).")),
                 qPrintable(f.form.lbAlertaSaldo->text()));
        QVERIFY(f.form.lbAlertaSaldo->isVisible());
        const QString alerta =
            testsupport::screenshotPath(QStringLiteral("rfluxo-%1-alerta").arg(engine));
        if (!alerta.isEmpty())
            f.form.grab().save(alerta); // for review
        // The alert belongs to that output: any change of a parameter takes it away.
        f.form.cbComprasGado->click();
        QVERIFY(f.form.lbAlertaSaldo->text().isEmpty());
        f.form.cbComprasGado->click();

        QTemporaryDir pasta;
        const QString pdf = pasta.filePath(QStringLiteral("impresso.pdf"));
        f.form.Impressora().setOutputFormat(QPrinter::PdfFormat);
        f.form.Impressora().setOutputFileName(pdf);
        f.form.B_Imprime->click();
        QVERIFY(!f.form.Q_Relatorio->isActive());
        const PdfText texto = PdfText::read(pdf);
        QVERIFY2(texto.error.isEmpty(), qPrintable(texto.error));
        const QString pagina = texto.pageText(1);
        QVERIFY2(pagina.contains(QStringLiteral("Fluxo de Caixa")), qPrintable(pagina));
        QVERIFY2(pagina.contains(QStringLiteral("1.450,00")), qPrintable(pagina));
        QVERIFY2(pagina.contains(QStringLiteral("05/03/2024")), qPrintable(pagina));

        // A period that ends before it starts: said so, nothing printed.
        QFile::remove(pdf);
        f.form.AdrockDateTimeEdit2->setDate(QDate(2024, 3, 4));
        QString aviso;
        quandoModal<QMessageBox>([&](QMessageBox* b) { aviso = b->text(); }, &visto);
        f.form.B_Imprime->click();
        QCOMPARE(aviso, QStringLiteral("A data final do período é anterior à data inicial."));
        QVERIFY(!QFile::exists(pdf));

        // An opening balance beyond what the report carries to the cent: said so when the
        // focus leaves the box (the focus stays), and refused by an output, nothing printed.
        const QString limite = QStringLiteral(
            "O saldo inicial deve estar entre -9.999.999.999.999,99 e 9.999.999.999.999,99.");
        f.form.AdrockDateTimeEdit2->setDate(QDate(2024, 3, 28));
        f.form.NumEdit1->setValue(10000000000000.0);
        const auto avisa = [&] {
            aviso.clear();
            quandoModal<QMessageBox>([&](QMessageBox* b) { aviso = b->text(); }, &visto);
        };
        f.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.form));
        f.form.NumEdit1->setFocus();
        QTRY_VERIFY(f.form.NumEdit1->hasFocus());
        avisa();
        f.form.AdrockDateTimeEdit1->setFocus();
        QTRY_COMPARE(aviso, limite);
        QTRY_COMPARE(f.form.focusWidget(), static_cast<QWidget*>(f.form.NumEdit1));
        avisa();
        f.form.B_Imprime->click();
        QCOMPARE(aviso, limite);
        QVERIFY(!QFile::exists(pdf));
        f.form.NumEdit1->setValue(-9999999999999.99); // the limit itself is taken
        f.form.B_Imprime->click();
        QVERIFY(QFile::exists(pdf));
    }

    // A database error in the middle of an output reaches the user through the error dialog;
    // the form stays usable and the next output works.
    void databaseErrorDuringOutput_data() { testsupport::addEngineColumn(); }
    void databaseErrorDuringOutput()
    {
        QFETCH(QString, engine);
        Fixture f(engine);
        TF_Erro erro;
        ui::Application::ensure().setExceptionHandler(
            [&erro](const std::exception& e) { erro.Translate(e); });
        struct Restaura {
            ~Restaura() { ui::Application::ensure().resetExceptionHandler(); }
        } restaura;
        f.preenche();
        const bool sqlite = engine == QLatin1String("sqlite");
        db::Connection& c = f.env.db.connection();
        c.execScript(sqlite
                         ? QStringLiteral("ALTER TABLE kalmo_fin__titulo_pagar RENAME TO tp_fora")
                         : QStringLiteral("ALTER TABLE kalmo_fin.titulo_pagar RENAME TO tp_fora"));

        QTemporaryDir pasta;
        f.form.Impressora().setOutputFormat(QPrinter::PdfFormat);
        f.form.Impressora().setOutputFileName(pasta.filePath(QStringLiteral("falha.pdf")));
        bool visto = false;
        QString tecnica;
        quandoModal<TF_Erro>([&](TF_Erro* e) { tecnica = e->sMensagemTecnica; }, &visto);
        f.form.B_Imprime->click();
        QVERIFY(visto);
        QVERIFY2(tecnica.contains(QStringLiteral("titulo_pagar")), qPrintable(tecnica));
        QVERIFY(!f.form.Q_Relatorio->isActive());
        QVERIFY(!QFile::exists(pasta.filePath(QStringLiteral("falha.pdf"))));
        QVERIFY(!f.form.botaoClicado());

        c.execScript(sqlite
                         ? QStringLiteral("ALTER TABLE tp_fora RENAME TO kalmo_fin__titulo_pagar")
                         : QStringLiteral("ALTER TABLE kalmo_fin.tp_fora RENAME TO titulo_pagar"));
        const QString pdf = pasta.filePath(QStringLiteral("depois.pdf"));
        f.form.Impressora().setOutputFileName(pdf);
        f.form.B_Imprime->click();
        QVERIFY(PdfText::read(pdf).pageText(1).contains(QStringLiteral("1.450,00")));
    }

    // Saved settings: a set saved from the form, the settings of the last output restored by a
    // form opened afterwards, a set chosen put back into the controls, a set deleted, and a
    // damaged entry of the file told to the user and skipped.
    void savedSettings_data() { testsupport::addEngineColumn(); }
    void savedSettings()
    {
        QFETCH(QString, engine);
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("kalmo/fluxo-modelos.ini"));
        Fixture f(engine);
        f.form.usaModelos(arquivo);
        f.form.FormShow(); // nothing saved yet: the defaults
        const QDate hoje = QDate::currentDate();
        QCOMPARE(f.form.AdrockDateTimeEdit2->date(), hoje.addDays(30));
        QCOMPARE(f.form.cbModelo->count(), 0);

        f.form.rgFormato->button(1)->click();
        f.form.rgOrdenacao->button(1)->click();
        f.form.CheckGrupoFinanceiro->setChecked(true);
        f.form.cbComprasGado->setChecked(true);
        f.form.NumEdit2->setValue(500);
        f.form.AdrockDateTimeEdit3->setDate(hoje.addDays(-2));
        f.form.AdrockDateTimeEdit2->setDate(hoje.addDays(10));
        f.form.AdrockDateTimeEdit1->setDate(hoje.addDays(-1));
        f.form.cbModelo->setEditText(QStringLiteral("Semana"));
        QTest::mouseClick(f.form.B_SalvaModelo, Qt::LeftButton);
        QCOMPARE(f.form.cbModelo->count(), 1);
        QCOMPARE(f.form.cbModelo->currentText(), QStringLiteral("Semana"));
        f.form.gravaPdf(pasta.filePath(QStringLiteral("fluxo.pdf"))); // an output

        TF_RFluxoCaixaFrigorifico outro;
        outro.usaModelos(arquivo);
        outro.FormShow();
        QCOMPARE(outro.cbModelo->currentText(), QStringLiteral("Semana"));
        QCOMPARE(outro.AdrockDateTimeEdit3->date(), hoje.addDays(-2));
        QCOMPARE(outro.AdrockDateTimeEdit2->date(), hoje.addDays(10));
        QCOMPARE(outro.AdrockDateTimeEdit1->date(), hoje.addDays(-1));
        QCOMPARE(outro.rgFormato->ItemIndex(), 1);
        QCOMPARE(outro.rgOrdenacao->ItemIndex(), 1);
        QVERIFY(outro.CheckGrupoFinanceiro->isChecked());
        QVERIFY(outro.cbComprasGado->isChecked());
        QVERIFY(!outro.cbComprasSuprimentos->isChecked());
        QCOMPARE(outro.NumEdit2->Value(), 500.0);
        outro.grab().save(
            QDir::temp().filePath(QStringLiteral("kalmo-rfluxo-modelo-%1.png").arg(engine)));
        QCOMPARE(outro.parametros().saldoInicial,
                 cashflow::RelatorioFluxo::saldoProposto(1, hoje.addDays(-1), hoje.addDays(-2),
                                                         hoje.addDays(10))
                     .value_or(cashflow::Dinheiro())); // proposed for the restored dates

        // Changed, then the set chosen again: its choices come back.
        outro.rgFormato->button(0)->click();
        outro.cbComprasGado->setChecked(false);
        emit outro.cbModelo->activated(0);
        QCOMPARE(outro.rgFormato->ItemIndex(), 1);
        QVERIFY(outro.cbComprasGado->isChecked());

        // Deleted once the user says yes.
        respondeMensagem(QMessageBox::Yes);
        QTest::mouseClick(outro.B_ExcluiModelo, Qt::LeftButton);
        QCOMPARE(outro.cbModelo->count(), 0);
        QVERIFY(cashflow::ModelosFluxo(arquivo).le().modelos.empty());

        // A damaged entry: the form opens, says which entry it skipped, and lists the rest.
        cashflow::ModelosFluxo(arquivo).grava(
            cashflow::Modelo::de(QStringLiteral("Bom"), outro.parametros(), hoje));
        {
            QSettings s(arquivo, QSettings::IniFormat);
            s.beginWriteArray(QStringLiteral("modelos"), 2);
            s.setArrayIndex(1);
            s.setValue(QStringLiteral("nome"), QStringLiteral("Ruim"));
            s.setValue(QStringLiteral("fim"), QStringLiteral("depois"));
            s.endArray();
        }
        TF_RFluxoCaixaFrigorifico terceiro;
        terceiro.usaModelos(arquivo);
        QString aviso;
        respondeMensagem(QMessageBox::Ok, &aviso);
        terceiro.FormShow();
        QTRY_VERIFY(!aviso.isEmpty());
        QVERIFY2(aviso.contains(QStringLiteral("Modelo 2 (\"Ruim\") ignorado")) &&
                     aviso.contains(QStringLiteral("fim inválido: \"depois\"")),
                 qPrintable(aviso));
        QCOMPARE(terceiro.cbModelo->count(), 1);
        QCOMPARE(terceiro.cbModelo->itemText(0), QStringLiteral("Bom"));
    }
};

QTEST_MAIN(TestRFluxoCaixaFrigorifico)
#include "tst_rfluxocaixafrigorifico.moc"
