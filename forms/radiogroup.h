#pragma once

#include <QGroupBox>
#include <QString>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

// A framed group of radio buttons laid out in columns (filled column by column), each item with
// a caption and a value. ItemIndex is -1 when no item is chosen. Choosing an item, by the user
// or by setItemIndex, raises clicked once (nothing when the index does not change).
class TRadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    explicit TRadioGroup(const QString& caption, QWidget* parent = nullptr);

    void setColumns(int columns);
    void addItem(const QString& caption, const QString& value);
    int count() const;
    QRadioButton* button(int index) const;
    QString value(int index) const { return m_values.value(index); }

    int ItemIndex() const;
    void setItemIndex(int index);

signals:
    void clicked();

private:
    void relayout();

    QButtonGroup* m_group;
    QGridLayout* m_layout;
    QStringList m_values;
    int m_columns = 1;
    int m_index = -1;
};
