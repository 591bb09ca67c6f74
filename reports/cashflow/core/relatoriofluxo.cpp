#include "relatoriofluxo.h"

#include "analiticofluxo.h"
#include "cashflowsql.h"
#include "connection.h"
#include "csvfile.h"
#include "database.h"
#include "dbutils.h"
#include "exportservice.h"
#include "layoutreader.h"
#include "layoutsfluxo.h"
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

// Hears the rows of one of the format queries as they are read (by the layout, an export or a
// reading of its own), adds them into the cash position and, once the statement has given them
// all, publishes it. A statement run again (the second pass of a two-pass layout) is heard again
// and gives the same position.
class RelatorioFluxo::LeituraDoFormato : public db::RowObserver
{
public:
    LeituraDoFormato(RelatorioFluxo& relatorio, bool analitica)
        : m_relatorio(relatorio), m_analitica(analitica)
    {
    }

    void rowsStarted(const db::Query& q) override
    {
        const Parametros& p = m_relatorio.m_parametros;
        m_ativa = p.analitico() == m_analitica;
        m_leitura.reset();
        m_leituraDaEmissao.reset();
        m_posicao = PosicaoDeCaixa(p.saldoInicial);
        m_lidas = {};
        if (!m_ativa)
            return;
        m_leitura.emplace(q, m_analitica);
        if (!m_analitica) {
            // One row a day: the lines are held, for the comparison and to be kept.
            m_lidas.colunas = q.columns();
            QStringList nomes;
            for (const db::Column& c : m_lidas.colunas)
                nomes << c.name;
            m_leituraDaEmissao.emplace(nomes);
        }
    }
    void rowRead(const db::Query&, const std::vector<QVariant>& linha) override
    {
        if (!m_ativa)
            return;
        m_posicao.soma(m_leitura->le(linha));
        if (m_leituraDaEmissao) {
            m_lidas.brutas.push_back(linha);
            m_lidas.linhas.push_back(m_leituraDaEmissao->le(linha));
        }
    }
    void rowsEnded(const db::Query&) override
    {
        if (!m_ativa)
            return;
        m_relatorio.publica(m_posicao, m_analitica ? nullptr : &m_lidas);
        m_ativa = false;
    }

    // The position as far as the rows have passed.
    const PosicaoDeCaixa& posicao() const { return m_posicao; }

private:
    RelatorioFluxo& m_relatorio;
    const bool m_analitica;
    bool m_ativa = false;
    std::optional<LeituraDaPosicao> m_leitura;
    std::optional<LeituraDaEmissao> m_leituraDaEmissao;
    PosicaoDeCaixa m_posicao;
    LinhasLidas m_lidas;
};

namespace
{

// A pipeline of rows the report core works out itself, asked for each time the pipeline goes to
// its first row (the engine does when a run starts, a handler may again later).
class LinhasCalculadas : public report::DataPipeline
{
public:
    struct Coluna {
        const char* nome;
        report::DataType tipo;
    };
    LinhasCalculadas(std::vector<Coluna> colunas, std::function<QList<QList<QVariant>>()> linhas)
        : m_colunas(std::move(colunas)), m_linhas(std::move(linhas))
    {
    }

    bool isActive() const override { return m_aberto; }
    void open() override { m_aberto = true; }
    void first() override
    {
        m_valores = m_aberto ? m_linhas() : QList<QList<QVariant>>();
        m_atual = 0;
    }
    void next() override { ++m_atual; }
    bool eof() const override { return m_atual >= m_valores.size(); }
    int columnCount() const override { return static_cast<int>(m_colunas.size()); }
    QString columnName(int column) const override
    {
        return QLatin1String(m_colunas[static_cast<size_t>(column)].nome);
    }
    report::DataType columnType(int column) const override
    {
        return m_colunas[static_cast<size_t>(column)].tipo;
    }
    QVariant value(int column) const override { return m_valores.value(m_atual).value(column); }
    // Each output reads its own rows.
    void fecha()
    {
        m_aberto = false;
        m_valores.clear();
    }

private:
    std::vector<Coluna> m_colunas;
    std::function<QList<QList<QVariant>>()> m_linhas;
    QList<QList<QVariant>> m_valores;
    qsizetype m_atual = 0;
    bool m_aberto = false;
};

// The daily lines as the synthetic layouts print them: the query's columns, with the day's net
// (SALDO_DIA) and the running balance (SALDO_FINAL) of the cash position's line. The lines are
// held whole before the first prints, so the position is complete by then.
class LinhasDiarias : public report::DataPipeline
{
public:
    LinhasDiarias(db::Query& consulta, const RelatorioFluxo& relatorio)
        : m_consulta(consulta), m_linhas(consulta), m_relatorio(relatorio)
    {
    }

