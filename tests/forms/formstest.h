#pragma once

// Helpers of the form framework's tests: answering modal boxes, reading workbooks back, a
// listing report over rows made in memory, a database reached as "Data_Base" on either engine,
// and a folder where no file can be created.

#include "connection.h"
#include "database.h"
#include "layout.h"
#include "pipeline.h"
#include "report.h"
#include "testdb.h"

#include <QMap>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

// Answers the modal windows a test expects, in order, as they open in nested event loops:
// message boxes with a button, other windows (a file dialog) with a function. Records every
// message box it sees; a box nobody planned for is closed with its escape button and recorded.
class ModalAnswers : public QObject
{
public:
    struct Box {
        QMessageBox::Icon icon;
        QString title;
        QString text;
        QStringList buttons; // captions, sorted
    };

    ModalAnswers();
    ModalAnswers& answer(QMessageBox::StandardButton button);
    ModalAnswers& handle(std::function<void(QWidget*)> window);

    QList<Box> boxes;
    int pending() const { return static_cast<int>(m_plan.size()); }
    QString texts() const; // every box's text, for failure messages

private:
    void poll();
    struct Step {
        std::optional<QMessageBox::StandardButton> button;
        std::function<void(QWidget*)> window;
    };
    std::vector<Step> m_plan;
    QTimer m_timer;
    QWidget* m_last = nullptr;
};

// A workbook read back from its XML parts (the file is a zip).
struct XlsxCell {
    enum Kind { Empty, Number, Text } kind = Empty;
    double number = 0;
    QString text;
    QString format;  // number format code of a number ("General" when none)
    QString formula; // the cell's formula, without "=", when it has one
};

struct XlsxSheet {
    QString name;
    QMap<QString, XlsxCell> cells; // by reference, "A1"
    QMap<int, double> widths;      // column from 0 -> width in characters, as shown
    int rows = 0;                  // rows holding a cell
    QString frozenAt;              // top-left cell of a frozen pane's scrolling part
    QString autoFilter;            // the autofilter's range
    QMap<int, int> outlineLevels;  // row from 1 -> its outline level, for rows that have one
    XlsxCell cell(const QString& ref) const { return cells.value(ref); }
};

struct XlsxBook {
    QList<XlsxSheet> sheets;
    QString error;
    static XlsxBook read(const QString& path);
    QStringList sheetNames() const;
};

// The rows of a listing made in memory: NUMERO 1..n and TEXTO "Linha n".
class ListingPipeline : public report::DataPipeline
{
public:
    explicit ListingPipeline(int rows) : m_rows(rows) {}
    bool isActive() const override { return m_active; }
    void open() override;
    void first() override { m_index = 0; }
    void next() override { ++m_index; }
    bool eof() const override { return m_index >= m_rows; }
    int columnCount() const override { return 2; }
    QString columnName(int column) const override;
    report::DataType columnType(int column) const override;
    QVariant value(int column) const override;
    int opened = 0;          // how often a run opened it
    bool failOnOpen = false; // the next open fails, as a query whose statement is refused

private:
    int m_rows;
    int m_index = 0;
    bool m_active = false;
};

// A report of 41 lines a page over a ListingPipeline, "Page n of m" in the footer; counts its
// generations.
struct Listing {
    explicit Listing(int rows);
    ListingPipeline pipeline;
    report::Report report;
    int generations = 0;
};

// The engines of a test table that has further columns: SQLite, and PostgreSQL unless the run
// is SQLite-only.
QStringList testEngines();

// A fresh database of the engine, reached by queries through the alias "Data_Base".
struct DataBase {
    explicit DataBase(const QString& engine);
    void exec(const QString& sql, const QVariantMap& params = {});
    testsupport::TestDatabase test;
    db::Database database{QStringLiteral("Data_Base")};
};

// Makes a folder refuse new files for as long as it lives (immutable for root, who ignores
// permissions; read-only for anyone else).
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString& path);
    ~ReadOnlyFolder();
    bool ok() const { return m_ok; }

private:
    QString m_path;
    bool m_ok = false;
};

// Saves a picture of the widget for review when asked (testsupport::screenshotPath, review.h).
void saveScreenshot(QWidget* widget, const QString& name);
