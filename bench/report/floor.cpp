/*
 * Draws the grouped listing straight into a PDF with QPainter, as a baseline for the report
 * engine. One pagination routine walks the generated rows and calls back for bands, page starts
 * and page ends. It runs first with empty callbacks to get the page count, then with the drawing
 * ones. Those share the day's totals, the current day and the span of detail lines still waiting
 * for column rules, so they rely on being called in print order.
 */
#include "floor.h"

#include "benchdata.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace
{

// Hundredths of a millimetre, as the engine lays pages out; fonts sized in the same unit.
constexpr int kLeft = 800, kTop = 635, kPageHeight = 29700, kWidth = 19565;
constexpr int kHeader = 3120, kGroup = 600, kDetail = 450, kFooter = 530;
// Comes to 28535. Bands start at 635 + 3120 = 3755, which leaves 24780 units: room for one group
// header and 53 detail lines.
constexpr int kBottom = kPageHeight - 635 - kFooter;
// Units in one point, about 35.28, so an 8 point font gets a pixel size of 282.
constexpr double kPt = 25.4 / 72 * 100;
constexpr int kColumns[] = {0, 1720, 7730, 10050, 12380, 14740, 17140, 19550};
constexpr int kAmountLeft[] = {7730, 10050, 12380, 14740, 17140};
constexpr int kAmountWidth = 2200;

QFont font(double points, bool bold, bool italic = false)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(qRound(points * kPt));
    f.setBold(bold);
    f.setItalic(italic);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

class FloorPainter
{
public:
    explicit FloorPainter(QPainter& p)
        : m_p(p), m_regular(font(8, false)), m_bold(font(8, true)), m_italic(font(8, false, true)),
          m_title(font(14, true)), m_fm(m_regular), m_fmBold(m_bold), m_fmTitle(m_title)
    {
    }

    // Fonts and pens are set only when they change, as any careful drawing loop does.
    void use(const QFont& f)
    {
        // Compares addresses, not font contents, so callers must pass the member fonts and not
        // temporaries.
        if (m_font != &f)
            m_p.setFont(f);
        m_font = &f;
    }
    void pen(double weight)
    {
        if (m_weight != weight)
            m_p.setPen(QPen(Qt::black, weight * kPt));
        m_weight = weight;
    }
    void text(const QFont& f, const QFontMetricsF& fm, int x, int y, const QString& s)
    {
        use(f);
        // drawText() takes the baseline; adding the ascent lets y mean the top of the text.
        m_p.drawText(QPointF(kLeft + x, y + fm.ascent()), s);
    }
    void right(const QFont& f, const QFontMetricsF& fm, int x, int w, int y, const QString& s)
    {
        use(f);
        // The text ends at x + w: an amount at 7730 with width 2200 ends at 9930, just short of
        // the column rule at 10050.
        m_p.drawText(QPointF(kLeft + x + w - fm.horizontalAdvance(s), y + fm.ascent()), s);
    }
    void hline(int y, double weight = 0.75)
    {
        pen(weight);
        m_p.drawLine(QPointF(kLeft, y), QPointF(kLeft + kWidth, y));
    }

    QPainter& m_p;
    // Must stay declared before the metrics, which are built from these fonts in declaration
    // order.
    QFont m_regular, m_bold, m_italic, m_title;
    QFontMetricsF m_fm, m_fmBold, m_fmTitle;
    const QFont* m_font = nullptr;
    double m_weight = -1;
};

} // namespace