    bool isActive() const override { return m_linhas.isActive(); }
    void open() override { m_linhas.open(); }
    void first() override
    {
        m_linhas.first();
        m_leitura.emplace(m_consulta, false);
        m_saldoDia = m_consulta.columnIndex(QStringLiteral("SALDO_DIA"));
        m_saldoFinal = m_consulta.columnIndex(QStringLiteral("SALDO_FINAL"));
    }
    void next() override { m_linhas.next(); }
    bool eof() const override { return m_linhas.eof(); }
    int columnCount() const override { return m_linhas.columnCount(); }
    QString columnName(int column) const override { return m_linhas.columnName(column); }
    report::DataType columnType(int column) const override { return m_linhas.columnType(column); }
    QVariant value(int column) const override
    {
        if (!m_leitura || (column != m_saldoDia && column != m_saldoFinal) || m_linhas.eof())
            return m_linhas.value(column);
        const MovimentoDaLinha m = m_leitura->le([&](int c) { return m_linhas.value(c); });
        const LinhaDeCaixa* l = m_relatorio.posicaoEmCurso().linha(m.faixa, m.dia);
        if (!l)
            return m_linhas.value(column);
        return column == m_saldoFinal ? l->saldo.real() : l->liquido().real();
    }

private:
    db::Query& m_consulta;
    report::QueryPipeline m_linhas;
    const RelatorioFluxo& m_relatorio;
    std::optional<LeituraDaPosicao> m_leitura;
    int m_saldoDia = -1;
    int m_saldoFinal = -1;
};

// The chart's title says what a point stands for.
QString tituloDoGrafico(const AgrupamentoDoGrafico& a)
{
    using Unidade = AgrupamentoDoGrafico::Unidade;
    switch (a.unidade) {
    case Unidade::Dia:
        return QStringLiteral("Saldo diário");
    case Unidade::Semana:
        return QStringLiteral("Saldo no fim de cada semana");
    case Unidade::Mes:
        return QStringLiteral("Saldo no fim de cada mês");
    case Unidade::Anos:
        return a.anos == 1 ? QStringLiteral("Saldo no fim de cada ano")
                           : QStringLiteral("Saldo no fim de cada %1 anos").arg(a.anos);
    }
    return {};
}

QVariant diaOuNulo(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// A line's DATA and SEMANA as the daily query spells them.
QString dataDaLinha(Faixa faixa, const QDate& dia)
{
    if (faixa == Faixa::Vencidos)
        return QStringLiteral("VENCIDOS");
    if (faixa == Faixa::AVencer)
        return QStringLiteral("A VENCER");
    return dia.toString(Qt::ISODate);
}

QVariant semanaDaLinha(Faixa faixa, const QDate& dia)
{
    static const char* const kDias[] = {"SEG", "TER", "QUA", "QUI", "SEX", "SÁB", "DOM"};
    if (faixa != Faixa::Periodo || !dia.isValid())
        return {};
    return QString::fromUtf8(kDias[dia.dayOfWeek() - 1]);
}

} // namespace

RelatorioFluxo::RelatorioFluxo()
    : m_relatorio(novaConsulta(Sql::Relatorio)),
      m_relatorioAnalitico(novaConsulta(Sql::RelatorioAnalitico)),
      m_resumo(novaConsulta(Sql::Resumo)), m_parametrosLinha(novaConsulta(Sql::Parametros)),
      m_leituraSintetica(std::make_unique<LeituraDoFormato>(*this, false)),
      m_leituraAnalitica(std::make_unique<LeituraDoFormato>(*this, true))
{
    using report::DataType;
    // The alert, once the report's rows have passed: both formats print it in their summary,
    // whose handler goes back to the pipeline's first row.
    m_ppAlerta = std::make_unique<LinhasCalculadas>(
        std::vector<LinhasCalculadas::Coluna>{{"SALDO_MINIMO", DataType::Float},
                                              {"ABAIXO", DataType::String},
                                              {"DIA_ABAIXO", DataType::Date},
                                              {"MENOR_SALDO", DataType::Float},
                                              {"DIA_MENOR_SALDO", DataType::Date},
                                              {"ALERTA", DataType::String}},
        [this]() -> QList<QList<QVariant>> {
            if (!m_posicao)
                return {}; // the engine opens it with the others, before any row has passed
            const AlertaSaldo& a = alerta();
            return {{a.saldoMinimo.real(), simNao(a.abaixo()), diaOuNulo(a.diaAbaixo),
                     a.menorSaldo.real(), diaOuNulo(a.diaMenorSaldo), a.texto()}};
        });
    m_ppGrafico = std::make_unique<LinhasCalculadas>(
        std::vector<LinhasCalculadas::Coluna>{{"DIA", DataType::Date},
                                              {"ROTULO", DataType::String},
                                              {"SALDO", DataType::Float},
                                              {"RECEITAS", DataType::Float},
                                              {"DESPESAS", DataType::Float},
                                              {"MINIMO", DataType::Float}},
        [this] {
            // A point a day, or a week, a month or years of a long period; the minimum balance
            // as a level when one is set.
            const AgrupamentoDoGrafico agrupamento =
                AgrupamentoDoGrafico::para(m_parametros.inicio, m_parametros.fim);
            const QVariant minimo = m_parametros.saldoMinimo != Dinheiro()
                                        ? QVariant(m_parametros.saldoMinimo.real())
                                        : QVariant();
            QList<QList<QVariant>> linhas;
            for (const DiaDoGrafico& d : grafico())
                linhas.append({d.dia, agrupamento.rotulo(d.dia), d.saldo.real(), d.receitas.real(),
                               (-d.despesas).real(), minimo});
            return linhas;
        });
    std::vector<LinhasCalculadas::Coluna> diferencas{
        {"ORDEM", DataType::Integer}, {"DATA", DataType::String}, {"SEMANA", DataType::String}};
    for (const ColunaFluxo& c : kColunasFluxo)
        diferencas.push_back({c.campo, DataType::Float});
    diferencas.push_back({"SALDO_DIA", DataType::Float});
    m_ppDiferencas = std::make_unique<LinhasCalculadas>(std::move(diferencas), [this] {
        QList<QList<QVariant>> linhas;
        if (const ComparacaoFluxo* c = comparacao())
            for (const DiferencaDaLinha& d : c->linhas()) {
                QList<QVariant> linha{grafia(d.faixa).ordemDiaria, dataDaLinha(d.faixa, d.dia),
                                      semanaDaLinha(d.faixa, d.dia)};
                for (const Dinheiro& v : d.diferencas)
                    linha << v.real();
                linha << d.saldoDoDia().real();
                linhas.append(linha);
            }
        return linhas;
    });
    m_ppComparacao = std::make_unique<LinhasCalculadas>(
        std::vector<LinhasCalculadas::Coluna>{{"DESCRICAO", DataType::String},
                                              {"MAIORES", DataType::String}},
        [this]() -> QList<QList<QVariant>> {
            const ComparacaoFluxo* c = comparacao();
            if (!c)
                return {};
            QStringList maiores;
            for (const Mudanca& m : c->maiores())
                maiores << m.texto();
            if (maiores.isEmpty())
                maiores << QStringLiteral("Nenhuma diferença nas linhas comparadas.");
            return {{c->descricao(), maiores.join(QLatin1Char('\n'))}};
        });
    m_linhasDiarias = std::make_unique<LinhasDiarias>(*m_relatorio, *this);
    m_relatorio->addRowObserver(m_leituraSintetica.get());
    m_relatorioAnalitico->addRowObserver(m_leituraAnalitica.get());
    m_relatorio->beforeOpen = [this](db::Query& q) { vinculaParametros(q); };
    m_parametrosLinha->beforeOpen = [this](db::Query& q) { vinculaParametros(q); };
    m_relatorioAnalitico->beforeOpen = [this](db::Query& q) {
        // Exactly one ordering block on: the one of the parameters.
        QStringList blocos;
        for (const Opcao<Ordenacao>& o : kOrdenacoes)
            blocos << QLatin1String(o.bloco);
        AlternaBlocosSQL(q, blocos, false);
        AlternaBlocosSQL(q, {QLatin1String(opcao(kOrdenacoes, m_parametros.ordenacao).bloco)},
                         true);
        vinculaParametros(q);
    };
}

// The layouts hold adapters over the queries: they go first.
RelatorioFluxo::~RelatorioFluxo()
{
    m_ppReport1.reset();
    m_ppReport2.reset();
    m_linhasDiarias.reset();
    m_analitico.reset();
    m_relatorio->removeRowObserver(m_leituraSintetica.get());
    m_relatorioAnalitico->removeRowObserver(m_leituraAnalitica.get());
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
    real("saldo_inicial", p.saldoInicial.real());
    real("inclui_vencidos", p.vencidos ? 1 : 0);
    inteiro("incluir_titulo_pendente_fluxo", m_incluirPendentes);
    texto("previsao_compras", p.previsaoCompras);
    texto("previsao_gado", p.previsaoGado);
    texto("previsao_comissao", p.previsaoComissao);
    texto("previsao_frete", p.previsaoFrete);
    if (db::Param* param = query.findParam(QStringLiteral("dados_ate")))
        param->setText(m_dadosAte);
}

QString RelatorioFluxo::dadosAte(const db::ServerState& servidor)
{
    if (!servidor.standby || !servidor.replayedUpTo.isValid())
        return {};
    return QStringLiteral("Dados até %1")
        .arg(servidor.replayedUpTo.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
}

// The synthetic layouts read Q_Relatorio; their BeforePrint echoes the options.
std::unique_ptr<report::Report> RelatorioFluxo::carregaSintetico(bool comPendentes)
{
    const LayoutSintetico& l = comPendentes ? kSinteticoComPendentes : kSinteticoSemPendentes;
    auto r = std::make_unique<report::Report>(
        report::LayoutReader::readFile(QLatin1String(l.arquivo), l.vinculos()));
    const QString linhas = QLatin1String(l.linhas);
    r->setPipeline(linhas, m_linhasDiarias.get());
    // Each amount printed knows its line, for the documents behind it (documentosfluxo.h).
    r->setItemTags(linhas, {QStringLiteral("ORDEM"), QStringLiteral("DATA")});
    r->setPipeline(QLatin1String(kPpParametros), *m_parametrosLinha);
    r->setPipeline(QLatin1String(kPpAlerta), m_ppAlerta.get());
    r->setPipeline(QLatin1String(l.grafico), m_ppGrafico.get());
    r->setPipeline(QLatin1String(l.diferencas), m_ppDiferencas.get());
    r->setPipeline(QLatin1String(l.comparacao), m_ppComparacao.get());
    // A difference opens the documents of its line and column, as the amount it compares does.
    r->setItemTags(QLatin1String(l.diferencas), {QStringLiteral("ORDEM"), QStringLiteral("DATA")});
    r->setHandler(QLatin1String(l.inicio),
                  [this, &l](report::Report& rep) { ppReportSinteticoBeforePrint(rep, l); });
    // The rows have passed: the alert is known, and its row is read again.
    r->setHandler(QLatin1String(l.resumo),
                  [](report::Report& rep) { rep.pipeline(QLatin1String(kPpAlerta)).start(); });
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
void RelatorioFluxo::ppReportSinteticoBeforePrint(report::Report& r, const LayoutSintetico& l)
{
    const Parametros& p = m_parametros;
    marcaOpcoes(r, l.opcoes, p);
    report::Element& grafico = r.element(QLatin1String(l.elementoGrafico));
    grafico.visible = p.grafico;
    grafico.text = tituloDoGrafico(AgrupamentoDoGrafico::para(p.inicio, p.fim));
    // The differences begin a page of their own, after the totals, the alert and the chart.
    report::Element& diferencas = r.element(QLatin1String(l.elementoDiferencas));
    diferencas.visible = m_anterior.has_value();
    diferencas.top = p.grafico ? grafico.top + grafico.height + 1.0 : grafico.top;
    // The daily lines are few (one a day): held whole, they serve both passes of a file's
    // two-pass run from one run of the statement, and the alert and the chart are known before
    // the first line prints.
    if (!m_relatorio->isActive())
        m_relatorio->open();
    // "Saldo Disponível": the balance the cash position opens with, the one every printed
    // balance of the report starts from.
    r.element(QLatin1String(l.saldoInicial)).value = posicaoEmCurso().abertura().real();
}

void RelatorioFluxo::publica(const PosicaoDeCaixa& posicao, const LinhasLidas* lidas)
{
    m_posicao = posicao;
    m_alerta.reset();
    m_grafico.reset();
    m_comparacao.reset();
    m_emissao.reset();
    m_lidas.reset();
    if (lidas) {
        m_emissao = EmissaoFluxo::de(m_parametros);
        m_emissao->linhas = lidas->linhas;
        m_lidas = std::make_unique<LinhasLidas>(*lidas);
    }
}

void RelatorioFluxo::comparaCom(std::optional<EmissaoFluxo> anterior, const QString& arquivo)
{
    m_anterior = std::move(anterior);
    m_arquivoAnterior = arquivo;
    m_comparacao.reset();
}

const ComparacaoFluxo* RelatorioFluxo::comparacao()
{
    if (!m_anterior || !m_emissao || m_parametros.analitico())
        return nullptr;
    if (!m_comparacao)
        m_comparacao.emplace(*m_anterior, *m_emissao);
    return &*m_comparacao;
}

void RelatorioFluxo::guardaEmissao(const QString& caminho) const
{
    if (!m_lidas)
        return;
    forms::writeCsv(m_lidas->colunas, m_lidas->brutas, caminho);
}

const PosicaoDeCaixa& RelatorioFluxo::posicao()
{
    if (!m_posicao)
        leFormatoAParte();
    return *m_posicao;
}

const PosicaoDeCaixa& RelatorioFluxo::posicaoEmCurso() const
{
    return (m_parametros.analitico() ? m_leituraAnalitica : m_leituraSintetica)->posicao();
}

const AlertaSaldo& RelatorioFluxo::alerta()
{
    if (!m_alerta)
        m_alerta = AlertaSaldo::de(posicao(), m_parametros.saldoMinimo, m_parametros.inicio);
    return *m_alerta;
}

const std::vector<DiaDoGrafico>& RelatorioFluxo::grafico()
{
    static const std::vector<DiaDoGrafico> nenhum;
    if (m_parametros.analitico())
        return nenhum;
    if (!m_grafico)
        m_grafico = pontosDoGrafico(posicao(), m_parametros.inicio, m_parametros.fim);
    return *m_grafico;
}

// The format's statement read once, forward, by a query of its own: the format's query may be
// closed, or standing on a row of an output under way.
void RelatorioFluxo::leFormatoAParte()
{

    db::Query& formato = consultaDoFormato();
    db::Query leitura(kAlias);
    leitura.setSqlText(formato.sqlText());
    leitura.beforeOpen = formato.beforeOpen;
    LeituraDoFormato ouvinte(*this, m_parametros.analitico());
    leitura.addRowObserver(&ouvinte);
    leitura.open(db::Query::FetchMode::ForwardOnly);
    leitura.last();
}

report::DataPipeline& RelatorioFluxo::ppAlerta()
{
    return *m_ppAlerta;
}

report::DataPipeline& RelatorioFluxo::ppGrafico()
{
    return *m_ppGrafico;
}

report::DataPipeline& RelatorioFluxo::ppDiferencas()
{
    return *m_ppDiferencas;
}

report::DataPipeline& RelatorioFluxo::ppComparacao()
{
    return *m_ppComparacao;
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
    if (m_anterior && !parametros.analitico())
        verificaOpcoes(*m_anterior, parametros, m_arquivoAnterior);
    m_parametros = parametros;
    db::Database* base = db::Database::findByName(kAlias);
    m_dadosAte = base ? dadosAte(base->connection().serverState()) : QString();
    leParametroFinanceiro(empresaAtual);

    encerra();
    m_posicao.reset();
    m_alerta.reset();
    m_grafico.reset();
    m_emissao.reset();
    m_lidas.reset();
    m_comparacao.reset();
    for (auto* calculadas :
         {m_ppAlerta.get(), m_ppGrafico.get(), m_ppDiferencas.get(), m_ppComparacao.get()})
        static_cast<LinhasCalculadas&>(*calculadas).fecha();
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
        saida.xls.printTitle = parametros.analitico() ? QStringLiteral("Fluxo de Caixa Analítico")
                                                      : QStringLiteral("Fluxo de Caixa");
        saida.xls.printDetail = periodoImpresso(parametros);
        saida.xls.extraSheets = [this](forms::XlsxFile& file) { escreveDiferencas(file); };
        saida.typedWorkbook(consultaDoFormato(), caminho);
        break;
    case Arquivo::Csv:
        saida.csv(consultaDoFormato(), caminho);
        break;
    case Arquivo::PlanilhaRelatorio:
        saida.workbook(caminho, [this](forms::XlsxFile& file) {
            escrevePlanilhaRelatorio(
                file, consultaDoFormato(), m_parametros,
                {nomeDaEmpresa(), m_incluirPendentes != 1, m_dadosAte},
                [this]() -> const PosicaoDeCaixa& { return posicaoEmCurso(); });
            escreveDiferencas(file);
        });
        break;
    }
}

// The sheet of the differences, in a workbook made with an earlier run to compare with.
void RelatorioFluxo::escreveDiferencas(forms::XlsxFile& file)
{
    if (const ComparacaoFluxo* c = comparacao())
        escrevePlanilhaDiferencas(file, *c, m_incluirPendentes != 1);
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

std::optional<Dinheiro> RelatorioFluxo::saldoProposto(qint64 empresaLocal, const QDate& dataBase,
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
    return Dinheiro::de(valor.asFloat());
}

} // namespace cashflow
