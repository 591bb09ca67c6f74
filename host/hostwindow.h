#pragma once

#include <QMainWindow>

class HostSession;
class QLabel;

// The stand-in for the ERP's main window: what it is connected to, a language menu that hands
// the choice over again, and the report menu once the plug-in has the report.
class HostWindow : public QMainWindow
{
    Q_OBJECT

public:
    HostWindow(HostSession& session, int language, double company);

private:
    void chooseLanguage(int language);
    void showStatus();

    HostSession& m_session;
    int m_language;
    double m_company;
    QLabel* m_status;
};
