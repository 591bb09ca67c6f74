#include "rfluxocaixafrigorifico.h"

#include "cashflowsql.h"
#include "datetimeedit.h"
#include "dblookupcombobox.h"
#include "dbutils.h"
#include "guard.h"
#include "layoutreader.h"
#include "messagebox.h"
#include "numedit.h"
#include "pdfexport.h"
#include "pipeline.h"
#include "printerdevice.h"
#include "query.h"
#include "radiogroup.h"
#include "report.h"
#include "valores.h"

#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPrinter>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

QPointer<TF_RFluxoCaixaFrigorifico> F_RFluxoCaixaFrigorifico;

namespace
{

// The form's client area at design, and the outer heights rgFormatoClick sets (the window's
// title bar and borders take the difference).
constexpr int kLargura = 598;
constexpr int kBordas = 27;
constexpr int kAlturaAnalitico = 472;
constexpr int kAlturaOpcoes = 225;
constexpr int kAlturaPanel2 = 25;

// Closes a query when the scope ends, however it ends.
struct FechaAoSair {
    db::Query* query;
    ~FechaAoSair() { query->close(); }
};

QString simNao(const QCheckBox* box)
{
    return box->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
}

db::Query* novaConsulta(const QString& alias, cashflow::Sql sql)
{
    auto* q = new db::Query(alias);
    q->setSqlText(cashflow::queryText(sql));
    return q;
}

QLabel* rotulo(const QString& texto, QWidget* pai, int x, int y, QWidget* buddy = nullptr)
{
    auto* l = new QLabel(texto, pai);
    l->move(x, y);
    l->adjustSize();
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

// An opening balance beyond what the report carries exactly to the cent.
QString saldoForaDoLimite()
{
    const QString limite = TNumEdit::FormatValue(cashflow::kMaiorValor, 2, true);
    return QStringLiteral("O saldo inicial deve estar entre -%1 e %1.").arg(limite);
}

} // namespace

TF_RFluxoCaixaFrigorifico::TF_RFluxoCaixaFrigorifico(QWidget* parent) : TF_Print_Form5(parent)
{
    setObjectName(QStringLiteral("F_RFluxoCaixaFrigorifico"));
    setWindowTitle(QStringLiteral("Relatório Fluxo de Caixa"));

    // Three of the queries spell the alias in lower case; the alias is matched without case.
    Q_Empresa = novaConsulta(QStringLiteral("Data_Base"), cashflow::Sql::Empresa);
    Q_EmpresaLocal = novaConsulta(QStringLiteral("data_base"), cashflow::Sql::Empresa);
    Q_Relatorio = novaConsulta(QStringLiteral("Data_Base"), cashflow::Sql::Relatorio);
    Q_RelatorioAnalitico =
        novaConsulta(QStringLiteral("Data_Base"), cashflow::Sql::RelatorioAnalitico);
    Q_Resumo = novaConsulta(QStringLiteral("Data_Base"), cashflow::Sql::Resumo);
    Q_Saldo_Inicial = novaConsulta(QStringLiteral("data_base"), cashflow::Sql::SaldoInicial);
    Q_Totalizacao = novaConsulta(QStringLiteral("Data_Base"), cashflow::Sql::Totalizacao);
    Q_Relatorio->beforeOpen = [this](db::Query& q) { Q_RelatorioBeforeOpen(q); };
    Q_RelatorioAnalitico->beforeOpen = [this](db::Query& q) { Q_RelatorioAnaliticoBeforeOpen(q); };

    montaControles();
    FormCreate();
}

TF_RFluxoCaixaFrigorifico::~TF_RFluxoCaixaFrigorifico()
{
    // The layouts hold adapters over the queries: they go first.
    m_ppReport1.reset();
    m_ppReport2.reset();
    m_ppReport3.reset();
    m_resumoDoGrupo.reset();
    m_resumoFinal.reset();
    for (db::Query* q : {Q_Empresa, Q_EmpresaLocal, Q_Relatorio, Q_RelatorioAnalitico, Q_Resumo,
                         Q_Saldo_Inicial, Q_Totalizacao})
        delete q;
}

void TF_RFluxoCaixaFrigorifico::montaControles()
{
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("ClientArea"));
    // The area takes the base form's spacer below the tool bar.
    auto* formLayout = static_cast<QVBoxLayout*>(layout());
    delete formLayout->takeAt(1);
    formLayout->insertWidget(1, area, 1);

