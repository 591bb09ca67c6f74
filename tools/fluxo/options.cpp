/*
 * Turns the program's arguments into Options, or into one message that says why they cannot be
 * used. A static table ties each option name to a setter; the parser first loads the saved set
 * named by --modelo, then walks the arguments from left to right and lets each setter write over
 * the set's value. Rules that span several options run last, on the merged values, and some of
 * them also ask which names were typed. The first error stands: it ends the parse or keeps later
 * checks from replacing it, so callers look at it before they use the options.
 */
#include "options.h"
#include "valores.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace fluxo
{

namespace
{

// One option: its name, whether it takes a value, and how the value lands in Options. A
// setter returns an error text, empty when the value is good.
struct OptionSpec {
    // Spelled without the leading "--", since the parser strips that before it looks the name up.
    const char* name;
    // When false, "--name=value" is refused and the setter receives an empty string.
    bool takesValue;
    // A setter may already have written to Options when it returns an error (the date setter
    // does), so Options means nothing after a failure.
    std::function<QString(Options&, const QString&)> apply;
};

// What the user typed, as a message may show it: control characters (ESC, BEL, CR, ...) written
// as escapes, so a value can neither forge lines nor drive the terminal, and a long value cut.
QString shown(const QString& value)
{
    // Counts UTF-16 units of the input, not of the result: escapes can make the text shown longer
    // than this.
    constexpr qsizetype kLongest = 80;
    QString text;
    for (qsizetype i = 0; i < value.size() && i < kLongest; ++i) {
        const QChar c = value.at(i);
        // Doubling the backslash keeps typed text apart from an escape: a typed \x0a shows as
        // \\x0a, while a real line feed shows as \x0a.
        if (c == QLatin1Char('\\'))
            text += QStringLiteral("\\\\");
        else if (c.category() == QChar::Other_Control)
            text += c.unicode() < 0x100
                        ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                        : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            text += c;
    }
    // The count is the length of the whole value: one of 200 characters shows its first 80 and
    // then "... (200 caracteres)".
    if (value.size() > kLongest)
        text += QStringLiteral("... (%1 caracteres)").arg(value.size());
    return text;
}

QString badValue(const char* option, const QString& value, const QString& expected)
{
    // One arg() call with three arguments fills the places in a single pass, so a "%3" inside the
    // user's value stays as typed. Chained calls would substitute into the value itself.
    return QStringLiteral("valor inválido para --%1: \"%2\" (esperado: %3)")
        .arg(QLatin1String(option), shown(value), expected);
}

// A company code: a whole number from `minimum` up.
std::optional<int> parseCompany(const QString& text, int minimum)
{
    // Nine digits at most keep toInt within a 32-bit int (999999999 is below 2147483647). A sign
    // or an empty text fails the shape; "007" passes and becomes 7.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const int value = text.toInt();
    if (value < minimum)
        return std::nullopt;
    return value;
}

QString setDate(QDate& target, const char* option, const QString& value)
{
    // The target is overwritten even when the date is invalid; that is harmless only because
    // parseArguments stops at the error returned on the next line.
    target = parseDate(value);
    return target.isValid() ? QString() : badValue(option, value, QStringLiteral("DD/MM/AAAA"));
}

// The minimum decides whether 0, meaning all companies, is a legal answer, and the message
// mentions 0 only in that case. The target keeps its value when the code is refused.
QString setCompany(int& target, const char* option, const QString& value, int minimum)
{
    const std::optional<int> code = parseCompany(value, minimum);
    if (!code)
        return badValue(option, value,
                        minimum == 0 ? QStringLiteral("código de empresa, 0 para todas")
                                     : QStringLiteral("código de empresa"));
    target = *code;
    return {};
}

// An amount the report carries to the cent (the opening balance, the minimum balance).
template <typename Target>
QString setBalance(Target& target, const char* option, const QString& value)
{
    // Shape and range are separate checks: parseAmount takes up to fifteen digits before the
    // decimals, more than the thirteen in the limits the message names. The target is written only
    // after both pass. It is a template because the opening balance is an optional, where unset
    // has its own meaning.
    const std::optional<cashflow::Dinheiro> amount = parseAmount(value);
    if (!amount)
        return badValue(option, value, QStringLiteral("valor como 1234.56, 1234,56 ou 1.234,56"));
    if (!cashflow::valorNoLimite(*amount))
        return badValue(option, value,
                        QStringLiteral("valor entre -9999999999999.99 e 9999999999999.99, o maior "
                                       "que o relatório soma exato até o centavo"));
    target = *amount;
    return {};
}

QString setForecasts(Options& o, const QString& value)
{
    // A blank value names no forecast: refused, as a script that passes one meant some.
    const std::optional<cashflow::Previsoes> forecasts =
        value.trimmed().isEmpty() ? std::nullopt : cashflow::Previsoes::le(value);
    if (!forecasts)
        return badValue("previsoes", value,
                        QStringLiteral("lista separada por vírgulas de compras, gado, "
                                       "comissoes, fretes"));
    // All four flags are assigned from the parsed list, so --previsoes replaces the forecasts of a
    // saved set instead of adding to them.
    o.previsaoCompras = forecasts->compras;
    o.previsaoGado = forecasts->gado;
    o.previsaoComissao = forecasts->comissao;
    o.previsaoFrete = forecasts->frete;
    return {};
}

QString setOutput(Options& o, const QString& value)
{
    // Only the comparison uses lower case: "Fluxo.PDF" selects the PDF, and the path below is kept
    // as typed, which matters on file systems that tell the two spellings apart.
    const QString lower = value.toLower();
    if (lower.endsWith(QLatin1String(".pdf")))
        o.outputKind = OutputKind::Pdf;
    else if (lower.endsWith(QLatin1String(".xlsx")))
        o.outputKind = OutputKind::Xlsx;
    else if (lower.endsWith(QLatin1String(".csv")))
        o.outputKind = OutputKind::Csv;
    else
        return badValue("saida", value, QStringLiteral("um arquivo .pdf, .xlsx ou .csv"));
    o.output = value;
    return {};
}

// The table is built on the first call and lives until the program ends, so findSpec can hand out
// pointers into it. An option added here also needs its lines in usageText, which is written by
// hand, and perhaps a rule at the end of parseArguments. --help, -h and --modelos are absent
// because the parser handles them before any lookup.
const std::vector<OptionSpec>& optionSpecs()
{
    static const std::vector<OptionSpec> specs = {
        {"database", true,
         [](Options& o, const QString& v) {
             o.database = v;
             // The empty value is the only one refused here, so this message cannot repeat a URL
             // with its password.
             return v.isEmpty() ? badValue("database", v, QStringLiteral("URL do banco"))
                                : QString();
         }},
        {"inicio", true,
         [](Options& o, const QString& v) { return setDate(o.inicio, "inicio", v); }},
        {"fim", true, [](Options& o, const QString& v) { return setDate(o.fim, "fim", v); }},
        {"data-base", true,
         [](Options& o, const QString& v) { return setDate(o.dataBase, "data-base", v); }},
        {"empresa", true,
         [](Options& o, const QString& v) { return setCompany(o.empresa, "empresa", v, 0); }},
        {"empresa-local", true,
         [](Options& o, const QString& v) {
             // setCompany fills a plain int, while the field is an optional. An explicit 0 stores
             // "all companies", which differs from leaving the option out: unset stands for the
             // current company.
             int code = 0;
             const QString error = setCompany(code, "empresa-local", v, 0);
             o.empresaLocal = code;
             return error;
         }},
        {"empresa-atual", true,
         [](Options& o, const QString& v) {
             // The session needs one actual company, so the minimum is 1 and 0 is refused here,
             // unlike in the two options above.
             return setCompany(o.empresaAtual, "empresa-atual", v, 1);
         }},
        {"saldo-inicial", true,
         [](Options& o, const QString& v) {
             return setBalance(o.saldoInicial, "saldo-inicial", v);
         }},
        {"saldo-minimo", true,
         [](Options& o, const QString& v) { return setBalance(o.saldoMinimo, "saldo-minimo", v); }},
        {"vencidos", false,
         [](Options& o, const QString&) {
             // The flag can only switch on: there is no option that turns off the overdue values
             // of a saved set.
             o.vencidos = true;
             return QString();
         }},
        {"previsoes", true, setForecasts},
        {"formato", true,
         [](Options& o, const QString& v) {
             // The accepted words and the words listed in the error come from the same table, so
             // the message follows when a format is added there.
             const auto formato = cashflow::opcaoDaPalavra(cashflow::kFormatos, v);
             if (!formato)
                 return badValue("formato", v, cashflow::palavrasDe(cashflow::kFormatos));
             o.formato = *formato;
             return QString();
         }},
        {"ordenacao", true,
         [](Options& o, const QString& v) {
             const auto ordenacao = cashflow::opcaoDaPalavra(cashflow::kOrdenacoes, v);
             if (!ordenacao)
                 return badValue("ordenacao", v, cashflow::palavrasDe(cashflow::kOrdenacoes));
             o.ordenacao = *ordenacao;
             return QString();
         }},
        {"resumo-grupo", false,
         [](Options& o, const QString&) {
             o.resumoGrupo = true;
             return QString();
         }},
        {"grafico", false,
         [](Options& o, const QString&) {
             o.grafico = true;
             return QString();
         }},
        {"idioma", true,
         [](Options& o, const QString& v) {
             // Exactly one digit is matched, so "01" is refused although toInt would read it as 1.
             static const QRegularExpression oneToThree(QStringLiteral("^[123]$"));
             if (!oneToThree.match(v).hasMatch())
                 return badValue("idioma", v,
                                 QStringLiteral("1 (português), 2 (espanhol) ou 3 (inglês)"));
             o.idioma = v.toInt();
             return QString();
         }},
        {"saida", true, setOutput},
        {"comparar-com", true,
         [](Options& o, const QString& v) {
             // Only the file name is checked at this point; the file is not opened while the
             // arguments are parsed.
             if (!v.toLower().endsWith(QLatin1String(".csv")))
                 return badValue("comparar-com", v,
                                 QStringLiteral("um arquivo .csv gravado antes pelo kalmo-fluxo"));
             o.compareWith = v;
             return QString();
         }},
        // Read before the others (parseArguments); here so that it is known and given once.
        {"modelo", true, [](Options&, const QString&) { return QString(); }},
        {"atraso-maximo", true,
         [](Options& o, const QString& v) {
             // Seven digits fit an int without overflow. A value of 0 still sets the optional, so
             // it asks for no lag at all, while leaving the option out accepts any lag.
             static const QRegularExpression seconds(QStringLiteral("^[0-9]{1,7}$"));
             if (!seconds.match(v).hasMatch())
                 return badValue("atraso-maximo", v, QStringLiteral("segundos, 0 ou mais"));
             o.atrasoMaximo = v.toInt();
             return QString();
         }},
        {"planilha", true,
         [](Options& o, const QString& v) {
             if (v == QLatin1String("linhas"))
                 o.workbook = Workbook::Rows;
             else if (v == QLatin1String("relatorio"))
                 o.workbook = Workbook::Report;
             else
                 return badValue("planilha", v, QStringLiteral("linhas ou relatorio"));
             return QString();
         }},
    };
    return specs;
}

const OptionSpec* findSpec(const QString& name)
{
    // The match is exact and case-sensitive: "--Fim" is unknown. The null result is what the
    // parser turns into the unknown-option message.
    for (const OptionSpec& spec : optionSpecs())
        if (name == QLatin1String(spec.name))
            return &spec;
    return nullptr;
}

} // namespace

QDate parseDate(const QString& text)
{
    // The shape fixes the positions used below: in "05/03/2024" the day is at 0, the month at 3
    // and the year at 6. It does not check the calendar; "31/02/2024" passes it and QDate then
    // comes out invalid.
    static const QRegularExpression shape(QStringLiteral("^[0-9]{2}/[0-9]{2}/[0-9]{4}$"));
    if (!shape.match(text).hasMatch())
        return {};
    return QDate(text.mid(6, 4).toInt(), text.mid(3, 2).toInt(), text.left(2).toInt());
}

std::optional<cashflow::Dinheiro> parseAmount(const QString& text)
{
    // Digits are needed on both sides of the decimal point, so ".5" and "5." are refused. This
    // shape is tried before the grouped one, which is what makes "1.000" one and not a thousand.
    static const QRegularExpression shape(QStringLiteral("^[-+]?[0-9]{1,15}([.,][0-9]{1,6})?$"));
    // As the report prints amounts: thousands grouped by '.', decimals after ','. A single dot
    // before three digits ("1.000") reads as the decimal point, as it always has.
    static const QRegularExpression grouped(
        QStringLiteral("^[-+]?[0-9]{1,3}(\\.[0-9]{3})+(,[0-9]{1,6})?$"));
    QString plain = text;
    if (shape.match(text).hasMatch()) {
        plain.replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (grouped.match(text).hasMatch()) {
        // The dots must go before the comma turns into one: "1.234,56" becomes "1234,56" and then
        // "1234.56". In the other order the decimal point would be removed too, leaving 123456.
        plain.remove(QLatin1Char('.'));
        plain.replace(QLatin1Char(','), QLatin1Char('.'));
    } else {
        return std::nullopt;
    }
    bool ok = false;
    const double value = plain.toDouble(&ok); // C locale: '.' is the decimal point
    // The grouped shape sets no limit on the number of groups, so a very long amount can exceed
    // what a double holds; it is refused here.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return cashflow::Dinheiro::de(value);
}

namespace
{

// A saved set's choices as the options they stand for.
void applyModel(Options& o, const cashflow::Modelo& m, const QDate& today)
{
    // The set's dates are resolved against today, so one saved as "hoje + 30" moves with the day
    // of the run.
    o.inicio = m.inicio.em(today);
    o.fim = m.fim.em(today);
    o.dataBase = m.dataBase.em(today);
    o.empresa = static_cast<int>(m.empresa);
    // A set without a local company leaves the option unset, so the current company applies.
    if (m.empresaLocal)
        o.empresaLocal = static_cast<int>(*m.empresaLocal);
    // Assigns the whole shared base in one step, replacing each choice in it. For this reason the
    // set must be applied before the typed options, which would otherwise be lost.
    static_cast<cashflow::Escolhas&>(o) = m;
}

// The value of --modelo, if given ("--modelo NOME" or "--modelo=NOME"); the first one, as a
// second is refused later.
std::optional<QString> modelArgument(const QStringList& arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument.startsWith(QLatin1String("--modelo=")))
            return argument.mid(9);
        // A trailing --modelo without a name counts as no set here; the main loop meets it again
        // and reports the missing value.
        if (argument == QLatin1String("--modelo"))
            return i + 1 < arguments.size() ? std::optional(arguments.at(i + 1)) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

QString modelListing(const std::vector<cashflow::Modelo>& models)
{
    // This array sets the order of the listing, as a QVariantMap would give its keys
    // alphabetically. Keys a set does not have are skipped, and a key not named here is not
    // listed.
    static const char* const keys[] = {"formato",  "ordenacao", "resumo-grupo", "inicio",
                                       "fim",      "data-base", "empresa",      "empresa-local",
                                       "vencidos", "previsoes", "saldo-minimo", "grafico"};
    QString text;
    for (const cashflow::Modelo& m : models) {
        const QVariantMap values = m.valores();
        QStringList options;
        for (const char* key : keys)
            if (values.contains(QLatin1String(key)))
                options << QStringLiteral("%1=%2").arg(QLatin1String(key),
                                                       values.value(QLatin1String(key)).toString());
        // A set "Mensal" with two keys prints as its name, then an indented line such as
        // "formato=analitico; empresa=2".
        text += m.nome + QLatin1Char('\n') + QStringLiteral("  ") +
                options.join(QStringLiteral("; ")) + QLatin1Char('\n');
    }
    return text;
}

ParseResult parseArguments(const QStringList& arguments, const ModelLookup& models,
                           const QDate& today)
{
    ParseResult result;
    QSet<QString> seen;
    // The listing stands alone: any second argument, even --help, makes it an error.
    if (arguments.contains(QStringLiteral("--modelos"))) {
        if (arguments.size() > 1)
            result.error = QStringLiteral("--modelos não se combina com outras opções");
        else
            result.listModels = true;
        return result;
    }
    const std::optional<QString> modelName = modelArgument(arguments);
    // A lookup's own error text is passed on below without going through shown(), so a name with
    // control characters is stopped before the lookup sees it.
    if (modelName && std::any_of(modelName->begin(), modelName->end(),
                                 [](QChar c) { return c.category() == QChar::Other_Control; })) {
        result.error = badValue("modelo", *modelName, QStringLiteral("o nome de um modelo salvo"));
        return result;
    }
    if (modelName) {
        QString error;
        // The default for models is an empty function, and calling one would throw. It counts as a
        // failed lookup instead, and the empty error then becomes "modelos indisponíveis".
        const std::optional<cashflow::Modelo> model =
            models ? models(*modelName, error) : std::nullopt;
        if (!model) {
            result.error = error.isEmpty() ? QStringLiteral("modelos indisponíveis") : error;
            return result;
        }
        applyModel(result.options, *model, today);
    }
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // Help wins over what follows it, but an error earlier on the line has already returned.
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            result.help = true;
            return result;
        }
        if (!argument.startsWith(QLatin1String("--"))) {
            result.error = QStringLiteral("argumento inesperado: \"%1\"").arg(shown(argument));
            return result;
        }
        QString name = argument.mid(2);
        std::optional<QString> inlineValue;
        // Splits at the first '=' only, so "--database=sqlite:a=b" keeps "sqlite:a=b" as its
        // value. "--saida=" gives an empty value, which is not the same as none: the next argument
        // is not taken.
        if (const qsizetype eq = name.indexOf(QLatin1Char('=')); eq >= 0) {
            inlineValue = name.mid(eq + 1);
            name.truncate(eq);
        }
        const OptionSpec* spec = findSpec(name);
        if (!spec) {
            result.error = QStringLiteral("opção desconhecida: --%1").arg(shown(name));
            return result;
        }
        if (seen.contains(name)) {
            result.error = QStringLiteral("opção --%1 informada mais de uma vez").arg(name);
            return result;
        }
        // Beyond catching duplicates, this set tells the closing checks what was typed, as opposed
        // to what came from a saved set.
        seen.insert(name);
        QString value;
        if (spec->takesValue) {
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < arguments.size()) {
                // The next argument is taken whatever it looks like, which lets "--saldo-inicial
                // -100,50" work. "--inicio --fim" therefore fails as a bad date "--fim", not as a
                // missing value.
                value = arguments.at(++i);
            } else {
                result.error = QStringLiteral("falta o valor de --%1").arg(name);
                return result;
            }
        } else if (inlineValue) {
            result.error = QStringLiteral("a opção --%1 não recebe valor").arg(name);
            return result;
        }
        if (QString error = spec->apply(result.options, value); !error.isEmpty()) {
            result.error = error;
            return result;
        }
    }

    // A saved set supplies the three dates, so with --modelo only database and saida are still
    // required. A set never stands in for those two.
    for (const char* required : {"database", "inicio", "fim", "data-base", "saida"})
        if (!seen.contains(QLatin1String(required)) &&
            !(modelName && QLatin1String(required) != QLatin1String("database") &&
              QLatin1String(required) != QLatin1String("saida"))) {
            result.error =
                QStringLiteral("falta a opção obrigatória --%1").arg(QLatin1String(required));
            return result;
        }
    // Runs on the merged dates, so a typed --fim is also compared with a start that came from the
    // saved set. From here on errors no longer return; the checks below first make sure none is
    // recorded.
    if (!cashflow::periodoEmOrdem(result.options.inicio, result.options.fim))
        result.error = QStringLiteral("a data final (%1) é anterior à inicial (%2)")
                           .arg(result.options.fim.toString(QStringLiteral("dd/MM/yyyy")),
                                result.options.inicio.toString(QStringLiteral("dd/MM/yyyy")));
    // The synthetic layout has no ordering and no group summaries: asking for them is a mistake
    // the user should hear of, not an option silently dropped.
    if (result.error.isEmpty() && result.options.formato != cashflow::Formato::Analitico)
        for (const char* analyticOnly : {"ordenacao", "resumo-grupo"})
            if (seen.contains(QLatin1String(analyticOnly))) {
                // Depends on the typed names: a saved set may carry an ordering into a synthetic
                // run without an error. With both options typed, only --ordenacao is reported.
                result.error = QStringLiteral("--%1 só vale com --formato analitico")
                                   .arg(QLatin1String(analyticOnly));
                break;
            }
    // The chart is a page of the synthetic report.
    if (result.error.isEmpty() && seen.contains(QStringLiteral("grafico")) &&
        (result.options.formato == cashflow::Formato::Analitico ||
         result.options.outputKind != OutputKind::Pdf))
        result.error =
            QStringLiteral("--grafico só vale com o formato sintético e --saida ARQUIVO.pdf");
    // The set's chart goes where it can: the synthetic report into a PDF.
    if (!seen.contains(QStringLiteral("grafico")) &&
        (result.options.formato == cashflow::Formato::Analitico ||
         result.options.outputKind != OutputKind::Pdf))
        result.options.grafico = false;
    // The differences are a page of the synthetic PDF or a sheet of its workbook.
    if (result.error.isEmpty() && seen.contains(QStringLiteral("comparar-com")) &&
        (result.options.formato == cashflow::Formato::Analitico ||
         result.options.outputKind == OutputKind::Csv))
        result.error = QStringLiteral("--comparar-com só vale com o formato sintético e --saida "
                                      "ARQUIVO.pdf ou ARQUIVO.xlsx");
    // Typing the option is what counts, so even the default "--planilha linhas" is refused with a
    // PDF or CSV.
    if (result.error.isEmpty() && seen.contains(QStringLiteral("planilha")) &&
        result.options.outputKind != OutputKind::Xlsx)
        result.error = QStringLiteral("--planilha só vale com --saida ARQUIVO.xlsx");
    return result;
}

