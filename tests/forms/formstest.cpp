/*
 * Gives the forms tests their helpers: a timer-driven responder for modal windows, a small
 * workbook reader, a generated listing report, and wrappers for a test database and a read-only
 * folder. The responder works through a plan queued in advance and records the message boxes it
 * meets, so a test can compare them afterwards. The workbook reader unpacks the XML members with
 * an outside program, resolves styles and shared strings first, and then fills one sheet after
 * another with cells that refer to neither.
 */
#include "formstest.h"

#include "layoutreader.h"
#include "review.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <cmath>
#include <stdexcept>
#include <unistd.h>

// ---- modal windows ---------------------------------------------------------------------------

ModalAnswers::ModalAnswers()
{
    m_timer.setInterval(20);
    // A modal window's exec() does not return to the test until it closes, but its event loop
    // still runs timers. The plan must therefore be queued before the call that opens the window.
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
    m_timer.start();
}

ModalAnswers& ModalAnswers::answer(QMessageBox::StandardButton button)
{
    // An entry holds either a button or a function; poll() tells them apart by whether the button
    // has a value.
    m_plan.push_back({button, {}});
    return *this;
}

ModalAnswers& ModalAnswers::handle(std::function<void(QWidget*)> window)
{
    m_plan.push_back({std::nullopt, std::move(window)});
    return *this;
}

QString ModalAnswers::texts() const
{
    QStringList list;
    for (const Box& box : boxes)
        list << box.title + QStringLiteral(": ") + box.text;
    return list.join(QStringLiteral(" | "));
}

// Deals with at most one window per tick. A plan entry is used up only by a window it fits: a
// message box without the planned button is closed and the entry waits for the next one, while any
// other modal window stays open as long as a button, or nothing, is next.
void ModalAnswers::poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    // The mark stays on the widget itself, so a window still on screen at the next tick is neither
    // recorded twice nor given the next answer.
    if (!modal || !modal->isVisible() || modal->property("answered").toBool())
        return;
    // Also false when the plan is empty, which is why the branch for other windows checks that
    // separately.
    const bool nextIsButton = !m_plan.empty() && m_plan.front().button.has_value();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        box->setProperty("answered", true);
        QStringList buttons;
        for (QAbstractButton* b : box->buttons())
            buttons << b->text();
        // Sorted so that the recorded list does not depend on the order in which the box returns
        // its buttons.
        buttons.sort();
        boxes.append({box->icon(), box->windowTitle(), box->text(), buttons});
        // button() gives null when the box lacks the planned button. With Yes planned and a box
        // offering only Ok, the box is recorded and rejected, and Yes stays at the front.
        if (nextIsButton && box->button(*m_plan.front().button)) {
            QAbstractButton* button = box->button(*m_plan.front().button);
            m_plan.erase(m_plan.begin());
            button->click();
        } else {
            box->reject(); // not planned: recorded, closed
        }
        return;
    }
    if (!m_plan.empty() && !nextIsButton) {
        modal->setProperty("answered", true);
        // Copied out, since erasing the entry destroys the function stored in it.
        const auto window = m_plan.front().window;
        m_plan.erase(m_plan.begin());
        window(modal);
    }
}

// ---- workbooks -------------------------------------------------------------------------------

namespace
{

// Returns the unpacked member, blocking for up to two minutes. The error is written only on
// failure and never cleared, so a caller can read several members and check once.
QByteArray zipMember(const QString& zip, const QString& member, QString& error)
{
    QProcess process;
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (!unzip.isEmpty()) {
        process.start(unzip, {QStringLiteral("-p"), zip, member});
    } else {
        process.start(
            QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral(
                 "import sys, zipfile; "
                 "sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))"),
             zip, member});
    }
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        error = QStringLiteral("cannot read %1 from %2: %3")
                    .arg(member, zip, QString::fromLocal8Bit(process.readAllStandardError()));
        return {};
    }
    return process.readAllStandardOutput();
}

