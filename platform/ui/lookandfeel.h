#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <vector>

namespace ui
{

// The look-and-feel localiser: translates the built-in texts of the widgets the library's forms
// share (Qt's own widget texts, such as the edit menu of a line edit or the buttons of a date
// picker), from a translation table the deployment provides.
//
// The table is a text file in UTF-8: a section per language, in order, and in each section one
// line per text, "Context/Source text=Translation", where Context is the widget class that owns
// the text (as Qt's translation contexts name it) and Source text its built-in text. Blank lines
// and lines starting with ';' or '#' are ignored; so is a line without '=' or '/'.
//
//     [Português]
//     QLineEdit/&Copy=&Copiar
//     [Español]
//     QLineEdit/&Copy=&Copiar
//
// While active, the localiser is installed as a Qt translator, so the widgets pick the texts up
// by themselves.
class LookAndFeelLocalizer : public QTranslator
{
    Q_OBJECT

public:
    static QString fileName() { return QStringLiteral("traducaodevexpress.ini"); }

    explicit LookAndFeelLocalizer(QObject* parent = nullptr);
    ~LookAndFeelLocalizer() override;

    // Reads the table; false (and nothing loaded) when the file cannot be read.
    bool loadTable(const QString& path);
    QStringList languages() const; // section names, in file order

    int selectedLanguage() const { return m_selected; }
    void selectLanguage(int index); // counted from 0

    bool isActive() const { return m_active; }
    void setActive(bool active);

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override;
    bool isEmpty() const override;

private:
    struct Section {
        QString name;
        QHash<QString, QString> texts; // "Context/Source" -> translation
    };
    std::vector<Section> m_sections;
    int m_selected = -1;
    bool m_active = false;
};

} // namespace ui
