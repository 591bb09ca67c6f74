// The preview window over the report viewer with real widgets: one generation when it opens,
// the zoom items, the keys of the page box, the paging buttons, the menu commands, printing,
// and the window made and released by the print form's Preview.
#include "application.h"
#include "formstest.h"
#include "numedit.h"
#include "pagethumbnails.h"
#include "pdftext.h"
#include "preview.h"
#include "printform5.h"
#include "reportviewer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using Zoom = report::ReportViewer::ZoomSetting;

namespace
{

constexpr int listingRows = 200; // 5 pages of 41 lines

// A preview of the listing, shown and generated as the user sees it open.
struct OpenPreview {
    explicit OpenPreview(int rows = listingRows) : listing(rows)
    {
        preview.bind(listing.report);
        preview.show();
        QApplication::setActiveWindow(&preview);
        active = QTest::qWaitForWindowActive(&preview);
    }
    QScrollBar* v() const { return preview.ppViewer1->verticalScrollBar(); }
    QScrollBar* h() const { return preview.ppViewer1->horizontalScrollBar(); }
    int page() const { return preview.ppViewer1->absolutePageNo(); }
    int shownPage() const { return static_cast<int>(preview.NumEdit1->Value()); }
    void key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(preview.NumEdit1, Qt::Key(key), mods);
    }

    Listing listing;
    TF_Preview preview;
    bool active = false;
};

// A scroll position by name: "top", "bottom", or a count of small steps from the top
// ("3") or up from the bottom ("-10").
int position(const QScrollBar* bar, const QString& where)
{
    if (where == "top")
        return 0;
    if (where == "bottom")
        return bar->maximum();
    const int steps = where.toInt();
    return steps >= 0 ? steps * bar->singleStep() : bar->maximum() + steps * bar->singleStep();
}

} // namespace

class TestPreview : public QObject
{
    Q_OBJECT

private slots:
    void opensAndGeneratesOnce();
    void zoom_data();
    void zoom();
    void keys_data();
    void keys();
    void pageBox_data();
    void pageBox();
    void pagingButtonsUpdateThePageBox();
    void menuCommands();
    void printing();
    void generationErrorLeavesTheWindowOpen();
    void previewOfThePrintForm();
    void screenshot();
    void findBar();
    void thumbnailStrip();
};

void TestPreview::opensAndGeneratesOnce()
{
    OpenPreview open;
    QVERIFY(open.active);
    TF_Preview& p = open.preview;
    QTRY_VERIFY(p.Executed());
    QCOMPARE(open.listing.generations, 1);
    QCOMPARE(p.windowTitle(), QStringLiteral("Visualização"));
    QVERIFY(p.isMaximized());
    QCOMPARE(QApplication::focusWidget(), p.NumEdit1);
    QCOMPARE(p.AdrockComboBox1->currentText(), QStringLiteral("Largura da Página"));
    QCOMPARE(p.ppViewer1->zoomSetting(), Zoom::PageWidth);
    QCOMPARE(open.shownPage(), 1);
    QTRY_VERIFY(p.ppViewer1->isComplete());
    QTRY_COMPARE(p.L_Status->text(), QStringLiteral("Página 1 de 5"));

    // The focus coming back to the page box does not generate the report again.
    p.AdrockComboBox1->setFocus();
    p.NumEdit1->setFocus();
    QCOMPARE(open.listing.generations, 1);
}

void TestPreview::zoom_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<Zoom>("setting");
    QTest::addColumn<int>("percent"); // for a percentage
    QTest::newRow("page width") << "Largura da Página" << Zoom::PageWidth << 0;
    QTest::newRow("whole page") << "Página Inteira" << Zoom::WholePage << 0;
    QTest::newRow("normal size") << "Tamanho Normal" << Zoom::Percentage << 100;
    for (int percent : {10, 25, 50, 75, 100, 150})
        QTest::newRow(qPrintable(QString("%1%").arg(percent)))
            << QString("%1%").arg(percent) << Zoom::Percentage << percent;
}

