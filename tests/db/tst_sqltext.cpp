// Parameter parsing and the dialect step: pure text, no database.
#include "error.h"
#include "sqltext.h"

#include <QTest>
#include <pwd.h>
#include <unistd.h>

namespace
{
// The user a program runs as: the environment's, else the account's name.
QString programUser()
{
    QString user = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    if (user.isEmpty())
        user = QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
    return user;
}
} // namespace

using db::Engine;

class TestSqlText : public QObject
{
    Q_OBJECT
private slots:
    // The names a host database registers: these schemas are mapped, these routines are called
    // without parentheses; any other qualified name is left as written.
    void initTestCase()
    {
        db::registerHostNames(
            {{"kalmo", "kalmo_fin", "kalmo_fis", "kalmo_ger", "kalmo_ven", "kalmo_pdv", "kalmo_mat",
              "kalmo_pec"},
             {"kalmo.visualiza_fornecedor_favorecid", "kalmo.set_nls_parameters"}});
    }
    void paramNames_data();
    void paramNames();
    void native_data();
    void native();
    void blockWithDataChange();
};

void TestSqlText::paramNames_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("names");

    // grammar
    QTest::newRow("plain") << "select * from t where a = :a and b = :B_2"
                           << QStringList{"a", "B_2"};
    QTest::newRow("one value serves every occurrence, any case")
        << "select :Data, :data, :DATA" << QStringList{"Data"};
    QTest::newRow("double colon is a literal colon")
        << "select 'x' || '::' from t where a = b::c" << QStringList{};
    QTest::newRow("colon in a string literal")
        << "select ':nope', 'it''s :x' from t where a = :yes" << QStringList{"yes"};
    QTest::newRow("colon in a comment")
        << "select 1 /* hh:mm */ -- :x\n from t where :y = 1" << QStringList{"y"};
    QTest::newRow("colon in a quoted identifier") << "select \"a:b\" from t" << QStringList{};
    QTest::newRow("disabled block keeps its doubled colons out")
        << "select 1 /*DATA(R) order by ::x DATA(R)*/ where :z = 1" << QStringList{"z"};
    QTest::newRow("lone colon") << "select a : b" << QStringList{};
}

void TestSqlText::paramNames()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, names);
    QCOMPARE(db::parseParamNames(sql), names);
}

