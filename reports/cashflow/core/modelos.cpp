/*
 * Keeps sets of report options in an INI file and turns them to and from the report's parameters.
 * A Modelo is made from Parametros with dates relative to a given day, written out as a map of
 * text values, and later read back, checked and applied. ModelosFluxo opens the file anew for each
 * operation and rewrites the whole array of sets on every change, working on the raw maps so that
 * entries it cannot interpret survive. Reading problems come back as text, while a failed write
 * throws ErroModelos.
 */
#include "modelos.h"

#include "decimal.h"
#include "valores.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

namespace cashflow
{

namespace
{

// Group and key names as they stand in users' files: changing one makes what is already saved
// under it unreadable.
const QString kModelos = QStringLiteral("modelos");
const QString kUltimo = QStringLiteral("ultimo");
const QString kNome = QStringLiteral("nome");
const QString kModeloEscolhido = QStringLiteral("modelo"); // in [ultimo]: the set chosen then

// Spelled without the accent; Leitor::simNao accepts exactly these two words.
QString sim(bool valor)
{
    return valor ? QStringLiteral("sim") : QStringLiteral("nao");
}

// A copy of a text in memory of its own. QSettings keeps what it was given in a cache that lives
// as long as the process, and a literal's text lives in this library, which the host unloads
// when it closes the plug-in: a cached literal would then point into unmapped memory.
QString propria(const QString& texto)
{
    // Building from pointer and size copies the characters; a plain QString copy would go on
    // sharing the literal's data.
    return QString(texto.constData(), texto.size());
}
QVariant propria(const QVariant& valor)
{
    // Values that are not strings, such as a list QSettings read from the file, pass through
    // unchanged.
    return valor.typeId() == QMetaType::QString ? QVariant(propria(valor.toString())) : valor;
}

// A value of the file as text: QSettings reads an unquoted list "a,b" as a list.
QString texto(const QVariant& valor)
{
    // Joined again, "compras,gado" reaches Previsoes::le as the one text it was in the file.
    if (valor.typeId() == QMetaType::QStringList)
        return valor.toStringList().join(QLatin1Char(','));
    return valor.toString().trimmed();
}

// Reads an entry's values one by one; the first problem found is kept.
class Leitor
{
public:
    // Keeps a reference to the map, which must outlive the reader.
    explicit Leitor(const QVariantMap& valores) : m_valores(valores) {}
    QString erro;

    bool tem(const QString& chave) const { return m_valores.contains(chave); }

    QString texto(const QString& chave) const { return cashflow::texto(m_valores.value(chave)); }

    // Later refusals are dropped, so the message names the first bad key in the order Modelo::le
    // reads them. The value shown is cut to 60 characters.
    void recusa(const QString& chave, const QString& esperado)
    {
        if (erro.isEmpty())
            erro = QStringLiteral("%1 inválido: \"%2\" (esperado: %3)")
                       .arg(chave, texto(chave).left(60), esperado);
    }

    // A missing key leaves the target at its default without error, so entries lacking an option
    // still load. The words are matched exactly, in lower case.
    void simNao(const QString& chave, bool& alvo)
    {
        if (!tem(chave))
            return;
        const QString v = texto(chave);
        if (v == QLatin1String("sim") || v == QLatin1String("nao"))
            alvo = v == QLatin1String("sim");
        else
            recusa(chave, QStringLiteral("sim ou nao"));
    }

    // On a refused value the target keeps what it had, and only erro tells that something was
    // wrong.
    void data(const QString& chave, DataRelativa& alvo)
    {
        if (!tem(chave))
            return;
        if (const std::optional<DataRelativa> d = DataRelativa::le(texto(chave)))
            alvo = *d;
        else
            recusa(chave, QStringLiteral("hoje, hoje + N ou hoje - N"));
    }

    std::optional<qint64> empresa(const QString& chave)
    {
        // Nine digits at most, so the conversion cannot overflow; signs and blank text are
        // refused.
        static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,9}$"));
        if (digitos.match(texto(chave)).hasMatch())
            return texto(chave).toLongLong();
        recusa(chave, QStringLiteral("código de empresa, 0 para todas"));
        return std::nullopt;
    }

