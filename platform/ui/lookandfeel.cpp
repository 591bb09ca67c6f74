/*
 * Reads a sectioned text table into one hash per language and answers Qt's translation lookups
 * from the selected one. loadTable() fills the sections, selectLanguage() picks one by position
 * and setActive() installs the object itself as a translator. Widgets keep their built-in texts
 * until a section is selected and the object is active.
 */
#include "lookandfeel.h"

#include <QCoreApplication>
#include <QFile>

namespace ui
{

LookAndFeelLocalizer::LookAndFeelLocalizer(QObject* parent) : QTranslator(parent)
{
    setObjectName(QStringLiteral("lookAndFeelLocalizer"));
}

LookAndFeelLocalizer::~LookAndFeelLocalizer()
{
    setActive(false);
}

bool LookAndFeelLocalizer::loadTable(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    std::vector<Section> sections;
    const QString text = QString::fromUtf8(file.readAll());
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            sections.push_back({line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        // The first '=' ends the key, so a translation may contain more of them but a source text
        // may not. In "QLineEdit/&Copy=&Copiar" eq is 15 and slash is 9.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (sections.empty() || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        if (slash <= 0 || slash == key.size() - 1)
            continue;
        sections.back().texts.insert(key, line.mid(eq + 1).trimmed());
    }
    m_sections = std::move(sections);
    // translate() indexes without a range check, so a selection beyond the new table is dropped:
    // index 2 with two sections becomes -1.
    if (m_selected >= static_cast<int>(m_sections.size()))
        m_selected = -1;
    return true;
}

QStringList LookAndFeelLocalizer::languages() const
{
    QStringList names;
    for (const Section& s : m_sections)
        names << s.name;
    return names;
}

void LookAndFeelLocalizer::selectLanguage(int index)
{
    m_selected = index >= 0 && index < static_cast<int>(m_sections.size()) ? index : -1;
    if (m_active) { // let the widgets retranslate
        setActive(false);
        setActive(true);
    }
}

void LookAndFeelLocalizer::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (!QCoreApplication::instance())
        return;
    if (active)
        QCoreApplication::installTranslator(this);
    else
        QCoreApplication::removeTranslator(this);
}

QString LookAndFeelLocalizer::translate(const char* context, const char* sourceText,
                                        const char* /*disambiguation*/, int /*n*/) const
{
    if (m_selected < 0 || !context || !sourceText)
        return QString();
    const QString key =
        QString::fromUtf8(context) + QLatin1Char('/') + QString::fromUtf8(sourceText);
    // An unknown key gives a null string, which makes Qt try the next translator and finally use
    // the source text.
    return m_sections[static_cast<size_t>(m_selected)].texts.value(key);
}

bool LookAndFeelLocalizer::isEmpty() const
{
    return m_selected < 0 || m_sections[static_cast<size_t>(m_selected)].texts.isEmpty();
}

} // namespace ui