    constexpr int xRotulo = 12, xCampo = 110, linha = 28;
    int y = 10;

    DBLookupComboBox2 = new TDBLookupComboBox(area);
    DBLookupComboBox2->setObjectName(QStringLiteral("DBLookupComboBox2"));
    DBLookupComboBox2->setGeometry(xCampo, y, 474, 23);
    DBLookupComboBox2->setListSource(Q_EmpresaLocal, QStringLiteral("CODIGO_EMPRESA"),
                                     QStringLiteral("RAZAO_SOCIAL"));
    rotulo(QStringLiteral("Empresa Local"), area, xRotulo, y + 4, DBLookupComboBox2);
    y += linha;

    DBLookupComboBox1 = new TDBLookupComboBox(area);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setGeometry(xCampo, y, 474, 23);
    DBLookupComboBox1->setListSource(Q_Empresa, QStringLiteral("CODIGO_EMPRESA"),
                                     QStringLiteral("RAZAO_SOCIAL"));
    rotulo(QStringLiteral("Empresa"), area, xRotulo, y + 4, DBLookupComboBox1);
    y += linha;

    AdrockDateTimeEdit3 = new TDateTimeEdit(area);
    AdrockDateTimeEdit3->setObjectName(QStringLiteral("AdrockDateTimeEdit3"));
    AdrockDateTimeEdit3->setGeometry(xCampo, y, 110, 23);
    rotulo(QStringLiteral("Período"), area, xRotulo, y + 4, AdrockDateTimeEdit3);
    rotulo(QStringLiteral("a"), area, xCampo + 118, y + 4);
    AdrockDateTimeEdit2 = new TDateTimeEdit(area);
    AdrockDateTimeEdit2->setObjectName(QStringLiteral("AdrockDateTimeEdit2"));
    AdrockDateTimeEdit2->setGeometry(xCampo + 134, y, 110, 23);
    y += linha;

    AdrockDateTimeEdit1 = new TDateTimeEdit(area);
    AdrockDateTimeEdit1->setObjectName(QStringLiteral("AdrockDateTimeEdit1"));
    AdrockDateTimeEdit1->setGeometry(xCampo, y, 110, 23);
    rotulo(QStringLiteral("Data Base"), area, xRotulo, y + 4, AdrockDateTimeEdit1);
    ui::connectGuarded(AdrockDateTimeEdit1, &TDateTimeEdit::exited, this,
                       [this] { AdrockDateTimeEdit1Exit(); });
    y += linha;

    NumEdit1 = new TNumEdit(area);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setGeometry(xCampo, y, 134, 23);
    NumEdit1->setAlignment(TNumEdit::taRightJustify);
    NumEdit1->setDecimals(2);
    NumEdit1->setShowSeparator(true);
    NumEdit1->setValue(0);
    NumEdit1->setMinValue(-cashflow::kMaiorValor);
    NumEdit1->setMaxValue(cashflow::kMaiorValor);
    NumEdit1->setToolTip(QStringLiteral(
        "Proposto ao sair da Data Base: o saldo das contas bancárias do fluxo antes do início do "
        "período (ou antes da data base, se for anterior), mais os créditos menos os débitos "
        "entre o início e a data base, o limite de crédito das contas que movimentaram nesse "
        "intervalo e os cheques emitidos que ainda não compensaram, menos os pagamentos "
        "eletrônicos do período. Mudar o início do período também muda a proposta. Pode ser "
        "alterado à mão."));
    // The message waits until the box has taken the focus back, so that closing it returns the
    // focus to the box and not to the control the user was leaving for.
    ui::connectGuarded(NumEdit1, &TNumEdit::OnOutOfRange, this, [this] {
        QTimer::singleShot(0, this, ui::guarded([this] {
                               ui::warning(saldoForaDoLimite(), QMessageBox::Ok, this);
                           }));
    });
    rotulo(QStringLiteral("Saldo Inicial"), area, xRotulo, y + 4, NumEdit1);
    y += linha + 4;

