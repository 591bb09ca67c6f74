/*
 * Checks how the data module takes its parameters over from a host's database session, and how it
 * connects when no host is attached. A hand-over test writes rows into kalmo.kalmo_session with
 * insertRows(), calls attachHostSession(), then looks at the parameter list, the active language,
 * the connection state and the rows left behind. The own-connection tests put a server address
 * into the parameters instead and let the first query connect. Environment variables last for the
 * whole process, so a test that changes them sets them back itself. The database is declared ahead
 * of the data module so that it is destroyed after it.
 */
#include "connection.h"
#include "datamodule_library.h"
#include "dbutils.h"
#include "error.h"
#include "hostdb.h"
#include "languagedispatcher.h"
#include "lookandfeel.h"
#include "query.h"
#include "session.h"
#include "testdb.h"

#include <QTemporaryDir>
#include <QTest>

using testsupport::TestDatabase;

namespace
{

using Rows = QList<QVariantList>; // name, c_value, n_value (null QVariant = NULL)

// Each row must hold three values, as indexes 0 to 2 are read unchecked. Binding them by name lets
// a null QVariant arrive as NULL and a value with line breaks arrive unaltered.
void insertRows(db::Connection& connection, const Rows& rows)
{
    for (const QVariantList& r : rows)
        connection.exec(QStringLiteral("INSERT INTO kalmo.kalmo_session (name, c_value, n_value) "
                                       "VALUES (:nome, :valor, :ordem)"),
                        {{QStringLiteral("nome"), r[0]},
                         {QStringLiteral("valor"), r[1]},
                         {QStringLiteral("ordem"), r[2]}});
}

// The sort goes by character code, with capitals before small letters: "*BDE", "*bde*LANGUAGE",
// "OUTRO". Expected lists have to be written in that order.
QStringList sessionNames(db::Connection& connection)
{
    QStringList names;
    const db::RowSet rs = connection.exec(QStringLiteral("SELECT name FROM kalmo.kalmo_session"));
    for (const auto& r : rs.rows)
        names << r[0].toString();
    names.sort(); // the engines' collations differ
    return names;
}

// A row; a null value or order is written as nullptr.
QVariantList row(const char* name, const char* value, const QVariant& order)
{
    // The null pointer is tested first because fromUtf8() would turn it into a string, and the
    // column would no longer get a null QVariant.
    return {QString::fromUtf8(name), value ? QVariant(QString::fromUtf8(value)) : QVariant(),
            order};
}

QStringList lines(std::initializer_list<const char*> texts)
{
    QStringList result;
    for (const char* t : texts)
        result << QString::fromUtf8(t);
    return result;
}

// A default-constructed QVariant is null. Passed to row() as the order, it gives a row without an
// n_value.
const QVariant kNull;

} // namespace

// QtTest runs the private slots in the order they are declared and calls a slot once for each row
// that its "_data" partner adds. A test that needs a data module builds its own, so parameters and
// language do not carry over from one test to the next.
class TestDataModule : public QObject
{
    Q_OBJECT

private slots:
    // Called once before the first test, so the variables are set before a data module is
    // constructed.
    void initTestCase()
    {
        // The deployment defaults read these; keep the developer's own settings out of the test.
        qputenv("KALMO_SERVER_NAME", "");
        qputenv("KALMO_USER_NAME", "");
        qputenv("KALMO_PASSWORD", "");
    }

    // A case gives the rows in the table and what the hand-over must make of them. Each CR or LF
    // becomes one space, so "x\r\nSERVER" turns into "x  SERVER" with two spaces.
    void handOver_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QStringList>("params");
        // Cases without a line named exactly LANGUAGE expect 1. That includes "LANG UAGE=3", where
        // the flattened line break leaves a different name.
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("left"); // rows that stay in the table

