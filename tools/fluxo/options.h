#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// The command line of kalmo-fluxo: what a script asks for, checked as far as it can be without
// the database (companies are checked against the database later).
namespace fluxo
{

enum class Format { Synthetic, Analytic };      // rgFormato items 0 and 1
enum class Ordering { Document, Entity, Date }; // rgOrdenacao items 0, 1 and 2
enum class OutputKind { Pdf, Xlsx, Csv };
// What a workbook holds: the report query's rows, or the report's own columns and balances.
enum class Workbook { Rows, Report };

struct Options {
    QString database; // URL, password included when the script put one there
    QDate inicio;
    QDate fim;
    QDate dataBase;
    int empresa = 0;                    // 0: all companies
    std::optional<int> empresaLocal;    // unset: the current company, as the form shows it
    int empresaAtual = 1;               // DEFAULT COMPANY of the session
    std::optional<double> saldoInicial; // unset: the form's proposal for the base date
    double saldoMinimo = 0;             // the shortfall alert's threshold
    bool vencidos = false;
    bool previsaoCompras = false;
    bool previsaoGado = false;
    bool previsaoComissao = false;
    bool previsaoFrete = false;
    Format format = Format::Synthetic;
    Ordering ordering = Ordering::Document;
    bool resumoGrupo = false;
    bool grafico = false; // the synthetic report closes with the balance chart
    int idioma = 1;
    QString output;
    OutputKind outputKind = OutputKind::Pdf;
    Workbook workbook = Workbook::Rows;
    std::optional<int> atrasoMaximo; // seconds a standby may lag behind its primary; unset: any
};

struct ParseResult {
    Options options;
    bool help = false;
    QString error; // empty when the command line is usable
};

// Parses the arguments after the program name. "--name value" and "--name=value" both work;
// an option given twice is refused, as a script that says two things means neither.
ParseResult parseArguments(const QStringList& arguments);

QString usageText();

// "DD/MM/AAAA" with a real calendar day; an invalid QDate otherwise.
QDate parseDate(const QString& text);
// An amount with '.' or ',' as decimal point, or as the report prints it ("1.000.000,00").
std::optional<double> parseAmount(const QString& text);

} // namespace fluxo