void TestPreview::zoom()
{
    QFETCH(QString, item);
    QFETCH(Zoom, setting);
    QFETCH(int, percent);
    OpenPreview open;
    TF_Preview& p = open.preview;
    QTRY_VERIFY(p.Executed());
    // Start from another item, so that choosing this one is a change.
    p.AdrockComboBox1->setCurrentIndex(item == "Página Inteira" ? 0 : 1);
    p.AdrockComboBox1->setFocus();
    p.AdrockComboBox1->setCurrentText(item);
    QCOMPARE(p.ppViewer1->zoomSetting(), setting);
    if (setting == Zoom::Percentage)
        QCOMPARE(p.ppViewer1->zoomPercentage(), percent);
    QCOMPARE(QApplication::focusWidget(), p.NumEdit1); // back to the page box
    QCOMPARE(open.listing.generations, 1);             // without generating again
}

void TestPreview::keys_data()
{
    QTest::addColumn<int>("startPage");
    QTest::addColumn<QString>("startAt"); // vertical position
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("at");
    QTest::addColumn<int>("horizontal"); // small steps to the right; -1: not checked
    const int none = 0, ctrl = Qt::ControlModifier;
    // Page Up scrolls up ten steps; at the top it goes a page back and shows its bottom.
    QTest::newRow("page up within")
        << 2 << "bottom" << int(Qt::Key_PageUp) << none << 2 << "-10" << -1;
    QTest::newRow("page up at top")
        << 3 << "top" << int(Qt::Key_PageUp) << none << 2 << "bottom" << -1;
    QTest::newRow("page up, first page at top")
        << 1 << "top" << int(Qt::Key_PageUp) << none << 1 << "bottom" << -1;
    // Page Down mirrors it.
    QTest::newRow("page down within")
        << 1 << "top" << int(Qt::Key_PageDown) << none << 1 << "10" << -1;
    QTest::newRow("page down at bottom")
        << 1 << "bottom" << int(Qt::Key_PageDown) << none << 2 << "top" << -1;
    QTest::newRow("page down, last page at bottom")
        << 5 << "bottom" << int(Qt::Key_PageDown) << none << 5 << "top" << -1;
    QTest::newRow("ctrl+home") << 4 << "3" << int(Qt::Key_Home) << ctrl << 1 << "top" << -1;
    QTest::newRow("home") << 4 << "3" << int(Qt::Key_Home) << none << 4 << "top" << -1;
    QTest::newRow("ctrl+end") << 2 << "3" << int(Qt::Key_End) << ctrl << 5 << "top" << -1;
    QTest::newRow("end") << 2 << "3" << int(Qt::Key_End) << none << 2 << "bottom" << -1;
    // Ctrl with Shift is not Ctrl alone: End scrolls as without Ctrl.
    QTest::newRow("ctrl+shift+end")
        << 2 << "3" << int(Qt::Key_End) << int(Qt::ControlModifier | Qt::ShiftModifier) << 2
        << "bottom" << -1;
    QTest::newRow("down") << 2 << "3" << int(Qt::Key_Down) << none << 2 << "4" << -1;
    QTest::newRow("up") << 2 << "3" << int(Qt::Key_Up) << none << 2 << "2" << -1;
    QTest::newRow("right") << 2 << "3" << int(Qt::Key_Right) << none << 2 << "3" << 2;
    QTest::newRow("left") << 2 << "3" << int(Qt::Key_Left) << none << 2 << "3" << 0;
}

void TestPreview::keys()
{
    QFETCH(int, startPage);
    QFETCH(QString, startAt);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, page);
    QFETCH(QString, at);
    QFETCH(int, horizontal);
    OpenPreview open;
    TF_Preview& p = open.preview;
    QTRY_VERIFY(p.Executed());
    // 150 %: the page is taller and wider than the window, so both bars have room.
    p.AdrockComboBox1->setCurrentText("150%");
    p.ppViewer1->gotoPage(startPage);
    QVERIFY(open.v()->maximum() > 20 * open.v()->singleStep());
    QVERIFY(open.h()->maximum() > 2 * open.h()->singleStep());
    open.v()->setValue(position(open.v(), startAt));
    open.h()->setValue(open.h()->singleStep());

    open.key(key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(open.page(), page);
    QCOMPARE(open.shownPage(), page);
    QCOMPARE(open.v()->value(), position(open.v(), at));
    if (horizontal >= 0)
        QCOMPARE(open.h()->value(), horizontal * open.h()->singleStep());
    QCOMPARE(QApplication::focusWidget(), p.NumEdit1);
}

