/*
 * Fills a combo box with text and key pairs copied from a query and finds rows by key.
 * setListSource only stores the source and field names; the items change when refresh runs, so the
 * query must still exist then. Both refresh and setKeyValue choose through indexOfKey, where -1
 * leaves nothing chosen.
 */
#include "dblookupcombobox.h"

#include "error.h"
#include "query.h"
#include "value.h"

namespace
{

bool numeric(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool sameKey(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return false;
    // One numeric side is enough: the number 7 matches the text "07", while the texts "7" and "07"
    // differ.
    if (numeric(a) || numeric(b)) {
        bool okA = false, okB = false;
        const double x = a.toDouble(&okA);
        const double y = b.toDouble(&okB);
        if (okA && okB)
            return x == y;
    }
    return a.toString() == b.toString();
}

} // namespace

TDBLookupComboBox::TDBLookupComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    setMaxVisibleItems(16);
}

void TDBLookupComboBox::setListSource(db::Query* source, const QString& keyField,
                                      const QString& listField)
{
    m_source = source;
    m_keyField = keyField;
    m_listField = listField;
}

void TDBLookupComboBox::refresh()
{
    const QVariant chosen = KeyValue();
    // Signals stay blocked to the end of the function, so listeners hear neither the refill nor a
    // lost choice.
    const QSignalBlocker block(this);
    clear();
    if (m_source && m_source->isActive()) {
        const int key = m_source->columnIndex(m_keyField);
        const int text = m_source->columnIndex(m_listField);
        if (key < 0 || text < 0)
            throw db::DatabaseError(QStringLiteral("Campo não encontrado na lista: %1")
                                        .arg(key < 0 ? m_keyField : m_listField));
        const int keep = m_source->recNo();
        for (m_source->first(); !m_source->eof(); m_source->next())
            addItem(m_source->field(text).asText(), m_source->field(key).value());
        if (keep >= 0)
            m_source->moveTo(keep);
    }
    // Needed even with no earlier choice: adding to an empty combo box selects its first row, and
    // a null key resets that to -1.
    setCurrentIndex(indexOfKey(chosen));
}

QVariant TDBLookupComboBox::KeyValue() const
{
    return currentIndex() < 0 ? QVariant() : currentData();
}

void TDBLookupComboBox::setKeyValue(const QVariant& key)
{
    setCurrentIndex(indexOfKey(key));
}

int TDBLookupComboBox::indexOfKey(const QVariant& key) const
{
    for (int i = 0; i < count(); ++i)
        if (sameKey(itemData(i), key))
            return i;
    return -1;
}