    // One of the choices of a table, by the word kalmo-fluxo's option takes.
    template <typename Valor, size_t N>
    void escolha(const QString& chave, const Opcao<Valor> (&tabela)[N], Valor& alvo)
    {
        // As with the other readers, a missing key keeps the default.
        if (!tem(chave))
            return;
        if (const std::optional<Valor> v = opcaoDaPalavra(tabela, texto(chave)))
            alvo = *v;
        else
            recusa(chave, palavrasDe(tabela));
    }

private:
    const QVariantMap& m_valores;
};

} // namespace

// One unknown word refuses the whole list instead of dropping that word. An empty item counts as
// unknown, so "compras,,gado" and a trailing comma are refused, while a repeated word does no
// harm.
std::optional<Previsoes> Previsoes::le(const QString& lista)
{
    Previsoes p;
    if (lista.trimmed().isEmpty())
        return p;
    for (const QString& bruta : lista.split(QLatin1Char(','))) {
        const QString palavra = bruta.trimmed().toLower();
        if (palavra == QLatin1String("compras"))
            p.compras = true;
        else if (palavra == QLatin1String("gado"))
            p.gado = true;
        else if (palavra == QLatin1String("comissoes"))
            p.comissao = true;
        else if (palavra == QLatin1String("fretes"))
            p.frete = true;
        else
            return std::nullopt;
    }
    return p;
}

// Words come out in a fixed order whatever order was read: "fretes,compras" is written back as
// "compras,fretes". With no forecast the text is empty, which le reads as none.
QString Previsoes::texto() const
{
    QStringList palavras;
    if (compras)
        palavras << QStringLiteral("compras");
    if (gado)
        palavras << QStringLiteral("gado");
    if (comissao)
        palavras << QStringLiteral("comissoes");
    if (frete)
        palavras << QStringLiteral("fretes");
    return palavras.join(QLatin1Char(','));
}

// The sign is written apart from the absolute value, in the form le accepts: -5 gives "hoje - 5".
QString DataRelativa::texto() const
{
    if (dias == 0)
        return QStringLiteral("hoje");
    return QStringLiteral("hoje %1 %2")
        .arg(dias > 0 ? QLatin1Char('+') : QLatin1Char('-'))
        .arg(std::abs(dias));
}

DataRelativa DataRelativa::de(const QDate& data, const QDate& hoje)
{
    // Negative for a date before hoje: from the 10th to the 7th is -3.
    return {static_cast<int>(hoje.daysTo(data))};
}