void TestSqlText::native_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("sqlite");
    QTest::addColumn<QString>("postgresql");

    // parameters become positions; the same name keeps its position
    QTest::newRow("params") << "select :a, :b, :A"
                            << "select ?1, ?2, ?1"
                            << "select $1, $2, $1";
    QTest::newRow("literal colon") << "select a::b, '::' || :x"
                                   << "select a:b, '::' || ?1"
                                   << "select a:b, '::' || $1";
    // host names
    QTest::newRow("table") << "select * from KALMO_FIN.Titulo_Receber t"
                           << "select * from kalmo_fin__titulo_receber t"
                           << "select * from kalmo_fin.titulo_receber t";
    QTest::newRow("package routine")
        << "select kalmo_fin.pkg_titulo_receber.valor_aberto(t.id, :d) from x"
        << "select kalmo_fin__pkg_titulo_receber__valor_aberto(t.id, ?1) from x"
        << "select kalmo_fin.pkg_titulo_receber__valor_aberto(t.id, $1) from x";
    QTest::newRow("package routine without arguments")
        << "select KALMO.PKG_KALMO.Get_Empresa EMPRESA from dual"
        << "select kalmo__pkg_kalmo__get_empresa() EMPRESA"
        << "select kalmo.pkg_kalmo__get_empresa() EMPRESA";
    QTest::newRow("schema routine") << "select kalmo_fin.valor_indice(1, :d)"
                                    << "select kalmo_fin__valor_indice(1, ?1)"
                                    << "select kalmo_fin.valor_indice(1, $1)";
    QTest::newRow("schema routine without arguments")
        << "select kalmo.visualiza_fornecedor_favorecid from t"
        << "select kalmo__visualiza_fornecedor_favorecid() from t"
        << "select kalmo.visualiza_fornecedor_favorecid() from t";
    QTest::newRow("column of a qualified table")
        << "select kalmo.kalmo_session.name from kalmo.kalmo_session"
        << "select kalmo__kalmo_session.name from kalmo__kalmo_session"
        << "select kalmo.kalmo_session.name from kalmo.kalmo_session";
    QTest::newRow("alias dots are not host names") << "select t.valor from x t"
                                                   << "select t.valor from x t"
                                                   << "select t.valor from x t";
    QTest::newRow("names inside strings stay") << "select 'kalmo.x' from t"
                                               << "select 'kalmo.x' from t"
                                               << "select 'kalmo.x' from t";
    // the few functions that differ
    QTest::newRow("sysdate") << "SELECT SYSDATE \"Data\" FROM DUAL"
                             << "SELECT datetime('now','localtime') \"Data\""
                             << "SELECT LOCALTIMESTAMP(0) \"Data\"";
    // USER: the connection's user on PostgreSQL; SQLite has none and reads the program's user
    QTest::newRow("user") << "select user from dual"
                          << "select '" + programUser() + "'"
                          << "select CURRENT_USER";
    QTest::newRow("user is no column of a table") << "select t.user from t"
                                                  << "select t.user from t"
                                                  << "select t.user from t";
    QTest::newRow("nvl") << "select nvl(a, 0) from t"
                         << "select COALESCE(a, 0) from t"
                         << "select COALESCE(a, 0) from t";
    // anonymous blocks of routine calls
    QTest::newRow("block with one call") << "BEGIN KALMO.PKG_KALMO.SET_EMPRESA(:empresa); END;"
                                         << "SELECT kalmo__pkg_kalmo__set_empresa(?1)"
                                         << "SELECT kalmo.pkg_kalmo__set_empresa($1)";
    QTest::newRow("block with a call without arguments")
        << "begin\n  KALMO.SET_NLS_PARAMETERS;\nend;"
        << "SELECT kalmo__set_nls_parameters()"
        << "SELECT kalmo.set_nls_parameters()";
    QTest::newRow("block with two calls") << "begin kalmo.a(:x, f(1)); kalmo.pkg_b.c; end;"
                                          << "SELECT kalmo__a(?1, f(1)), kalmo__pkg_b__c()"
                                          << "SELECT kalmo.a($1, f(1)), kalmo.pkg_b__c()";
    // PostgreSQL nests block comments: an opener inside a comment must not swallow the text
    QTest::newRow("comment opener inside a comment") << "select 1 /* a /* b */ from t"
                                                     << "select 1 /* a /* b */ from t"
                                                     << "select 1 /* a / * b */ from t";
    // a sub-select in FROM or JOIN gets a name when it has none, after any comment
    QTest::newRow("unnamed sub-select")
        << "SELECT * FROM (select a from t) /* w */ WHERE a = 1"
        << "SELECT * FROM (select a from t) derivada_1 /* w */ WHERE a = 1"
        << "SELECT * FROM (select a from t) derivada_1 /* w */ WHERE a = 1";
    QTest::newRow("named sub-selects keep their names")
        << "select * from (select 1 a) x join (select 1 a) AS y on x.a = y.a, (select 2) \"z\""
        << "select * from (select 1 a) x join (select 1 a) AS y on x.a = y.a, (select 2) \"z\""
        << "select * from (select 1 a) x join (select 1 a) AS y on x.a = y.a, (select 2) \"z\"";
    QTest::newRow("unnamed join and nested")
        << "select * from (select * from (select 1 b)) join (select 1 c) on 1 = 1"
        << "select * from (select * from (select 1 b) derivada_2) derivada_1 join (select 1 c) "
           "derivada_3 on 1 = 1"
        << "select * from (select * from (select 1 b) derivada_2) derivada_1 join (select 1 c) "
           "derivada_3 on 1 = 1";
    QTest::newRow("a parenthesis that is no sub-select") << "select * from (t)"
                                                         << "select * from (t)"
                                                         << "select * from (t)";
    // PostgreSQL changes every letter's case only under a Unicode collation
    QTest::newRow("upper and lower") << "select upper(lower(:w)), t.upper from t"
                                     << "select upper(lower(?1)), t.upper from t"
                                     << "select upper((lower(($1) COLLATE \"und-x-icu\") COLLATE "
                                        "\"default\") COLLATE \"und-x-icu\") COLLATE "
                                        "\"default\", t.upper from t";
}

void TestSqlText::blockWithDataChange()
{
    // Routine calls and a DELETE in one block: the calls run as one SELECT, the DELETE on its own,
    // each with its own parameter positions.
    const auto statements = db::toNativeStatements(
        "BEGIN kalmo_fis.pkg_x.zera(:a); DELETE FROM KALMO_FIS.T where c = :b; kalmo.y; END;",
        db::Dialect::of(Engine::PostgreSQL));
    QCOMPARE(statements.size(), size_t(3));
    QCOMPARE(statements[0].sql, QString("SELECT kalmo_fis.pkg_x__zera($1)"));
    QCOMPARE(statements[1].sql, QString("DELETE FROM kalmo_fis.t where c = $1"));
    QCOMPARE(statements[1].paramNames, QStringList{"b"});
    QCOMPARE(statements[2].sql, QString("SELECT kalmo.y()"));
    QVERIFY_THROWS_EXCEPTION(
        db::DatabaseError,
        db::toNative("begin delete from t; delete from u; end;", db::Dialect::of(Engine::SQLite)));
}

void TestSqlText::native()
{
    QFETCH(QString, sql);
    QFETCH(QString, sqlite);
    QFETCH(QString, postgresql);
    QCOMPARE(db::toNative(sql, db::Dialect::of(Engine::SQLite)).sql, sqlite);
    QCOMPARE(db::toNative(sql, db::Dialect::of(Engine::PostgreSQL)).sql, postgresql);
}

QTEST_APPLESS_MAIN(TestSqlText)
#include "tst_sqltext.moc"
