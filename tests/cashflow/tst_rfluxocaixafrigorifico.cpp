// The cash-flow report form on both engines: its defaults, the format switch, the opening-balance
// proposal, the binding rule, the choice of layout by the financial parameter, the preview and
// the printout, and a database error in the middle of an output.
#include "application.h"
#include "cashflowfixture.h"
#include "datetimeedit.h"
#include "dblookupcombobox.h"
#include "erro.h"
#include "numedit.h"
#include "pdftext.h"
#include "preview.h"
#include "query.h"
#include "radiogroup.h"
#include "report.h"
#include "reportviewer.h"
#include "rfluxocaixafrigorifico.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPrinter>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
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

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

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

        // For review: the form in each format.
        const QString base = QDir::temp().filePath(QStringLiteral("kalmo-rfluxo-%1-%2.png"));
        f.form.grab().save(base.arg(engine, QStringLiteral("analitico")));
        f.form.rgFormato->button(0)->click();
        f.form.grab().save(base.arg(engine, QStringLiteral("sintetico")));
        qInfo("screenshots: %s", qPrintable(base.arg(engine, QStringLiteral("*"))));
    }

    // Leaving the base date replaces the opening balance by the proposal, also over a typed
    // value; the value typed afterwards is the one bound.
    void leavingBaseDateProposesBalance_data() { testsupport::addEngineColumn(); }
    void leavingBaseDateProposesBalance()
    {
        QFETCH(QString, engine);
        Fixture f(engine);
        f.env.exec(QStringLiteral(
            "INSERT INTO kalmo_fin.conta_corrente (sequencial_conta_corrente, codigo_empresa, "
            "codigo_indice, incide_fluxo, ativa, valor_limite, saldo_inicial) VALUES "
            "(1, 1, NULL, 1, 'S', 0, 1234.56);\n"));
        f.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.form));
        f.form.activateWindow();
        f.form.AdrockDateTimeEdit1->setDate(QDate(2024, 3, 5));
        f.form.NumEdit1->setValue(99);
        f.form.AdrockDateTimeEdit1->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(f.form.AdrockDateTimeEdit1->hasFocus());
        QTest::keyClick(&f.form, Qt::Key_Tab);
        QTRY_VERIFY(f.form.NumEdit1->hasFocus()); // the balance follows the base date
        QCOMPARE(f.form.NumEdit1->Value(), 1234.56);

        f.form.NumEdit1->setValue(500);
        f.form.AdrockDateTimeEdit3->setDate(QDate(2024, 3, 5));
        f.form.AdrockDateTimeEdit2->setDate(QDate(2024, 3, 28));
        f.form.preparaSaida();
        f.form.Q_Relatorio->open();
        QCOMPARE(f.form.Q_Relatorio->fieldByName(QStringLiteral("P_SALDO_INICIAL")).asFloat(),
                 500.0);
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
        QCOMPARE(f.form.parametros().saldoMinimo, 1000000.0);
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
            QDir::temp().filePath(QStringLiteral("kalmo-rfluxo-%1-alerta.png").arg(engine));
        f.form.grab().save(alerta); // for review
        qInfo("screenshot: %s", qPrintable(alerta));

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
};

QTEST_MAIN(TestRFluxoCaixaFrigorifico)
#include "tst_rfluxocaixafrigorifico.moc"
