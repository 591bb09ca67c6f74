#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QMenu;
class QWidget;
class TF_PesquisaGlobal;
class TF_PesquisaGlobal2;
class TF_PesquisaGlobal5;
class TF_PesquisaGlobal5Report;

namespace db
{
class Connection;
class Database;
} // namespace db

// The host's own look-ups, as the ERP's forms make them: each generation of the search dialog
// over the host's tables, on a database component of the host ("Host_Base") that adopts the
// host's connection. What came back is reported through shown(). The dialogs are windows of the
// host window and go before it.
class HostSearches : public QObject
{
    Q_OBJECT

public:
    explicit HostSearches(db::Connection& connection, QWidget* window);
    ~HostSearches() override;

    // Fills the "Pesquisa" menu.
    void addTo(QMenu* menu);

    void empresas();        // first generation: companies
    void entidades();       // second generation: entities
    void titulosReceber();  // fifth generation: receivable titles, the key as ROWID
    void entidadesVarias(); // report dialog: several entities, with an activity column

signals:
    void shown(const QString& text);

private:
    template <typename T> T& dialog(std::unique_ptr<T>& slot);

    std::unique_ptr<db::Database> m_database;
    QWidget* m_window;
    std::unique_ptr<TF_PesquisaGlobal> m_first;
    std::unique_ptr<TF_PesquisaGlobal2> m_second;
    std::unique_ptr<TF_PesquisaGlobal5> m_fifth;
    std::unique_ptr<TF_PesquisaGlobal5Report> m_report;
};
