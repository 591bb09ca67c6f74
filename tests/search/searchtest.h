#pragma once

// Helpers of the search dialogs' tests: a small table of people on either engine reached as
// "Data_Base", steps run inside a dialog's modal loop, the errors the library's handler receives,
// and what a grid shows.

#include "testdb.h"

#include <QObject>
#include <QPoint>
#include <QStringList>
#include <QTimer>
#include <functional>

class QTableView;
class QWidget;

// The table pessoa (codigo, nome, cidade, ativo) with eight rows chosen for the searches: upper
// and lower case with accents, an apostrophe, a percent sign, an underscore beside a row the
// underscore would match as a wildcard, a null name, inactive rows.
struct PessoaDatabase : testsupport::AttachedDatabase {
    explicit PessoaDatabase(const QString& engine);
    void fill(); // creates pessoa with its rows
    int count(); // rows of pessoa
    void exec(const QString& sql);
};

// Runs steps once the window shows (inside the modal loop that shows it), then, if it is still
// open 10 s later, rejects it and records that.
class WhenShown : public QObject
{
public:
    WhenShown(QWidget* window, std::function<void()> steps);
    bool timedOut = false;

private:
    QWidget* m_window;
    std::function<void()> m_steps;
    QTimer m_poll;
    bool m_done = false;
};

// Every message the library's exception handler receives while it lives.
struct ErrorsSeen {
    ErrorsSeen();
    ~ErrorsSeen();
    QStringList messages;
};

// Types text into the widget as key presses, one a character (accented letters too).
void typeText(QWidget* widget, const QString& text);

// A double click as a mouse sends it: press, release, double-click press, release.
void doubleClick(QWidget* widget, QPoint at);

// The texts of a grid column over the rows it has read (hidden columns included).
QStringList columnTexts(const QTableView* grid, int column);
