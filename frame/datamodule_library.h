#pragma once

#include "database.h"

#include <QObject>
#include <QString>

namespace ui
{
class LanguageDispatcher;
class LookAndFeelLocalizer;
} // namespace ui
struct StyleRepository;

// The library's session data module: the one database component every query of the library runs
// on (alias "Data_Base"), the attachment to the host's connection with the hand-over of its
// connection parameters, the language dispatcher, the look-and-feel localiser and the grid
// styles. One instance, DataModule_Library, owned by the library's application object.
class TDataModule_Library : public QObject
{
    Q_OBJECT

public:
    explicit TDataModule_Library(QObject* owner = nullptr);
    ~TDataModule_Library() override; // disconnects; an adopted host handle is released, not closed

    db::Database Database1;
    ui::LanguageDispatcher* siLangDispatcher_Main;
    ui::LookAndFeelLocalizer* lookAndFeelLocalizer;
    const StyleRepository& Main_StyleRepository;

    // Attaches Database1 to the host's connection, takes the hand-over rows as its parameter list
    // and switches the language. An error leaves Database1 attached to the handle with its old
    // parameter list and language.
    void attachHostSession(void* handle);

    // The hand-over rows as "NAME=value" lines, each ended by CR LF, in order of n_value; the
    // rows are deleted afterwards.
    QString LeParametrosSessao();

    // Makes the given company the current company of the database session.
    void SetEmpresa(double codigo_empresa);

    // Runs when Database1 opens a connection of its own: application role, session language
    // settings, current company.
    void Database1AfterConnect(db::Database& database);

    // Loads the look-and-feel translation table when the deployment put one in folder.
    void loadLookAndFeelTranslation(const QString& folder);

    // The parameter list Database1 starts with: connection settings of the deployment and
    // the driver's fixed options.
    static QStringList deploymentDefaults();

private:
    void DataModuleCreate();
};

extern TDataModule_Library* DataModule_Library;
