#include "relatoriofluxo.h"

#include "analiticofluxo.h"
#include "cashflowsql.h"
#include "dbutils.h"
#include "exportservice.h"
#include "layoutreader.h"
#include "pipeline.h"
#include "planilhafluxo.h"
#include "query.h"
#include "report.h"

namespace cashflow
{

namespace
{

const QString kAlias = QStringLiteral("Data_Base");

std::unique_ptr<db::Query> novaConsulta(Sql sql)
{
    auto q = std::make_unique<db::Query>(kAlias);
    q->setSqlText(queryText(sql));
    return q;
}

QString simNao(bool sim)
{
    return sim ? QStringLiteral("S") : QStringLiteral("N");
}

// Closes the report queries when the scope ends, however it ends.
struct EncerraAoSair {
    RelatorioFluxo& relatorio;
    ~EncerraAoSair() { relatorio.encerra(); }
};

} // namespace

// The shortfall alert of the output as a one-row pipeline.
class AlertaPipeline : public report::DataPipeline
{
public:
    explicit AlertaPipeline(RelatorioFluxo& relatorio) : m_relatorio(relatorio) {}

    bool isActive() const override { return m_aberto; }
    void open() override
    {
        const AlertaSaldo& a = m_relatorio.alerta();
        const auto diaOuNulo = [](const QDate& d) {
            return d.isValid() ? QVariant(d) : QVariant();
        };
        m_valores = {a.saldoMinimo,
                     a.abaixo() ? QStringLiteral("S") : QStringLiteral("N"),
                     diaOuNulo(a.diaAbaixo),
                     a.menorSaldo,
                     diaOuNulo(a.diaMenorSaldo),
                     a.texto()};
        m_aberto = true;
    }
    void first() override { m_fim = false; }
    void next() override { m_fim = true; }
    bool eof() const override { return m_fim || !m_aberto; }
    int columnCount() const override { return static_cast<int>(std::size(kColunas)); }
    QString columnName(int column) const override { return QLatin1String(kColunas[column].nome); }
    report::DataType columnType(int column) const override { return kColunas[column].tipo; }
    QVariant value(int column) const override { return m_valores.value(column); }
    // Each output reads its own alert.
    void fecha() { m_aberto = false; }

private:
    struct Coluna {
        const char* nome;
        report::DataType tipo;
    };
    static constexpr Coluna kColunas[] = {
        {"SALDO_MINIMO", report::DataType::Float},   {"ABAIXO", report::DataType::String},
        {"DIA_ABAIXO", report::DataType::Date},      {"MENOR_SALDO", report::DataType::Float},
        {"DIA_MENOR_SALDO", report::DataType::Date}, {"ALERTA", report::DataType::String}};

