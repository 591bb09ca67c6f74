/*
 * Checks free functions that replace text, switch marked blocks of a query's SQL on and off, and
 * read the company and the clock from the database. The text and block tests need no connection.
 * The database functions take no connection argument and use the one the data module holds, so
 * those tests construct a TDataModule_Library and attach it to the test database before calling
 * them. The block tests look at the query's parameters as well as its text, since switching a
 * block changes both.
 */
#include "connection.h"
#include "datamodule_library.h"
#include "dbutils.h"
#include "error.h"
#include "query.h"
#include "testdb.h"

#include <QTest>

using testsupport::TestDatabase;

class TestDbUtils : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, so that data modules built later do not pick up the
    // developer's own server and login.
    void initTestCase()
    {
        qputenv("KALMO_SERVER_NAME", "");
        qputenv("KALMO_USER_NAME", "");
        qputenv("KALMO_PASSWORD", "");
    }

    void substituiTexto_data()
    {
        // QtTest stores a plain literal as a QString, which is why the rows below can do without
        // QStringLiteral.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("busca");
        QTest::addColumn<QString>("troca");
        QTest::addColumn<QString>("expected");
        // Replaced text is never searched again: each colon doubled exactly once...
        QTest::newRow("double the colon") << "a:b"
                                          << ":"
                                          << "::"
                                          << "a::b";
        QTest::newRow("halve the colons") << "a::b"
                                          << "::"
                                          << ":"
                                          << "a:b";
        // ...and four colons become two, not one.
        QTest::newRow("four colons to two") << "a::::b"
                                            << "::"
                                            << ":"
                                            << "a::b";
        // Only the lower-case word matches; "Abc" stays.
        QTest::newRow("case-sensitive") << "Abc abc"
                                        << "abc"
                                        << "x"
                                        << "Abc x";
        // An empty search text could be said to match at every position. Here it matches nowhere,
        // and the text comes back unchanged.
        QTest::newRow("empty search") << "abc"
                                      << ""
                                      << "x"
                                      << "abc";
        // The search goes on behind the inserted text. Each "a" becomes "aa" once, which gives
        // "aaaa"; searching the inserted text again would never end.
        QTest::newRow("replacement contains search") << "aa"
                                                     << "a"
                                                     << "aa"
                                                     << "aaaa";
        QTest::newRow("no occurrence") << "abc"
                                       << "z"
                                       << "x"
                                       << "abc";
        QTest::newRow("whole text") << "abc"
                                    << "abc"
                                    << ""
                                    << "";
    }

    void substituiTexto()
    {
        QFETCH(QString, texto);
        QFETCH(QString, busca);
        QFETCH(QString, troca);
        QFETCH(QString, expected);
        QCOMPARE(SubstituiTexto(texto, busca, troca), expected);
    }

    void alternaBlocosSQL_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("nomes");
        QTest::addColumn<bool>("ativar");
        QTest::addColumn<QString>("expected");
        // Names in the order they appear in the text. A doubled colon yields no parameter, so d is
        // missing from the list while its block is off.
        QTest::addColumn<QStringList>("params"); // of the query afterwards

        // The two texts are the same statement in both forms, so each serves as the input of one
        // case and the expected result of the other.
        const QString on = QStringLiteral("SELECT * FROM t WHERE a = :a\n"
                                          "/*DATA(I)*/ AND d = :d /*DATA(F)*/\nORDER BY 1");
        const QString off = QStringLiteral("SELECT * FROM t WHERE a = :a\n"
                                           "/*DATA(R) AND d = ::d DATA(R)*/\nORDER BY 1");
        const QStringList data{QStringLiteral("DATA")};
        QTest::newRow("disable") << on << data << false << off << QStringList{QStringLiteral("a")};
        QTest::newRow("enable") << off << data << true << on
                                << QStringList{QStringLiteral("a"), QStringLiteral("d")};
        // Already in the requested form: nothing to find, nothing changes.
        QTest::newRow("already enabled")
            << on << data << true << on << QStringList{QStringLiteral("a"), QStringLiteral("d")};
        // Disabling twice must not double the colons twice: "::d" stays as it is and does not
        // become "::::d".
        QTest::newRow("already disabled")
            << off << data << false << off << QStringList{QStringLiteral("a")};
        // Every block of the name is switched.
        QTest::newRow("name in two blocks")
            << QStringLiteral("/*X(I)*/ :p /*X(F)*/ mid /*X(I)*/ :q /*X(F)*/")
            << QStringList{QStringLiteral("X")} << false
            << QStringLiteral("/*X(R) ::p X(R)*/ mid /*X(R) ::q X(R)*/") << QStringList{};
        // Names in list order; a missing name is skipped.
        QTest::newRow("several names")
            << QStringLiteral("/*A(I)*/ :a /*A(F)*/ /*B(R) ::b B(R)*/")
            << QStringList{QStringLiteral("A"), QStringLiteral("NENHUM"), QStringLiteral("B")}
            << false << QStringLiteral("/*A(R) ::a A(R)*/ /*B(R) ::b B(R)*/") << QStringList{};
        // The end marker ahead of the start: the name is left as it is (and the call ends).
        QTest::newRow("end before start")
            << QStringLiteral("/*E(F)*/ x /*E(I)*/ :e") << QStringList{QStringLiteral("E")} << false
            << QStringLiteral("/*E(F)*/ x /*E(I)*/ :e") << QStringList{QStringLiteral("e")};
        // Without an end marker the extent of the block is unknown, so nothing is rewritten and :e
        // remains a parameter.
        QTest::newRow("start without end")
            << QStringLiteral("/*E(I)*/ :e") << QStringList{QStringLiteral("E")} << false
            << QStringLiteral("/*E(I)*/ :e") << QStringList{QStringLiteral("e")};
        // Every colon of the span is doubled, also in literals; the text outside is untouched.
        QTest::newRow("colons in literals")
            << QStringLiteral(":a /*L(I)*/ '12:30' /*L(F)*/ :b") << QStringList{QStringLiteral("L")}
            << false << QStringLiteral(":a /*L(R) '12::30' L(R)*/ :b")
            << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        // An empty list of names switches nothing; it does not stand for all blocks.
        QTest::newRow("no names") << on << QStringList{} << false << on
                                  << QStringList{QStringLiteral("a"), QStringLiteral("d")};
    }

    void alternaBlocosSQL()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, nomes);
        QFETCH(bool, ativar);
        QFETCH(QString, expected);
        QFETCH(QStringList, params);
        db::Query query;
        query.setSqlText(sql);
        // Changes the query in place; text and parameters are both read back from the same object.
        AlternaBlocosSQL(query, nomes, ativar);
        QCOMPARE(query.sqlText(), expected);
        QStringList names;
        for (const db::Param& p : query.params())
            names << p.name();
        QCOMPARE(names, params);
    }

    // Off and on again gives the text back, as the analytic query switches its orderings.
    void alternaBlocosRoundTrip()
    {
        // :x lies inside a block, so its colon is doubled and halved on the way round, while
        // :empresa lies outside and must never change.
        const QString sql = QStringLiteral("SELECT * FROM t WHERE e = :empresa\nORDER BY\n"
                                           "/*DOCUMENTO(I)*/ documento, :x /*DOCUMENTO(F)*/\n"
                                           "/*ENTIDADE(I)*/ entidade /*ENTIDADE(F)*/\n"
                                           "/*DATA(I)*/ data /*DATA(F)*/");
        const QStringList all{QStringLiteral("DOCUMENTO"), QStringLiteral("ENTIDADE"),
                              QStringLiteral("DATA")};
        db::Query query;
        query.setSqlText(sql);
        AlternaBlocosSQL(query, all, false);
        // No start marker of the enabled form is left, so all three blocks are off.
        QVERIFY(!query.sqlText().contains(QLatin1String("(I)*/")));
        // Switching one name on must leave the other blocks disabled, as the DATA check below
        // confirms.
        AlternaBlocosSQL(query, {QStringLiteral("ENTIDADE")}, true);
        QVERIFY(
            query.sqlText().contains(QLatin1String("/*ENTIDADE(I)*/ entidade /*ENTIDADE(F)*/")));
        QVERIFY(query.sqlText().contains(QLatin1String("/*DATA(R) data DATA(R)*/")));
        // ENTIDADE is already on at this point and is passed over; the other two are restored. The
        // text must then equal the original exactly, spaces and line breaks included.
        AlternaBlocosSQL(query, all, true);
        QCOMPARE(query.sqlText(), sql);
    }

    // No connection at all: a code of 0 or less must not reach the database.
    void nomeEmpresaWithoutQuery()
    {
        TDataModule_Library dm;
        // Replaces the deployment defaults too, so there is nothing left to connect to.
        dm.Database1.setParams({}); // no SERVER NAME: any query would fail
        QCOMPARE(NomeEmpresa(0), QStringLiteral("<Todas>"));
        QCOMPARE(NomeEmpresa(-1), QStringLiteral("<Todas>"));
        // 0.5 is above 0 and therefore goes to the database, which fails here. Cutting the code
        // down to an integer first would have given 0 and "<Todas>".
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError, NomeEmpresa(0.5));
    }

    void nomeEmpresa_data() { testsupport::addEngineColumn(); }
    void nomeEmpresa()
    {
        TestDatabase db(testsupport::currentEngine());
        // Inserted over the host's connection, which the data module then shares, so NomeEmpresa()
        // sees the row.
        db.connection().exec(
            QStringLiteral("INSERT INTO kalmo_fis.empresa (codigo_empresa, razao_social) "
                           "VALUES (1, :nome)"),
            {{QStringLiteral("nome"), QStringLiteral("Frigorífico São João ltda")}});
        TDataModule_Library dm;
        dm.attachHostSession(db.connection().handle());
        // Only a to z are upper-cased; accented letters stay as they are.
        QCOMPARE(NomeEmpresa(1), QStringLiteral("FRIGORíFICO SãO JOãO LTDA"));
        // The fraction is compared as it stands. Rounded up it would find company 1, and cut down
        // to 0 it would return "<Todas>".
        QCOMPARE(NomeEmpresa(0.5), QString()); // queried: no company has that code
        // An unknown code gives an empty name and no exception.
        QCOMPARE(NomeEmpresa(2), QString());
    }

    void empresaAtualAndServerClock_data() { testsupport::addEngineColumn(); }
    void empresaAtualAndServerClock()
    {
        TestDatabase db(testsupport::currentEngine());
        TDataModule_Library dm;
        dm.attachHostSession(db.connection().handle());
        // EmpresaAtual() must give back the number set here, from the same session.
        dm.SetEmpresa(12);
        const QVariant empresa = EmpresaAtual();
        // The type must be exactly a 32-bit integer on each engine; toInt() alone would also
        // accept a wider number or a text.
        QCOMPARE(empresa.metaType(), QMetaType::fromType<qint32>());
        QCOMPARE(empresa.toInt(), 12);

        const QDateTime server = DataServidor();
        QVERIFY(server.isValid());
        QCOMPARE(server.time().msec(), 0); // whole seconds
        // The absolute difference allows the server's clock to be ahead or behind by less than a
        // minute. A time read in the wrong zone would be off by far more.
        QVERIFY2(qAbs(server.secsTo(QDateTime::currentDateTime())) < 60,
                 qPrintable(server.toString(Qt::ISODate)));
    }
};

QTEST_MAIN(TestDbUtils)
#include "tst_dbutils.moc"
