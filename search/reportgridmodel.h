#pragma once

#include <QAbstractTableModel>
#include <array>

namespace forms
{
class FetchingQueryModel;
}

namespace search
{

// The table view of the report search dialog: eleven fixed columns over the query's rows. The
// selection column shows a field (SEL) as a check box, nine data columns show a field each, and
// the activity column is bound to the activity field and never shown. A column without a field
// shows nothing. Rows are fetched as the source fetches them.
class ReportGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int columns = 11;
    static constexpr int selectionColumn = 0;
    static constexpr int firstDataColumn = 1;
    static constexpr int lastDataColumn = 9;
    static constexpr int activityColumn = 10;

    explicit ReportGridModel(forms::FetchingQueryModel* source, QObject* parent = nullptr);

    void clearBindings();
    void bind(int column, int field); // field -1: none
    int fieldOf(int column) const { return m_fields[static_cast<size_t>(column)]; }
    // Inactive rows are drawn red while the activity panel shows.
    void setActivityColours(bool on);
    void setSelectionHeader(const QString& text) { m_selectionHeader = text; }

    bool isTicked(int row) const;
    bool isActive(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    forms::FetchingQueryModel* m_source;
    std::array<int, columns> m_fields;
    bool m_activityColours = false;
    QString m_selectionHeader;
};

} // namespace search