// Names for format ids that styles.xml uses without defining. Ids outside the listed cases stay
// recognisable in a failed comparison: 9 gives "builtin 9".
QString builtinFormat(int id)
{
    switch (id) {
    case 0:
        return QStringLiteral("General");
    case 14:
        return QStringLiteral("mm-dd-yy");
    case 22:
        return QStringLiteral("m/d/yy h:mm");
    default:
        return QStringLiteral("builtin %1").arg(id);
    }
}

// The number format of each cell style (index into cellXfs).
QStringList cellFormats(const QByteArray& styles)
{
    QMap<int, QString> custom;
    QStringList formats;
    QXmlStreamReader xml(styles);
    // Elements named xf also occur under cellStyleXfs. Counting those would shift the list, and a
    // cell's style index would pick the wrong format.
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("numFmt"))
            custom[xml.attributes().value(QLatin1String("numFmtId")).toInt()] =
                xml.attributes().value(QLatin1String("formatCode")).toString();
        else if (xml.isStartElement() && xml.name() == QLatin1String("cellXfs"))
            inCellXfs = true;
        else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs"))
            inCellXfs = false;
        else if (inCellXfs && xml.isStartElement() && xml.name() == QLatin1String("xf")) {
            const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
            // A format defined in the workbook wins over the built-in name for the same id.
            formats << custom.value(id, builtinFormat(id));
        }
    }
    return formats;
}

QStringList sharedStrings(const QByteArray& xml)
{
    // Cells refer to these strings by position, so an empty si still adds an entry. A string with
    // several formatted runs has one t for each, and they are joined: "Total " and "geral" become
    // "Total geral".
    QStringList strings;
    QXmlStreamReader reader(xml);
    QString current;
    bool inSi = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("si")) {
            inSi = true;
            current.clear();
        } else if (inSi && reader.isStartElement() && reader.name() == QLatin1String("t")) {
            current += reader.readElementText();
        } else if (reader.isEndElement() && reader.name() == QLatin1String("si")) {
            inSi = false;
            strings << current;
        }
    }
    return strings;
}

// Fills the sheet in one forward pass. The reference and type read at a c element are kept for the
// v, f and t elements inside it, which do not name their cell.
void readSheet(XlsxSheet& sheet, const QByteArray& data, const QStringList& formats,
               const QStringList& strings)
{
    QXmlStreamReader xml(data);
    QString ref, type;
    int style = 0;
    QSet<int> rows;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto a = xml.attributes();
        if (xml.name() == QLatin1String("col")) {
            const int min = a.value(QLatin1String("min")).toInt();
            const int max = a.value(QLatin1String("max")).toInt();
            // The file keeps a width with the cell padding in it; back to characters, in
            // hundredths, as a spreadsheet application shows it.
            const double stored = a.value(QLatin1String("width")).toDouble();
            // Takes off 5 units of padding at 7 units to a character. A stored 9.140625 gives
            // 63.98 - 5, rounded to 59; 59 / 7 is 8.4286, kept as 8.43.
            const double characters = std::round(stored * 7 - 5) / 7;
            // The file counts columns from 1 and the map from 0: min 2 and max 4 fill keys 1 to 3.
            for (int c = min; c <= max; ++c)
                sheet.widths[c - 1] = std::round(characters * 100) / 100;
        } else if (xml.name() == QLatin1String("c")) {
            ref = a.value(QLatin1String("r")).toString();
            type = a.value(QLatin1String("t")).toString();
            style = a.value(QLatin1String("s")).toInt();
            // Creates the entry even if no value follows, so an empty cell that only carries a
            // style can have its format checked.
            XlsxCell& cell = sheet.cells[ref];
            cell.format = style < formats.size() ? formats.at(style) : QStringLiteral("General");
            qsizetype digits = 0;
            // Skips the column letters: for "AB12" it stops at 2, and the rest gives row 12.
            while (digits < ref.size() && ref.at(digits).isLetter())
                ++digits;
            rows.insert(ref.mid(digits).toInt());
        } else if (xml.name() == QLatin1String("v")) {
            XlsxCell& cell = sheet.cells[ref];
            const QString v = xml.readElementText();
            // For type s the value is an index into the shared strings, and an index out of range
            // gives an empty text. Type str holds the text itself, as a formula's result does.
            if (type == QLatin1String("s")) {
                cell.kind = XlsxCell::Text;
                cell.text = strings.value(v.toInt());
            } else if (type == QLatin1String("str")) {
                cell.kind = XlsxCell::Text;
                cell.text = v;
            } else {
                cell.kind = XlsxCell::Number;
                cell.number = v.toDouble();
            }
        } else if (xml.name() == QLatin1String("f")) {
            sheet.cells[ref].formula = xml.readElementText();
        } else if (xml.name() == QLatin1String("row")) {
            // Rows missing from the map have no outline level.
            if (const int level = a.value(QLatin1String("outlineLevel")).toInt(); level > 0)
                sheet.outlineLevels[a.value(QLatin1String("r")).toInt()] = level;
        } else if (xml.name() == QLatin1String("pane")) {
            // The prefix also accepts the state frozenSplit.
            if (a.value(QLatin1String("state")).startsWith(QLatin1String("frozen")))
                sheet.frozenAt = a.value(QLatin1String("topLeftCell")).toString();
        } else if (xml.name() == QLatin1String("autoFilter")) {
            sheet.autoFilter = a.value(QLatin1String("ref")).toString();
        } else if (xml.name() == QLatin1String("t") && type == QLatin1String("inlineStr")) {
            XlsxCell& cell = sheet.cells[ref];
            cell.kind = XlsxCell::Text;
            // Appended, because inline text may be split into several runs too.
            cell.text += xml.readElementText();
        }
    }
    // Counts the distinct rows that have at least one c element, not the highest row number: cells
    // only in rows 1 and 5 give 2.
    sheet.rows = static_cast<int>(rows.size());
}

} // namespace

