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
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <algorithm>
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

// --check and --screenshot run unattended: every failure goes to stderr only, since a message
// box nobody sees would keep the run waiting for ever.
bool g_unattended = false;

int fail(const QString& message, int code)
{
    std::fprintf(stderr, "kalmo-host: %s\n", message.toLocal8Bit().constData());
    if (!g_unattended && QCoreApplication::instance() && canShowMessageBox())
        QMessageBox::critical(nullptr, QStringLiteral("Kalmo ERP"), message);
    return code;
}

// The host window with every other visible window of the process drawn over it where it stands.
// A modal box (an error of the library) would keep the run waiting: it is closed, and its text
// goes to stderr.
bool saveScreenshot(QWidget& host, const QString& fileName)
{
    if (QWidget* modal = QApplication::activeModalWidget()) {
        const auto* box = qobject_cast<QMessageBox*>(modal);
        std::fprintf(stderr, "kalmo-host: %s\n",
                     (box ? box->text() : modal->windowTitle()).toLocal8Bit().constData());
        modal->close();
        return false;
    }
    QList<QWidget*> windows{&host};
    QRect area = host.frameGeometry();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &host && w->isVisible() && w->isWindow() && !w->inherits("QMenu")) {
            windows << w;
            area |= w->frameGeometry();
        }
    QPixmap picture(area.size());
    picture.fill(QColor(0x50, 0x60, 0x70));
    QPainter painter(&picture);
    for (QWidget* w : windows)
        painter.drawPixmap(w->geometry().topLeft() - area.topLeft(), w->grab());
    painter.end();
    return picture.save(fileName);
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
    // A company code is a whole number above zero; that it exists is checked on the database.
    options.company = parser.value(company).toInt(&ok);
    if (!ok || options.company <= 0)
        return fail(QStringLiteral("Empresa inválida: %1 (informe o código de uma empresa "
                                   "cadastrada, um número inteiro)")
                        .arg(parser.value(company)),
                    Usage);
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
    g_unattended = check || std::any_of(arguments.cbegin(), arguments.cend(), [](const QString& a) {
                       return a.startsWith(QLatin1String("--screenshot"));
                   });
    // Help needs no screen: it is read with a core application only.
    if (std::any_of(arguments.cbegin(), arguments.cend(), [](const QString& a) {
            return a == QLatin1String("--help") || a == QLatin1String("-h") ||
                   a == QLatin1String("-?") || a == QLatin1String("--help-all");
        })) {
        QCoreApplication core(argc, argv);
        Options ignored;
        return parseOptions(QCoreApplication::arguments(), ignored).value_or(Ok);
    }
    if (!displayAvailable()) {
        if (!check)
            return fail(QStringLiteral("Nenhuma tela disponível (DISPLAY não definido)."), Failure);
        qputenv("QT_QPA_PLATFORM", "offscreen"); // a check needs no screen
    }

    ui::provideRuntimeDirWhenUnset();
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
        if (!session->companyExists(options.company))
            return fail(
                QStringLiteral("Empresa %1 não cadastrada (--company)").arg(options.company),
                Usage);
    } catch (const std::exception& e) {
        return failWith(
            QStringLiteral("O banco de dados %1 não aceitou a sessão do ERP").arg(shownUrl), e);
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
        if (!options.screenshot.isEmpty()) {
            // The picture shows what the product is about: the report form over the host.
            if (session->hasReport())
                QTimer::singleShot(300, &window, [&] { session->showReport(false); });
            QTimer::singleShot(1500, &window, [&] {
                if (!saveScreenshot(window, options.screenshot))
                    code =
                        fail(QStringLiteral("Não foi possível gravar %1").arg(options.screenshot),
                             Failure);
                QApplication::quit();
            });
        }
        const int loop = QApplication::exec();
        code = code == Ok ? loop : code;
    }
    session.reset(); // LibExit before unloading, while the QApplication still exists
    return code;
}