std::optional<DataRelativa> DataRelativa::le(const QString& texto)
{
    // The sign and number are optional together, so "hoje" alone matches and "hoje +" does not.
    // Five digits at most keep toInt within range.
    static const QRegularExpression forma(QStringLiteral("^hoje(?:\\s*([+-])\\s*([0-9]{1,5}))?$"));
    const QRegularExpressionMatch m = forma.match(texto.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // No sign captured means the text was just "hoje".
    if (m.captured(1).isEmpty())
        return DataRelativa{0};
    const int dias = m.captured(2).toInt();
    return DataRelativa{m.captured(1) == QLatin1String("-") ? -dias : dias};
}

Modelo Modelo::de(const QString& nome, const Parametros& p, const QDate& hoje)
{
    Modelo m;
    m.nome = nome;
    m.empresa = p.empresa;
    m.empresaLocal = p.empresaLocal;
    m.inicio = DataRelativa::de(p.inicio, hoje);
    m.fim = DataRelativa::de(p.fim, hoje);
    m.dataBase = DataRelativa::de(p.dataBase, hoje);
    // Copies every field of the shared base Escolhas at once. An option added there passes through
    // de and aplica by itself, but needs its own line in valores and in le to reach the file.
    static_cast<Escolhas&>(m) = p;
    return m;
}

void Modelo::aplica(Parametros& p, const QDate& hoje) const
{
    p.empresa = empresa;
    // Without a saved local company the one already in p stays, so the set follows the session's.
    if (empresaLocal)
        p.empresaLocal = *empresaLocal;
    p.inicio = inicio.em(hoje);
    p.fim = fim.em(hoje);
    p.dataBase = dataBase.em(hoje);
    static_cast<Escolhas&>(p) = *this;
}

// Each key and spelling here must match what Modelo::le reads, as a key it does not know would be
// ignored without a word.
QVariantMap Modelo::valores() const
{
    // Filled by position, so the order must follow the fields of Previsoes.
    const Previsoes previsoes{previsaoCompras, previsaoGado, previsaoComissao, previsaoFrete};
    QVariantMap v{
        {kNome, nome},
        {QStringLiteral("formato"), QString::fromLatin1(opcao(kFormatos, formato).palavra)},
        {QStringLiteral("ordenacao"), QString::fromLatin1(opcao(kOrdenacoes, ordenacao).palavra)},
        {QStringLiteral("resumo-grupo"), sim(resumoGrupo)},
        {QStringLiteral("empresa"), QString::number(empresa)},
        {QStringLiteral("inicio"), inicio.texto()},
        {QStringLiteral("fim"), fim.texto()},
        {QStringLiteral("data-base"), dataBase.texto()},
        {QStringLiteral("vencidos"), sim(vencidos)},
        {QStringLiteral("previsoes"), previsoes.texto()},
        {QStringLiteral("saldo-minimo"), decimal::fixed(saldoMinimo.real(), 2)},
        {QStringLiteral("grafico"), sim(grafico)},
    };
    // Written only when set; a missing key is how le learns that there is none.
    if (empresaLocal)
        v.insert(QStringLiteral("empresa-local"), QString::number(*empresaLocal));
    return v;
}

// Starts from the defaults and goes through every key even after a problem. The result is returned
// in either case and may be half filled, so callers must look at erro before using it.
Modelo Modelo::le(const QVariantMap& valores, QString& erro)
{
    Modelo m;
    Leitor l(valores);
    m.nome = l.texto(kNome);
    l.escolha(QStringLiteral("formato"), kFormatos, m.formato);
    l.escolha(QStringLiteral("ordenacao"), kOrdenacoes, m.ordenacao);
    l.simNao(QStringLiteral("resumo-grupo"), m.resumoGrupo);
    // The 0 only fills the field after a refusal; by then erro is set and the entry is rejected.
    if (l.tem(QStringLiteral("empresa")))
        m.empresa = l.empresa(QStringLiteral("empresa")).value_or(0);
    if (l.tem(QStringLiteral("empresa-local")))
        m.empresaLocal = l.empresa(QStringLiteral("empresa-local"));
    l.data(QStringLiteral("inicio"), m.inicio);
    l.data(QStringLiteral("fim"), m.fim);
    l.data(QStringLiteral("data-base"), m.dataBase);
    l.simNao(QStringLiteral("vencidos"), m.vencidos);
    l.simNao(QStringLiteral("grafico"), m.grafico);
    if (l.tem(QStringLiteral("previsoes"))) {
        if (const std::optional<Previsoes> p =
                Previsoes::le(l.texto(QStringLiteral("previsoes")))) {
            m.previsaoCompras = p->compras;
            m.previsaoGado = p->gado;
            m.previsaoComissao = p->comissao;
            m.previsaoFrete = p->frete;
        } else {
            l.recusa(QStringLiteral("previsoes"),
                     QStringLiteral("lista de compras, gado, comissoes, fretes"));
        }
    }
    if (l.tem(QStringLiteral("saldo-minimo"))) {
        bool ok = false;
        // The number is converted before ok is tested, so valor may be used only once both ok and
        // the limit hold.
        const Dinheiro valor = Dinheiro::de(l.texto(QStringLiteral("saldo-minimo")).toDouble(&ok));
        if (ok && valorNoLimite(valor))
            m.saldoMinimo = valor;
        else
            l.recusa(QStringLiteral("saldo-minimo"),
                     QStringLiteral("valor como 1234.56, até 9999999999999.99"));
    }
    // Offsets from the same day can be compared directly. Defaults take part too: an entry with
    // "hoje + 40" as inicio and no fim is refused, as fim stays at 30. An earlier problem has
    // priority, since a refused date would leave a default here and make this message misleading.
    if (m.fim.dias < m.inicio.dias && l.erro.isEmpty())
        l.erro = QStringLiteral("o fim (%1) vem antes do início (%2)")
                     .arg(m.fim.texto(), m.inicio.texto());
    // Assigned even when empty, which clears whatever the caller's string held.
    erro = l.erro;
    return m;
}

QString ModelosFluxo::arquivoPadrao()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/kalmo/fluxo-modelos.ini");
}