int drawFloor(int rows, const QString& pdfPath)
{
    QPdfWriter writer(pdfPath);
    writer.setResolution(1200);
    // With no page margins the origin is the corner of the paper; kLeft and kTop supply the
    // offsets.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    const QLocale locale;
    const QString printed =
        locale.toString(QDateTime::currentDateTime(), QStringLiteral("dd/MM/yyyy HH:mm"));
    auto money = [&](double v) { return locale.toString(v, 'f', 2); };

    // Pagination as the layout does it: the page count first (arithmetic only), then the pages.
    auto paginate = [&](const std::function<void(int kind, int y, const BenchRow* row)>& band,
                        const std::function<void(int page)>& pageStart,
                        const std::function<void(int page)>& pageEnd) {
        // A fresh source per call gives both passes the same rows, and so the same page breaks.
        BenchRows source;
        int page = 1, y = kTop + kHeader;
        bool open = false;
        pageStart(page);
        auto fit = [&](int height) {
            if (y + height <= kBottom)
                return;
            pageEnd(page);
            ++page;
            y = kTop + kHeader;
            pageStart(page);
            // A day cut by the break gets its header again; the null row tells the callback to
            // keep the totals gathered so far.
            if (open) {
                band(0, y, nullptr);
                y += kGroup;
            }
        };
        // A null date differs from every generated day, so the first row opens a group.
        QDate day;
        BenchRow row;
        for (int i = 0; i < rows; ++i) {
            row = source.next();
            if (row.day != day) {
                if (open) {
                    fit(kGroup);
                    band(2, y, &row);
                    y += kGroup;
                    // Cleared before the next fit(), so a break there does not repeat the header
                    // of the finished day.
                    open = false;
                }
                fit(kGroup);
                day = row.day;
                band(0, y, &row);
                y += kGroup;
                open = true;
            }
            fit(kDetail);
            band(1, y, &row);
            y += kDetail;
        }
        // No later row closes the last day, so its footer is placed here. With zero rows it still
        // runs and the result is one page.
        fit(kGroup);
        band(2, y, &row);
        pageEnd(page);
        return page;
    };
    const int pageCount = paginate([](int, int, const BenchRow*) {}, [](int) {}, [](int) {});

    QPainter p(&writer);
    // Device dots per unit at 1200 dpi, about 0.472.
    const double scale = 1200 / 25.4 / 100;
    p.scale(scale, scale);
    FloorPainter f(p);
    double sums[4] = {};
    QDate groupDay;
    int runStart = -1, runEnd = -1; // the detail lines under one set of column rules
    // Draws each column rule as one long line over a run of details instead of a piece per row.
    // With no run pending it does nothing, so it can be called freely.
    auto flushRules = [&] {
        if (runStart < 0)
            return;
        f.pen(0.75);
        for (int x : kColumns)
            p.drawLine(QPointF(kLeft + x, runStart), QPointF(kLeft + x, runEnd));
        runStart = -1;
    };
    auto band = [&](int kind, int y, const BenchRow* row) {
        // A header or footer ends the run, which keeps the column rules from crossing it.
        if (kind != 1)
            flushRules();
        if (kind == 0) { // group header
            if (row) {   // a new day; without a row, the header repeated on a new page
                groupDay = row->day;
                std::fill(std::begin(sums), std::end(sums), 0.0);
            }
            f.text(f.m_bold, f.m_fmBold, 100, y + 100, QStringLiteral("Dia"));
            f.text(f.m_bold, f.m_fmBold, 1000, y + 100,
                   locale.toString(groupDay, QStringLiteral("dd/MM/yyyy")));
        } else if (kind == 1) { // detail
            const int t = y + 30;
            f.text(f.m_regular, f.m_fm, 80, t,
                   locale.toString(row->day, QStringLiteral("dd/MM/yyyy")));
            f.text(f.m_regular, f.m_fm, 1800, t, row->doc);
            f.text(f.m_regular, f.m_fm, 4000, t, row->name);
            const double amounts[] = {row->receber, row->pagar, row->comissao, row->frete};
            for (int c = 0; c < 4; ++c) {
                sums[c] += amounts[c];
                // Zero amounts stay blank, while the balance below is printed even when zero.
                if (amounts[c] != 0)
                    f.right(f.m_regular, f.m_fm, kAmountLeft[c], kAmountWidth, t,
                            money(amounts[c]));
            }
            f.right(f.m_regular, f.m_fm, kAmountLeft[4], kAmountWidth, t, money(row->saldo));
            f.hline(y + 420);
            if (runStart < 0)
                runStart = y;
            // Each detail extends the run: three lines starting at 4355 give rules from 4355 to
            // 5705.
            runEnd = y + kDetail;
        } else { // group footer
            f.text(f.m_bold, f.m_fmBold, 4000, y + 100, QStringLiteral("Total do dia"));
            for (int c = 0; c < 4; ++c)
                f.right(f.m_bold, f.m_fmBold, kAmountLeft[c], kAmountWidth, y + 100,
                        money(sums[c]));
            f.hline(y + 550);
        }
    };
    auto pageStart = [&](int page) {
        // Starting the painter already opened page 1, so only later pages are added.
        if (page > 1)
            writer.newPage();
        const int y = kTop;
        f.right(f.m_title, f.m_fmTitle, 15800, 3620, y + 160, QStringLiteral("Fluxo de Caixa"));
        f.hline(y + 820);
        f.text(f.m_italic, f.m_fm, 130, y + 930, QStringLiteral("Empresa:"));
        f.text(f.m_italic, f.m_fm, 2250, y + 930, QStringLiteral("Todas"));
        f.hline(y + 2120, 1.5);
        f.hline(y + 2650);
        f.text(f.m_bold, f.m_fmBold, 100, y + 2700, QStringLiteral("Data"));
        f.text(f.m_bold, f.m_fmBold, 1800, y + 2700, QStringLiteral("Documento"));
        f.text(f.m_bold, f.m_fmBold, 4000, y + 2700, QStringLiteral("Entidade"));
        const char* headings[] = {"Receber", "Pagar", "Comissões", "Fretes", "Saldo"};
        for (int c = 0; c < 5; ++c)
            f.right(f.m_bold, f.m_fmBold, kAmountLeft[c], kAmountWidth, y + 2700,
                    QString::fromUtf8(headings[c]));
        f.hline(y + 3100);
    };
    auto pageEnd = [&](int page) {
        // Has to happen before newPage(), or the pending rules would land on the next page.
        flushRules();
        const int y = kBottom;
        f.hline(y);
        f.text(f.m_regular, f.m_fm, 110, y + 80, QStringLiteral("DOVREL Software"));
        f.text(f.m_regular, f.m_fm, 14340, y + 80, printed);
        f.right(f.m_regular, f.m_fm, 16000, 3420, y + 80,
                QStringLiteral("Página %1 de %2").arg(page).arg(pageCount));
    };
    paginate(band, pageStart, pageEnd);
    p.end();
    return pageCount;
}
