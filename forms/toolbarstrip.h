#pragma once

#include <QSize>
#include <QString>

class QFrame;
class QHBoxLayout;
class QToolButton;
class QWidget;

namespace forms
{

// A flat speed button of the ERP's tool bars: caption under the glyph, bold navy text, no focus
// of its own (clicking it leaves the focus where it was), the caption's '&' letter as Alt
// shortcut, the hint as tool tip.
QToolButton* makeSpeedButton(QWidget* parent, const QString& name, const QString& caption,
                             const QString& hint, QSize size);

// A divider between groups of tool-bar buttons.
QFrame* makeDivider(QWidget* parent, const QString& name);

// The white strip at the top of the record and report forms: Panel_ToolBar (37 pixels) holds
// the spacer Panel_TopToolBar (5 pixels), the tool bar ToolBar1 (30 pixels) and the bottom line
// Bevel_Panel. Buttons are 70 by 26 pixels and line up from the left.
class ToolBarStrip
{
public:
    static constexpr int height = 37;
    static constexpr QSize buttonSize{70, 26};

    explicit ToolBarStrip(QWidget* form);

    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QFrame* ToolBar1;
    QFrame* Bevel_Panel;

    QToolButton* addButton(const QString& name, const QString& caption, const QString& hint);
    QFrame* addDivider(const QString& name);
    void addWidget(QWidget* widget); // any other item, after the last one

private:
    QHBoxLayout* m_items;
};

} // namespace forms