ModelosFluxo::ModelosFluxo(QString arquivo) : m_arquivo(std::move(arquivo)) {}

// Returns the entries as stored, unchecked. grava and remove build on this rather than on le,
// because rewriting only the usable sets would erase the damaged ones.
std::vector<QVariantMap> ModelosFluxo::entradas() const
{
    QSettings s(m_arquivo, QSettings::IniFormat);
    std::vector<QVariantMap> lista;
    const int n = s.beginReadArray(kModelos);
    for (int i = 0; i < n; ++i) {
        s.setArrayIndex(i);
        QVariantMap valores;
        for (const QString& chave : s.childKeys())
            valores.insert(chave, s.value(chave));
        lista.push_back(valores);
    }
    s.endArray();
    return lista;
}

void ModelosFluxo::gravaEntradas(const std::vector<QVariantMap>& lista)
{
    // The folder may not exist yet when the first set is saved.
    QDir().mkpath(QFileInfo(m_arquivo).absolutePath());
    QSettings s(m_arquivo, QSettings::IniFormat);
    // The old array goes first; otherwise a shorter list, or an entry that lost an optional key
    // such as empresa-local, would leave old values behind. The [ultimo] group is not touched.
    s.remove(kModelos);
    s.beginWriteArray(kModelos, static_cast<int>(lista.size()));
    for (size_t i = 0; i < lista.size(); ++i) {
        s.setArrayIndex(static_cast<int>(i));
        for (auto it = lista[i].cbegin(); it != lista[i].cend(); ++it)
            s.setValue(propria(it.key()), propria(it.value()));
    }
    s.endArray();
    // Writes now, so that status() can report a failure; left to the destructor, it would go
    // unnoticed.
    s.sync();
    if (s.status() != QSettings::NoError)
        throw ErroModelos(
            QStringLiteral("Não foi possível gravar os modelos em %1.").arg(m_arquivo));
}

ModelosFluxo::Leitura ModelosFluxo::le() const
{
    Leitura leitura;
    const std::vector<QVariantMap> lista = entradas();
    for (size_t i = 0; i < lista.size(); ++i) {
        QString erro;
        Modelo m = Modelo::le(lista[i], erro);
        // Replaces any other problem, as an entry without a name could not be found or chosen
        // anyway.
        if (m.nome.isEmpty())
            erro = QStringLiteral("sem nome");
        // Compared only with the sets already accepted: the first usable one keeps the name, and a
        // damaged entry does not reserve it.
        const bool repetido =
            erro.isEmpty() && std::any_of(leitura.modelos.begin(), leitura.modelos.end(),
                                          [&](const Modelo& o) { return o.nome == m.nome; });
        if (repetido)
            erro = QStringLiteral("nome repetido");
        // Positions in the messages count from 1. The last three texts go in with a single arg
        // call, so a "%1" inside a name is not taken for a place marker.
        if (erro.isEmpty())
            leitura.modelos.push_back(std::move(m));
        else
            leitura.problemas << QStringLiteral("Modelo %1%2 ignorado em %3: %4")
                                     .arg(i + 1)
                                     .arg(m.nome.isEmpty()
                                              ? QString()
                                              : QStringLiteral(" (\"%1\")").arg(m.nome),
                                          m_arquivo, erro);
    }
    return leitura;
}

