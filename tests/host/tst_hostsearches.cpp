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

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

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

// The host's tables filled on one engine, and its window with the "Pesquisa" menu.
struct HostWithMenu {
    explicit HostWithMenu(const QString& engine)
        : db(engine), menu(new QMenu(QStringLiteral("&Pesquisa"), &window)),
          searches(db.connection(), &window)
    {
        fill(db.connection());
        searches.addTo(menu);
    }
    TestDatabase db;
    QMainWindow window;
    QMenu* menu;
    HostSearches searches;
};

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
    void gridAsAUserReadsIt_data() { testsupport::addEngineColumn(); }
    void gridAsAUserReadsIt();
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
        // Upper case ignores accents as well: a word typed without them finds the name.
        QTest::newRow(e + " companies without accents") << engine << 0 << "frigorifico"
                                                        << "Empresa 1: FRIGORÍFICO CENTRAL LTDA";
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
    HostWithMenu host(engine);
    QStringList items;
    for (const QAction* action : host.menu->actions())
        items << action->text();
    // What a user picks, not which dialog serves it.
    QCOMPARE(items, (QStringList{"&Empresas...", "E&ntidades...", "&Títulos a receber...",
                                 "&Várias entidades..."}));
    QSignalSpy spy(&host.searches, &HostSearches::shown);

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
    host.menu->actions().at(item)->trigger();
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), shown);
}

// The receivable titles' dialog made larger: the grid follows the window, the titles are the
// statement's aliases, the columns fit their content, amounts read as money on the right, and a
// word that finds nothing says so.
void tst_HostSearches::gridAsAUserReadsIt()
{
    QFETCH(QString, engine);
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    HostWithMenu host(engine);

    QStringList titles, amounts, foundNothing;
    int gridGrewBy = -1, alignment = 0;
    bool clienteFits = false, noticeWithRows = true, noticeWhenEmpty = false;
    ModalAnswers modal;
    modal.handle([&](QWidget* opened) {
        auto* dialog = static_cast<search::SearchDialog*>(opened);
        QTableView* grid = dialog->grid();
        const int before = grid->width();
        dialog->resize(dialog->width() + 300, dialog->height() + 120);
        QApplication::processEvents();
        gridGrewBy = grid->width() - before;
        const QAbstractItemModel* model = grid->model();
        for (int c = 0; c < model->columnCount(); ++c)
            if (!grid->isColumnHidden(c))
                titles << model->headerData(c, Qt::Horizontal).toString();
        amounts = columnTexts(grid, 4);
        alignment = model->index(0, 4).data(Qt::TextAlignmentRole).toInt();
        clienteFits = grid->columnWidth(2) >=
                      grid->fontMetrics().horizontalAdvance(QStringLiteral("MERCADO BOA VISTA"));
        auto* notice = grid->viewport()->findChild<QWidget*>(QStringLiteral("emptyNotice"));
        noticeWithRows = notice && notice->isVisible();
        saveScreenshot(dialog, QStringLiteral("pesquisa_resultado_") + engine);
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("Word_Search"));
        edit->setFocus();
        typeText(edit, QStringLiteral("NADA ASSIM"));
        QTest::keyClick(edit, Qt::Key_Return);
        foundNothing = columnTexts(grid, 1);
        noticeWhenEmpty = notice && notice->isVisible();
        saveScreenshot(dialog, QStringLiteral("pesquisa_vazia_") + engine);
        QTest::keyClick(grid, Qt::Key_Escape);
    });
    host.menu->actions().at(2)->trigger();
    QLocale::setDefault(saved);
    QCOMPARE(modal.pending(), 0);
    QVERIFY(gridGrewBy >= 250);
    QCOMPARE(titles, QStringList({"Número", "Cliente", "Vencimento", "Valor"}));
    QCOMPARE(amounts, QStringList({"150,25", "99,90"}));
    QCOMPARE(alignment, int(Qt::AlignRight | Qt::AlignVCenter));
    QVERIFY(clienteFits);
    QVERIFY(!noticeWithRows);
    QVERIFY(foundNothing.isEmpty());
    QVERIFY(noticeWhenEmpty);
}

QTEST_MAIN(tst_HostSearches)
#include "tst_hostsearches.moc"
