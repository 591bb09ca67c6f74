// The host's "Pesquisa" menu as a user works it: each item opens its search dialog over the
// host's own tables on both engines, a word typed and Enter pressed, and the host shows what came
// back (or that the dialog was cancelled).

#include "formstest.h"
#include "hostsearches.h"
#include "pesquisaglobal.h"
#include "pesquisaglobal5report.h"
#include "reportgridmodel.h"
#include "searchtest.h"
#include "testdb.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using testsupport::TestDatabase;

namespace
{

void fill(db::Connection& c)
{
    for (const char* sql : {
             "INSERT INTO kalmo_fis.empresa (codigo_empresa, razao_social, nome_fantasia) VALUES "
             "(1, 'FRIGORÍFICO CENTRAL LTDA', 'CENTRAL'), (2, 'FILIAL NORTE LTDA', 'NORTE')",
             "INSERT INTO kalmo_ven.tipo_entidade (id_tipo_entidade, descricao) VALUES "
             "(1, 'CLIENTE')",
             "INSERT INTO kalmo_ven.entidade (id_entidade, id_tipo_entidade, nome) VALUES "
             "(1, 1, 'JOÃO DA SILVA'), (2, 1, 'MARIA SOUZA'), (3, 1, 'JOANA PRADO'), "
             "(5, 1, 'JOÃO INATIVO')",
             "INSERT INTO kalmo_fin.cliente (codigo_cliente, razao_social) VALUES "
             "(7, 'MERCADO BOA VISTA'), (8, 'AÇOUGUE ESTRELA')",
             "INSERT INTO kalmo_fin.titulo_receber (sequencial_titulo_receber, codigo_cliente, "
             "numero_titulo, data_vencimento, valor) VALUES "
             "(11, 7, 'TIT 000101/1', '2025-03-20', 150.25), "
             "(12, 8, 'TIT 000102/1', '2025-03-21', 99.90)",
         })
        c.exec(QString::fromUtf8(sql));
}

// Types the word in the dialog's search edit and presses Enter; a dialog still open then
// (several rows left) is confirmed with Enter in its grid.
void searchAndConfirm(QWidget* window, const QString& word)
{
    auto* edit = window->findChild<QLineEdit*>(QStringLiteral("Word_Search"));
    QVERIFY(edit);
    edit->setFocus();
    typeText(edit, word);
    QTest::keyClick(edit, Qt::Key_Return);
    if (window->isVisible())
        QTest::keyClick(static_cast<search::SearchDialog*>(window)->grid(), Qt::Key_Return);
}

} // namespace

class tst_HostSearches : public QObject
{
    Q_OBJECT

private slots:
    void menuItems_data();
    void menuItems();
};

void tst_HostSearches::menuItems_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("word"); // empty: the dialog is cancelled with Esc
    QTest::addColumn<QString>("shown");
    for (const QString& engine : testsupport::engines()) {
        const QByteArray e = engine.toUtf8();
        QTest::newRow(e + " companies") << engine << 0 << "NORTE"
                                        << "Empresa 2: FILIAL NORTE LTDA";
        QTest::newRow(e + " companies cancelled")
            << engine << 0 << QString() << "Empresa: nada (cancelada)";
        QTest::newRow(e + " entities") << engine << 1 << "maria"
                                       << "Entidade: MARIA SOUZA";
        QTest::newRow(e + " receivable titles") << engine << 2 << "000102"
                                                << "Título a receber (sequencial): 12";
        QTest::newRow(e + " several entities") << engine << 3 << "JO"
                                               << "Entidades: 1, 3";
    }
}

void tst_HostSearches::menuItems()
{
    QFETCH(QString, engine);
    QFETCH(int, item);
    QFETCH(QString, word);
    QFETCH(QString, shown);
    TestDatabase db(engine);
    fill(db.connection());
    QMainWindow window;
    QMenu* menu = new QMenu(QStringLiteral("&Pesquisa"), &window);
    HostSearches searches(db.connection(), &window);
    searches.addTo(menu);
    QStringList items;
    for (const QAction* action : menu->actions())
        items << action->text();
    // What a user picks, not which dialog serves it.
    QCOMPARE(items, (QStringList{"&Empresas...", "E&ntidades...", "&Títulos a receber...",
                                 "&Várias entidades..."}));
    QSignalSpy spy(&searches, &HostSearches::shown);

    ModalAnswers modal;
    modal.handle([&](QWidget* dialog) {
        // A dialog the steps leave open fails the row rather than the whole run.
        QTimer::singleShot(5000, dialog, [dialog] {
            if (dialog->isVisible())
                static_cast<QDialog*>(dialog)->reject();
        });
        if (word.isEmpty()) {
            // Esc in the grid cancels in every generation.
            QTableView* grid = static_cast<search::SearchDialog*>(dialog)->grid();
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Escape);
        } else if (auto* report = qobject_cast<TF_PesquisaGlobal5Report*>(dialog)) {
            // Only the active entities show (5 is inactive); both of those the word finds are
            // ticked.
            searchAndConfirm(report, word);
            QCOMPARE(report->gridModel().rowCount(), 2);
            for (int row = 0; row < 2; ++row) {
                QTableView* grid = report->grid();
                QTest::mouseClick(
                    grid->viewport(), Qt::LeftButton, {},
                    grid->visualRect(
                            grid->model()->index(row, search::ReportGridModel::selectionColumn))
                        .center());
            }
            QTest::mouseClick(report->B_OK, Qt::LeftButton);
        } else {
            searchAndConfirm(dialog, word);
        }
    });
    menu->actions().at(item)->trigger();
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), shown);
}

QTEST_MAIN(tst_HostSearches)
#include "tst_hostsearches.moc"
