#pragma once

#include "dinheiro.h"
#include "modelos.h"
#include "opcoes.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The command line of kalmo-fluxo: what a script asks for, checked as far as it can be without
// the database (companies are checked against the database later).
namespace fluxo
{

enum class OutputKind { Pdf, Xlsx, Csv };
// What a workbook holds: the report query's rows, or the report's own columns and balances.
enum class Workbook { Rows, Report };

// The report's choices (the alert's minimum, format, ordering, lists, overdue values, forecasts,
// chart) are the core's, as a saved set holds them.
struct Options : cashflow::Escolhas {
    QString database; // URL, password included when the script put one there
    QDate inicio;
    QDate fim;
    QDate dataBase;
    int empresa = 0;                 // 0: all companies
    std::optional<int> empresaLocal; // unset: the current company, as the form shows it
    int empresaAtual = 1;            // DEFAULT COMPANY of the session
    std::optional<cashflow::Dinheiro> saldoInicial; // unset: the form's proposal for the base date
    int idioma = 1;
    QString output;
    OutputKind outputKind = OutputKind::Pdf;
    Workbook workbook = Workbook::Rows;
    std::optional<int> atrasoMaximo; // seconds a standby may lag behind its primary; unset: any
    QString compareWith; // a CSV of an earlier synthetic run: the output shows what changed
};

struct ParseResult {
    Options options;
    bool help = false;
    bool listModels = false; // --modelos
    QString error;           // empty when the command line is usable
};

// Finds a saved set of options by name (--modelo); none, with the reason in error, when the set
// is missing or damaged.
using ModelLookup =
    std::function<std::optional<cashflow::Modelo>(const QString& name, QString& error)>;

// Parses the arguments after the program name. "--name value" and "--name=value" both work;
// an option given twice is refused, as a script that says two things means neither. With
// --modelo NOME the saved set comes first (its dates resolved against today) and the options
// given override it; a choice of the set that does not apply to the output asked for (the chart
// with a workbook) is left out, where the same option given on the command line is refused.
ParseResult parseArguments(const QStringList& arguments, const ModelLookup& models = {},
                           const QDate& today = QDate::currentDate());

// The --modelos listing: each set's name, then its options as the settings file spells them.
QString modelListing(const std::vector<cashflow::Modelo>& models);

QString usageText();

// "DD/MM/AAAA" with a real calendar day; an invalid QDate otherwise.
QDate parseDate(const QString& text);
// An amount with '.' or ',' as decimal point, or as the report prints it ("1.000.000,00"), as
// money: rounded to the cent as the database rounds money (Dinheiro::de), once.
std::optional<cashflow::Dinheiro> parseAmount(const QString& text);

} // namespace fluxo
