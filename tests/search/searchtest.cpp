/*
 * Fills a small table for the search tests and acts on the dialogs while their modal loops run. A
 * test builds the database first, then a WhenShown, and only then opens the dialog, because
 * opening blocks until the window closes. The steps run from a timer inside that loop and use the
 * typing, clicking and grid-reading helpers here. Errors reach the test through a handler that
 * lives as long as its ErrorsSeen.
 */
#include "searchtest.h"

#include "application.h"
#include "database.h"
#include "hostdb.h"
#include "query.h"

#include <QApplication>
#include <QDialog>
#include <QTableView>
#include <QTest>

PessoaDatabase::PessoaDatabase(const QString& engine) : AttachedDatabase(engine, false)
{
    // Tests that drop the table call fill() again; CREATE TABLE fails while pessoa still exists.
    fill();
}

void PessoaDatabase::fill()
{
    hostdb::createTextFunctions(connection()); // the searches compare without accents
    exec(QStringLiteral("CREATE TABLE pessoa (codigo INTEGER NOT NULL PRIMARY KEY, "
                        "nome VARCHAR(60), cidade VARCHAR(60), ativo INTEGER)"));
    exec(QStringLiteral(
        "INSERT INTO pessoa (codigo, nome, cidade, ativo) VALUES "
        "(1, 'JOÃO DA SILVA', 'Campo Grande', 1), (2, 'joão pequeno', 'Dourados', 1), "
        "(3, 'Maria d''Ávila', 'Três Lagoas', 0), (4, 'Promoção 50% off', 'Naviraí', 1), "
        "(5, 'ANA_B', 'Campo Grande', 0), (6, 'ANAXB', 'Dourados', 1), "
        "(7, NULL, 'Ivinhema', 1), (8, 'Idêntico', 'Bataguassu', 1)"));
}

int PessoaDatabase::count()
{
    return connection().exec(QStringLiteral("SELECT COUNT(*) FROM pessoa")).rows[0][0].toInt();
}

void PessoaDatabase::exec(const QString& sql)
{
    connection().exec(sql);
}

WhenShown::WhenShown(QWidget* window, std::function<void()> steps)
    : m_window(window), m_steps(std::move(steps))
{
    connect(&m_poll, &QTimer::timeout, this, [this] {
        if (!m_done && m_window->isVisible()) {
            // Set before the steps run, since they may spin the event loop themselves and must not
            // be started twice.
            m_done = true;
            m_poll.stop();
            m_steps();
            QTimer::singleShot(10000, this, [this] {
                if (m_window->isVisible()) {
                    timedOut = true;
                    if (auto* dialog = qobject_cast<QDialog*>(m_window))
                        dialog->reject();
                }
            });
        }
    });
    m_poll.start(10);
}

ErrorsSeen::ErrorsSeen()
{
    // The handler captures this, so the destructor has to take it away before messages is gone.
    ui::Application::ensure().setExceptionHandler(
        [this](const std::exception& e) { messages << QString::fromUtf8(e.what()); });
}

ErrorsSeen::~ErrorsSeen()
{
    ui::Application::ensure().resetExceptionHandler();
}

void typeText(QWidget* widget, const QString& text)
{
    // The text travels in the string, not in the key code, so letters such as ã need no key of
    // their own.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void doubleClick(QWidget* widget, QPoint at)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

QStringList columnTexts(const QTableView* grid, int column)
{
    QStringList texts;
    const QAbstractItemModel* model = grid->model();
    for (int r = 0; r < model->rowCount(); ++r)
        texts << model->index(r, column).data().toString();
    return texts;
}