    RelatorioFluxo& m_relatorio;
    QList<QVariant> m_valores;
    bool m_aberto = false;
    bool m_fim = true;
};

RelatorioFluxo::RelatorioFluxo()
    : m_relatorio(novaConsulta(Sql::Relatorio)),
      m_relatorioAnalitico(novaConsulta(Sql::RelatorioAnalitico)),
      m_resumo(novaConsulta(Sql::Resumo)), m_totalizacao(novaConsulta(Sql::Totalizacao)),
      m_parametrosLinha(novaConsulta(Sql::Parametros)),
      m_ppAlerta(std::make_unique<AlertaPipeline>(*this))
{
    // The alert is worked out from the rows of the format's query as soon as they are read, by
    // whichever output reads them.
    const auto calculaAoAbrir = [this](db::Query& q) {
        if (&q == &consultaDoFormato())
            m_alerta = calculaAlerta(q, m_parametros);
    };
    m_relatorio->afterOpen = calculaAoAbrir;
    m_relatorioAnalitico->afterOpen = calculaAoAbrir;
    m_relatorio->beforeOpen = [this](db::Query& q) { vinculaParametros(q); };
    m_parametrosLinha->beforeOpen = [this](db::Query& q) { vinculaParametros(q); };
    m_relatorioAnalitico->beforeOpen = [this](db::Query& q) {
        // Exactly one ordering block on: the one of the parameters.
        const QStringList blocos{QStringLiteral("DOCUMENTO"), QStringLiteral("ENTIDADE"),
                                 QStringLiteral("DATA")};
        AlternaBlocosSQL(q, blocos, false);
        AlternaBlocosSQL(q, {blocos.value(static_cast<int>(m_parametros.ordenacao))}, true);
        vinculaParametros(q);
    };
}

// The layouts hold adapters over the queries: they go first.
RelatorioFluxo::~RelatorioFluxo()
{
    m_ppReport1.reset();
    m_ppReport2.reset();
    m_analitico.reset();
}

void RelatorioFluxo::vinculaParametros(db::Query& query) const
{
    const Parametros& p = m_parametros;
    const auto inteiro = [&](const char* nome, qint64 valor) {
        if (db::Param* param = query.findParam(QLatin1String(nome)))
            param->setInteger(valor);
    };
    const auto dia = [&](const char* nome, const QDate& valor) {
        if (db::Param* param = query.findParam(QLatin1String(nome)))
            param->setDate(valor);
    };
    const auto real = [&](const char* nome, double valor) {
        if (db::Param* param = query.findParam(QLatin1String(nome)))
            param->setFloat(valor);
    };
    const auto texto = [&](const char* nome, bool sim) {
        if (db::Param* param = query.findParam(QLatin1String(nome)))
            param->setText(simNao(sim));
    };
    inteiro("empresa", p.empresa);
    inteiro("empresa_local", p.empresaLocal);
    dia("data_inicial", p.inicio);
    dia("data_final", p.fim);
    dia("data_base", p.dataBase);
    real("saldo_inicial", p.saldoInicial);
    real("inclui_vencidos", p.vencidos ? 1 : 0);
    inteiro("incluir_titulo_pendente_fluxo", m_incluirPendentes);
    texto("previsao_compras", p.previsaoCompras);
    texto("previsao_gado", p.previsaoGado);
    texto("previsao_comissao", p.previsaoComissao);
    texto("previsao_frete", p.previsaoFrete);
}

// The synthetic layouts read Q_Relatorio; their BeforePrint echoes the options.
std::unique_ptr<report::Report> RelatorioFluxo::carregaSintetico(bool comPendentes)
{
    const QString nome = comPendentes ? QStringLiteral("ppReport1") : QStringLiteral("ppReport2");
    auto r = std::make_unique<report::Report>(report::LayoutReader::readFile(
        QStringLiteral(":/cashflow/layouts/%1.json").arg(nome.toLower())));
    r->setPipeline(QStringLiteral("ppRelatorio"), *m_relatorio);
    // Each amount printed knows its line, for the documents behind it (documentosfluxo.h).
    r->setItemTags(QStringLiteral("ppRelatorio"),
                   {QStringLiteral("ORDEM"), QStringLiteral("DATA")});
    r->setPipeline(QStringLiteral("ppParametros"), *m_parametrosLinha);
    r->setPipeline(QStringLiteral("ppAlerta"), m_ppAlerta.get());
    r->setHandler(nome + QStringLiteral("BeforePrint"), [this, comPendentes](report::Report& rep) {
        ppReportSinteticoBeforePrint(rep, comPendentes);
    });
    return r;
}

report::Report& RelatorioFluxo::ppReport1()
{
    if (!m_ppReport1)
        m_ppReport1 = carregaSintetico(true);
    return *m_ppReport1;
}

report::Report& RelatorioFluxo::ppReport2()
{
    if (!m_ppReport2)
        m_ppReport2 = carregaSintetico(false);
    return *m_ppReport2;
}

report::Report& RelatorioFluxo::ppReport3()
{
    if (!m_analitico)
        m_analitico = std::make_unique<AnaliticoFluxo>(*this);
    return m_analitico->layout();
}

// The header echoes the options the figures were made with.
void RelatorioFluxo::ppReportSinteticoBeforePrint(report::Report& r, bool comPendentes)
{
    const Parametros& p = m_parametros;
    const QString sufixo = comPendentes ? QStringLiteral("2") : QString();
    r.element(QStringLiteral("ppPrevisaoCompra") + sufixo).checked = p.previsaoCompras;
    r.element(QStringLiteral("ppPrevisaoCompraGado") + sufixo).checked = p.previsaoGado;
    r.element(QStringLiteral("ppPrevisaoComissao") + sufixo).checked = p.previsaoComissao;
    r.element(QStringLiteral("ppPrevisaoFrete") + sufixo).checked = p.previsaoFrete;
    r.element(comPendentes ? QStringLiteral("myCheckBox2") : QStringLiteral("myCheckBox1"))
        .checked = p.vencidos;
}

const AlertaSaldo& RelatorioFluxo::alerta()
{
    if (!m_alerta) {
        db::Query& consulta = consultaDoFormato();
        if (consulta.isActive())
            m_alerta = calculaAlerta(consulta, m_parametros);
        else
            consulta.open(); // its afterOpen works the alert out
    }
    return *m_alerta;
}

report::DataPipeline& RelatorioFluxo::ppAlerta()
{
    return *m_ppAlerta;
}

db::Query& RelatorioFluxo::consultaDoFormato()
{
    return m_parametros.analitico() ? *m_relatorioAnalitico : *m_relatorio;
}

// The company whose financial parameter applies: the chosen local company, else the session's
// current company.
void RelatorioFluxo::leParametroFinanceiro(qint64 empresaAtual)
{
    db::Query parametro(kAlias);
    parametro.setSqlText(queryText(Sql::ParametroFluxo));
    parametro.paramByName(QStringLiteral("codigo_empresa"))
        .setInteger(m_parametros.empresaLocal != 0 ? m_parametros.empresaLocal : empresaAtual);
    parametro.open();
    m_incluirPendentes =
        parametro.eof() ? 0
                        : static_cast<int>(
                              parametro.fieldByName(QStringLiteral("incluir_titulo_pendente_fluxo"))
                                  .asInteger());
}

report::Report& RelatorioFluxo::prepara(const Parametros& parametros, qint64 empresaAtual)
{
    verifica(parametros);
    m_parametros = parametros;
    if (m_analitico)
        m_analitico->v_saldo_atribuido = 0;
    m_totalizacao->close();
    m_totalizacao->open();
    leParametroFinanceiro(empresaAtual);

    encerra();
    m_alerta.reset();
    static_cast<AlertaPipeline&>(*m_ppAlerta).fecha();
    // The financial-group lists are read afresh for each output.
    m_resumo->close();
    if (parametros.analitico())
        return ppReport3();
    return m_incluirPendentes == 1 ? ppReport2() : ppReport1();
}

void RelatorioFluxo::grava(const Parametros& parametros, qint64 empresaAtual, Arquivo arquivo,
                           const QString& caminho, std::function<void(qint64, int)> progresso)
{
    report::Report& layout = prepara(parametros, empresaAtual);
    const EncerraAoSair encerraAoSair{*this};
    layout.progress = std::move(progresso);
    forms::ExportService saida;
    switch (arquivo) {
    case Arquivo::Pdf:
        saida.pdf(layout, caminho);
        break;
    case Arquivo::Planilha: // the export opens the query, so its failures are the export's
        saida.typedWorkbook(consultaDoFormato(), caminho);
        break;
    case Arquivo::Csv:
        saida.csv(consultaDoFormato(), caminho);
        break;
    case Arquivo::PlanilhaRelatorio:
        saida.workbook(caminho, [this](forms::XlsxFile& file) {
            escrevePlanilhaRelatorio(file, consultaDoFormato(), m_parametros,
                                     {nomeDaEmpresa(), m_incluirPendentes != 1});
        });
        break;
    }
    alerta(); // while the rows are at hand
}

// The chosen company as the form's list names it, for the workbook's properties.
QString RelatorioFluxo::nomeDaEmpresa() const
{
    if (m_parametros.empresa == 0)
        return QStringLiteral("< Todas >");
    db::Query empresas(kAlias);
    empresas.setSqlText(queryText(Sql::Empresa));
    empresas.open();
    const QVariant nome = empresas.lookup(QStringLiteral("CODIGO_EMPRESA"), m_parametros.empresa,
                                          QStringLiteral("RAZAO_SOCIAL"));
    return nome.isNull() ? QString::number(m_parametros.empresa) : nome.toString();
}

void RelatorioFluxo::encerra()
{
    m_relatorio->close();
    m_relatorioAnalitico->close();
    m_parametrosLinha->close();
}

std::optional<double> RelatorioFluxo::saldoProposto(qint64 empresaLocal, const QDate& dataBase,
                                                    const QDate& inicio, const QDate& fim)
{
    db::Query saldo(QStringLiteral("data_base")); // Q_Saldo_Inicial spells the alias so
    saldo.setSqlText(queryText(Sql::SaldoInicial));
    saldo.paramByName(QStringLiteral("codigo_empresa_local")).setInteger(empresaLocal);
    saldo.paramByName(QStringLiteral("data_base")).setDate(dataBase);
    saldo.paramByName(QStringLiteral("data_inicial")).setDate(inicio);
    saldo.paramByName(QStringLiteral("data_final")).setDate(fim);
    saldo.open();
    const db::Field valor = saldo.fieldByName(QStringLiteral("SALDO"));
    if (saldo.eof() || valor.value().isNull())
        return std::nullopt;
    return valor.asFloat();
}

} // namespace cashflow
