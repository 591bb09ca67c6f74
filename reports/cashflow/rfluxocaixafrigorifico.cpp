#include "rfluxocaixafrigorifico.h"

#include "application.h"
#include "cashflowsql.h"
#include "comparacaofluxo.h"
#include "database.h"
#include "datamodule_library.h"
#include "datetimeedit.h"
#include "dblookupcombobox.h"
#include "dbutils.h"
#include "documentosdialog.h"
#include "documentosfluxo.h"
#include "guard.h"
#include "languagedispatcher.h"
#include "messagebox.h"
#include "numedit.h"
#include "page.h"
#include "preview.h"
#include "printerdevice.h"
#include "query.h"
#include "radiogroup.h"
#include "report.h"
#include "reportviewer.h"
#include "toolbarstrip.h"
#include "valores.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPrinter>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

QPointer<TF_RFluxoCaixaFrigorifico> F_RFluxoCaixaFrigorifico;

namespace
{

// The form's client area at design, and the outer heights rgFormatoClick sets (the window's
// title bar and borders take the difference).
constexpr int kLargura = 598;
// The window's title bar and borders less the glyphs' rows of the tool bar, which the design
// did not have.
constexpr int kBordas = 27 - forms::ToolBarStrip::glyphRows;
constexpr int kAlturaAnalitico = 472;
constexpr int kAlturaOpcoes = 225;
constexpr int kAlturaPanel2 = 25;
// Below the option group: the minimum balance's row with the chart's box, the comparison's box
// under that one, and the alert of the last preview.
constexpr int kAlturaAlerta = 94;

// Closes a query when the scope ends, however it ends.
struct FechaAoSair {
    db::Query* query;
    ~FechaAoSair() { query->close(); }
};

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

} // namespace

TF_RFluxoCaixaFrigorifico::TF_RFluxoCaixaFrigorifico(QWidget* parent)
    : TF_Print_Form5(parent), m_relatorio(std::make_unique<cashflow::RelatorioFluxo>())
{
    setObjectName(QStringLiteral("F_RFluxoCaixaFrigorifico"));
    setWindowTitle(QStringLiteral("Relatório Fluxo de Caixa"));

    // Q_EmpresaLocal spells the alias in lower case; the alias is matched without case.
    Q_Empresa = novaConsulta(QStringLiteral("Data_Base"), cashflow::Sql::Empresa);
    Q_EmpresaLocal = novaConsulta(QStringLiteral("data_base"), cashflow::Sql::Empresa);
    Q_Relatorio = &m_relatorio->Q_Relatorio();
    Q_RelatorioAnalitico = &m_relatorio->Q_RelatorioAnalitico();
    Q_Resumo = &m_relatorio->Q_Resumo();

    montaControles();
    montaModelos();
    FormCreate();
}