void TestPreview::pageBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("page");
    QTest::newRow("3 and Enter") << "3" << int(Qt::Key_Return) << 3;
    // Leaving the box goes to the page as Enter does.
    QTest::newRow("3 and Tab") << "3" << int(Qt::Key_Tab) << 3;
    // Beyond the pages the viewer shows the nearest one.
    QTest::newRow("99 and Enter") << "99" << int(Qt::Key_Return) << 5;
    QTest::newRow("0 and Enter") << "0" << int(Qt::Key_Return) << 1;
}

void TestPreview::pageBox()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(int, page);
    OpenPreview open;
    TF_Preview& p = open.preview;
    QTRY_VERIFY(p.Executed());
    p.ppViewer1->gotoPage(2);
    QTest::keyClicks(p.NumEdit1, typed); // the box's text is selected: typing replaces it
    open.key(key);
    QCOMPARE(open.page(), page);
    QCOMPARE(open.shownPage(), page);
}

void TestPreview::pagingButtonsUpdateThePageBox()
{
    OpenPreview open;
    TF_Preview& p = open.preview;
    QTRY_VERIFY(p.Executed());
    const QList<std::pair<QToolButton*, int>> clicks{{p.SpeedButton5, 2}, {p.SpeedButton5, 3},
                                                     {p.SpeedButton6, 5}, {p.SpeedButton4, 4},
                                                     {p.SpeedButton3, 1}, {p.SpeedButton4, 1}};
    for (const auto& [button, expected] : clicks) {
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(open.page(), expected);
        QCOMPARE(open.shownPage(), expected);
        QCOMPARE(QApplication::focusWidget(), p.NumEdit1); // the buttons take no focus
    }
}

void TestPreview::menuCommands()
{
    OpenPreview open;
    TF_Preview& p = open.preview;
    QTRY_VERIFY(p.Executed());
    QCOMPARE(p.PopupMenu1->actions().size(), 6); // four items, two separators
    QTest::keyClick(p.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), p.AdrockComboBox1);
    QTest::keyClick(p.AdrockComboBox1, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), p.NumEdit1);
    QTest::keyClick(p.NumEdit1, Qt::Key_Escape);
    QVERIFY(!p.isVisible());
}

void TestPreview::printing()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("impresso.pdf");
    OpenPreview open;
    TF_Preview& p = open.preview;
    int asked = 0;
    p.choosePrinter = [&](QPrinter& printer) {
        ++asked;
        printer.setOutputFileName(pdf); // a printer that writes a file
        return asked == 2;              // the first time the user cancels
    };
    QTRY_VERIFY(p.Executed());
    QTest::keyClick(p.NumEdit1, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(!QFile::exists(pdf));
    QTest::mouseClick(p.B_Imprime, Qt::LeftButton);
    QCOMPARE(asked, 2);
    QCOMPARE(open.listing.report.device(), report::Device::Printer);
    const PdfText text = PdfText::read(pdf);
    QVERIFY2(text.error.isEmpty(), qPrintable(text.error));
    QCOMPARE(text.pages, 5);
    QVERIFY(text.pageText(5).contains("Linha 200"));
}

void TestPreview::generationErrorLeavesTheWindowOpen()
{
    QStringList errors;
    ui::Application::ensure().setExceptionHandler(
        [&](const std::exception& e) { errors << QString::fromUtf8(e.what()); });
    Listing listing(10);
    listing.pipeline.failOnOpen = true;
    TF_Preview preview;
    preview.bind(listing.report);
    preview.show();
    QApplication::setActiveWindow(&preview);
    QVERIFY(QTest::qWaitForWindowActive(&preview));
    QTRY_COMPARE(errors, QStringList{"tabela linhas inexistente"});
    QVERIFY(preview.isVisible());
    QVERIFY(!preview.Executed());
    ui::Application::ensure().resetExceptionHandler();
    // The next time the page box gets the focus, the generation is tried again.
    preview.AdrockComboBox1->setFocus();
    preview.NumEdit1->setFocus();
    QVERIFY(preview.Executed());
}