QString usageText()
{
    // The defaults quoted in this text repeat the initial values in Options, such as company 0,
    // current company 1 and language 1, and the exit statuses repeat ExitCode. Neither is derived
    // from the code, so a change there has to be made here as well.
    return QStringLiteral(
        "Uso: kalmo-fluxo --database URL --inicio DD/MM/AAAA --fim DD/MM/AAAA\n"
        "                 --data-base DD/MM/AAAA [--empresa N] [--empresa-local N]\n"
        "                 [--empresa-atual N] [--saldo-inicial VALOR] [--saldo-minimo VALOR]\n"
        "                 [--vencidos] [--grafico]\n"
        "                 [--previsoes LISTA] [--formato sintetico|analitico]\n"
        "                 [--ordenacao documento|entidade|data] [--resumo-grupo]\n"
        "                 [--idioma 1|2|3] --saida ARQUIVO.pdf|ARQUIVO.xlsx|ARQUIVO.csv\n"
        "                 [--planilha linhas|relatorio] [--modelo NOME]\n"
        "                 [--atraso-maximo SEGUNDOS] [--comparar-com ARQUIVO.csv]\n"
        "       kalmo-fluxo --modelos\n"
        "\n"
        "Gera o Relatório Fluxo de Caixa sem abrir janelas.\n"
        "\n"
        "  --database URL         sqlite:CAMINHO ou "
        "postgresql://[usuario[:senha]@]host[:porta][,host2[:porta]...]/banco\n"
        "                         [?target_session_attrs=prefer-standby|standby|read-only|any];\n"
        "                         sem usuário ou senha na URL valem KALMO_USER_NAME e "
        "KALMO_PASSWORD\n"
        "  --inicio, --fim        período do fluxo\n"
        "  --data-base            data-base (corte de emissão e de valores em aberto)\n"
        "  --empresa N            empresa (0 = todas; padrão 0)\n"
        "  --empresa-local N      empresa local (0 = todas; padrão: a empresa atual)\n"
        "  --empresa-atual N      empresa atual da sessão (padrão 1)\n"
        "  --saldo-inicial VALOR  saldo inicial como 1234.56, 1234,56 ou 1.234,56, até\n"
        "                         9999999999999.99 (padrão: o saldo proposto pelo formulário,\n"
        "                         que depende da data-base e do início do período)\n"
        "  --saldo-minimo VALOR   saldo mínimo do alerta (padrão 0): a saída padrão diz o\n"
        "                         primeiro dia em que o saldo do período fica abaixo dele (ou\n"
        "                         que não fica) e o menor saldo com o seu dia\n"
        "  --vencidos             inclui valores vencidos\n"
        "  --grafico              o sintético termina com o gráfico do saldo dia a dia (com as\n"
        "                         receitas e as despesas de cada dia); só com .pdf\n"
        "  --previsoes LISTA      previsões incluídas, separadas por vírgula: compras, gado,\n"
        "                         comissoes, fretes\n"
        "  --formato              sintetico (padrão) ou analitico\n"
        "  --ordenacao            ordenação do analítico: documento (padrão), entidade ou data;\n"
        "                         recusada (saída 2) sem --formato analitico\n"
        "  --resumo-grupo         o analítico termina com os resumos por grupo financeiro;\n"
        "                         recusada (saída 2) sem --formato analitico\n"
        "  --idioma               1 português (padrão), 2 espanhol, 3 inglês\n"
        "  --saida ARQUIVO        .pdf: o relatório; .xlsx ou .csv: as linhas da consulta do\n"
        "                         relatório\n"
        "  --planilha             com .xlsx: linhas (padrão; as linhas da consulta) ou\n"
        "                         relatorio (as colunas do relatório, saldos em fórmulas,\n"
        "                         totais; no analítico os dias como níveis de estrutura)\n"
        "  --comparar-com ARQUIVO.csv\n"
        "                         o que mudou desde uma emissão anterior: ARQUIVO.csv é o CSV\n"
        "                         do sintético gravado antes com as mesmas empresas, valores\n"
        "                         vencidos e previsões (as datas podem mudar); o PDF ganha uma\n"
        "                         página de diferenças depois do resumo, a planilha a folha\n"
        "                         \"Diferenças\"; só com o sintético em .pdf ou .xlsx\n"
        "  --atraso-maximo SEG    num servidor réplica, recusa (saída 1) se ele estiver mais de\n"
        "                         SEG segundos atrás do principal\n"
        "\n"
        "  --modelo NOME          as opções salvas com esse nome no formulário (datas relativas\n"
        "                         ao dia: hoje, hoje + 30); as opções dadas aqui valem sobre as\n"
        "                         do modelo, e --inicio, --fim e --data-base deixam de ser\n"
        "                         obrigatórias\n"
        "  --modelos              lista os modelos salvos (arquivo ~/.config/kalmo/\n"
        "                         fluxo-modelos.ini) e diz os que estão danificados\n"
        "\n"
        "A senha da role da aplicação vem de KALMO_ROLE_PASSWORD.\n"
        "Saída: 0 gerado; 2 argumentos inválidos; 1 outros erros (banco, arquivo).\n");
}

} // namespace fluxo
