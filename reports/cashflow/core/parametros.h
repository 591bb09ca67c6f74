#pragma once

#include "dinheiro.h"
#include "opcoes.h"

#include <QDate>
#include <QString>
#include <stdexcept>

namespace cashflow
{

// The choices of a report that a user makes once and keeps: what the form's option boxes, a
// saved set of settings and kalmo-fluxo's options all hold, and copy among themselves whole.
struct Escolhas {
    // The shortfall alert's threshold: the report states the first day the running balance of
    // the period is below it, and the period's lowest balance.
    Dinheiro saldoMinimo;
    Formato formato = Formato::Sintetico;
    Ordenacao ordenacao = Ordenacao::Documento; // analytic only
    bool resumoGrupo = false;                   // analytic only: the financial-group lists
    bool vencidos = false;                      // overdue values count
    bool previsaoCompras = false;
    bool previsaoGado = false;
    bool previsaoComissao = false;
    bool previsaoFrete = false;
    // The synthetic report closes with a chart of the running balance day by day.
    bool grafico = false;

    bool analitico() const { return formato == Formato::Analitico; }
    bool comResumos() const { return analitico() && resumoGrupo; }
    bool operator==(const Escolhas&) const = default;
};

// Everything a cash-flow report is made from: what the form's controls hold, or what the
// command line's options say. Companies are codes, 0 for all.
struct Parametros : Escolhas {
    qint64 empresa = 0;
    qint64 empresaLocal = 0;
    QDate inicio;
    QDate fim;
    QDate dataBase;
    Dinheiro saldoInicial;
    // The interface language the output is asked in (1 Portuguese, 2 Spanish, 3 English), for
    // the messages of a run made without the form; the layouts print in Portuguese in every
    // language, as the ERP's do.
    int idioma = 1;
};

// A value the report cannot be made from, with the choice at fault.
class ParametroInvalido : public std::runtime_error
{
public:
    enum class Campo { Periodo, SaldoInicial, SaldoMinimo, EmpresaLocal, Empresa };
    ParametroInvalido(Campo campo, const QString& mensagem);
    Campo campo() const { return m_campo; }
    QString mensagem() const { return QString::fromStdString(what()); }

private:
    Campo m_campo;
};

// Throws ParametroInvalido for a period that ends before it starts or an opening or minimum
// balance beyond what the report carries exactly to the cent.
void verifica(const Parametros& p);

} // namespace cashflow
