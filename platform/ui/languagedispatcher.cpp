/*
 * Keeps a set of Qt translators in step with a chosen language number. setActiveLanguage() stores
 * the number as given, maps it to an effective language and, when that differs from the installed
 * one, replaces the translators with one per catalogue name. The catalogue names and the list of
 * live dispatchers are shared by the whole process. A catalogue registered after a switch is
 * loaded only at the next change of effective language.
 */
#include "languagedispatcher.h"

#include <QCoreApplication>
#include <QTranslator>
#include <algorithm>

namespace ui
{

namespace
{

QStringList& catalogueList()
{
    static QStringList list{QStringLiteral("kalmo_ui")};
    return list;
}

std::vector<LanguageDispatcher*>& dispatchers()
{
    static std::vector<LanguageDispatcher*> list;
    return list;
}

} // namespace

LanguageDispatcher::LanguageDispatcher(QObject* parent) : QObject(parent)
{
    dispatchers().push_back(this);
}

LanguageDispatcher::~LanguageDispatcher()
{
    removeTranslators();
    auto& list = dispatchers();
    // Dispatchers may die in any order; main() then falls back to the newest one left.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

int LanguageDispatcher::effectiveLanguage() const
{
    return m_active >= Portuguese && m_active <= English ? m_active : Portuguese;
}

void LanguageDispatcher::setActiveLanguage(int language)
{
    const bool changed = language != m_active;
    m_active = language;
    // Effective languages are compared: going from 1 to 7 keeps the translators as they are, yet
    // languageChanged(7) is still emitted.
    if (effectiveLanguage() != m_installedFor) {
        removeTranslators();
        installTranslators();
    }
    // Emitted last, so that slots already get the new texts.
    if (changed)
        emit languageChanged(language);
}

QString LanguageDispatcher::languageName(int language)
{
    switch (language) {
    case Spanish:
        return QStringLiteral("Spanish");
    case English:
        return QStringLiteral("English");
    default:
        return QStringLiteral("Portuguese");
    }
}

QString LanguageDispatcher::languageCode(int language)
{
    switch (language) {
    case Spanish:
        return QStringLiteral("es");
    case English:
        return QStringLiteral("en");
    default:
        return QStringLiteral("pt");
    }
}

void LanguageDispatcher::registerCatalogue(const QString& name)
{
    if (!catalogueList().contains(name))
        catalogueList().append(name);
}

LanguageDispatcher* LanguageDispatcher::main()
{
    return dispatchers().empty() ? nullptr : dispatchers().back();
}

void LanguageDispatcher::installTranslators()
{
    const int language = effectiveLanguage();
    m_installedFor = language;
    if (language == Portuguese)
        return; // the texts in the code are the Portuguese ones
    for (const QString& name : catalogueList()) {
        auto* translator = new QTranslator(this);
        const QString file = name + QLatin1Char('_') + languageCode(language);
        // For kalmo_ui in Spanish this looks for kalmo_ui_es under :/i18n.
        if (translator->load(file, QStringLiteral(":/i18n")) &&
            QCoreApplication::installTranslator(translator)) {
            m_translators.push_back(translator);
        } else {
            delete translator; // a catalogue without this language keeps its Portuguese texts
        }
    }
}

void LanguageDispatcher::removeTranslators()
{
    for (QTranslator* t : m_translators) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    m_translators.clear();
    m_installedFor = Portuguese;
}

} // namespace ui
