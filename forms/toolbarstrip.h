#pragma once

#include <QSize>
#include <QString>

class QFrame;
class QHBoxLayout;
class QIcon;
class QToolButton;
class QWidget;

namespace forms
{

// The glyph of a tool-bar button by its name (B_Visualiza, B_Imprime, B_Sair, ...; the case does
// not matter): one of the library's own pictures, null for a name it has none for.
QIcon speedButtonGlyph(const QString& name);

// The size the glyphs are drawn at.
inline constexpr QSize glyphSize{18, 18};

// A flat speed button of the ERP's tool bars: caption under the glyph (speedButtonGlyph), bold
// navy text, no focus of its own (clicking it leaves the focus where it was), the caption's '&'
// letter as Alt shortcut, the hint as tool tip.
QToolButton* makeSpeedButton(QWidget* parent, const QString& name, const QString& caption,
                             const QString& hint, QSize size);

// A divider between groups of tool-bar buttons.
QFrame* makeDivider(QWidget* parent, const QString& name);

// The white strip at the top of the record and report forms: Panel_ToolBar (55 pixels) holds
// the spacer Panel_TopToolBar (5 pixels), the tool bar ToolBar1 (48 pixels) and the bottom line
// Bevel_Panel. Buttons are 70 by 44 pixels, the glyph above the caption, and line up from the
// left.
class ToolBarStrip
{
public:
    static constexpr int height = 55;
    static constexpr QSize buttonSize{70, 44};
    // How much taller than the strip of text-only buttons (37 pixels) the glyphs make it; the
    // forms sized at design add it to their height.
    static constexpr int glyphRows = height - 37;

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