    gbOpcaoDeImpressao = new QGroupBox(QStringLiteral("Opções de Impressão"), area);
    gbOpcaoDeImpressao->setObjectName(QStringLiteral("gbOpcaoDeImpressao"));
    QFont negrito = gbOpcaoDeImpressao->font();
    negrito.setBold(true);
    gbOpcaoDeImpressao->setFont(negrito);
    gbOpcaoDeImpressao->setGeometry(xRotulo, y, kLargura - 2 * xRotulo, kAlturaOpcoes);
    auto* paineis = new QVBoxLayout(gbOpcaoDeImpressao);
    paineis->setContentsMargins(8, 4, 8, 4);
    paineis->setSpacing(0);
    const auto painel = [&](const QString& nome, int altura) {
        auto* p = new QFrame(gbOpcaoDeImpressao);
        p->setObjectName(nome);
        if (altura > 0)
            p->setFixedHeight(altura);
        // The children of the group box take its regular font back.
        QFont normal = p->font();
        normal.setBold(false);
        p->setFont(normal);
        paineis->addWidget(p);
        return p;
    };
    Panel1 = painel(QStringLiteral("Panel1"), 44);
    Panel2 = painel(QStringLiteral("Panel2"), kAlturaPanel2);
    Panel3 = painel(QStringLiteral("Panel3"), 0);
    Panel3->setMinimumHeight(114);
    paineis->setStretchFactor(Panel3, 1);

    rgFormato = new TRadioGroup(QStringLiteral("Formato"), Panel1);
    rgFormato->setObjectName(QStringLiteral("rgFormato"));
    rgFormato->setFocusPolicy(Qt::NoFocus);
    rgFormato->setColumns(2);
    rgFormato->addItem(QStringLiteral("Sintético"), QStringLiteral("0"));
    rgFormato->addItem(QStringLiteral("Analítico"), QStringLiteral("1"));
    rgFormato->setItemIndex(0);
    rgFormato->setGeometry(0, 0, 300, 42);
    ui::connectGuarded(rgFormato, &TRadioGroup::clicked, this, [this] { rgFormatoClick(); });

    rgOrdenacao = new TRadioGroup(QString(), Panel2);
    rgOrdenacao->setObjectName(QStringLiteral("rgOrdenacao"));
    rgOrdenacao->setFocusPolicy(Qt::NoFocus);
    rgOrdenacao->setFlat(true);
    rgOrdenacao->setColumns(3);
    rgOrdenacao->addItem(QStringLiteral("Documento"), QStringLiteral("D"));
    rgOrdenacao->addItem(QStringLiteral("Entidade"), QStringLiteral("E"));
    rgOrdenacao->addItem(QStringLiteral("Data, Entidade"), QStringLiteral("DE"));
    rgOrdenacao->setItemIndex(0);
    rgOrdenacao->setGeometry(70, 0, 380, kAlturaPanel2);
    rotulo(QStringLiteral("Ordenação"), Panel2, 4, 5);

    CheckGrupoFinanceiro =
        new QCheckBox(QStringLiteral("Imprimir Resumo por Grupo Financeiro"), Panel3);
    CheckGrupoFinanceiro->setObjectName(QStringLiteral("CheckGrupoFinanceiro"));
    CheckGrupoFinanceiro->setGeometry(4, 2, 400, 20);
    CheckGrupoFinanceiro->setEnabled(false);

    cbIncluirValoresVencidos =
        new QCheckBox(QStringLiteral("Incluir valores vencidos no saldo atual"), Panel3);
    cbIncluirValoresVencidos->setObjectName(QStringLiteral("cbIncluirValoresVencidos"));
    cbIncluirValoresVencidos->setGeometry(4, 24, 400, 20);

    gbPrevisoes = new QGroupBox(QStringLiteral("Previsões"), Panel3);
    gbPrevisoes->setObjectName(QStringLiteral("gbPrevisoes"));
    gbPrevisoes->setGeometry(4, 48, 540, 62);
    const auto previsao = [&](const QString& nome, const QString& texto, int x, int yy) {
        auto* c = new QCheckBox(texto, gbPrevisoes);
        c->setObjectName(nome);
        c->setGeometry(x, yy, 200, 20);
        return c;
    };
    cbComprasSuprimentos = previsao(QStringLiteral("cbComprasSuprimentos"),
                                    QStringLiteral("Compras Suprimentos"), 10, 18);
    cbComprasGado =
        previsao(QStringLiteral("cbComprasGado"), QStringLiteral("Compras Gado"), 10, 38);
    cbPrevisoesComissao =
        previsao(QStringLiteral("cbPrevisoesComissao"), QStringLiteral("Comissões"), 250, 18);
    cbPrevisoesFrete =
        previsao(QStringLiteral("cbPrevisoesFrete"), QStringLiteral("Fretes"), 250, 38);

