#pragma once

#include <QMainWindow>
#include <memory>

class HostSearches;
class HostSession;
class QLabel;

// The stand-in for the ERP's main window: what it is connected to, a language menu that hands
// the choice over again, the report menu once the plug-in has the report, and the look-ups of
// the search menu with what the last one returned.
class HostWindow : public QMainWindow
{
    Q_OBJECT

public:
    HostWindow(HostSession& session, int language, double company);
    ~HostWindow() override;

    HostSearches& searches() { return *m_searches; }

private:
    void chooseLanguage(int language);
    void showStatus();

    HostSession& m_session;
    int m_language;
    double m_company;
    QLabel* m_status;
    QString m_lastSearch;
    std::unique_ptr<HostSearches> m_searches;
};