TF_RFluxoCaixaFrigorifico::~TF_RFluxoCaixaFrigorifico()
{
    delete Q_Empresa;
    delete Q_EmpresaLocal;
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

    // A company list on a line of its own, its codes and names from the query given.
    const auto empresas = [&](const QString& nome, const QString& legenda, db::Query* lista) {
        auto* combo = new TDBLookupComboBox(area);
        combo->setObjectName(nome);
        combo->setGeometry(xCampo, y, 474, 23);
        combo->setListSource(lista, QStringLiteral("CODIGO_EMPRESA"),
                             QStringLiteral("RAZAO_SOCIAL"));
        rotulo(legenda, area, xRotulo, y + 4, combo);
        y += linha;
        return combo;
    };
    DBLookupComboBox2 = empresas(QStringLiteral("DBLookupComboBox2"),
                                 QStringLiteral("Empresa Local"), Q_EmpresaLocal);
    DBLookupComboBox1 =
        empresas(QStringLiteral("DBLookupComboBox1"), QStringLiteral("Empresa"), Q_Empresa);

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
    NumEdit1->setMinValue((-cashflow::kMaiorValor).real());
    NumEdit1->setMaxValue(cashflow::kMaiorValor.real());
    NumEdit1->setToolTip(QStringLiteral(
        "Proposto ao abrir o formulário e sempre que mudam a Empresa Local, o período ou a Data "
        "Base: o saldo das contas bancárias do fluxo antes do início do período (ou antes da "
        "data base, se for anterior), mais os créditos menos os débitos entre o início e a data "
        "base, o limite de crédito das contas que movimentaram nesse intervalo e os cheques "
        "emitidos que ainda não compensaram, menos os pagamentos eletrônicos do período. Um "
        "valor digitado fica até ser trocado de volta pela proposta."));
    // The message waits until the box has taken the focus back, so that closing it returns the
    // focus to the box and not to the control the user was leaving for.
    ui::connectGuarded(NumEdit1, &TNumEdit::OnOutOfRange, this, [this] {
        QTimer::singleShot(0, this, ui::guarded([this] {
                               ui::warning(cashflow::saldoForaDoLimite(), QMessageBox::Ok, this);
                           }));
    });
    rotulo(QStringLiteral("Saldo Inicial"), area, xRotulo, y + 4, NumEdit1);
    // Beside the balance: whether it is the proposal or the user's own, and the way back to the
    // proposal.
    lbSaldoProposto = new QLabel(area);
    lbSaldoProposto->setObjectName(QStringLiteral("lbSaldoProposto"));
    lbSaldoProposto->setGeometry(xCampo + 142, y + 3, kLargura - xCampo - 154, 18);
    B_UsaProposta = new QToolButton(area);
    B_UsaProposta->setObjectName(QStringLiteral("B_UsaProposta"));
    B_UsaProposta->setText(QStringLiteral("Usar a proposta"));
    B_UsaProposta->setToolTip(
        QStringLiteral("Troca o saldo digitado pelo saldo proposto para a Empresa Local, o "
                       "período e a Data Base escolhidos."));
    B_UsaProposta->setGeometry(xCampo + 210, y, kLargura - xCampo - 222, 23);
    B_UsaProposta->setToolButtonStyle(Qt::ToolButtonTextOnly);
    B_UsaProposta->setFocusPolicy(Qt::TabFocus);
    B_UsaProposta->hide();
    ui::connectGuarded(B_UsaProposta, &QToolButton::clicked, this, [this] { usaProposta(); });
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
    for (const cashflow::Opcao<cashflow::Formato>& o : cashflow::kFormatos)
        rgFormato->addItem(QString::fromUtf8(o.rotulo), QLatin1String(o.item));
    rgFormato->setItemIndex(0);
    rgFormato->setGeometry(0, 0, 300, 42);
    ui::connectGuarded(rgFormato, &TRadioGroup::clicked, this, [this] { rgFormatoClick(); });

    rgOrdenacao = new TRadioGroup(QString(), Panel2);
    rgOrdenacao->setObjectName(QStringLiteral("rgOrdenacao"));
    rgOrdenacao->setFocusPolicy(Qt::NoFocus);
    rgOrdenacao->setFlat(true);
    rgOrdenacao->setColumns(3);
    for (const cashflow::Opcao<cashflow::Ordenacao>& o : cashflow::kOrdenacoes)
        rgOrdenacao->addItem(QString::fromUtf8(o.rotulo), QLatin1String(o.item));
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

    // The shortfall alert's threshold, after the forecasts; rgFormatoClick places it under the
    // option group, whose height follows the format.
    NumEdit2 = new TNumEdit(area);
    NumEdit2->setObjectName(QStringLiteral("NumEdit2"));
    NumEdit2->setAlignment(TNumEdit::taRightJustify);
    NumEdit2->setDecimals(2);
    NumEdit2->setShowSeparator(true);
    NumEdit2->setValue(0);
    NumEdit2->setMinValue((-cashflow::kMaiorValor).real());
    NumEdit2->setMaxValue(cashflow::kMaiorValor.real());
    NumEdit2->setToolTip(QStringLiteral(
        "O relatório diz o primeiro dia do período em que o saldo fica abaixo deste valor, e o "
        "menor saldo do período com o seu dia."));
    ui::connectGuarded(NumEdit2, &TNumEdit::OnOutOfRange, this, [this] {
        QTimer::singleShot(0, this, ui::guarded([this] {
                               ui::warning(cashflow::saldoMinimoForaDoLimite(), QMessageBox::Ok,
                                           this);
                           }));
    });
    lbSaldoMinimo = rotulo(QStringLiteral("Saldo Mínimo"), area, xRotulo, 0, NumEdit2);
    cbGraficoSaldo = new QCheckBox(QStringLiteral("Gráfico do saldo"), area);
    cbGraficoSaldo->setObjectName(QStringLiteral("cbGraficoSaldo"));
    cbGraficoSaldo->setToolTip(QStringLiteral(
        "O relatório sintético termina com um gráfico do saldo dia a dia, com as receitas e as "
        "despesas de cada dia."));
    cbComparar = new QCheckBox(QStringLiteral("Comparar com a última emissão"), area);
    cbComparar->setObjectName(QStringLiteral("cbComparar"));
    cbComparar->setEnabled(false); // until guardaEmissoesEm gives the folder of the last runs
    cbComparar->setToolTip(QStringLiteral(
        "O relatório sintético termina com uma página do que mudou desde a última emissão deste "
        "modelo: a diferença de cada dia e coluna e as maiores mudanças."));
    lbAlertaSaldo = new QLabel(area);
    lbAlertaSaldo->setObjectName(QStringLiteral("lbAlertaSaldo"));
    lbAlertaSaldo->setWordWrap(true);
    lbAlertaSaldo->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Tab order: the opening balance right after the base date, so leaving the base date fills
    // it before the user reaches it; the option group's own controls follow.
    const QList<QWidget*> ordem{DBLookupComboBox2,
                                DBLookupComboBox1,
                                AdrockDateTimeEdit3,
                                AdrockDateTimeEdit2,
                                AdrockDateTimeEdit1,
                                NumEdit1,
                                CheckGrupoFinanceiro,
                                cbIncluirValoresVencidos,
                                cbComprasSuprimentos,
                                cbComprasGado,
                                cbPrevisoesComissao,
                                cbPrevisoesFrete,
                                NumEdit2,
                                cbGraficoSaldo,
                                cbComparar};
    for (qsizetype i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
    setTabOrder(NumEdit1, B_UsaProposta);
    setTabOrder(B_UsaProposta, CheckGrupoFinanceiro);
    ligaAlteracoes();

    // The design's client area; rgFormatoClick sets the height for the format.
    setFixedSize(kLargura, kAlturaAnalitico + kAlturaAlerta - kBordas);
    posicionaAlerta();
}

// The minimum balance's row and the alert under the option group, wherever its height leaves
// them.
void TF_RFluxoCaixaFrigorifico::posicionaAlerta()
{
    const int y = gbOpcaoDeImpressao->y() + gbOpcaoDeImpressao->height() + 8;
    NumEdit2->setGeometry(110, y, 134, 23);
    lbSaldoMinimo->move(12, y + 4);
    cbGraficoSaldo->setGeometry(270, y + 2, 250, 20);
    cbComparar->setGeometry(270, y + 24, 300, 20);
    lbAlertaSaldo->setGeometry(12, y + 50, kLargura - 24, 36);
}

void TF_RFluxoCaixaFrigorifico::mostraAlerta()
{
    const cashflow::AlertaSaldo& alerta = m_relatorio->alerta();
    lbAlertaSaldo->setText(alerta.texto());
    lbAlertaSaldo->setStyleSheet(alerta.abaixo() ? QStringLiteral("color: #b00000;") : QString());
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
    {
        // The defaults are one choice: one proposal when they are all in.
        m_preenchendo = true;
        struct Fim {
            bool& flag;
            ~Fim() { flag = false; }
        } fim{m_preenchendo};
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
        const QVariant empresaAtual = EmpresaAtual();
        DBLookupComboBox2->setKeyValue(empresaAtual);
        CheckGrupoFinanceiro->setEnabled(false);
        rgFormatoClick();
        if (DBLookupComboBox2->KeyValue().isNull())
            avisaEmpresaForaDasPermitidas(empresaAtual);
        if (m_modelos) {
            // The settings of the last output over the defaults.
            QString erro;
            const std::optional<cashflow::Modelo> ultimo = m_modelos->ultimo(erro);
            QStringList problemas = m_modelos->le().problemas;
            if (!erro.isEmpty())
                problemas.prepend(erro);
            listaModelos(ultimo ? ultimo->nome : QString());
            if (ultimo)
                aplicaModelo(*ultimo);
            avisaModelos(problemas);
        }
    }
    // A form opened anew proposes its balance over whatever the box held.
    m_saldoProposto.reset();
    NumEdit1->setValue(0);
    BuscaSaldo();
    lbAlertaSaldo->clear();
}

// The session's current company is not among the companies the user may choose: "Empresa Local"
// stays empty, the form says so, and the report waits for the user's choice (it never falls
// back to every company).
void TF_RFluxoCaixaFrigorifico::avisaEmpresaForaDasPermitidas(const QVariant& empresaAtual)
{
    const QString texto =
        QStringLiteral("A empresa atual (%1) não está entre as empresas permitidas ao usuário. "
                       "Escolha a Empresa Local.")
            .arg(empresaAtual.toLongLong(), 2, 10, QLatin1Char('0'));
    // Said once the form is on screen, over it; the focus then waits in "Empresa Local".
    QTimer::singleShot(0, this, ui::guarded([this, texto] {
                           ui::warning(texto, QMessageBox::Ok, this);
                           DBLookupComboBox2->setFocus();
                       }));
}

void TF_RFluxoCaixaFrigorifico::rgFormatoClick()
{
    // Sized on this instance: the window the user clicked in is the one that changes, also when
    // a newer report window exists.
    if (rgFormato->ItemIndex() != 0) {
        Panel2->show();
        rgOrdenacao->setItemIndex(0);
        gbOpcaoDeImpressao->setFixedHeight(kAlturaOpcoes);
        setFixedHeight(kAlturaAnalitico + kAlturaAlerta - kBordas);
        CheckGrupoFinanceiro->setEnabled(true);
        CheckGrupoFinanceiro->setChecked(false);
        cbGraficoSaldo->setEnabled(false); // the chart belongs to the synthetic report
        cbComparar->setEnabled(false);     // and so does the comparison
    } else {
        Panel2->hide();
        gbOpcaoDeImpressao->setFixedHeight(kAlturaOpcoes - kAlturaPanel2);
        setFixedHeight(kAlturaAnalitico + kAlturaAlerta - kAlturaPanel2 - kBordas);
        CheckGrupoFinanceiro->setChecked(false);
        CheckGrupoFinanceiro->setEnabled(false);
        cbGraficoSaldo->setEnabled(true);
        cbComparar->setEnabled(!m_pastaEmissoes.isEmpty());
    }
    posicionaAlerta();
}

void TF_RFluxoCaixaFrigorifico::AdrockDateTimeEdit1Exit()
{
    BuscaSaldo();
}

// Every change of a parameter makes the alert under the options a thing of the past; a change of
// the local company, the period or the base date also brings a new proposal of the balance.
void TF_RFluxoCaixaFrigorifico::ligaAlteracoes()
{
    const auto muda = [this](auto* control, auto signal, bool proposta) {
        ui::connectGuarded(control, signal, this,
                           [this, proposta] { parametroAlterado(proposta); });
    };
    muda(DBLookupComboBox2, &QComboBox::currentIndexChanged, true);
    muda(DBLookupComboBox1, &QComboBox::currentIndexChanged, false);
    for (TDateTimeEdit* edit : {AdrockDateTimeEdit3, AdrockDateTimeEdit2, AdrockDateTimeEdit1})
        muda(edit, &QDateEdit::dateChanged, true);
    for (TNumEdit* valor : {NumEdit1, NumEdit2})
        muda(valor, &QLineEdit::textChanged, false);
    for (TRadioGroup* grupo : {rgFormato, rgOrdenacao})
        muda(grupo, &TRadioGroup::clicked, false);
    for (QCheckBox* caixa : {CheckGrupoFinanceiro, cbIncluirValoresVencidos, cbComprasSuprimentos,
                             cbComprasGado, cbPrevisoesComissao, cbPrevisoesFrete, cbGraficoSaldo})
        muda(caixa, &QCheckBox::toggled, false);
    // Typing in the box makes the balance the user's own; the mark beside it follows.
    ui::connectGuarded(NumEdit1, &QLineEdit::textChanged, this, [this] { mostraOrigemDoSaldo(); });
}

void TF_RFluxoCaixaFrigorifico::parametroAlterado(bool mudaProposta)
{
    if (m_preenchendo)
        return;
    lbAlertaSaldo->clear();
    if (mudaProposta)
        BuscaSaldo();
}

bool TF_RFluxoCaixaFrigorifico::saldoDigitado() const
{
    // To the cent, as the box holds it.
    return cashflow::Dinheiro::de(NumEdit1->Value()) !=
           m_saldoProposto.value_or(cashflow::Dinheiro());
}

void TF_RFluxoCaixaFrigorifico::BuscaSaldo()
{
    const bool digitado = saldoDigitado();
    const QVariant empresaLocal = DBLookupComboBox2->KeyValue();
    if (empresaLocal.isNull()) {
        // No local company: nothing to propose, and no output until one is chosen.
        if (!digitado)
            NumEdit1->setValue(0);
        m_saldoProposto.reset();
    } else {
        const std::optional<cashflow::Dinheiro> saldo = cashflow::RelatorioFluxo::saldoProposto(
            empresaLocal.toLongLong(), AdrockDateTimeEdit1->date(), AdrockDateTimeEdit3->date(),
            AdrockDateTimeEdit2->date());
        m_saldoProposto = saldo.value_or(cashflow::Dinheiro());
        if (!digitado)
            NumEdit1->setValue(m_saldoProposto->real());
    }
    mostraOrigemDoSaldo();
}

void TF_RFluxoCaixaFrigorifico::usaProposta()
{
    BuscaSaldo(); // the proposal for the choices as they stand now
    if (m_saldoProposto)
        NumEdit1->setValue(m_saldoProposto->real());
    mostraOrigemDoSaldo();
}

void TF_RFluxoCaixaFrigorifico::mostraOrigemDoSaldo()
{
    const bool digitado = saldoDigitado() && m_saldoProposto.has_value();
    if (!m_saldoProposto)
        lbSaldoProposto->setText(QStringLiteral("sem proposta: escolha a Empresa Local"));
    else
        lbSaldoProposto->setText(digitado ? QStringLiteral("digitado")
                                          : QStringLiteral("proposto"));
    lbSaldoProposto->setStyleSheet(digitado ? QStringLiteral("color: #00007f; font-weight: bold;")
                                            : QStringLiteral("color: #606060;"));
    if (digitado) {
        B_UsaProposta->setText(QStringLiteral("Usar a proposta: %1")
                                   .arg(TNumEdit::FormatValue(m_saldoProposto->real(), 2, true)));
        // As wide as its text, within the form.
        B_UsaProposta->resize(
            std::min(B_UsaProposta->sizeHint().width() + 8, kLargura - 12 - B_UsaProposta->x()),
            B_UsaProposta->height());
    }
    B_UsaProposta->setVisible(digitado);
}

cashflow::Parametros TF_RFluxoCaixaFrigorifico::parametros() const
{
    cashflow::Parametros p;
    p.empresa = DBLookupComboBox1->KeyValue().toLongLong();
    p.empresaLocal = DBLookupComboBox2->KeyValue().toLongLong();
    p.inicio = AdrockDateTimeEdit3->date();
    p.fim = AdrockDateTimeEdit2->date();
    p.dataBase = AdrockDateTimeEdit1->date();
    // The edits' amounts become money here, once.
    p.saldoInicial = cashflow::Dinheiro::de(NumEdit1->Value());
    p.saldoMinimo = cashflow::Dinheiro::de(NumEdit2->Value());
    p.formato = cashflow::opcaoDoItem(cashflow::kFormatos, rgFormato->ItemIndex());
    p.ordenacao = cashflow::opcaoDoItem(cashflow::kOrdenacoes, rgOrdenacao->ItemIndex());
    // The lists print only when the box is ticked and enabled (in the analytic format).
    p.resumoGrupo = CheckGrupoFinanceiro->isChecked() && CheckGrupoFinanceiro->isEnabled();
    p.vencidos = cbIncluirValoresVencidos->isChecked();
    p.previsaoCompras = cbComprasSuprimentos->isChecked();
    p.previsaoGado = cbComprasGado->isChecked();
    p.previsaoComissao = cbPrevisoesComissao->isChecked();
    p.previsaoFrete = cbPrevisoesFrete->isChecked();
    p.grafico = cbGraficoSaldo->isChecked();
    p.idioma = DataModule_Library ? DataModule_Library->siLangDispatcher_Main->activeLanguage() : 1;
    return p;
}

// A company left unchosen is no choice of all companies.
void TF_RFluxoCaixaFrigorifico::verificaEmpresas() const
{
    if (DBLookupComboBox2->KeyValue().isNull())
        throw cashflow::ParametroInvalido(cashflow::ParametroInvalido::Campo::EmpresaLocal,
                                          QStringLiteral("Escolha a Empresa Local."));
    if (DBLookupComboBox1->KeyValue().isNull())
        throw cashflow::ParametroInvalido(cashflow::ParametroInvalido::Campo::Empresa,
                                          QStringLiteral("Escolha a Empresa."));
}

report::Report& TF_RFluxoCaixaFrigorifico::preparaSaida()
{
    verificaEmpresas();
    return m_relatorio->prepara(parametros(), EmpresaAtual().toLongLong());
}

QWidget* TF_RFluxoCaixaFrigorifico::campoDe(cashflow::ParametroInvalido::Campo campo) const
{
    switch (campo) {
    case cashflow::ParametroInvalido::Campo::Periodo:
        return AdrockDateTimeEdit2;
    case cashflow::ParametroInvalido::Campo::SaldoMinimo:
        return NumEdit2;
    case cashflow::ParametroInvalido::Campo::EmpresaLocal:
        return DBLookupComboBox2;
    case cashflow::ParametroInvalido::Campo::Empresa:
        return DBLookupComboBox1;
    case cashflow::ParametroInvalido::Campo::SaldoInicial:
        break;
    }
    return NumEdit1;
}

namespace
{

// The report's reading, in one read-only transaction on the database component's connection
// (the host's, when it handed one over): nothing on its path can write, so a standby serves it.
std::unique_ptr<db::ReadOnlyTransaction> leituraDoRelatorio()
{
    db::Database* base = db::Database::findByName(QStringLiteral("Data_Base"));
    return base ? std::make_unique<db::ReadOnlyTransaction>(base->connection()) : nullptr;
}

} // namespace

void TF_RFluxoCaixaFrigorifico::Impressao(QObject* Sender)
{
    // Ended as soon as the report's run ends (previewCreated): the preview may stay open long
    // after, and a failure is shown only after it, since showing one reads the database too.
    m_leitura = leituraDoRelatorio();
    const struct EncerraLeitura {
        std::unique_ptr<db::ReadOnlyTransaction>& leitura;
        ~EncerraLeitura() { leitura.reset(); }
    } encerraLeitura{m_leitura};
    report::Report* escolhido = nullptr;
    try {
        preparaComparacao();
        escolhido = &preparaSaida();
    } catch (const cashflow::ParametroInvalido& e) {
        ui::warning(e.mensagem(), QMessageBox::Ok, this);
        campoDe(e.campo())->setFocus();
        return;
    }
    guardaUltimo();
    report::Report& layout = *escolhido;
    // After an output the daily query is closed, also when producing it failed.
    FechaAoSair fecha{Q_Relatorio};
    if (Sender == B_Visualiza) {
        layout.setDevice(report::Device::Screen);
        Preview(Sender, layout);
    } else if (!Imprime(layout, Impressora())) {
        return; // cancelled in the print dialog, or no printer
    }
    // The run is over (a preview closed early cancelled its statement, which ended the
    // transaction's use): its rows are kept when they all passed, and the alert reads on its
    // own when they did not.
    guardaEmissao();
    m_relatorio->encerra();
    m_leitura.reset();
    mostraAlerta();
}

void TF_RFluxoCaixaFrigorifico::previewCreated(TF_Preview& preview)
{
    report::ReportViewer* viewer = preview.ppViewer1;
    connect(viewer, &report::ReportViewer::runEnded, this, [this] { m_leitura.reset(); });
    connect(viewer, &report::ReportViewer::itemActivated, this,
            [this, viewer](const report::ItemTag& tag) { abreDocumentos(tag, *viewer); });
}

void TF_RFluxoCaixaFrigorifico::abreDocumentos(const report::ItemTag& tag,
                                               report::ReportViewer& viewer)
{
    const std::optional<cashflow::FiguraFluxo> figura = cashflow::figuraDoItem(tag);
    if (!figura)
        return;
    // The report's run holds the connection until it ends.
    viewer.generateAll();
    ui::guard([&] {
        const std::unique_ptr<db::Query> documentos =
            cashflow::abreDocumentos(*m_relatorio, *figura);
        TF_DocumentosFluxo dialogo(figura->titulo(), *documentos, viewer.window());
        dialogo.exec();
    });
}

void TF_RFluxoCaixaFrigorifico::gravaPdf(const QString& caminho)
{
    verificaEmpresas();
    preparaComparacao();
    guardaUltimo();
    const std::unique_ptr<db::ReadOnlyTransaction> leitura = leituraDoRelatorio();
    m_relatorio->grava(parametros(), EmpresaAtual().toLongLong(),
                       cashflow::RelatorioFluxo::Arquivo::Pdf, caminho);
    guardaEmissao();
}

QPrinter& TF_RFluxoCaixaFrigorifico::Impressora()
{
    if (!m_impressora)
        m_impressora = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_impressora;
}

// "Modelo" in the tool bar: the name above, the list with save and delete below it.
void TF_RFluxoCaixaFrigorifico::montaModelos()
{
    auto* caixa = new QWidget(ToolBar1);
    caixa->setObjectName(QStringLiteral("Panel_Modelo"));
    auto* grade = new QGridLayout(caixa);
    grade->setContentsMargins(6, 0, 0, 0);
    grade->setHorizontalSpacing(2);
    grade->setVerticalSpacing(1);
    cbModelo = new QComboBox(caixa);
    cbModelo->setObjectName(QStringLiteral("cbModelo"));
    cbModelo->setEditable(true);
    cbModelo->setInsertPolicy(QComboBox::NoInsert);
    cbModelo->setFixedWidth(150);
    cbModelo->setToolTip(QStringLiteral(
        "Opções salvas do relatório. Escolha um modelo para usá-lo, ou digite um nome e salve "
        "as opções como estão. As datas ficam relativas ao dia (hoje, hoje + 30)."));
    auto* rotuloModelo = new QLabel(QStringLiteral("&Modelo"), caixa);
    rotuloModelo->setBuddy(cbModelo);
    const auto botao = [caixa](const QString& nome, const QString& dica, const QString& glifo) {
        auto* b = new QToolButton(caixa);
        b->setObjectName(nome);
        b->setToolTip(dica);
        b->setIcon(forms::speedButtonGlyph(glifo));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    B_SalvaModelo = botao(QStringLiteral("B_SalvaModelo"),
                          QStringLiteral("Salvar as opções no modelo"), QStringLiteral("B_Salvar"));
    B_ExcluiModelo = botao(QStringLiteral("B_ExcluiModelo"), QStringLiteral("Excluir o modelo"),
                           QStringLiteral("B_Cancela"));
    grade->addWidget(rotuloModelo, 0, 0, 1, 3);
    grade->addWidget(cbModelo, 1, 0);
    grade->addWidget(B_SalvaModelo, 1, 1);
    grade->addWidget(B_ExcluiModelo, 1, 2);
    toolBar().addWidget(caixa);
    caixa->setEnabled(false); // until usaModelos

    ui::connectGuarded(cbModelo, &QComboBox::activated, this,
                       [this](int indice) { modeloEscolhido(indice); });
    ui::connectGuarded(B_SalvaModelo, &QToolButton::clicked, this,
                       [this] { B_SalvaModeloClick(); });
    ui::connectGuarded(B_ExcluiModelo, &QToolButton::clicked, this,
                       [this] { B_ExcluiModeloClick(); });
}

void TF_RFluxoCaixaFrigorifico::usaModelos(const QString& arquivo)
{
    m_modelos.emplace(arquivo);
    cbModelo->parentWidget()->setEnabled(true);
    listaModelos(cbModelo->currentText());
}

// Fills "Modelo" from the file, the name given shown in the box.
void TF_RFluxoCaixaFrigorifico::listaModelos(const QString& escolhido)
{
    m_listaModelos = m_modelos ? m_modelos->le().modelos : std::vector<cashflow::Modelo>();
    const QSignalBlocker quieto(cbModelo);
    cbModelo->clear();
    for (const cashflow::Modelo& m : m_listaModelos)
        cbModelo->addItem(m.nome);
    cbModelo->setCurrentIndex(cbModelo->findText(escolhido));
    cbModelo->setEditText(escolhido);
}

// A damaged entry of the file is skipped; the user hears which once the form is on screen.
void TF_RFluxoCaixaFrigorifico::avisaModelos(const QStringList& problemas)
{
    if (problemas.isEmpty())
        return;
    const QString texto = problemas.join(QLatin1Char('\n'));
    QTimer::singleShot(0, this,
                       ui::guarded([this, texto] { ui::warning(texto, QMessageBox::Ok, this); }));
}

void TF_RFluxoCaixaFrigorifico::modeloEscolhido(int indice)
{
    if (indice < 0 || indice >= static_cast<int>(m_listaModelos.size()))
        return;
    aplicaModelo(m_listaModelos[static_cast<size_t>(indice)]);
    // A set chosen is a new choice of dates: the balance is proposed for them.
    m_saldoProposto.reset();
    NumEdit1->setValue(0);
    BuscaSaldo();
    lbAlertaSaldo->clear();
}

void TF_RFluxoCaixaFrigorifico::aplicaModelo(const cashflow::Modelo& modelo)
{
    const bool preenchendo = m_preenchendo;
    m_preenchendo = true;
    struct Volta {
        bool& flag;
        bool antes;
        ~Volta() { flag = antes; }
    } volta{m_preenchendo, preenchendo};
    const QDate hoje = QDate::currentDate();
    // A company no longer offered leaves the choice as it was.
    const QVariant empresa = DBLookupComboBox1->KeyValue();
    DBLookupComboBox1->setKeyValue(modelo.empresa);
    if (DBLookupComboBox1->KeyValue().isNull())
        DBLookupComboBox1->setKeyValue(empresa);
    if (modelo.empresaLocal) {
        const QVariant local = DBLookupComboBox2->KeyValue();
        DBLookupComboBox2->setKeyValue(*modelo.empresaLocal);
        if (DBLookupComboBox2->KeyValue().isNull())
            DBLookupComboBox2->setKeyValue(local);
    }
    AdrockDateTimeEdit3->setDate(modelo.inicio.em(hoje));
    AdrockDateTimeEdit2->setDate(modelo.fim.em(hoje));
    AdrockDateTimeEdit1->setDate(modelo.dataBase.em(hoje));
    rgFormato->setItemIndex(modelo.formato == cashflow::Formato::Analitico ? 1 : 0);
    rgFormatoClick();
    rgOrdenacao->setItemIndex(static_cast<int>(modelo.ordenacao));
    CheckGrupoFinanceiro->setChecked(modelo.resumoGrupo && CheckGrupoFinanceiro->isEnabled());
    cbIncluirValoresVencidos->setChecked(modelo.vencidos);
    cbComprasSuprimentos->setChecked(modelo.previsaoCompras);
    cbComprasGado->setChecked(modelo.previsaoGado);
    cbPrevisoesComissao->setChecked(modelo.previsaoComissao);
    cbPrevisoesFrete->setChecked(modelo.previsaoFrete);
    NumEdit2->setValue(modelo.saldoMinimo.real());
    cbGraficoSaldo->setChecked(modelo.grafico);
}

void TF_RFluxoCaixaFrigorifico::B_SalvaModeloClick()
{
    if (!m_modelos)
        return;
    const QString nome = cbModelo->currentText().trimmed();
    if (nome.isEmpty()) {
        ui::warning(QStringLiteral("Digite o nome do modelo."), QMessageBox::Ok, this);
        cbModelo->setFocus();
        return;
    }
    if (cbModelo->findText(nome) >= 0 &&
        ui::question(QStringLiteral("Substituir as opções do modelo \"%1\"?").arg(nome),
                     QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
        return;
    try {
        m_modelos->grava(cashflow::Modelo::de(nome, parametros(), QDate::currentDate()));
    } catch (const cashflow::ErroModelos& e) {
        ui::error(e.mensagem(), QMessageBox::Ok, this);
        return;
    }
    listaModelos(nome);
}

void TF_RFluxoCaixaFrigorifico::B_ExcluiModeloClick()
{
    if (!m_modelos)
        return;
    const QString nome = cbModelo->currentText().trimmed();
    if (cbModelo->findText(nome) < 0) {
        ui::warning(QStringLiteral("Escolha o modelo a excluir."), QMessageBox::Ok, this);
        return;
    }
    if (ui::question(QStringLiteral("Excluir o modelo \"%1\"?").arg(nome),
                     QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
        return;
    try {
        m_modelos->remove(nome);
    } catch (const cashflow::ErroModelos& e) {
        ui::error(e.mensagem(), QMessageBox::Ok, this);
        return;
    }
    listaModelos(QString());
}

// The settings of an output are the ones the form opens with next time, with the set chosen
// (when the name in the box is a saved set's). A file that cannot be written does not stop the
// output.
void TF_RFluxoCaixaFrigorifico::guardaUltimo()
{
    if (!m_modelos)
        return;
    try {
        m_modelos->gravaUltimo(
            cashflow::Modelo::de(modeloEscolhido(), parametros(), QDate::currentDate()));
    } catch (const cashflow::ErroModelos& e) {
        qWarning("%s", qPrintable(e.mensagem()));
    }
}

// The saved set the output is made with: the name in "Modelo" when it is a saved set's.
QString TF_RFluxoCaixaFrigorifico::modeloEscolhido() const
{
    const QString nome = cbModelo->currentText().trimmed();
    return cbModelo->findText(nome) >= 0 ? nome : QString();
}

void TF_RFluxoCaixaFrigorifico::guardaEmissoesEm(const QString& pasta)
{
    m_pastaEmissoes = pasta;
    cbComparar->setEnabled(!pasta.isEmpty() && rgFormato->ItemIndex() == 0);
}

QString TF_RFluxoCaixaFrigorifico::arquivoDaUltimaEmissao() const
{
    return cashflow::arquivoDaEmissao(m_pastaEmissoes, modeloEscolhido());
}

// The last run of the setting, when the box asks for the comparison. A run that cannot be
// compared with (none yet, other options, a damaged file) is told, and the report is made
// without the differences: its rows become the next run's to compare with.
void TF_RFluxoCaixaFrigorifico::preparaComparacao()
{
    m_relatorio->comparaCom(std::nullopt);
    if (!cbComparar->isChecked() || !cbComparar->isEnabled())
        return;
    const QString arquivo = arquivoDaUltimaEmissao();
    const QString modelo = modeloEscolhido();
    const QString deQue = modelo.isEmpty() ? QStringLiteral("sem modelo")
                                           : QStringLiteral("do modelo \"%1\"").arg(modelo);
    if (!QFileInfo::exists(arquivo)) {
        ui::information(QStringLiteral("Ainda não há emissão anterior %1 para comparar: o "
                                       "relatório sai sem a comparação.")
                            .arg(deQue),
                        QMessageBox::Ok, this);
        return;
    }
    try {
        cashflow::EmissaoFluxo anterior = cashflow::leEmissao(arquivo);
        cashflow::verificaOpcoes(anterior, parametros(), arquivo);
        m_relatorio->comparaCom(std::move(anterior), arquivo);
    } catch (const cashflow::ComparacaoInvalida& e) {
        ui::information(QStringLiteral("A última emissão %1 não serve para comparar (%2): o "
                                       "relatório sai sem a comparação.")
                            .arg(deQue, e.mensagem()),
                        QMessageBox::Ok, this);
    }
}

// The rows of a synthetic output that read them all, as the setting's last run. A file that
// cannot be written does not stop the output.
void TF_RFluxoCaixaFrigorifico::guardaEmissao()
{
    if (m_pastaEmissoes.isEmpty() || !m_relatorio->emissaoCompleta())
        return;
    try {
        QDir().mkpath(m_pastaEmissoes);
        m_relatorio->guardaEmissao(arquivoDaUltimaEmissao());
    } catch (const std::exception& e) {
        qWarning("%s", qPrintable(ui::exceptionText(e)));
    }
}
