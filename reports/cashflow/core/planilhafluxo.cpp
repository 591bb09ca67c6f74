#include "planilhafluxo.h"

#include "query.h"
#include "xlsxfile.h"

#include <QList>
#include <algorithm>
#include <vector>
#include <xlsxwriter.h>

namespace cashflow
{

namespace
{

QString coluna(int c)
{
    QString nome;
    for (int n = c + 1; n > 0; n = (n - 1) / 26)
        nome.prepend(QChar(u'A' + (n - 1) % 26));
    return nome;
}

QString celula(int linha, int c)
{
    return coluna(c) + QString::number(linha + 1);
}

QString dataBr(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

QString periodoImpresso(const Parametros& p)
{
    return QStringLiteral("Período %1 a %2")
        .arg(p.inicio.toString(QStringLiteral("dd/MM/yyyy")),
             p.fim.toString(QStringLiteral("dd/MM/yyyy")));
}

namespace
{

// The text a money cell shows, for the width of its column.
int larguraDe(Dinheiro valor)
{
    return static_cast<int>(valor.texto().size());
}

// One sheet being written: its formats, the width each column's content needs, and the checks
// of every call.
class Folha
{
public:
    Folha(forms::XlsxFile& file, const QString& nome) : m_file(file), m_sheet(file.addSheet(nome))
    {
        lxw_workbook* wb = file.workbook();
        m_moeda = workbook_add_format(wb);
        format_set_num_format(m_moeda, "#,##0.00;[Red]-#,##0.00");
        m_moedaNegrito = workbook_add_format(wb);
        format_set_num_format(m_moedaNegrito, "#,##0.00;[Red]-#,##0.00");
        format_set_bold(m_moedaNegrito);
        m_data = file.dateFormat();
        m_negrito = workbook_add_format(wb);
        format_set_bold(m_negrito);
        m_cabecalho = workbook_add_format(wb);
        format_set_bold(m_cabecalho);
        format_set_bottom(m_cabecalho, LXW_BORDER_THIN);
        format_set_bg_color(m_cabecalho, 0xD9D9D9);
    }

    lxw_worksheet* sheet() const { return m_sheet; }

    void texto(int linha, int c, const QString& t, lxw_format* f = nullptr)
    {
        if (t.isEmpty())
            return;
        mede(c, static_cast<int>(t.size()) + (f ? 1 : 0));
        const QByteArray utf8 = t.toUtf8();
        m_file.check(worksheet_write_string(m_sheet, static_cast<lxw_row_t>(linha),
                                            static_cast<lxw_col_t>(c), utf8.constData(), f),
                     linha, c);
    }
    void moeda(int linha, int c, Dinheiro v, bool negrito = false)
    {
        mede(c, larguraDe(v));
        m_file.check(worksheet_write_number(m_sheet, static_cast<lxw_row_t>(linha),
                                            static_cast<lxw_col_t>(c), v.real(),
                                            negrito ? m_moedaNegrito : m_moeda),
                     linha, c);
    }
    // A date cell; a day before 1900 (no spreadsheet date) as its text.
    void data(int linha, int c, const QDate& d)
    {
        const std::optional<double> serial = forms::XlsxFile::serial(d);
        if (!serial) {
            texto(linha, c, dataBr(d));
            return;
        }
        mede(c, 10);
        m_file.check(worksheet_write_number(m_sheet, static_cast<lxw_row_t>(linha),
                                            static_cast<lxw_col_t>(c), *serial, m_data),
                     linha, c);
    }
    // A money formula with the value it computes from the cells written, so that a program
    // that shows a file as it comes (without recalculating it) shows the right figure.
    void formula(int linha, int c, const QString& f, Dinheiro resultado, bool negrito = false)
    {
        mede(c, larguraDe(resultado));
        const QByteArray utf8 = f.toUtf8();
        m_file.check(worksheet_write_formula_num(
                         m_sheet, static_cast<lxw_row_t>(linha), static_cast<lxw_col_t>(c),
                         utf8.constData(), negrito ? m_moedaNegrito : m_moeda, resultado.real()),
                     linha, c);
    }
    // The row's outline level (0: none).
    void nivel(int linha, int n)
    {
        if (n == 0)
            return;
        lxw_row_col_options opcoes{};
        opcoes.level = static_cast<uint8_t>(n);
        m_file.check(worksheet_set_row_opt(m_sheet, static_cast<lxw_row_t>(linha),
                                           LXW_DEF_ROW_HEIGHT, nullptr, &opcoes),
                     linha, 0);
    }
    // The heading row frozen, with an autofilter down to the grid's last row. Rows go to the
    // file as they are finished, so this comes before the first of them.
    void cabecalhos(int linha, const QStringList& titulos)
    {
        for (int c = 0; c < titulos.size(); ++c)
            texto(linha, c, titulos[c], m_cabecalho);
        worksheet_freeze_panes(m_sheet, static_cast<lxw_row_t>(linha + 1), 0);
    }
    // The autofilter over the heading and the grid, once the grid's last row is known (the
    // workbook keeps it for the end, so it may come after the rows).
    void filtro(int linha, int ultimaLinha, int colunas)
    {
        m_file.check(worksheet_autofilter(m_sheet, static_cast<lxw_row_t>(linha), 0,
                                          static_cast<lxw_row_t>(std::max(ultimaLinha, linha)),
                                          static_cast<lxw_col_t>(colunas - 1)),
                     linha, 0);
    }
    // Columns as wide as their content.
    void ajustaColunas(int colunas)
    {
        for (int c = 0; c < colunas; ++c)
            m_file.setColumnWidth(m_sheet, c, std::min(60, m_larguras.value(c, 8) + 2));
    }

    lxw_format* negrito() const { return m_negrito; }

    // Printed: landscape, one page wide, the grid's heading on every page, the report's title
    // and period in the page header and the page numbers in the footer.
    void impressao(const QString& titulo, const Parametros& p, int linhaDosTitulos)
    {
        m_file.printSetup(m_sheet, titulo, linhaDosTitulos, periodoImpresso(p));
    }

private:
    void mede(int c, int largura)
    {
        while (m_larguras.size() <= c)
            m_larguras << 0;
        m_larguras[c] = std::max(m_larguras[c], largura);
    }

    forms::XlsxFile& m_file;
    lxw_worksheet* m_sheet;
    lxw_format* m_moeda;
    lxw_format* m_moedaNegrito;
    lxw_format* m_data;
    lxw_format* m_negrito;
    lxw_format* m_cabecalho;
    QList<int> m_larguras;
};

// The block above the grid: title, company, period, base date and the opening balance (the
// defined name SaldoInicial, which the balances start from). Returns the heading row.
int escreveTopo(Folha& f, forms::XlsxFile& file, const Parametros& p, const CabecalhoPlanilha& cab,
                const QString& titulo)
{
    f.texto(0, 0, titulo, f.negrito());
    f.texto(1, 0, QStringLiteral("Empresa"));
    f.texto(1, 1, cab.empresa);
    f.texto(2, 0, QStringLiteral("Período"));
    f.data(2, 1, p.inicio);
    f.data(2, 2, p.fim);
    f.texto(3, 0, QStringLiteral("Data Base"));
    f.data(3, 1, p.dataBase);
    f.texto(4, 0, QStringLiteral("Saldo Disponível"));
    f.moeda(4, 1, p.saldoInicial);
    const QByteArray nome = QStringLiteral("=%1!$B$5").arg(QStringLiteral("Fluxo")).toUtf8();
    file.check(workbook_define_name(file.workbook(), "SaldoInicial", nome.constData()), 4, 1);
    return 6;
}

void propriedades(forms::XlsxFile& file, const Parametros& p, const CabecalhoPlanilha& cab,
                  const QString& titulo)
{
    const QByteArray t = titulo.toUtf8();
    const QByteArray empresa = cab.empresa.toUtf8();
    const QByteArray assunto = QStringLiteral("Período %1 a %2, data base %3")
                                   .arg(dataBr(p.inicio), dataBr(p.fim), dataBr(p.dataBase))
                                   .toUtf8();
    const QByteArray dadosAte = cab.dadosAte.toUtf8();
    lxw_doc_properties props{};
    props.title = const_cast<char*>(t.constData());
    props.company = const_cast<char*>(empresa.constData());
    props.subject = const_cast<char*>(assunto.constData());
    if (!dadosAte.isEmpty())
        props.comments = const_cast<char*>(dadosAte.constData());
    file.check(workbook_set_properties(file.workbook(), &props), 0, 0);
    if (!dadosAte.isEmpty()) {
        const QByteArray quando = cab.dadosAte.section(QLatin1Char(' '), 2).toUtf8();
        file.check(
            workbook_set_custom_property_string(file.workbook(), "Dados até", quando.constData()),
            0, 0);
    }
    const auto dia = [&](const char* nome, const QDate& d) {
        lxw_datetime quando{d.year(), d.month(), d.day(), 0, 0, 0};
        file.check(workbook_set_custom_property_datetime(file.workbook(), nome, &quando), 0, 0);
    };
    dia("Início do período", p.inicio);
    dia("Fim do período", p.fim);
    dia("Data base", p.dataBase);
}

// A money column of the row the query stands on, read as money once.
Dinheiro valor(db::Query& q, int c)
{
    return c < 0 ? Dinheiro() : Dinheiro::de(q.field(c).asFloat());
}

// The row the query stands on, as the cash position reads it.
MovimentoDaLinha movimento(db::Query& q, const LeituraDaPosicao& leitura)
{
    return leitura.le([&](int c) { return c < 0 ? QVariant() : q.field(c).value(); });
}

// The position's line of a row: its rows have all passed into the position once the query
// stands on it (a day of the daily query) or on the next line's first row.
const LinhaDeCaixa& linhaDe(const PosicaoDeCaixa& posicao, const MovimentoDaLinha& m)
{
    static const LinhaDeCaixa nenhuma;
    const LinhaDeCaixa* l = posicao.linha(m.faixa, m.dia);
    return l ? *l : nenhuma;
}

void sintetico(forms::XlsxFile& file, db::Query& q, const Parametros& p,
               const CabecalhoPlanilha& cab, const PosicaoEmCurso& posicao)
{
    const QString titulo = QStringLiteral("Fluxo de Caixa");
    Folha f(file, QStringLiteral("Fluxo"));
    const int cabecalho = escreveTopo(f, file, p, cab, titulo);
    QStringList titulos{QStringLiteral("Data"),           QStringLiteral("Sem"),
                        QStringLiteral("Contas Receber"), QStringLiteral("Contas Pagar"),
                        QStringLiteral("Pecuarista"),     QStringLiteral("Comissões"),
                        QStringLiteral("Fretes"),         QStringLiteral("Saldo do Dia"),
                        QStringLiteral("Saldo Atual")};
    if (cab.comPendentes)
        titulos << QStringLiteral("Ag. Aprovação");
    f.cabecalhos(cabecalho, titulos);

    const int cData = q.columnIndex(QStringLiteral("DATA"));
    const int cSemana = q.columnIndex(QStringLiteral("SEMANA"));
    const int cValores[] = {q.columnIndex(QStringLiteral("VALOR_RECEITA")),
                            q.columnIndex(QStringLiteral("VALOR_DESPESA")),
                            q.columnIndex(QStringLiteral("VALOR_PECUARISTA")),
                            q.columnIndex(QStringLiteral("VALOR_COMISSAO")),
                            q.columnIndex(QStringLiteral("VALOR_FRETE"))};
    const int cPendente = q.columnIndex(QStringLiteral("VALOR_DESPESA_PENDENTE"));

    int linha = cabecalho + 1;
    const int primeira = linha;
    // What the formulas compute: the columns' totals (receipts, the four expenses, the day's net,
    // awaiting approval), and the running balance of the cash position.
    Dinheiro totais[7];
    Dinheiro saldo = p.saldoInicial;
    const LeituraDaPosicao leitura(q, false);
    // The period's days, the chart's categories: the overdue and the "A VENCER" lines are no
    // days of the balance line.
    int primeiroDia = -1, ultimoDia = -1;
    for (q.first(); !q.eof(); q.next(), ++linha) {
        const MovimentoDaLinha m = movimento(q, leitura);
        if (m.faixa == Faixa::Periodo) {
            f.data(linha, 0, m.dia);
            if (primeiroDia < 0)
                primeiroDia = linha;
            ultimoDia = linha;
        } else {
            f.texto(linha, 0, q.field(cData).asText());
        }
        f.texto(linha, 1, q.field(cSemana).asText());
        for (int i = 0; i < 5; ++i) {
            const Dinheiro v = valor(q, cValores[i]);
            f.moeda(linha, 2 + i, v);
            totais[i] += v;
        }
        // The day's net: receipts less every counted expense column.
        const LinhaDeCaixa& l = linhaDe(posicao(), m);
        totais[5] += l.liquido();
        saldo = l.saldo;
        f.formula(linha, 7,
                  QStringLiteral("=%1-%2-%3-%4-%5")
                      .arg(celula(linha, 2), celula(linha, 3), celula(linha, 4), celula(linha, 5),
                           celula(linha, 6)),
                  l.liquido());
        f.formula(linha, 8,
                  linha == primeira
                      ? QStringLiteral("=SaldoInicial+%1").arg(celula(linha, 7))
                      : QStringLiteral("=%1+%2").arg(celula(linha - 1, 8), celula(linha, 7)),
                  saldo);
        if (cab.comPendentes) {
            const Dinheiro v = valor(q, cPendente);
            f.moeda(linha, 9, v);
            totais[6] += v;
        }
    }
    const int ultima = linha - 1;
    f.filtro(cabecalho, ultima, static_cast<int>(titulos.size()));

    // Totals of the amount columns; the running balance's is the last line's.
    f.texto(linha, 0, QStringLiteral("TOTAL"), f.negrito());
    const auto soma = [&](int c) {
        return ultima < primeira
                   ? QStringLiteral("=0")
                   : QStringLiteral("=SUM(%1:%2)").arg(celula(primeira, c), celula(ultima, c));
    };
    for (int c = 2; c <= 7; ++c)
        f.formula(linha, c, soma(c), totais[c - 2], true);
    f.formula(linha, 8,
              ultima < primeira ? QStringLiteral("=SaldoInicial")
                                : QStringLiteral("=%1").arg(celula(ultima, 8)),
              saldo, true);
    if (cab.comPendentes)
        f.formula(linha, 9, soma(9), totais[6], true);
    f.ajustaColunas(static_cast<int>(titulos.size()));
    f.impressao(titulo, p, cabecalho);

    // The running balance day by day, as a native chart beside the grid: the period's days,
    // read as dates.
    if (primeiroDia >= 0) {
        lxw_chart* grafico = workbook_add_chart(file.workbook(), LXW_CHART_LINE);
        const QByteArray categorias =
            QStringLiteral("=Fluxo!$A$%1:$A$%2").arg(primeiroDia + 1).arg(ultimoDia + 1).toUtf8();
        const QByteArray valores =
            QStringLiteral("=Fluxo!$I$%1:$I$%2").arg(primeiroDia + 1).arg(ultimoDia + 1).toUtf8();
        lxw_chart_series* serie =
            chart_add_series(grafico, categorias.constData(), valores.constData());
        chart_series_set_name(serie, "Saldo Atual");
        chart_title_set_name(grafico, "Saldo dia a dia");
        chart_legend_set_position(grafico, LXW_CHART_LEGEND_NONE);
        chart_axis_set_num_format(grafico->x_axis, "dd/mm/yyyy");
        chart_axis_set_num_format(grafico->y_axis, "#,##0.00;[Red]-#,##0.00");
        file.check(worksheet_insert_chart(f.sheet(), static_cast<lxw_row_t>(cabecalho),
                                          static_cast<lxw_col_t>(titulos.size() + 1), grafico),
                   cabecalho, static_cast<int>(titulos.size()) + 1);
    }
}

void analitico(forms::XlsxFile& file, db::Query& q, const Parametros& p,
               const CabecalhoPlanilha& cab, const PosicaoEmCurso& posicao)
{
    const QString titulo = QStringLiteral("Fluxo de Caixa Analítico");
    Folha f(file, QStringLiteral("Fluxo"));
    const int cabecalho = escreveTopo(f, file, p, cab, titulo);
    const QStringList titulos{QStringLiteral("Data"),          QStringLiteral("Documento"),
                              QStringLiteral("Entidade"),      QStringLiteral("Tipo"),
                              QStringLiteral("Empresa"),       QStringLiteral("Contas Receber"),
                              QStringLiteral("Contas Pagar"),  QStringLiteral("Pecuarista"),
                              QStringLiteral("Comissões"),     QStringLiteral("Fretes"),
                              QStringLiteral("Ag. Aprovação"), QStringLiteral("Saldo")};
    constexpr int kPrimeiraMoeda = 5, kPendente = 10, kSaldo = 11;

    const int cRotulo = q.columnIndex(QStringLiteral("DESCRICAO_DATA"));
    // The grid: each document and each date group's subtotal row, in one reading of the rows.
    f.cabecalhos(cabecalho, titulos);
    const int cData = q.columnIndex(QStringLiteral("DATA"));
    const int cDocumento = q.columnIndex(QStringLiteral("DOCUMENTO"));
    const int cEntidade = q.columnIndex(QStringLiteral("NOME_ENTIDADE"));
    const int cTipo = q.columnIndex(QStringLiteral("TIPO"));
    const int cEmpresa = q.columnIndex(QStringLiteral("CODIGO_EMPRESA"));
    const int cValores[] = {q.columnIndex(QStringLiteral("VALOR_RECEITA")),
                            q.columnIndex(QStringLiteral("VALOR_DESPESA")),
                            q.columnIndex(QStringLiteral("VALOR_PECUARISTA")),
                            q.columnIndex(QStringLiteral("VALOR_COMISSAO")),
                            q.columnIndex(QStringLiteral("VALOR_FRETE")),
                            q.columnIndex(QStringLiteral("VALOR_DESPESA_PENDENTE"))};

    int linha = cabecalho + 1;
    const int primeira = linha;
    int inicioGrupo = linha;
    int subtotalAnterior = -1;
    QString rotulo;
    MovimentoDaLinha grupo; // the bucket and day of the date group under way
    Dinheiro saldo = p.saldoInicial;
    const LeituraDaPosicao leitura(q, true);
    // The amount columns' sums: of the date group under way, and of every document.
    Dinheiro doGrupo[6];
    Dinheiro totais[6];
    // A date group's subtotal row: the sums of its rows, and the balance carried from the
    // previous group's (or the opening balance) plus the group's receipts less its counted
    // expenses; the awaiting-approval column never enters the balance.
    const auto fechaGrupo = [&] {
        f.texto(linha, 0,
                QStringLiteral("Total ") +
                    (grupo.faixa == Faixa::Periodo ? dataBr(grupo.dia) : rotulo),
                f.negrito());
        for (int c = kPrimeiraMoeda; c <= kPendente; ++c)
            f.formula(linha, c,
                      QStringLiteral("=SUBTOTAL(9,%1:%2)")
                          .arg(celula(inicioGrupo, c), celula(linha - 1, c)),
                      doGrupo[c - kPrimeiraMoeda], true);
        for (Dinheiro& soma : doGrupo)
            soma = Dinheiro();
        saldo = linhaDe(posicao(), grupo).saldo;
        const QString anterior = subtotalAnterior < 0 ? QStringLiteral("SaldoInicial")
                                                      : celula(subtotalAnterior, kSaldo);
        f.formula(linha, kSaldo,
                  QStringLiteral("=%1+%2-%3-%4-%5-%6")
                      .arg(anterior, celula(linha, 5), celula(linha, 6), celula(linha, 7),
                           celula(linha, 8), celula(linha, 9)),
                  saldo, true);
        subtotalAnterior = linha;
        ++linha;
    };

    for (q.first(); !q.eof(); q.next()) {
        const QString r = q.field(cRotulo).asText();
        if (linha != primeira && r != rotulo) {
            fechaGrupo();
            inicioGrupo = linha;
        }
        rotulo = r;
        grupo = movimento(q, leitura);
        f.nivel(linha, 1);
        f.data(linha, 0, q.field(cData).asDate());
        f.texto(linha, 1, q.field(cDocumento).asText());
        f.texto(linha, 2, q.field(cEntidade).asText());
        f.texto(linha, 3, q.field(cTipo).asText());
        f.texto(linha, 4, q.field(cEmpresa).asText());
        for (int i = 0; i < 6; ++i) {
            const Dinheiro v = valor(q, cValores[i]);
            f.moeda(linha, kPrimeiraMoeda + i, v);
            doGrupo[i] += v;
            totais[i] += v;
        }
        ++linha;
    }
    if (linha != primeira)
        fechaGrupo();
    const int ultima = linha - 1;
    f.filtro(cabecalho, ultima, static_cast<int>(titulos.size()));

    // Grand total: SUBTOTAL leaves the groups' subtotals out.
    f.texto(linha, 0, QStringLiteral("TOTAL"), f.negrito());
    for (int c = kPrimeiraMoeda; c <= kPendente; ++c)
        f.formula(
            linha, c,
            ultima < primeira
                ? QStringLiteral("=0")
                : QStringLiteral("=SUBTOTAL(9,%1:%2)").arg(celula(primeira, c), celula(ultima, c)),
            totais[c - kPrimeiraMoeda], true);
    f.formula(linha, kSaldo,
              subtotalAnterior < 0 ? QStringLiteral("=SaldoInicial")
                                   : QStringLiteral("=%1").arg(celula(subtotalAnterior, kSaldo)),
              saldo, true);
    f.ajustaColunas(static_cast<int>(titulos.size()));
    f.impressao(titulo, p, cabecalho);
    // The outline's buttons sit on the subtotal rows, below their groups.
    worksheet_outline_settings(f.sheet(), LXW_TRUE, LXW_TRUE, LXW_TRUE, LXW_FALSE);
}

} // namespace

void escrevePlanilhaRelatorio(forms::XlsxFile& file, db::Query& consulta, const Parametros& p,
                              const CabecalhoPlanilha& cabecalho, const PosicaoEmCurso& posicao)
{
    if (!consulta.isActive()) // read once, as it comes: the rows stream
        consulta.open(db::Query::FetchMode::ForwardOnly);
    propriedades(file, p, cabecalho,
                 p.analitico() ? QStringLiteral("Fluxo de Caixa Analítico")
                               : QStringLiteral("Fluxo de Caixa"));
    if (p.analitico())
        analitico(file, consulta, p, cabecalho, posicao);
    else
        sintetico(file, consulta, p, cabecalho, posicao);
}

void escrevePlanilhaDiferencas(forms::XlsxFile& file, const ComparacaoFluxo& comparacao,
                               bool comPendentes)
{
    Folha folha(file, QStringLiteral("Diferenças"));
    folha.texto(0, 0, QStringLiteral("Diferenças em relação à emissão anterior"), folha.negrito());
    folha.texto(1, 0, comparacao.descricao());
    std::vector<const ColunaFluxo*> colunas;
    for (const ColunaFluxo& c : kColunasFluxo)
        if (comPendentes || c.coluna != FiguraFluxo::Coluna::Pendente)
            colunas.push_back(&c);
    QStringList titulos{QStringLiteral("Data")};
    for (const ColunaFluxo* c : colunas)
        titulos << QString::fromUtf8(c->titulo);
    titulos << QStringLiteral("Saldo do Dia");
    const int linhaDosTitulos = 3;
    folha.cabecalhos(linhaDosTitulos, titulos);
    int linha = linhaDosTitulos;
    for (const DiferencaDaLinha& d : comparacao.linhas()) {
        ++linha;
        if (d.faixa == Faixa::Periodo)
            folha.data(linha, 0, d.dia);
        else
            folha.texto(linha, 0,
                        d.faixa == Faixa::Vencidos ? QStringLiteral("VENCIDOS")
                                                   : QStringLiteral("A VENCER"));
        int c = 1;
        for (const ColunaFluxo* coluna : colunas)
            folha.moeda(linha, c++, d.diferencas[static_cast<size_t>(coluna->coluna)]);
        folha.moeda(linha, c, d.saldoDoDia());
    }
    linha += 2;
    folha.texto(linha, 0, QStringLiteral("Maiores mudanças"), folha.negrito());
    const std::vector<Mudanca> maiores = comparacao.maiores();
    if (maiores.empty())
        folha.texto(++linha, 0, QStringLiteral("Nenhuma diferença nas linhas comparadas."));
    for (const Mudanca& m : maiores) {
        ++linha;
        if (m.figura.linha == Faixa::Periodo)
            folha.data(linha, 0, m.figura.dia);
        else
            folha.texto(linha, 0,
                        m.figura.linha == Faixa::Vencidos ? QStringLiteral("VENCIDOS")
                                                          : QStringLiteral("A VENCER"));
        folha.texto(linha, 1, QString::fromUtf8(colunaFluxo(m.figura.coluna).titulo));
        folha.moeda(linha, 2, m.valor);
    }
    folha.ajustaColunas(static_cast<int>(titulos.size()));
}

} // namespace cashflow
