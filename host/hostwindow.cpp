/*
 * Builds the host's main window, whose menus drive the session and whose central label shows its
 * state. A language choice runs a new hand-over, the report items call the plug-in through the
 * session, and search results arrive by signal. Language choices and search results both end in
 * showStatus, which rebuilds the whole text. The session is held by reference and must outlive the
 * window.
 */
#include "hostwindow.h"

#include "hostsearches.h"
#include "hostsession.h"

#include "connection.h"

#include <QActionGroup>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <exception>

namespace
{

QString languageName(int language)
{
    switch (language) {
    case 1:
        return QStringLiteral("Português");
    case 2:
        return QStringLiteral("Español");
    case 3:
        return QStringLiteral("English");
    default:
        // A number outside 1 to 3 stays visible: 7 gives "7 (Português)".
        return QStringLiteral("%1 (Português)").arg(language);
    }
}

} // namespace

HostWindow::HostWindow(HostSession& session, int language, double company)
    : m_session(session), m_language(language), m_company(company), m_status(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Kalmo ERP"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setMargin(24);
    setCentralWidget(m_status);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    connect(file->addAction(QStringLiteral("Sai&r")), &QAction::triggered, this, &QWidget::close);

    QMenu* languages = menuBar()->addMenu(QStringLiteral("&Idioma"));
    // An action group is exclusive by default, so checking one language unchecks the others.
    auto* group = new QActionGroup(this);
    for (int i = 0; i < 3; ++i) {
        QAction* action = languages->addAction(languageName(i + 1));
        action->setCheckable(true);
        // setChecked() does not emit triggered, so building the menu starts no hand-over.
        action->setChecked(i + 1 == language);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, i] { chooseLanguage(i + 1); });
    }

    QMenu* reports = menuBar()->addMenu(QStringLiteral("&Relatórios"));
    QAction* modal = reports->addAction(QStringLiteral("Fluxo de Caixa Frigorífico..."));
    QAction* modeless =
        reports->addAction(QStringLiteral("Fluxo de Caixa Frigorífico (não modal)"));
    for (QAction* a : {modal, modeless})
        a->setEnabled(m_session.hasReport());
    connect(modal, &QAction::triggered, this, [this] { m_session.showReport(true); });
    connect(modeless, &QAction::triggered, this, [this] { m_session.showReport(false); });

    m_searches = std::make_unique<HostSearches>(m_session.connection(), this);
    m_searches->addTo(menuBar()->addMenu(QStringLiteral("&Pesquisa")));
    connect(m_searches.get(), &HostSearches::shown, this, [this](const QString& text) {
        m_lastSearch = text;
        showStatus();
    });

    showStatus();
}

// Defined here because destroying the unique_ptr needs the complete HostSearches type, which the
// header only declares.
HostWindow::~HostWindow() = default;

void HostWindow::chooseLanguage(int language)
{
    try {
        m_session.handOver(language, m_company);
        // Reached only when the hand-over did not throw; otherwise the status keeps naming the
        // previous language.
        m_language = language;
    } catch (const std::exception& e) {
        QMessageBox::warning(this, windowTitle(), QString::fromUtf8(e.what()));
    }
    showStatus();
}

void HostWindow::showStatus()
{
    // The last search is appended after the arg() calls, so a "%1" within it is not taken for a
    // place marker.
    m_status->setText(
        QStringLiteral("Banco de dados: %1\nUsuário: %2\nIdioma: %3\nEmpresa: %4\n%5")
            .arg(m_session.displayUrl(), m_session.connection().userName())
            .arg(languageName(m_language))
            .arg(m_company)
            .arg(m_session.hasReport()
                     ? QStringLiteral("Relatórios disponíveis no menu.")
                     : QStringLiteral("Esta versão da biblioteca ainda não tem relatórios.")) +
        (m_lastSearch.isEmpty() ? QString()
                                : QStringLiteral("\nÚltima pesquisa: ") + m_lastSearch));
}