XlsxBook XlsxBook::read(const QString& path)
{
    XlsxBook book;
    const QByteArray workbook = zipMember(path, QStringLiteral("xl/workbook.xml"), book.error);
    const QByteArray rels =
        zipMember(path, QStringLiteral("xl/_rels/workbook.xml.rels"), book.error);
    const QByteArray styles = zipMember(path, QStringLiteral("xl/styles.xml"), book.error);
    if (!book.error.isEmpty())
        return book;
    // A workbook without shared strings may lack this member, so failing to read it is not an
    // error of the book.
    QString ignored;
    const QStringList strings =
        sharedStrings(zipMember(path, QStringLiteral("xl/sharedStrings.xml"), ignored));
    const QStringList formats = cellFormats(styles);

    QMap<QString, QString> targets; // relationship id -> part
    QXmlStreamReader relsXml(rels);
    while (!relsXml.atEnd()) {
        relsXml.readNext();
        if (relsXml.isStartElement() && relsXml.name() == QLatin1String("Relationship"))
            targets[relsXml.attributes().value(QLatin1String("Id")).toString()] =
                relsXml.attributes().value(QLatin1String("Target")).toString();
    }
    QXmlStreamReader xml(workbook);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("sheet"))
            continue;
        XlsxSheet sheet;
        sheet.name = xml.attributes().value(QLatin1String("name")).toString();
        const QString id = xml.attributes().value(QLatin1String("r:id")).toString();
        // Targets are taken as relative to xl/: "worksheets/sheet1.xml" is read from
        // "xl/worksheets/sheet1.xml". If that fails the sheet is still added, without cells, so a
        // test should check the error before the contents.
        const QByteArray data =
            zipMember(path, QStringLiteral("xl/") + targets.value(id), book.error);
        readSheet(sheet, data, formats, strings);
        book.sheets << sheet;
    }
    return book;
}

QStringList XlsxBook::sheetNames() const
{
    QStringList names;
    for (const XlsxSheet& sheet : sheets)
        names << sheet.name;
    return names;
}

