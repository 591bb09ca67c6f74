#pragma once

#include <QDateTime>
#include <functional>

class QDialog;

namespace frame
{

// Shows a report form made by an export. Reads the server's clock (DataServidor) and then the
// workstation's; modeless: shows the form and returns at once (the form is freed when the user
// closes it). Modal: when the clocks differ by more than three hours, warns
// "Data/hora do servidor é muito diferente do computador local." and does not show the form;
// otherwise shows it modally. Either way the modal form is freed before returning. Errors
// propagate; a form whose clock reading failed is neither shown nor freed (its owner frees it).
void MostraRelatorio(QDialog* form, bool modal);

// True when two clock readings, as day counts, are more than 0.125 day (three hours) apart.
bool relogiosDivergem(double servidor, double local);

// A date and time as a day count from 30/12/1899 (whole days, the fraction for the time), the
// way the ERP compares clock readings.
double diasDesde1899(const QDateTime& momento);

// The workstation's clock; tests may replace it (an empty function restores the real one).
void setRelogioLocal(std::function<QDateTime()> relogio);

} // namespace frame
