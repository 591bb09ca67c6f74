// kalmo-host: a small stand-in for the ERP's host application. It opens its database connection,
// hands the connection parameters over through kalmo.kalmo_session, loads the plug-in from its
// own folder and drives it through the exported entry points, as the ERP does.

#include "formats.h"
#include "hostdb.h"
#include "hostsession.h"
#include "hostwindow.h"
#include "session.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>

namespace
{

enum Exit { Ok = 0, Failure = 1, Usage = 2 };

bool displayAvailable()
{
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY") ||
           qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

// A person can see a message box only on a real screen.
bool canShowMessageBox()
{
    const QString platform = QGuiApplication::platformName();
    return qobject_cast<QApplication*>(QCoreApplication::instance()) &&
           platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

int fail(const QString& message, int code)
{
    std::fprintf(stderr, "kalmo-host: %s\n", message.toLocal8Bit().constData());
    if (QCoreApplication::instance() && canShowMessageBox())
        QMessageBox::critical(nullptr, QStringLiteral("Kalmo ERP"), message);
    return code;
}

struct Options {
    QString database;
    int language = 1;
    double company = 1;
    bool check = false;
    QString screenshot;
};

// Reads the command line; returns an exit code when the program must stop (help, bad input).
std::optional<int> parseOptions(const QStringList& arguments, Options& options)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Stand-in host of the Kalmo cash-flow plug-in: connects to the database, "
                       "hands the session over and loads libkalmo_fluxo from its own folder."));
    parser.addHelpOption();
    const QCommandLineOption database(
        QStringLiteral("database"),
        QStringLiteral("Database URL: sqlite:PATH or postgresql://user@host:port/db (the password "
                       "may also come from KALMO_PASSWORD)."),
        QStringLiteral("url"));
    const QCommandLineOption language(QStringLiteral("language"),
                                      QStringLiteral("Interface language: 1 Português, 2 Español, "
                                                     "3 English (default 1)."),
                                      QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption company(QStringLiteral("company"),
                                     QStringLiteral("Current company (default 1)."),
                                     QStringLiteral("code"), QStringLiteral("1"));
    const QCommandLineOption check(
        QStringLiteral("check"), QStringLiteral("Hand over, call DBSync, LibExit and unload, then "
                                                "exit without showing a window."));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Show the window, save a picture of it to FILE and exit (for a run "
                       "without a screen)."),
        QStringLiteral("file"));
    parser.addOptions({database, language, company, check, screenshot});
    if (!parser.parse(arguments))
        return fail(parser.errorText(), Usage);
    if (parser.isSet(QStringLiteral("help"))) {
        std::fprintf(stdout, "%s", parser.helpText().toLocal8Bit().constData());
        return Ok;
    }
    if (!parser.positionalArguments().isEmpty())
        return fail(
            QStringLiteral("Argumento desconhecido: %1").arg(parser.positionalArguments().first()),
            Usage);
    options.database = parser.value(database).trimmed();
    if (options.database.isEmpty())
        return fail(QStringLiteral("Informe o banco de dados: --database URL"), Usage);
    bool ok = false;
    options.language = parser.value(language).toInt(&ok);
    if (!ok)
        return fail(QStringLiteral("Idioma inválido: %1").arg(parser.value(language)), Usage);
    options.company = parser.value(company).toDouble(&ok);
    if (!ok)
        return fail(QStringLiteral("Empresa inválida: %1").arg(parser.value(company)), Usage);
    options.check = parser.isSet(check);
    options.screenshot = parser.value(screenshot);
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const bool check = arguments.contains(QStringLiteral("--check"));
    if (!displayAvailable()) {
        if (!check)
            return fail(QStringLiteral("Nenhuma tela disponível (DISPLAY não definido)."), Failure);
        qputenv("QT_QPA_PLATFORM", "offscreen"); // a check needs no screen
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kalmo-host"));
    QApplication::setQuitOnLastWindowClosed(true);
    ui::useUsersLocaleWhenUnset();

    Options options;
    if (const auto code = parseOptions(QApplication::arguments(), options))
        return *code;

    // Each step says what failed; a password the user typed never appears in a message.
    const QString password = HostSession::passwordOf(options.database);
    const auto failWith = [&](const QString& what, const std::exception& e) {
        QString message = what + QStringLiteral(": ") + QString::fromUtf8(e.what());
        if (!password.isEmpty())
            message.replace(password, QStringLiteral("***"));
        return fail(message, Failure);
    };
    const QString shownUrl = db::Session::displayUrl(options.database);

    std::unique_ptr<HostSession> session;
    try {
        hostdb::install(); // SQLite connections get the host routines
        session = std::make_unique<HostSession>(options.database);
    } catch (const std::exception& e) {
        return failWith(
            QStringLiteral("Não foi possível conectar ao banco de dados %1").arg(shownUrl), e);
    }
    try {
        session->loadPlugin(QCoreApplication::applicationDirPath());
    } catch (const std::exception& e) {
        return failWith(QStringLiteral("Não foi possível carregar a biblioteca"), e);
    }
    try {
        session->setCompany(options.company);
        session->handOver(options.language, options.company);
    } catch (const std::exception& e) {
        return failWith(
            QStringLiteral("O banco de dados %1 não aceitou a sessão do ERP").arg(shownUrl), e);
    }
    if (options.check) {
        session.reset(); // LibExit, unload, disconnect
        return Ok;
    }

    int code = Ok;
    {
        HostWindow window(*session, options.language, options.company);
        window.resize(560, 320);
        window.show();
        if (!options.screenshot.isEmpty())
            QTimer::singleShot(500, &window, [&] {
                if (!window.grab().save(options.screenshot))
                    code = fail(QStringLiteral("Não foi possível gravar %1").arg(options.screenshot), Failure);
                QApplication::quit();
            });
        const int loop = QApplication::exec();
        code = code == Ok ? loop : code;
    }
    session.reset(); // LibExit before unloading, while the QApplication still exists
    return code;
}