        for (const QString& engine : testsupport::engines()) {
            // The engine prefix keeps the case names distinct across engines. The byte array is a
            // temporary that lives until the end of the newRow() statement, long enough for the
            // pointer taken from it.
            const auto name = [&](const char* what) {
                return (engine + QLatin1String(": ") + QLatin1String(what)).toUtf8();
            };
            // Lines follow n_value, not the order of insertion.
            QTest::newRow(name("ordered by n_value"))
                << engine << Rows{row("*BDE*SERVER NAME", "X", 2), row("*BDE*LANGUAGE", "3", 1)}
                << lines({"LANGUAGE=3", "SERVER NAME=X"}) << 3 << QStringList{};
            // The name "*BDE*A*BDE*" has the marker at both ends and must come out as "A", so
            // removing the leading one alone is not enough.
            QTest::newRow(name("every *BDE* removed from the name"))
                << engine << Rows{row("*BDE*A*BDE*", "v", 1)} << lines({"A=v"}) << 1
                << QStringList{};
            // A null value still produces its line, with nothing after the equals sign; the row is
            // not dropped.
            QTest::newRow(name("null value")) << engine << Rows{row("*BDE*PASSWORD", nullptr, 1)}
                                              << lines({"PASSWORD="}) << 1 << QStringList{};
            // Rows without an order come last, as the host's database sorts them.
            QTest::newRow(name("null order last"))
                << engine << Rows{row("*BDE*B", "b", kNull), row("*BDE*A", "a", 1)}
                << lines({"A=a", "B=b"}) << 1 << QStringList{};
            // Both lines stay; the lookup finds the lower n_value.
            QTest::newRow(name("same name twice"))
                << engine << Rows{row("*BDE*LANGUAGE", "3", 2), row("*BDE*LANGUAGE", "2", 1)}
                << lines({"LANGUAGE=2", "LANGUAGE=3"}) << 2 << QStringList{};
            // Only names that begin with exactly "*BDE*" are hand-over rows.
            QTest::newRow(name("other rows left alone"))
                << engine
                << Rows{row("OUTRO", "x", 1), row("*bde*LANGUAGE", "3", 0),
                        row("X*BDE*LANGUAGE", "3", 0), row("*BDE", "3", 0),
                        row("*BDE*LANGUAGE", "2", 5)}
                << lines({"LANGUAGE=2"}) << 2
                << lines({"*BDE", "*bde*LANGUAGE", "OUTRO", "X*BDE*LANGUAGE"});
            // An empty table is no error: the parameter list ends up empty and the language is 1.
            QTest::newRow(name("no rows"))
                << engine << Rows{} << QStringList{} << 1 << QStringList{};
            // A line break would smuggle another parameter in; one row stays one line.
            QTest::newRow(name("line breaks flattened"))
                << engine
                << Rows{row("*BDE*PASSWORD", "x\r\nSERVER NAME=evil", 1),
                        row("*BDE*", "sem nome", 2), row("*BDE*LANG\nUAGE", "3", 3)}
                << lines({"PASSWORD=x  SERVER NAME=evil", "=sem nome", "LANG UAGE=3"}) << 1
                << QStringList{};
        }
    }

    void handOver()
    {
        QFETCH(QString, engine);
        QFETCH(Rows, rows);
        QFETCH(QStringList, params);
        QFETCH(int, language);
        QFETCH(QStringList, left);
        TestDatabase db(engine);
        // The rows must be there before the data module attaches, because attachHostSession()
        // reads them during the call.
        insertRows(db.connection(), rows);

        TDataModule_Library dm;
        dm.attachHostSession(db.connection().handle());
        QCOMPARE(dm.Database1.params(), params);
        QCOMPARE(dm.siLangDispatcher_Main->activeLanguage(), language);
        QCOMPARE(dm.Database1.state(), db::Database::State::Attached);
        // Consumed rows must be gone and the others untouched. Reading over the host's own
        // connection shows the deletion whether or not it was committed.
        QCOMPARE(sessionNames(db.connection()), left);
    }

    // Text that is not a whole number gives 1, and so do a null value and an absent row.
    // Surrounding spaces are ignored, so " 2 " gives 2, while "2.5" is not cut down to 2.
    void languageValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("language");
        QTest::newRow("1") << QVariant(QStringLiteral("1")) << 1;
        QTest::newRow("2 Spanish") << QVariant(QStringLiteral("2")) << 2;
        QTest::newRow("3 English") << QVariant(QStringLiteral("3")) << 3;
        QTest::newRow("not an integer") << QVariant(QStringLiteral("x")) << 1;
        QTest::newRow("decimal") << QVariant(QStringLiteral("2.5")) << 1;
        QTest::newRow("spaces around") << QVariant(QStringLiteral(" 2 ")) << 2;
        QTest::newRow("null") << QVariant() << 1;
        // Outside 1 to 3: kept as given (the texts stay Portuguese).
        QTest::newRow("7 kept") << QVariant(QStringLiteral("7")) << 7;
        // This text is a marker for the test, which then inserts no row at all.
        QTest::newRow("missing") << QVariant(QStringLiteral("<missing>")) << 1;
    }

    void languageValues()
    {
        QFETCH(QVariant, value);
        QFETCH(int, language);
        TestDatabase db(QStringLiteral("sqlite"));
        // A null value converts to an empty string, not to the marker, so the null case still
        // inserts its row with a NULL in c_value.
        if (value.toString() != QLatin1String("<missing>"))
            insertRows(db.connection(), {{QStringLiteral("*BDE*LANGUAGE"), value, 1}});
        TDataModule_Library dm;
        dm.siLangDispatcher_Main->setActiveLanguage(3); // must be replaced, also by the default
        dm.attachHostSession(db.connection().handle());
        QCOMPARE(dm.siLangDispatcher_Main->activeLanguage(), language);
    }

    // Exact text of the hand-over: one line per row, each ended by CR LF.
    void leParametrosSessaoText_data() { testsupport::addEngineColumn(); }
    void leParametrosSessaoText()
    {
        TestDatabase db(testsupport::currentEngine());
        insertRows(db.connection(), {row("*BDE*B", "2", 2), row("*BDE*A", "1", 1)});
        TDataModule_Library dm;
        // Adopting the handle alone gives the component its connection without the hand-over, so
        // the rows are still there for the direct call below.
        dm.Database1.adoptHandle(db.connection().handle());
        QCOMPARE(dm.LeParametrosSessao(), QStringLiteral("A=1\r\nB=2\r\n"));
        // Reading consumes the rows, so a second call finds nothing and returns an empty text.
        QCOMPARE(dm.LeParametrosSessao(), QString());
    }

    // A second synchronisation after the rows were consumed empties the parameter list and goes
    // back to Portuguese; it also closes what was open on the shared database.
    void secondSyncAfterRowsConsumed_data() { testsupport::addEngineColumn(); }
    void secondSyncAfterRowsConsumed()
    {
        TestDatabase db(testsupport::currentEngine());
        insertRows(db.connection(), {row("*BDE*LANGUAGE", "3", 1), row("*BDE*USER NAME", "u", 2)});
        TDataModule_Library dm;
        dm.attachHostSession(db.connection().handle());
        QCOMPARE(dm.siLangDispatcher_Main->activeLanguage(), 3);

        // The query names no connection and so runs on the shared database that the data module
        // has just attached.
        db::Query open;
        open.setSqlText(QStringLiteral("SELECT 1 AS um FROM DUAL"));
        open.open();
        // Without this check the later one would also pass for a query that had never opened.
        QVERIFY(open.isActive());

        // The same handle is passed again. The rows went with the first call, so this one reads
        // none and must replace the old parameters and language 3, not keep them.
        dm.attachHostSession(db.connection().handle());
        QVERIFY(!open.isActive());
        QCOMPARE(dm.Database1.params(), QStringList());
        QCOMPARE(dm.siLangDispatcher_Main->activeLanguage(), 1);
        QCOMPARE(dm.Database1.state(), db::Database::State::Attached);
    }

    // The data module never closes the host's connection, neither on release nor when freed.
    void hostConnectionOutlivesDataModule_data() { testsupport::addEngineColumn(); }
    void hostConnectionOutlivesDataModule()
    {
        // Declared outside the block so that the host's connection is still there after the data
        // module is destroyed at the closing brace.
        TestDatabase db(testsupport::currentEngine());
        {
            TDataModule_Library dm;
            dm.attachHostSession(db.connection().handle());
            dm.SetEmpresa(4);
            QCOMPARE(EmpresaAtual().toInt(), 4); // through the host's own session
        }
        // Asks the host's connection directly, without the freed data module. The answer 4 shows
        // that the connection is still open and that the company set through the module lives in
        // the host's session.
        QCOMPARE(db.connection()
                     .exec(QStringLiteral("SELECT KALMO.PKG_KALMO.Get_Empresa FROM DUAL"))
                     .rows[0][0]
                     .toInt(),
                 4);
    }

    void handleOfAnotherSessionRefused_data() { testsupport::addEngineColumn(); }
    void handleOfAnotherSessionRefused()
    {
        TestDatabase db(testsupport::currentEngine());
        insertRows(db.connection(), {row("*BDE*LANGUAGE", "2", 1)});
        // Connects to the same database under another session name, so the session is what
        // differs, not the server.
        auto other = db::Session::named(QStringLiteral("Outra")).connect(db.url());
        TDataModule_Library dm;
        // Taken before the attempt, to show afterwards that the refusal left the parameters alone.
        const QStringList defaults = dm.Database1.params();
        try {
            dm.attachHostSession(other->handle());
            // Reached only when nothing was thrown.
            QFAIL("the handle of another session was adopted");
        } catch (const db::DatabaseError& e) {
            QVERIFY2(e.message().contains(QLatin1String("Outra")), qPrintable(e.message()));
        }
        // The refusal must come before the session table is read. The row is still there, and the
        // language is 1, not the 2 that the row asks for.
        QCOMPARE(sessionNames(db.connection()), QStringList{QStringLiteral("*BDE*LANGUAGE")});
        QCOMPARE(dm.Database1.params(), defaults);
        QCOMPARE(dm.siLangDispatcher_Main->activeLanguage(), 1);
    }

    // A failing session-table query leaves the component attached, with its parameters and
    // language as they were.
    void sessionTableFailure_data() { testsupport::addEngineColumn(); }
    void sessionTableFailure()
    {
        TestDatabase db(testsupport::currentEngine());
        insertRows(db.connection(), {row("*BDE*LANGUAGE", "2", 1), row("*BDE*USER NAME", "u", 2)});
        TDataModule_Library dm;
        dm.attachHostSession(db.connection().handle());
        // The state after a successful hand-over, which the failing one below must leave as it is.
        const QStringList params = dm.Database1.params();

        // Dropping the table makes the next hand-over fail in its query, after the handle has been
        // adopted; hence the state is still Attached below.
        db.connection().exec(QStringLiteral("DROP TABLE kalmo.kalmo_session"));
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, dm.attachHostSession(db.connection().handle()));
        QCOMPARE(dm.Database1.state(), db::Database::State::Attached);
        QCOMPARE(dm.Database1.params(), params);
        // Still 2. A hand-over that succeeds but finds no rows would have gone back to 1, so a
        // failure must not be treated as an empty table.
        QCOMPARE(dm.siLangDispatcher_Main->activeLanguage(), 2);
    }

    // Without DBSync the first query opens a connection of the component's own: role, session
    // settings, then DEFAULT COMPANY as the current company (1 when it is not a number).
    void ownConnectionCompany_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("company");
        QTest::addColumn<int>("expected");
        for (const QString& engine : testsupport::engines()) {
            const auto name = [&](const char* what) {
                return (engine + QLatin1String(": ") + QLatin1String(what)).toUtf8();
            };
            QTest::newRow(name("number")) << engine << QStringLiteral("7") << 7;
            QTest::newRow(name("not a number")) << engine << QStringLiteral("abc") << 1;
            QTest::newRow(name("empty")) << engine << QString() << 1;
            // The marker makes the test leave the DEFAULT COMPANY entry out of the list
            // altogether.
            QTest::newRow(name("missing")) << engine << QStringLiteral("<missing>") << 1;
        }
    }

    void ownConnectionCompany()
    {
        QFETCH(QString, engine);
        QFETCH(QString, company);
        QFETCH(int, expected);
        TestDatabase db(engine);
        const QString rolePassword = QStringLiteral("R0WTPZSAW0ALN6ZBBIWGRQOVPTP02");
        // The password is set in the database and in the environment before the first query,
        // because that query makes the connection and takes the role.
        hostdb::setRolePassword(db.connection(), rolePassword);
        qputenv("KALMO_ROLE_PASSWORD", rolePassword.toUtf8());

        TDataModule_Library dm;
        QStringList params{QStringLiteral("SERVER NAME=") + db.url()};
        if (company != QLatin1String("<missing>"))
            params << QStringLiteral("DEFAULT COMPANY=") + company;
        // Replaces the whole list, deployment defaults included. Otherwise their own DEFAULT
        // COMPANY=1 would still be there in the case that leaves the entry out.
        dm.Database1.setParams(params);
        // This first query opens the connection, and the company step must have run by the time it
        // returns its answer.
        QCOMPARE(EmpresaAtual().toInt(), expected);
        QCOMPARE(dm.Database1.state(), db::Database::State::Own);
        qunsetenv("KALMO_ROLE_PASSWORD");
    }

    // A refused role fails the query that connected; the connection stays open without the
    // steps that did not run, and the password appears in no message.
    void ownConnectionWrongRolePassword_data() { testsupport::addEngineColumn(); }
    void ownConnectionWrongRolePassword()
    {
        TestDatabase db(testsupport::currentEngine());
        // The two passwords begin with different words, so the messages can be searched for each
        // of them separately.
        hostdb::setRolePassword(db.connection(), QStringLiteral("CERTA0000000000000000000000000"));
        qputenv("KALMO_ROLE_PASSWORD", "ERRADA00000000000000000000000");
        TDataModule_Library dm;
        // Company 5 tells the outcomes apart: 5 would mean that the step ran, 1 that the fallback
        // was used, and the 0 expected at the end that neither happened.
        dm.Database1.setParams(
            {QStringLiteral("SERVER NAME=") + db.url(), QStringLiteral("DEFAULT COMPANY=5")});
        try {
            EmpresaAtual();
            QFAIL("the wrong role password was accepted");
        } catch (const db::DatabaseError& e) {
            QVERIFY2(!e.message().contains(QLatin1String("ERRADA")),
                     "the password leaked into the message");
            QVERIFY2(!e.message().contains(QLatin1String("CERTA")),
                     "the password leaked into the message");
        }
        // Cleared ahead of the last checks, since a failing QCOMPARE returns from the function at
        // once.
        qunsetenv("KALMO_ROLE_PASSWORD");
        QCOMPARE(dm.Database1.state(), db::Database::State::Own);
        // The second call succeeds because it runs on the connection that stayed open and does not
        // repeat the steps of connecting.
        QCOMPARE(EmpresaAtual().toInt(), 0); // the company step never ran
    }

    void lookAndFeelTranslationFile()
    {
        QTemporaryDir dir;
        TDataModule_Library dm;
        dm.loadLookAndFeelTranslation(dir.path());
        QVERIFY(!dm.lookAndFeelLocalizer->isActive()); // no file: nothing changes

        QFile file(dir.filePath(QStringLiteral("traducaodevexpress.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Each section translates the same text differently, so the result shows which one was
        // used. A key is the Qt translation context, a slash and the source text.
        file.write("[Portugues]\nQLineEdit/&Copy=&Copiar\n[Espanol]\nQLineEdit/&Copy=C&opiar\n");
        // Closing writes out the buffered text before the file is read by its path.
        file.close();
        dm.loadLookAndFeelTranslation(dir.path());
        QVERIFY(dm.lookAndFeelLocalizer->isActive());
        // Sections count from 0 here, so 1 is [Espanol]. This is not the numbering of the active
        // language, where Spanish is 2.
        QCOMPARE(dm.lookAndFeelLocalizer->selectedLanguage(), 1);
        // Goes through Qt's application-wide lookup, so the localizer must be in effect for the
        // application and not merely loaded.
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("C&opiar"));
    }

    void deploymentDefaults()
    {
        qputenv("KALMO_SERVER_NAME", "sqlite:/srv/kalmo.db");
        qputenv("KALMO_PASSWORD", "segredo");
        const QStringList defaults = TDataModule_Library::deploymentDefaults();
        // Blanked again before the comparisons, because a failing one would return and leave these
        // values to later tests.
        qputenv("KALMO_SERVER_NAME", "");
        qputenv("KALMO_PASSWORD", "");
        // The position counts as well as the content: SERVER NAME comes first and DEFAULT COMPANY
        // last.
        QCOMPARE(defaults.first(), QStringLiteral("SERVER NAME=sqlite:/srv/kalmo.db"));
        QVERIFY(defaults.contains(QStringLiteral("PASSWORD=segredo")));
        QVERIFY(defaults.contains(QStringLiteral("USER NAME=")));
        QCOMPARE(defaults.last(), QStringLiteral("DEFAULT COMPANY=1"));
        // A new default entry changes this count, so the number has to be changed along with the
        // list.
        QCOMPARE(defaults.size(), 21);
    }
};

QTEST_MAIN(TestDataModule)
#include "tst_datamodule.moc"