std::optional<Modelo> ModelosFluxo::procura(const QString& nome, QString& erro) const
{
    const Leitura leitura = le();
    for (const Modelo& m : leitura.modelos)
        if (m.nome == nome)
            return m;
    // Looks for the name in the form le writes it, brackets, quotes and surrounding spaces
    // included. Changing the wording there without changing it here would report a damaged set as
    // missing.
    const auto danificado =
        std::find_if(leitura.problemas.begin(), leitura.problemas.end(), [&](const QString& p) {
            return p.contains(QStringLiteral(" (\"%1\") ").arg(nome));
        });
    erro = danificado != leitura.problemas.end()
               ? *danificado
               : QStringLiteral("Não há modelo \"%1\" em %2.").arg(nome, m_arquivo);
    return std::nullopt;
}

void ModelosFluxo::grava(const Modelo& modelo)
{
    std::vector<QVariantMap> lista = entradas();
    // Names are compared through texto(), as le reads them, so a name with a comma that QSettings
    // returned as a list still matches. A damaged entry of that name matches too and is replaced.
    const auto mesmo = std::find_if(lista.begin(), lista.end(), [&](const QVariantMap& e) {
        return texto(e.value(kNome)) == modelo.nome;
    });
    // The whole map is replaced, not merged, and the set keeps its place in the list; a new name
    // goes to the end.
    if (mesmo != lista.end())
        *mesmo = modelo.valores();
    else
        lista.push_back(modelo.valores());
    gravaEntradas(lista);
}

bool ModelosFluxo::remove(const QString& nome)
{
    std::vector<QVariantMap> lista = entradas();
    // Takes out every entry of the name, repeated ones included; otherwise a duplicate that le had
    // skipped would appear in place of the removed set.
    const auto fim = std::remove_if(lista.begin(), lista.end(), [&](const QVariantMap& e) {
        return texto(e.value(kNome)) == nome;
    });
    // Nothing matched, so the file is not rewritten.
    if (fim == lista.end())
        return false;
    lista.erase(fim, lista.end());
    gravaEntradas(lista);
    return true;
}

std::optional<Modelo> ModelosFluxo::ultimo(QString& erro) const
{
    QSettings s(m_arquivo, QSettings::IniFormat);
    s.beginGroup(kUltimo);
    const QStringList chaves = s.childKeys();
    // Nothing saved yet is not an error: erro is left as the caller passed it, and must start
    // empty for the two cases to be told apart.
    if (chaves.isEmpty())
        return std::nullopt;
    QVariantMap valores;
    for (const QString& chave : chaves)
        valores.insert(chave, s.value(chave));
    // The last settings carry the name of the set chosen then, if any.
    valores.insert(kNome, valores.value(kModeloEscolhido));
    Modelo m = Modelo::le(valores, erro);
    // Unlike a named set, damaged last options give no partial result: one bad value discards them
    // all.
    if (!erro.isEmpty()) {
        erro = QStringLiteral("Últimas opções ignoradas em %1: %2").arg(m_arquivo, erro);
        return std::nullopt;
    }
    return m;
}

void ModelosFluxo::gravaUltimo(const Modelo& modelo)
{
    QDir().mkpath(QFileInfo(m_arquivo).absolutePath());
    QSettings s(m_arquivo, QSettings::IniFormat);
    // Clears the group so that an empresa-local from an earlier run does not linger when this one
    // has none.
    s.remove(kUltimo);
    s.beginGroup(kUltimo);
    // The name moves from "nome" to "modelo", the key ultimo() reads it back from.
    QVariantMap valores = modelo.valores();
    valores.remove(kNome);
    valores.insert(kModeloEscolhido, modelo.nome);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        s.setValue(propria(it.key()), propria(it.value()));
    s.endGroup();
    // As in gravaEntradas, the status is known only after the sync.
    s.sync();
    if (s.status() != QSettings::NoError)
        throw ErroModelos(
            QStringLiteral("Não foi possível gravar os modelos em %1.").arg(m_arquivo));
}

} // namespace cashflow