void TestPreview::previewOfThePrintForm()
{
    Listing listing(50);
    TF_Print_Form5 form;
    bool ownedWhileShown = false;
    int pagesShown = 0;
    QTimer::singleShot(0, [&] {
        QVERIFY(QTest::qWaitForWindowActive(F_Preview));
        QTRY_VERIFY(F_Preview->Executed());
        QTRY_VERIFY(F_Preview->ppViewer1->isComplete()); // pages arrive after the window opens
        ownedWhileShown = ui::Application::instance()->ownedObjects().contains(F_Preview.data());
        pagesShown = F_Preview->ppViewer1->pageCount();
        F_Preview->B_Sair->click();
    });
    form.Preview(&form, listing.report);
    QVERIFY(ownedWhileShown);
    QCOMPARE(pagesShown, 2);
    QVERIFY(F_Preview.isNull()); // released when it closed
}

void TestPreview::screenshot()
{
    OpenPreview open;
    QTRY_VERIFY(open.preview.ppViewer1->isComplete());
    saveScreenshot(&open.preview, "preview");
}

// Ctrl+F opens the find bar; the word is looked for as it is typed, F3 and Shift+F3 step through
// the matches, the options search again, Esc closes the bar and leaves the window open.
void TestPreview::findBar()
{
    OpenPreview open;
    QVERIFY(open.active);
    TF_Preview& p = open.preview;
    QTRY_VERIFY(p.ppViewer1->isComplete());
    QVERIFY(p.Panel_Localiza->isHidden());
    open.key(Qt::Key_F, Qt::ControlModifier);
    QVERIFY(p.Panel_Localiza->isVisible());
    QCOMPARE(QApplication::focusWidget(), p.E_Localiza);

    QTest::keyClicks(p.E_Localiza, "linha 15"); // Linha 15 and Linha 150 to 159
    QCOMPARE(p.L_Localiza->text(), QStringLiteral("1 de 11"));
    QCOMPARE(open.page(), 1);
    QTest::keyClick(p.E_Localiza, Qt::Key_F3);
    QCOMPARE(p.L_Localiza->text(), QStringLiteral("2 de 11"));
    QCOMPARE(open.page(), 4);
    QCOMPARE(open.shownPage(), 4);
    QTest::keyClick(p.E_Localiza, Qt::Key_Return);
    QCOMPARE(p.L_Localiza->text(), QStringLiteral("3 de 11"));
    QTest::keyClick(p.E_Localiza, Qt::Key_F3, Qt::ShiftModifier);
    QTest::keyClick(p.E_Localiza, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(p.L_Localiza->text(), QStringLiteral("1 de 11"));
    QCOMPARE(open.page(), 1);
    QVERIFY(!p.ppViewer1->highlightRect().isEmpty());
    saveScreenshot(&p, "preview-localizar");

    p.CB_Maiusculas->click();
    QCOMPARE(p.L_Localiza->text(), QStringLiteral("Nenhuma ocorrência"));
    p.CB_Maiusculas->click();
    QCOMPARE(p.L_Localiza->text(), QStringLiteral("1 de 11"));

    QTest::keyClick(p.E_Localiza, Qt::Key_Escape);
    QVERIFY(p.Panel_Localiza->isHidden());
    QVERIFY(p.isVisible());
    QVERIFY(p.ppViewer1->highlightRect().isEmpty());
    QCOMPARE(QApplication::focusWidget(), p.NumEdit1);
}

// The strip is off until B_Miniaturas is pressed; a click on a page goes to it.
void TestPreview::thumbnailStrip()
{
    OpenPreview open(40 * 41);
    QVERIFY(open.active);
    TF_Preview& p = open.preview;
    QTRY_VERIFY(p.ppViewer1->isComplete());
    QVERIFY(p.ppMiniaturas->isHidden());
    QCOMPARE(p.ppMiniaturas->renderCount(), 0);
    p.B_Miniaturas->click();
    QVERIFY(p.ppMiniaturas->isVisible());
    QTRY_VERIFY(p.ppMiniaturas->renderCount() > 0);
    QVERIFY(p.ppMiniaturas->renderCount() < 15);
    QTest::mouseClick(p.ppMiniaturas->viewport(), Qt::LeftButton, {},
                      p.ppMiniaturas->slotRect(1).center());
    QCOMPARE(open.page(), 2);
    QCOMPARE(open.shownPage(), 2);
    saveScreenshot(&p, "preview-miniaturas");
    p.B_Miniaturas->click();
    QVERIFY(p.ppMiniaturas->isHidden());
}

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