    // Tab order: the opening balance right after the base date, so leaving the base date fills
    // it before the user reaches it; the option group's own controls follow.
    const QList<QWidget*> ordem{
        DBLookupComboBox2,    DBLookupComboBox1, AdrockDateTimeEdit3,  AdrockDateTimeEdit2,
        AdrockDateTimeEdit1,  NumEdit1,          CheckGrupoFinanceiro, cbIncluirValoresVencidos,
        cbComprasSuprimentos, cbComprasGado,     cbPrevisoesComissao,  cbPrevisoesFrete};
    for (qsizetype i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    // The design's client area; rgFormatoClick sets the height for the format.
    setFixedSize(kLargura, kAlturaAnalitico - kBordas);
}

void TF_RFluxoCaixaFrigorifico::FormCreate()
{
    Q_Relatorio->close();
    const auto visualiza = [this](QObject* sender) { Impressao(sender); };
    EventoVisualizaFilho = visualiza;
    EventoImprimeFilho = visualiza;
}

void TF_RFluxoCaixaFrigorifico::FormShow()
{
    TF_Print_Form5::FormShow();
    Q_Empresa->open();
    DBLookupComboBox1->refresh();
    DBLookupComboBox1->setKeyValue(0);
    const QDate hoje = QDate::currentDate();
    AdrockDateTimeEdit3->setDate(hoje);
    AdrockDateTimeEdit2->setDate(hoje.addDays(30));
    AdrockDateTimeEdit1->setDate(hoje);
    Q_EmpresaLocal->close();
    Q_EmpresaLocal->open();
    DBLookupComboBox2->refresh();
    DBLookupComboBox2->setKeyValue(EmpresaAtual());
    CheckGrupoFinanceiro->setEnabled(false);
    rgFormatoClick();
}

void TF_RFluxoCaixaFrigorifico::rgFormatoClick()
{
    // Sized on this instance: the window the user clicked in is the one that changes, also when
    // a newer report window exists.
    if (rgFormato->ItemIndex() != 0) {
        Panel2->show();
        rgOrdenacao->setItemIndex(0);
        gbOpcaoDeImpressao->setFixedHeight(kAlturaOpcoes);
        setFixedHeight(kAlturaAnalitico - kBordas);
        CheckGrupoFinanceiro->setEnabled(true);
        CheckGrupoFinanceiro->setChecked(false);
    } else {
        Panel2->hide();
        gbOpcaoDeImpressao->setFixedHeight(kAlturaOpcoes - kAlturaPanel2);
        setFixedHeight(kAlturaAnalitico - kAlturaPanel2 - kBordas);
        CheckGrupoFinanceiro->setChecked(false);
        CheckGrupoFinanceiro->setEnabled(false);
    }
}

void TF_RFluxoCaixaFrigorifico::AdrockDateTimeEdit1Exit()
{
    BuscaSaldo();
}

void TF_RFluxoCaixaFrigorifico::BuscaSaldo()
{
    Q_Saldo_Inicial->close();
    Q_Saldo_Inicial->paramByName(QStringLiteral("codigo_empresa_local"))
        .setInteger(DBLookupComboBox2->KeyValue().toLongLong());
    Q_Saldo_Inicial->paramByName(QStringLiteral("data_base")).setDate(AdrockDateTimeEdit1->date());
    Q_Saldo_Inicial->paramByName(QStringLiteral("data_inicial"))
        .setDate(AdrockDateTimeEdit3->date());
    Q_Saldo_Inicial->paramByName(QStringLiteral("data_final")).setDate(AdrockDateTimeEdit2->date());
    Q_Saldo_Inicial->open();
    NumEdit1->setValue(Q_Saldo_Inicial->fieldByName(QStringLiteral("SALDO")).asFloat());
}

bool TF_RFluxoCaixaFrigorifico::formularioAtivo() const
{
    return m_modoLote || isVisible();
}

db::Query& TF_RFluxoCaixaFrigorifico::consultaDoFormato() const
{
    return rgFormato->ItemIndex() == 1 ? *Q_RelatorioAnalitico : *Q_Relatorio;
}

void TF_RFluxoCaixaFrigorifico::vinculaParametrosRelatorio(db::Query& query)
{
    const auto inteiro = [&](const char* nome, qint64 valor) {
        if (db::Param* p = query.findParam(QLatin1String(nome)))
            p->setInteger(valor);
    };
    const auto dia = [&](const char* nome, const QDate& valor) {
        if (db::Param* p = query.findParam(QLatin1String(nome)))
            p->setDate(valor);
    };
    const auto real = [&](const char* nome, double valor) {
        if (db::Param* p = query.findParam(QLatin1String(nome)))
            p->setFloat(valor);
    };
    const auto texto = [&](const char* nome, const QString& valor) {
        if (db::Param* p = query.findParam(QLatin1String(nome)))
            p->setText(valor);
    };
    inteiro("empresa", DBLookupComboBox1->KeyValue().toLongLong());
    inteiro("empresa_local", DBLookupComboBox2->KeyValue().toLongLong());
    dia("data_inicial", AdrockDateTimeEdit3->date());
    dia("data_final", AdrockDateTimeEdit2->date());
    dia("data_base", AdrockDateTimeEdit1->date());
    real("saldo_inicial", NumEdit1->Value());
    real("inclui_vencidos", cbIncluirValoresVencidos->isChecked() ? 1 : 0);
    inteiro("incluir_titulo_pendente_fluxo", vIncluirTituloPendenteFluxo);
    texto("previsao_compras", simNao(cbComprasSuprimentos));
    texto("previsao_gado", simNao(cbComprasGado));
    texto("previsao_comissao", simNao(cbPrevisoesComissao));
    texto("previsao_frete", simNao(cbPrevisoesFrete));
}

void TF_RFluxoCaixaFrigorifico::Q_RelatorioBeforeOpen(db::Query& query)
{
    if (formularioAtivo())
        vinculaParametrosRelatorio(query);
}

void TF_RFluxoCaixaFrigorifico::Q_RelatorioAnaliticoBeforeOpen(db::Query& query)
{
    const QStringList blocos{QStringLiteral("DOCUMENTO"), QStringLiteral("ENTIDADE"),
                             QStringLiteral("DATA")};
    AlternaBlocosSQL(query, blocos, false);
    const int ordem = rgOrdenacao->ItemIndex();
    AlternaBlocosSQL(query, {blocos.value(ordem == 0 ? 0 : ordem == 1 ? 1 : 2)}, true);
    if (formularioAtivo())
        vinculaParametrosRelatorio(query);
}

std::unique_ptr<report::Report> TF_RFluxoCaixaFrigorifico::carregaLayout(const QString& recurso)
{
    return std::make_unique<report::Report>(report::LayoutReader::readFile(recurso));
}

// The synthetic layouts read Q_Relatorio; their BeforePrint echoes the options.
std::unique_ptr<report::Report> TF_RFluxoCaixaFrigorifico::carregaSintetico(bool comPendentes)
{
    const QString nome = comPendentes ? QStringLiteral("ppReport1") : QStringLiteral("ppReport2");
    auto r = carregaLayout(QStringLiteral(":/cashflow/layouts/%1.json").arg(nome.toLower()));
    r->setPipeline(QStringLiteral("ppRelatorio"), *Q_Relatorio);
    r->setHandler(nome + QStringLiteral("BeforePrint"), [this, comPendentes](report::Report& rep) {
        ppReportSinteticoBeforePrint(rep, comPendentes);
    });
    return r;
}

report::Report& TF_RFluxoCaixaFrigorifico::ppReport1()
{
    if (!m_ppReport1)
        m_ppReport1 = carregaSintetico(true);
    return *m_ppReport1;
}

report::Report& TF_RFluxoCaixaFrigorifico::ppReport2()
{
    if (!m_ppReport2)
        m_ppReport2 = carregaSintetico(false);
    return *m_ppReport2;
}

report::Report& TF_RFluxoCaixaFrigorifico::ppReport3()
{
    if (!m_ppReport3) {
        auto r = carregaLayout(QStringLiteral(":/cashflow/layouts/ppreport3.json"));
        ligaAnalitico(*r);
        m_ppReport3 = std::move(r);
    }
    return *m_ppReport3;
}

// The header echoes the options the figures were made with.
void TF_RFluxoCaixaFrigorifico::ppReportSinteticoBeforePrint(report::Report& r, bool comPendentes)
{
    const QString sufixo = comPendentes ? QStringLiteral("2") : QString();
    r.element(QStringLiteral("ppPrevisaoCompra") + sufixo).checked =
        cbComprasSuprimentos->isChecked();
    r.element(QStringLiteral("ppPrevisaoCompraGado") + sufixo).checked = cbComprasGado->isChecked();
    r.element(QStringLiteral("ppPrevisaoComissao") + sufixo).checked =
        cbPrevisoesComissao->isChecked();
    r.element(QStringLiteral("ppPrevisaoFrete") + sufixo).checked = cbPrevisoesFrete->isChecked();
    r.element(comPendentes ? QStringLiteral("myCheckBox2") : QStringLiteral("myCheckBox1"))
        .checked = cbIncluirValoresVencidos->isChecked();
}

EntradaInvalida::EntradaInvalida(const QString& mensagem, QWidget* campo)
    : std::runtime_error(mensagem.toStdString()), m_campo(campo)
{
}

report::Report& TF_RFluxoCaixaFrigorifico::preparaSaida()
{
    if (AdrockDateTimeEdit2->date() < AdrockDateTimeEdit3->date())
        throw EntradaInvalida(QStringLiteral("A data final do período é anterior à data inicial."),
                              AdrockDateTimeEdit2);
    if (!cashflow::valorNoLimite(NumEdit1->Value()))
        throw EntradaInvalida(saldoForaDoLimite(), NumEdit1);
    v_saldo_atribuido = 0;
    Q_Totalizacao->close();
    Q_Totalizacao->open();

    {
        // The company whose financial parameter applies: the chosen local company, else the
        // session's current company.
        db::Query parametro(QStringLiteral("Data_Base"));
        parametro.setSqlText(cashflow::queryText(cashflow::Sql::ParametroFluxo));
        db::Param& empresa = parametro.paramByName(QStringLiteral("codigo_empresa"));
        const QVariant local = DBLookupComboBox2->KeyValue();
        if (local.toLongLong() != 0)
            empresa.setFloat(local.toDouble());
        else
            empresa.setValue(EmpresaAtual());
        parametro.open();
        vIncluirTituloPendenteFluxo =
            parametro.eof()
                ? 0
                : static_cast<int>(
                      parametro.fieldByName(QStringLiteral("incluir_titulo_pendente_fluxo"))
                          .asInteger());
    }

    Q_Relatorio->close();
    Q_RelatorioAnalitico->close();
    // The financial-group lists are read afresh for each output.
    Q_Resumo->close();
    if (rgFormato->ItemIndex() == 1)
        return ppReport3();
    return vIncluirTituloPendenteFluxo == 1 ? ppReport2() : ppReport1();
}

void TF_RFluxoCaixaFrigorifico::Impressao(QObject* Sender)
{
    report::Report* escolhido = nullptr;
    try {
        escolhido = &preparaSaida();
    } catch (const EntradaInvalida& e) {
        ui::warning(QString::fromStdString(e.what()), QMessageBox::Ok, this);
        e.campo()->setFocus();
        return;
    }
    report::Report& layout = *escolhido;
    // After an output the daily query is closed, also when producing it failed.
    FechaAoSair fecha{Q_Relatorio};
    if (Sender == B_Visualiza) {
        layout.setDevice(report::Device::Screen);
        Preview(Sender, layout);
    } else {
        layout.setDevice(report::Device::Printer);
        report::printReport(layout, Impressora());
    }
}

void TF_RFluxoCaixaFrigorifico::gravaPdf(const QString& caminho)
{
    report::Report& layout = preparaSaida();
    FechaAoSair fecha{Q_Relatorio};
    layout.setDevice(report::Device::PdfFile);
    layout.setOutputFileName(caminho);
    report::exportPdf(layout, caminho);
}

QPrinter& TF_RFluxoCaixaFrigorifico::Impressora()
{
    if (!m_impressora)
        m_impressora = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_impressora;
}
