// A host without any Qt application object: the plug-in makes a QApplication of its own at the
// first export and deletes it again when it is unloaded. A plain program, since a QtTest main
// would itself create the application object.

#include "connection.h"
#include "testdb.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibrary>
#include <cstdint>
#include <cstdio>

namespace
{

int failed(const char* what)
{
    std::fprintf(stderr, "FAIL: %s\n", what);
    return 1;
}

} // namespace

int main(int /*argc*/, char** argv)
{
    using DBSyncFn = void (*)(std::int32_t, void*, std::int32_t);
    using LibExitFn = void (*)();

    testsupport::TestDatabase db(QStringLiteral("sqlite"));
    db.connection().exec(QStringLiteral("INSERT INTO kalmo.kalmo_session (name, c_value, n_value) "
                                        "VALUES ('*BDE*LANGUAGE', '2', 1)"));

    QLibrary library(QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath() +
                     QStringLiteral("/kalmo_fluxo"));
    if (!library.load())
        return failed(qPrintable(library.errorString()));
    if (QCoreApplication::instance())
        return failed("the library made an application object at load");
    auto dbSync = reinterpret_cast<DBSyncFn>(library.resolve("DBSync"));
    auto libExit = reinterpret_cast<LibExitFn>(library.resolve("LibExit"));
    if (!dbSync || !libExit)
        return failed("entry points missing");

    dbSync(0, db.connection().handle(), 0);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return failed("no QApplication after DBSync");
    if (QCoreApplication::translate("ui::MessageBox", "&Yes") != QStringLiteral("&Sí"))
        return failed("the language was not switched");
    if (!db.connection().exec(QStringLiteral("SELECT name FROM kalmo.kalmo_session")).rows.empty())
        return failed("the hand-over rows were not consumed");

    libExit();
    if (!library.unload())
        return failed(qPrintable(library.errorString()));
    if (QCoreApplication::instance())
        return failed("the library's own QApplication outlived the library");
    std::printf("PASS\n");
    return 0;
}
