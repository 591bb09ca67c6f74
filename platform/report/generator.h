#pragma once

#include "bandlayouter.h"
#include "composer.h"
#include "decimal.h"
#include "layout.h"

#include <vector>

namespace report
{

class PipelineCursor;
class RunContext;

// Walks a layout's pipeline row by row and prints its bands: groups open and close as their
// break columns change, calcs add each row as it passes, and every band raises its BeforePrint
// each time it is prepared. One step handles one row, so a caller can spread a long run over
// several slices of the event loop. The same generator, over a StackComposer, runs sub-reports.
class Generator : public PageHooks
{
public:
    Generator(RunContext& run, Layout& layout, Composer& composer, int width);

    void start();
    // Handles one row (or, after the last, the closing bands); false once the run is complete.
    bool step();
    bool done() const { return m_state == State::Done; }
    // Rows of the layout's pipeline handled so far.
    qint64 rowsRead() const { return m_rowsRead; }

    void pageStarted() override;
    void pageEnding() override;

private:
    enum class State { Idle, Rows, Closing, Done };
    // A calc's element shows calcValue; a sum is kept exact beside it, in decimal, so that
    // 100,000 rows of 0.10 add up to 10000.00 and not to a binary neighbour.
    struct Calc {
        Element* element;
        int resetGroup; // -1: never reset during the run
        decimal::Sum sum;
    };

    void startOtherPipelines(const std::vector<Band*>& bands);
    void bind();
    void bindElements(std::vector<Element>& elements);
    // What a band is to the bands kept together: a detail line, the header of group i, the
    // footer of a group inside another, or anything else.
    static constexpr int kInnerFooter = -3;
    static constexpr int kDetail = -2;
    static constexpr int kOther = -1;
    // Prepares a band and places it, or holds it while what it is kept with is to come.
    void printBand(Band& band, int role = kOther);
    BandBox prepare(Band& band, bool& shown);
    // A band laid out but not yet placed: held while what it must stay with is still to come.
    struct Held {
        BandBox box;
        Band* band;
        int role;
        bool keepWithNext; // its own, or a footer's that keeps this line (or what follows it)
        bool justPrepared; // the last band prepared: the pipeline still shows its row
    };
    // Places held bands from the first as units (bands kept with the next one form a unit with
    // it) while more than keepLines detail lines are held, or all of them when keepLines < 0; a
    // unit whose last band waits for its next one stays.
    void releaseHeld(int keepLines);
    // Places bands as one unit: on the next page when they fit there and not below the last band.
    void placeUnit(std::vector<Held> unit);
    int heldDetails() const;
    void openGroups(int from);
    void closeGroups(int downTo);
    int brokenGroup() const;
    void accumulate();
    BandBox runSubReport(Element& element, int width);

    RunContext& m_run;
    Layout& m_layout;
    Composer& m_composer;
    PageComposer* m_pages; // the composer, when it makes pages
    int m_width;
    BandLayouter m_layouter;
    PipelineCursor* m_cursor = nullptr;
    std::vector<int> m_breakColumns;
    std::vector<bool> m_open;
    std::vector<Held> m_held;
    std::vector<bool> m_headerHeld; // a group's header is held, not yet on a page
    int m_keepLines = 0;            // the most detail lines a group footer keeps with it
    std::vector<Calc> m_calcs;
    State m_state = State::Idle;
    qint64 m_rowsRead = 0;
};

} // namespace report
