/*
 * Keeps the buttons, their values and the grid in step by one index: a button's id in the group is
 * its place in m_values. A choice by the user or by setItemIndex() reaches m_index through
 * idToggled; clearing the choice sets m_index directly and raises no signal.
 */
#include "radiogroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TRadioGroup::TRadioGroup(const QString& caption, QWidget* parent) : QGroupBox(caption, parent)
{
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    m_layout = new QGridLayout(this);
    m_layout->setContentsMargins(8, 2, 8, 2);
    m_layout->setVerticalSpacing(0);
    // Moving the choice toggles one button off and another on; only the "on" half counts. m_index
    // changes before clicked goes out, so handlers read the new index.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on && id != m_index) {
            m_index = id;
            emit clicked();
        }
    });
}

void TRadioGroup::setColumns(int columns)
{
    m_columns = qMax(1, columns);
    relayout();
}

void TRadioGroup::addItem(const QString& caption, const QString& value)
{
    auto* b = new QRadioButton(caption, this);
    b->setFocusPolicy(focusPolicy());
    // The id is the count before the value is appended, so the first button gets 0.
    m_group->addButton(b, static_cast<int>(m_values.size()));
    m_values.append(value);
    relayout();
}

int TRadioGroup::count() const
{
    return static_cast<int>(m_values.size());
}

QRadioButton* TRadioGroup::button(int index) const
{
    return qobject_cast<QRadioButton*>(m_group->button(index));
}

int TRadioGroup::ItemIndex() const
{
    return m_index;
}

void TRadioGroup::setItemIndex(int index)
{
    if (index < 0 || index >= count()) {
        if (m_index < 0)
            return;
        // No item chosen: an exclusive group cannot uncheck its last button itself.
        m_group->setExclusive(false);
        button(m_index)->setChecked(false);
        m_group->setExclusive(true);
        m_index = -1;
        return;
    }
    button(index)->setChecked(true); // raises clicked through idToggled when it changes
}

void TRadioGroup::relayout()
{
    const int n = count();
    // Rounded up: 5 items in 2 columns give 3 rows, and item 3 lands in row 0 of column 1.
    const int rows = (n + m_columns - 1) / m_columns;
    for (int i = 0; i < n; ++i) {
        m_layout->removeWidget(button(i));
        m_layout->addWidget(button(i), rows ? i % rows : 0, rows ? i / rows : 0);
    }
}
