/*
 * Compares a daily cash-flow report with an earlier one saved as CSV and works out which figures
 * changed. leEmissao turns the file into an EmissaoFluxo and refuses damaged content with a
 * ComparacaoInvalida; verificaOpcoes then refuses a file saved with other options or without a day
 * in common. ComparacaoFluxo takes both emissions, keeps the lines their periods share and stores
 * each difference as current minus previous, from which maiores and descricao draw their output.
 * Its constructor checks neither options nor overlap, so verificaOpcoes has to pass first.
 */
#include "comparacaofluxo.h"

#include "parametros.h"
#include "value.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <map>

namespace cashflow
{

namespace
{

// These texts are matched against file content as well as shown: kTodas in the company options,
// the other two in the DATA column. Changing one makes files that hold the former text fail those
// checks.
const QString kTodas = QStringLiteral("< Todas >");
const QString kVencidos = QStringLiteral("VENCIDOS");
const QString kAVencer = QStringLiteral("A VENCER");

// A CSV of the synthetic report holds one line a day: anything near this size is not one.
constexpr qint64 kMaiorArquivo = 64 * 1024 * 1024;

QString dataTexto(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Code 0 stands for all companies. The result is kept as text so that verificaOpcoes can compare
// it directly with what the file holds.
QString empresaTexto(qint64 codigo)
{
    return codigo == 0 ? kTodas : QString::number(codigo);
}

QString simNao(bool sim)
{
    return sim ? QStringLiteral("S") : QStringLiteral("N");
}

QString nomeDoArquivo(const QString& caminho)
{
    return QFileInfo(caminho).fileName();
}

// One record of a CSV file, with the line of the file it starts on.
struct Registro {
    // Counted from 1 with the header included. A quoted field may span several lines, so the
    // record's index cannot replace it in a message.
    int linha = 0;
    QStringList campos;
};

// Splits RFC 4180 text into records; a quote left open or text right after a closing quote
// throws with the line where it happens.
std::vector<Registro> registrosDoCsv(const QString& texto, const QString& caminho)
{
    // The scan is a small state machine: entreAspas while inside a quoted field, aspasFechadas
    // from its closing quote to the next separator. The second flag also tells a field written as
    // "" from one with nothing in it.
    std::vector<Registro> registros;
    Registro atual{1, {}};
    QString campo;
    int linha = 1;
    bool entreAspas = false;
    bool aspasFechadas = false;
    const auto danificado = [&](const QString& motivo) {
        return ComparacaoInvalida(QStringLiteral("o arquivo de comparação %1 está danificado na "
                                                 "linha %2: %3")
                                      .arg(nomeDoArquivo(caminho))
                                      .arg(linha)
                                      .arg(motivo));
    };
    // Runs before the caller counts the line end, which is why the next record starts at linha +
    // 1. The closing flag is read before it is cleared: a line holding just "" is a record with
    // one empty field, while a blank line is dropped.
    const auto fechaRegistro = [&] {
        atual.campos << campo;
        // A blank line (one at the end, say) holds no record.
        const bool vazia = atual.campos.size() == 1 && campo.isEmpty() && !aspasFechadas;
        campo.clear();
        aspasFechadas = false;
        if (!vazia)
            registros.push_back(std::move(atual));
        atual = Registro{linha + 1, {}};
    };
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (entreAspas) {
            if (c == u'"') {
                // A doubled quote inside a quoted field is one literal quote, so "a""b" gives a"b;
                // the extra step of the index skips the second of the pair.
                if (i + 1 < texto.size() && texto[i + 1] == u'"') {
                    campo += c;
                    ++i;
                } else {
                    entreAspas = false;
                    aspasFechadas = true;
                }
            } else {
                // Separators and line ends are plain content here, but the line still has to be
                // counted or later messages would name the wrong one.
                if (c == u'\n')
                    ++linha;
                campo += c;
            }
            continue;
        }
        if (c == u',') {
            atual.campos << campo;
            campo.clear();
            aspasFechadas = false;
        } else if (c == u'\n' || (c == u'\r' && i + 1 < texto.size() && texto[i + 1] == u'\n')) {
            if (c == u'\r')
                ++i;
            fechaRegistro();
            ++linha;
        } else if (aspasFechadas) {
            throw danificado(QStringLiteral("texto depois das aspas que fecham um campo"));
        } else if (c == u'"' && campo.isEmpty()) {
            // A quote opens a quoted field only as its first character; in the middle of unquoted
            // text it falls to the last branch and is kept literally.
            entreAspas = true;
        } else {
            campo += c;
        }
    }
    if (entreAspas)
        throw danificado(QStringLiteral("aspas abertas até o fim do arquivo"));
    if (!campo.isEmpty() || !atual.campos.isEmpty() || aspasFechadas)
        fechaRegistro(); // a last line without its line end
    return registros;
}

// An amount as the CSV writes it: '.' as decimal point, no thousands separator.
std::optional<Dinheiro> dinheiroDoTexto(const QString& texto)
{
    static const QRegularExpression numero(
        QStringLiteral("^-?[0-9]+(\\.[0-9]+)?([eE][-+]?[0-9]+)?$"));
    if (!numero.match(texto).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double valor = texto.toDouble(&ok);
    // The exponent lets very large numbers match the pattern: "1e20" converts well but is refused
    // here, before it becomes a Dinheiro.
    if (!ok || !std::isfinite(valor) || std::fabs(valor) >= 1e15)
        return std::nullopt;
    return Dinheiro::de(valor);
}

// Just the exact capital letters count. Anything else, an empty field included, gives nullopt, so
// that the caller can name the column in its message.
std::optional<bool> simNaoDoTexto(const QString& texto)
{
    if (texto == QLatin1String("S"))
        return true;
    if (texto == QLatin1String("N"))
        return false;
    return std::nullopt;
}

// The two undated buckets ignore the day and the format, so leEmissao can pass empty ones to get
// the text that DATA must hold.
QString rotuloDaLinha(Faixa faixa, const QDate& dia, const QString& formatoDoDia)
{
    if (faixa == Faixa::Vencidos)
        return kVencidos;
    if (faixa == Faixa::AVencer)
        return kAVencer;
    return dia.toString(formatoDoDia);
}

Dinheiro absoluto(Dinheiro valor)
{
    return valor < Dinheiro() ? -valor : valor;
}

} // namespace

// The message is stored as UTF-8, so what() has to be read back as UTF-8 to keep its accents.
ComparacaoInvalida::ComparacaoInvalida(const QString& mensagem)
    : std::runtime_error(mensagem.toStdString())
{
}

// Takes over the options alone and leaves linhas empty; the rows have to be added separately
// before the emission can serve as the current side of a comparison.
EmissaoFluxo EmissaoFluxo::de(const Parametros& p)
{
    EmissaoFluxo e;
    e.empresaLocal = empresaTexto(p.empresaLocal);
    e.empresa = empresaTexto(p.empresa);
    e.inicio = p.inicio;
    e.fim = p.fim;
    e.dataBase = p.dataBase;
    e.vencidos = p.vencidos;
    e.previsaoCompras = p.previsaoCompras;
    e.previsaoGado = p.previsaoGado;
    e.previsaoComissao = p.previsaoComissao;
    e.previsaoFrete = p.previsaoFrete;
    return e;
}

// Both the names and their order count: leEmissao compares the file's header with this whole list,
// so adding, renaming or moving a column makes it refuse files saved with the former one.
QStringList colunasDaEmissao()
{
    return {QStringLiteral("SEMANA"),
            QStringLiteral("ORDEM"),
            QStringLiteral("DATA"),
            QStringLiteral("PRIMEIRA_DATA"),
            QStringLiteral("PRIMEIRA_LINHA"),
            QStringLiteral("VALOR_RECEITA"),
            QStringLiteral("VALOR_DESPESA_BRUTA"),
            QStringLiteral("VALOR_PECUARISTA"),
            QStringLiteral("VALOR_COMISSAO"),
            QStringLiteral("VALOR_FRETE"),
            QStringLiteral("VALOR_DESPESA_PENDENTE"),
            QStringLiteral("ORDEM_MOVIMENTOS"),
            QStringLiteral("VALOR_DESPESA"),
            QStringLiteral("SALDO_FINAL"),
            QStringLiteral("SALDO_DIA"),
            QStringLiteral("P_EMPRESA_LOCAL"),
            QStringLiteral("P_EMPRESA"),
            QStringLiteral("P_DATA_BASE"),
            QStringLiteral("P_DATA_INICIAL"),
            QStringLiteral("P_DATA_FINAL"),
            QStringLiteral("P_USERNAME"),
            QStringLiteral("P_SALDO_INICIAL"),
            QStringLiteral("P_INCLUI_VENCIDOS"),
            QStringLiteral("P_PREVISAO_COMPRAS"),
            QStringLiteral("P_PREVISAO_GADO"),
            QStringLiteral("P_PREVISAO_COMISSAO"),
            QStringLiteral("P_PREVISAO_FRETE")};
}

// Resolves the column positions once, so that le can be called for row after row without searching
// names. A column that is not found keeps the index -1.
LeituraDaEmissao::LeituraDaEmissao(const QStringList& colunas)
{
    // PostgreSQL hands the names back folded to lower case.
    QStringList nomes;
    for (const QString& c : colunas)
        nomes << c.toUpper();
    const auto indice = [&](const char* nome) {
        return static_cast<int>(nomes.indexOf(QLatin1String(nome)));
    };
    m_ordem = indice("ORDEM");
    m_data = indice("DATA");
    for (const ColunaFluxo& c : kColunasFluxo)
        m_valores[static_cast<size_t>(c.coluna)] = indice(c.campo);
}

LinhaDaEmissao LeituraDaEmissao::le(const std::vector<QVariant>& linha) const
{
    const auto valor = [&](int c) {
        // An index of -1 or a row that is too short yields a null QVariant instead of a read
        // outside the vector.
        return c >= 0 && c < static_cast<int>(linha.size()) ? linha[static_cast<size_t>(c)]
                                                            : QVariant();
    };
    LinhaDaEmissao l;
    // An ORDEM that matches no bucket is taken as A VENCER here, whereas leEmissao rejects the
    // file for it.
    l.faixa = faixaDaOrdem(db::variantToInteger(valor(m_ordem)), false).value_or(Faixa::AVencer);
    if (l.faixa == Faixa::Periodo)
        l.dia = db::variantToDate(valor(m_data));
    for (size_t c = 0; c < m_valores.size(); ++c)
        l.valores[c] = Dinheiro::de(db::variantToFloat(valor(m_valores[c])));
    return l;
}

EmissaoFluxo leEmissao(const QString& caminho)
{
    const QString nome = nomeDoArquivo(caminho);
    QFile arquivo(caminho);
    if (!QFileInfo(caminho).isFile())
        throw ComparacaoInvalida(
            QStringLiteral("o arquivo de comparação %1 não existe ou não é um arquivo").arg(nome));
    // Checked before the file is opened, because readAll below brings its whole content into
    // memory.
    if (arquivo.size() > kMaiorArquivo)
        throw ComparacaoInvalida(QStringLiteral("o arquivo de comparação %1 é grande demais para "
                                                "as linhas de um relatório sintético")
                                     .arg(nome));
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ComparacaoInvalida(QStringLiteral("não foi possível ler o arquivo de comparação "
                                                "%1: %2")
                                     .arg(nome, arquivo.errorString()));
    const std::vector<Registro> registros =
        registrosDoCsv(QString::fromUtf8(arquivo.readAll()), caminho);

    const QStringList colunas = colunasDaEmissao();
    if (registros.empty() || registros.front().campos != colunas)
        throw ComparacaoInvalida(
            QStringLiteral("o arquivo de comparação %1 não tem as linhas do relatório sintético "
                           "como o kalmo-fluxo as grava (--formato sintetico --saida "
                           "ARQUIVO.csv)")
                .arg(nome));
    // The options stand in the data rows, not in the header, so a file with the header alone
    // cannot be checked against the current parameters.
    if (registros.size() == 1)
        throw ComparacaoInvalida(QStringLiteral("o arquivo de comparação %1 não tem linhas: não "
                                                "diz com que opções foi gravado")
                                     .arg(nome));

    const auto coluna = [&](const char* n) {
        return static_cast<int>(colunas.indexOf(QLatin1String(n)));
    };
    // The options, which every line repeats.
    const std::vector<int> opcoes{coluna("P_EMPRESA_LOCAL"),     coluna("P_EMPRESA"),
                                  coluna("P_DATA_BASE"),         coluna("P_DATA_INICIAL"),
                                  coluna("P_DATA_FINAL"),        coluna("P_INCLUI_VENCIDOS"),
                                  coluna("P_PREVISAO_COMPRAS"),  coluna("P_PREVISAO_GADO"),
                                  coluna("P_PREVISAO_COMISSAO"), coluna("P_PREVISAO_FRETE")};
    EmissaoFluxo e;
    std::map<std::pair<int, qint64>, int> vistas; // line -> the file's line that holds it
    for (size_t r = 1; r < registros.size(); ++r) {
        const Registro& reg = registros[r];
        const auto danificado = [&](const QString& motivo) {
            return ComparacaoInvalida(QStringLiteral("o arquivo de comparação %1 está danificado "
                                                     "na linha %2: %3")
                                          .arg(nome)
                                          .arg(reg.linha)
                                          .arg(motivo));
        };
        // Must come before the first use of campo, which indexes the record by the position in the
        // full column list.
        if (reg.campos.size() != colunas.size())
            throw danificado(
                QStringLiteral("%1 campos, e não %2").arg(reg.campos.size()).arg(colunas.size()));
        const auto campo = [&](const char* n) { return reg.campos[coluna(n)]; };
        // The first data row sets the options. The later rows are compared with it as raw text, so
        // a file joined from two different reports is refused at the first row that differs.
        if (r == 1) {
            e.empresaLocal = campo("P_EMPRESA_LOCAL");
            e.empresa = campo("P_EMPRESA");
            e.dataBase = QDate::fromString(campo("P_DATA_BASE"), Qt::ISODate);
            e.inicio = QDate::fromString(campo("P_DATA_INICIAL"), Qt::ISODate);
            e.fim = QDate::fromString(campo("P_DATA_FINAL"), Qt::ISODate);
            if (!e.dataBase.isValid() || !e.inicio.isValid() || !e.fim.isValid() ||
                e.fim < e.inicio)
                throw danificado(QStringLiteral("datas do relatório inválidas"));
            // The two arrays are paired by position: a new option needs its pointer and its column
            // name at the same place in both, and its column in opcoes above.
            bool* opcao[] = {&e.vencidos, &e.previsaoCompras, &e.previsaoGado, &e.previsaoComissao,
                             &e.previsaoFrete};
            const char* nomes[] = {"P_INCLUI_VENCIDOS", "P_PREVISAO_COMPRAS", "P_PREVISAO_GADO",
                                   "P_PREVISAO_COMISSAO", "P_PREVISAO_FRETE"};
            for (size_t i = 0; i < std::size(nomes); ++i) {
                const std::optional<bool> sim = simNaoDoTexto(campo(nomes[i]));
                if (!sim)
                    throw danificado(
                        QStringLiteral("%1 não é S nem N").arg(QLatin1String(nomes[i])));
                *opcao[i] = *sim;
            }
        } else {
            for (int c : opcoes)
                if (reg.campos[c] != registros[1].campos[c])
                    throw danificado(QStringLiteral("%1 difere da primeira linha").arg(colunas[c]));
        }

        LinhaDaEmissao l;
        bool ok = false;
        // Text that is no number converts to 0 and clears ok, so ok is tested together with the
        // bucket.
        const std::optional<Faixa> faixa = faixaDaOrdem(campo("ORDEM").toLongLong(&ok), false);
        if (!ok || !faixa)
            throw danificado(QStringLiteral("ORDEM \"%1\" não é 1, 2 nem 3").arg(campo("ORDEM")));
        l.faixa = *faixa;
        const QString data = campo("DATA");
        if (l.faixa == Faixa::Periodo) {
            l.dia = QDate::fromString(data, Qt::ISODate);
            // Just a day after the end is refused. One before the start is accepted, since the
            // period's bucket may hold a late forecast that keeps its own earlier date.
            if (!l.dia.isValid() || l.dia > e.fim)
                throw danificado(QStringLiteral("DATA \"%1\" não é um dia do relatório").arg(data));
        } else if (data != rotuloDaLinha(l.faixa, {}, {})) {
            throw danificado(QStringLiteral("DATA \"%1\" não corresponde à ORDEM").arg(data));
        }
        for (const ColunaFluxo& c : kColunasFluxo) {
            const std::optional<Dinheiro> valor = dinheiroDoTexto(campo(c.campo));
            if (!valor)
                throw danificado(QStringLiteral("%1 \"%2\" não é um valor")
                                     .arg(QLatin1String(c.campo), campo(c.campo)));
            l.valores[static_cast<size_t>(c.coluna)] = *valor;
        }
        // Undated buckets use day 0, so each of them may appear once in a file, and a period day
        // once per date. A duplicate has to be refused here because the comparison would keep just
        // the last of the two.
        const std::pair<int, qint64> chave{static_cast<int>(l.faixa),
                                           l.dia.isValid() ? l.dia.toJulianDay() : 0};
        if (const auto antes = vistas.find(chave); antes != vistas.end())
            throw danificado(QStringLiteral("repete a linha %1 da linha %2")
                                 .arg(rotuloDaLinha(l.faixa, l.dia, QStringLiteral("dd/MM/yyyy")))
                                 .arg(antes->second));
        vistas.emplace(chave, reg.linha);
        e.linhas.push_back(l);
    }
    return e;
}

// Collects the differing options before throwing, so one message names them all. The base date is
// not among them: two emissions with different base dates can be compared, and descricao shows the
// earlier one's.
void verificaOpcoes(const EmissaoFluxo& anterior, const Parametros& p, const QString& caminho)
{
    const EmissaoFluxo agora = EmissaoFluxo::de(p);
    QStringList diferentes;
    const auto texto = [&](const char* opcao, const QString& antes, const QString& depois) {
        if (antes != depois)
            diferentes
                << QStringLiteral("%1 %2 (agora %3)").arg(QString::fromUtf8(opcao), antes, depois);
    };
    const auto sim = [&](const char* opcao, bool antes, bool depois) {
        texto(opcao, simNao(antes), simNao(depois));
    };
    texto("Empresa Local", anterior.empresaLocal, agora.empresaLocal);
    texto("Empresa", anterior.empresa, agora.empresa);
    sim("valores vencidos", anterior.vencidos, agora.vencidos);
    sim("previsões de compras de suprimentos", anterior.previsaoCompras, agora.previsaoCompras);
    sim("previsões de compras de gado", anterior.previsaoGado, agora.previsaoGado);
    sim("previsões de comissões", anterior.previsaoComissao, agora.previsaoComissao);
    sim("previsões de fretes", anterior.previsaoFrete, agora.previsaoFrete);
    const QString nome = nomeDoArquivo(caminho);
    if (!diferentes.isEmpty())
        throw ComparacaoInvalida(QStringLiteral("o arquivo de comparação %1 foi gravado com "
                                                "outras opções: %2")
                                     .arg(nome, diferentes.join(QStringLiteral("; "))));
    // Both ends are inclusive: periods of days 1 to 10 and 10 to 19 share day 10 and pass, while 1
    // to 10 and 11 to 20 give 10 < 11 and are refused.
    if (qMin(anterior.fim, p.fim) < qMax(anterior.inicio, p.inicio))
        throw ComparacaoInvalida(
            QStringLiteral("o período do arquivo de comparação %1 (%2 a %3) não tem dia em comum "
                           "com o do relatório (%4 a %5)")
                .arg(nome, dataTexto(anterior.inicio), dataTexto(anterior.fim), dataTexto(p.inicio),
                     dataTexto(p.fim)));
}

QString pastaDasEmissoes()
{
    // GenericDataLocation carries no application name, so different programs run by the same user
    // arrive at the same folder. The path is just composed here; the folder is not created.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/kalmo/fluxo-emissoes");
}

// Gives each model name its own file in the folder: "a/b.c" becomes modelo-a%2Fb%2Ec.csv. The name
// without a model lacks the "modelo-" prefix, so no model can take it.
QString arquivoDaEmissao(const QString& pasta, const QString& modelo)
{
    if (modelo.isEmpty())
        return pasta + QStringLiteral("/sem-modelo.csv");
    // Letters, digits and "-_~" as they are, every other byte as %XX: no "/", no dot.
    QByteArray nome = modelo.toUtf8().toPercentEncoding(QByteArray(), QByteArrayLiteral("."));
    // Encoding can triple a name's length. At the limit, 200 bytes plus the 7 of the prefix and
    // the 4 of the extension make 211; a longer name is replaced by its digest, which is 64
    // hexadecimal characters.
    if (nome.size() > 200) // a file name holds 255 bytes
        nome = QCryptographicHash::hash(modelo.toUtf8(), QCryptographicHash::Sha256).toHex();
    return pasta + QStringLiteral("/modelo-") + QString::fromLatin1(nome) + QStringLiteral(".csv");
}

QString Mudanca::texto() const
{
    // Only an increase gets its sign added here; a decrease relies on the text of the amount
    // itself.
    return QStringLiteral("%1 %2 %3")
        .arg(rotuloDaLinha(figura.linha, figura.dia, QStringLiteral("dd/MM")),
             QString::fromUtf8(colunaFluxo(figura.coluna).titulo),
             (valor > Dinheiro() ? QStringLiteral("+") : QString()) + valor.texto());
}

// The change in the day's net: income adds, the four kinds of outflow subtract. Income up 100,
// expenses up 30 and freight down 10 give 100 - 30 + 10 = 80. Differences in other columns do not
// enter.
Dinheiro DiferencaDaLinha::saldoDoDia() const
{
    using C = FiguraFluxo::Coluna;
    const auto d = [&](C c) { return diferencas[static_cast<size_t>(c)]; };
    return d(C::Receita) - d(C::Despesa) - d(C::Pecuarista) - d(C::Comissao) - d(C::Frete);
}

ComparacaoFluxo::ComparacaoFluxo(EmissaoFluxo anterior, const EmissaoFluxo& atual)
    : m_anterior(std::move(anterior))
{
    // These two flags decide whether the undated lines can be compared: what counts as overdue
    // depends on where the period starts, and what is still to fall due on where it ends.
    m_mesmoInicio = m_anterior.inicio == atual.inicio;
    m_mesmoFim = m_anterior.fim == atual.fim;
    m_inicio = qMax(m_anterior.inicio, atual.inicio);
    m_fim = qMin(m_anterior.fim, atual.fim);
    const auto comparada = [&](const LinhaDaEmissao& l) {
        switch (l.faixa) {
        case Faixa::Vencidos:
            return m_mesmoInicio;
        case Faixa::AVencer:
            return m_mesmoFim;
        case Faixa::Periodo:
            // For periods of 1 to 10 and 5 to 14, the days 5 to 10 are compared and both undated
            // lines are left out. With equal starts the lower bound is dropped, so that days dated
            // before the period are compared too.
            return (m_mesmoInicio || l.dia >= m_inicio) && l.dia <= m_fim;
        case Faixa::Vencidos5Dias:
            break;
        }
        return false;
    };
    // Keyed by the line's order in the report: its bucket, then its day.
    std::map<std::pair<int, qint64>, std::pair<ValoresDaLinha, ValoresDaLinha>> pares;
    const auto junta = [&](const EmissaoFluxo& e, bool depois) {
        for (const LinhaDaEmissao& l : e.linhas) {
            if (!comparada(l))
                continue;
            // The map creates a missing pair with zero amounts, so a line found in just one
            // emission is compared with zeros: a new day with income 50 shows +50, a vanished one
            // -50.
            auto& par =
                pares[{grafia(l.faixa).ordemDiaria, l.dia.isValid() ? l.dia.toJulianDay() : 0}];
            (depois ? par.second : par.first) = l.valores;
        }
    };
    junta(m_anterior, false);
    junta(atual, true);
    for (const auto& [chave, par] : pares) {
        DiferencaDaLinha d;
        // Turns the key back into a bucket; it has to read the same daily order numbers that
        // grafia supplied above.
        d.faixa = faixaDaOrdem(chave.first, false).value_or(Faixa::Periodo);
        if (d.faixa == Faixa::Periodo)
            d.dia = QDate::fromJulianDay(chave.second);
        bool mudou = false;
        for (size_t c = 0; c < d.diferencas.size(); ++c) {
            d.diferencas[c] = par.second[c] - par.first[c];
            // A line is kept once one of its columns differs, and then holds all its differences,
            // zeros included. The map's order leaves m_linhas sorted by bucket and day.
            mudou = mudou || d.diferencas[c] != Dinheiro();
        }
        if (mudou)
            m_linhas.push_back(d);
    }
}

std::vector<Mudanca> ComparacaoFluxo::maiores(std::size_t quantas) const
{
    std::vector<Mudanca> todas;
    for (const DiferencaDaLinha& l : m_linhas)
        for (const ColunaFluxo& c : kColunasFluxo)
            if (const Dinheiro v = l.diferencas[static_cast<size_t>(c.coluna)]; v != Dinheiro())
                todas.push_back({FiguraFluxo{l.faixa, l.dia, c.coluna}, v});
    // Sorted by size regardless of sign, so -300 comes before +200. The stable sort keeps equal
    // amounts in the order of the report's lines and, within a line, of its columns.
    std::stable_sort(todas.begin(), todas.end(), [](const Mudanca& a, const Mudanca& b) {
        return absoluto(a.valor) > absoluto(b.valor);
    });
    // Cut only when there are more changes than asked for; otherwise the list is shorter than
    // quantas, and empty when nothing changed.
    if (todas.size() > quantas)
        todas.resize(quantas);
    return todas;
}

QString ComparacaoFluxo::descricao() const
{
    QString texto = QStringLiteral("Emissão anterior: período %1 a %2, data base %3.")
                        .arg(dataTexto(m_anterior.inicio), dataTexto(m_anterior.fim),
                             dataTexto(m_anterior.dataBase));
    // Equal periods leave no line out. Otherwise the text names the common days and at most one
    // undated line, since both flags being true has already returned.
    if (m_mesmoInicio && m_mesmoFim)
        return texto + QStringLiteral(" Comparadas todas as linhas.");
    texto += QStringLiteral(" Comparados os dias de %1 a %2, comuns às duas emissões")
                 .arg(dataTexto(m_inicio), dataTexto(m_fim));
    if (m_mesmoInicio)
        texto += QStringLiteral(", e a linha VENCIDOS");
    if (m_mesmoFim)
        texto += QStringLiteral(", e a linha A VENCER");
    return texto + QLatin1Char('.');
}

} // namespace cashflow
