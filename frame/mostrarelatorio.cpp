/*
 * Weighs the server's clock against the workstation's, both turned into day counts, before a
 * report form goes on screen modally.
 */
#include "mostrarelatorio.h"

#include "dbutils.h"
#include "messagebox.h"

#include <QDialog>

namespace frame
{

namespace
{

std::function<QDateTime()>& relogioLocal()
{
    static std::function<QDateTime()> relogio;
    return relogio;
}

QDateTime agoraLocal()
{
    return relogioLocal() ? relogioLocal()() : QDateTime::currentDateTime();
}

} // namespace

double diasDesde1899(const QDateTime& momento)
{
    static const QDate origem(1899, 12, 30);
    // Noon on 31/12/1899 gives 1 + 43200000 / 86400000 = 1.5.
    return static_cast<double>(origem.daysTo(momento.date())) +
           momento.time().msecsSinceStartOfDay() / 86400000.0;
}

bool relogiosDivergem(double servidor, double local)
{
    // A gap of exactly 0.125 passes: 10.125 against 10.0 compares 10.0 > 10.0, which is false.
    return servidor - 0.125 > local || servidor + 0.125 < local;
}

void setRelogioLocal(std::function<QDateTime()> relogio)
{
    relogioLocal() = std::move(relogio);
}

void MostraRelatorio(QDialog* form, bool modal)
{
    const double servidor = diasDesde1899(DataServidor());
    const double local = diasDesde1899(agoraLocal());
    if (!modal) {
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        return;
    }
    // Frees the form however the modal path ends: after the warning, after exec() or when either
    // throws.
    struct Libera {
        QDialog* form;
        ~Libera() { delete form; }
    } libera{form};
    if (relogiosDivergem(servidor, local)) {
        ui::warning(QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                    QMessageBox::Ok);
        return;
    }
    form->exec();
}

} // namespace frame
