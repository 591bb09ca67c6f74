#pragma once

// The fixture of kalmo-fluxo's tests: a small company on either engine, and the program run as a
// script runs it, in a process of its own without a display.
#include "testdb.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace fluxotest
{

extern const QString kRolePassword;
// Put into every PostgreSQL URL (the test server trusts loopback, so it is accepted and
// ignored); it must never reach standard error.
extern const QString kUrlPassword;
// The operating-system user that USER stands for on SQLite: a comma and a quote, so the CSV
// must quote that field.
extern const QString kSqliteUser;

// Company 1 (current, permitted) with a bank account of 500.40, a receivable of 1234.50 due
// Wednesday 2024-03-06, an overdue one of 99.99 and a payable of 300.00 due Saturday 2024-03-09;
// company 3 exists but the user may not see it.
struct Company {
    explicit Company(const QString& engine);

    // The URL a script would pass; PostgreSQL's with a password in it.
    QString url() const;
    // What USER gives in the report's footer on this engine.
    QString user() const;

    testsupport::TestDatabase db;
};

struct Run {
    int exitCode = -1;
    QString standardError;
    QString standardOutput;
};

// The environment the program runs in: no display and no platform chosen, the deployment
// settings of this test only.
QProcessEnvironment programEnvironment();

// Runs the program beside the test binary; env defaults to programEnvironment(). A launcher
// (a command and its arguments) runs it instead when given.
Run runProgram(const QStringList& arguments, const QProcessEnvironment& env = programEnvironment(),
               const QStringList& launcher = {});
QString programPath(const QString& name = QStringLiteral("kalmo-fluxo"));

// The period 2024-03-05 to 2024-03-28, base date the start, into the given file. Each change
// replaces the value of its option, appends an option the list lacks, or removes one when its
// value is "<none>"; a change without a value is a flag.
QStringList arguments(const Company& company, const QString& output,
                      const QStringList& changes = {});

} // namespace fluxotest
