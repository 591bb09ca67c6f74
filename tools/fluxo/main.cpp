// kalmo-fluxo: the cash-flow report from a script, without windows.
#include "batch.h"
#include "formats.h"
#include "options.h"
#include "outputfile.h"

#include <QGuiApplication>
#include <QStringList>
#include <cstdio>

namespace
{

void say(const QString& text)
{
    std::fprintf(stderr, "kalmo-fluxo: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace

int main(int argc, char** argv)
{
    // The command line first: a usage error needs no application object.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The saved settings of this user, the ones the report form keeps.
    const cashflow::ModelosFluxo models;
    const fluxo::ParseResult parsed =
        fluxo::parseArguments(arguments, [&models](const QString& name, QString& error) {
            return models.procura(name, error);
        });
    if (parsed.help) {
        std::fputs(fluxo::usageText().toLocal8Bit().constData(), stdout);
        return fluxo::Ok;
    }
    if (parsed.listModels) {
        const cashflow::ModelosFluxo::Leitura read = models.le();
        std::fputs(fluxo::modelListing(read.modelos).toLocal8Bit().constData(), stdout);
        for (const QString& problem : read.problemas)
            say(problem);
        return fluxo::Ok;
    }
    if (!parsed.error.isEmpty()) {
        say(parsed.error);
        say(QStringLiteral("use --help para ver as opções"));
        return fluxo::Usage;
    }

    // Interrupted (Ctrl+C, a service stopped): the file being written goes, the old one stays.
    report::removeTemporaryFilesOnSignal();

    // No window is ever made: the report needs fonts and a PDF writer only, which the offscreen
    // platform gives without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt sees the program name only: a value of an option that looks like one of Qt's own
    // (-style, -reverse) must not be taken away from the report.
    ui::provideRuntimeDirWhenUnset();
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("kalmo-fluxo"));
    ui::useUsersLocaleWhenUnset();

    try {
        const QString alerta = fluxo::runReport(parsed.options);
        std::fprintf(stdout, "%s\n", alerta.toLocal8Bit().constData());
    } catch (const fluxo::RunError& e) {
        say(e.message);
        return e.code;
    }
    return fluxo::Ok;
}
