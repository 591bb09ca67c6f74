#pragma once

#include <QObject>
#include <QStringList>
#include <vector>

class QTranslator;

namespace ui
{

// The language dispatcher: three languages numbered from 1 (1 Portuguese, the system's own
// texts; 2 Spanish; 3 English). Switching installs the Qt translators of every registered
// catalogue for that language, or removes them for Portuguese; windows then get Qt's
// LanguageChange event and retranslate. A value outside 1 to 3 is kept as given and shows
// Portuguese.
class LanguageDispatcher : public QObject
{
    Q_OBJECT

public:
    enum Language { Portuguese = 1, Spanish = 2, English = 3 };

    explicit LanguageDispatcher(QObject* parent = nullptr);
    ~LanguageDispatcher() override; // removes its translators: the texts return to Portuguese

    int activeLanguage() const { return m_active; } // as it was set
    int effectiveLanguage() const;                  // 1 to 3
    void setActiveLanguage(int language);

    static QString languageName(int language); // "Portuguese", "Spanish", "English"
    static QString languageCode(int language); // "pt", "es", "en"

    // Catalogues are translation files embedded as ":/i18n/<name>_<code>.qm". The platform's own
    // catalogue is always there; a part of the library with texts of its own adds its name once.
    static void registerCatalogue(const QString& name);

    // The newest dispatcher alive: the one that translators of forms follow.
    static LanguageDispatcher* main();

signals:
    void languageChanged(int language);

private:
    void installTranslators();
    void removeTranslators();

    int m_active = Portuguese;
    int m_installedFor = Portuguese;
    std::vector<QTranslator*> m_translators;
};

} // namespace ui