// ---- a listing report ------------------------------------------------------------------------

void ListingPipeline::open()
{
    // Fails once only: the flag is cleared before the throw, so a second attempt opens normally. A
    // failed attempt is not counted in opened.
    if (failOnOpen) {
        failOnOpen = false;
        throw std::runtime_error("tabela linhas inexistente");
    }
    m_active = true;
    ++opened;
}

QString ListingPipeline::columnName(int column) const
{
    return column == 0 ? QStringLiteral("NUMERO") : QStringLiteral("TEXTO");
}

report::DataType ListingPipeline::columnType(int column) const
{
    return column == 0 ? report::DataType::Integer : report::DataType::String;
}

QVariant ListingPipeline::value(int column) const
{
    // Rows are numbered from 1: at index 0 the columns give 1 and "Linha 1".
    const int n = m_index + 1;
    return column == 0 ? QVariant(n) : QVariant(QStringLiteral("Linha %1").arg(n));
}

namespace
{

// 41 lines a page: the page header takes 20 mm, the footer 8 mm, each line 6 mm.
const QByteArray listingLayout = R"({
  "name": "ppListagem",
  "page": {"margins": {"left": 10, "top": 10, "right": 10, "bottom": 10}},
  "passes": 2,
  "pipeline": "linhas",
  "beforePrint": "antes",
  "bands": {
    "pageHeader": {"height": 20, "elements": [{"type": "label", "text": "Listagem", "font": {"size": 14, "bold": true}}]},
    "detail": {"height": 6, "elements": [
      {"type": "field", "field": "TEXTO", "width": 60},
      {"type": "field", "field": "NUMERO", "left": 100, "width": 30, "align": "right", "format": "#,0"}]},
    "pageFooter": {"height": 8, "elements": [
      {"type": "systemVariable", "variable": "pageNofM", "left": 140, "width": 50, "align": "right"}]}
  }
})";

} // namespace

Listing::Listing(int rows)
    : pipeline(rows),
      report(report::LayoutReader::read(listingLayout, QStringLiteral("listagem.json")))
{
    // Both names must match the layout's "pipeline" and "beforePrint". The handler captures this,
    // so a Listing has to stay at its address while its report is in use.
    report.setPipeline(QStringLiteral("linhas"), &pipeline);
    report.setHandler(QStringLiteral("antes"), [this](report::Report&) { ++generations; });
}

// ---- database --------------------------------------------------------------------------------

QStringList testEngines()
{
    // SQLite always comes first. PostgreSQL is left out only when the variable is exactly 1; unset
    // or 0 keeps it.
    QStringList engines{QStringLiteral("sqlite")};
    if (qEnvironmentVariable("KALMO_TEST_SQLITE_ONLY") != QLatin1String("1"))
        engines << QStringLiteral("postgresql");
    return engines;
}

DataBase::DataBase(const QString& engine) : test(engine, false)
{
    // Both objects work on one database handle, so code under test that uses database sees what
    // exec() wrote, even before a commit.
    database.adoptHandle(test.connection().handle());
}

void DataBase::exec(const QString& sql, const QVariantMap& params)
{
    test.connection().exec(sql, params);
}

// ---- folders and pictures --------------------------------------------------------------------

ReadOnlyFolder::ReadOnlyFolder(const QString& path) : m_path(path)
{
    // Permission bits do not stop root from writing, so root sets the immutable attribute instead.
    // That fails on a file system without such attributes, and m_ok then tells the test that the
    // folder is still writable.
    if (geteuid() == 0)
        m_ok = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
    else
        m_ok = QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    // Must run before the folder is deleted, as its contents cannot be removed until then; declare
    // this object after the temporary directory that holds the folder.
    if (geteuid() == 0)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
    else
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
}

void saveScreenshot(QWidget* widget, const QString& name)
{
    const QString imagem = testsupport::screenshotPath(name);
    // An empty path means no picture is wanted, and the widget is not rendered at all.
    if (!imagem.isEmpty())
        widget->grab().save(imagem);
}
