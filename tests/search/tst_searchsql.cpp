// The statements of the search dialogs, and the text comparisons they rely on, which must give
// the same rows on SQLite and PostgreSQL.

#include "searchsql.h"
#include "testdb.h"

#include <QtTest>

class tst_SearchSql : public QObject
{
    Q_OBJECT

private slots:
    void predicate_data();
    void predicate();
    void filterReplacesTheEarlierOne();
    void firstGenerationOrderToggles();
    void sameTextRulesOnBothEngines_data();
    void sameTextRulesOnBothEngines();
};

void tst_SearchSql::predicate_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    const QString like = QStringLiteral("LIKE :PalavraPesquisa ESCAPE '\\'");
    // The LIKE operators add their percent signs around the word, trimmed.
    QTest::newRow("Contendo") << "Contendo"
                              << "  ab " << like << "%ab%";
    QTest::newRow("Iniciado") << "Iniciado"
                              << "ab" << like << "ab%";
    QTest::newRow("Finalizado") << "Finalizado"
                                << "ab" << like << "%ab";
    QTest::newRow("empty word") << "Contendo"
                                << "" << like << "%%";
    // '%', '_' and the escape itself in the word match literally: a word finds itself.
    QTest::newRow("percent") << "Contendo"
                             << "50%" << like << "%50\\%%";
    QTest::newRow("underscore") << "Iniciado"
                                << "A_B" << like << "A\\_B%";
    QTest::newRow("backslash") << "Finalizado"
                               << "c:\\x" << like << "%c:\\\\x";
    // Comparisons take the word as it is, trimmed, as a bound text.
    QTest::newRow("=") << "="
                       << " 5 "
                       << "= :PalavraPesquisa"
                       << "5";
    QTest::newRow("<>") << "<>"
                        << "a'b"
                        << "<> :PalavraPesquisa"
                        << "a'b";
    QTest::newRow(">=") << ">="
                        << "%"
                        << ">= :PalavraPesquisa"
                        << "%";
}

void tst_SearchSql::predicate()
{
    QFETCH(QString, op);
    QFETCH(QString, word);
    QFETCH(QString, text);
    QFETCH(QString, value);
    const search::Predicate p = search::predicate(op, word);
    QCOMPARE(p.text, text);
    QCOMPARE(p.value, value);
}

void tst_SearchSql::filterReplacesTheEarlierOne()
{
    QStringList sql =
        search::wrappedStatement(QStringLiteral("SELECT a FROM t"), QStringLiteral(" a "));
    QCOMPARE(sql, QStringList({"SELECT * FROM (", "SELECT a FROM t", ")", "/* Clausula WHERE */",
                               "/* Clausula ORDER BY */", "ORDER BY \"a\""}));
    sql = search::withFilter(sql, QStringLiteral("WHERE 1"));
    sql = search::withFilter(sql, QStringLiteral("WHERE 2"));
    QCOMPARE(sql, QStringList({"SELECT * FROM (", "SELECT a FROM t", ")", "/* Clausula WHERE */",
                               "WHERE 2", "/* Clausula ORDER BY */", "ORDER BY \"a\""}));
    QCOMPARE(search::reportStatement(QStringLiteral("x")),
             QStringList({"SELECT T.*  FROM (", "x", ") T ", "/* Clausula WHERE */",
                          "/* Clausula ORDER BY */"}));
}

void tst_SearchSql::firstGenerationOrderToggles()
{
    const QString start =
        QStringLiteral("SELECT codigo, nome FROM pessoa WHERE nome LIKE :WordSearch\n");
    const QString first = search::reorderedStatement(start, QStringLiteral("nome"));
    QCOMPARE(first, QStringLiteral("SELECT codigo, nome FROM pessoa  where nome LIKE :WordSearch "
                                   "order by \"nome\" ASC /* ORDER ASC */"));
    const QString second = search::reorderedStatement(first, QStringLiteral("nome"));
    QVERIFY2(second.endsWith(QLatin1String(" order by \"nome\" DESC /* ORDER DESC */")),
             qPrintable(second));
    QVERIFY2(second.contains(QLatin1String(" where nome LIKE :WordSearch order by")),
             qPrintable(second));
    const QString third = search::reorderedStatement(second, QStringLiteral("nome"));
    QVERIFY2(third.endsWith(QLatin1String(" order by \"nome\" ASC /* ORDER ASC */")),
             qPrintable(third));
    // Another field starts ascending; a quote in a name is doubled.
    QVERIFY(search::reorderedStatement(first, QStringLiteral("a\"b"))
                .endsWith(QLatin1String(" order by \"a\"\"b\" ASC /* ORDER ASC */")));
}

void tst_SearchSql::sameTextRulesOnBothEngines_data()
{
    testsupport::addEngineColumn();
}

// Each line fails on one engine without the data-access layer's or the host database's fix.
void tst_SearchSql::sameTextRulesOnBothEngines()
{
    QFETCH(QString, engine);
    testsupport::TestDatabase test(engine, false);
    const auto value = [&](const QString& sql, const QVariantMap& params = {}) {
        db::Connection& c = test.connection();
        return c.exec(sql, params).rows.at(0).at(0).toString();
    };
    // A derived table without a name (refused by PostgreSQL 15).
    QCOMPARE(value("SELECT * FROM (SELECT 1 AS a) /* Clausula WHERE */"), QStringLiteral("1"));
    QCOMPARE(value("SELECT x.a FROM (SELECT 2 AS a) x"), QStringLiteral("2"));
    // Every letter changes case, not only ASCII ones (SQLite's own, and PostgreSQL in a
    // database without a locale, change ASCII only).
    QCOMPARE(value("SELECT UPPER('joão ação')"), QStringLiteral("JOÃO AÇÃO"));
    QCOMPARE(value("SELECT LOWER('ÁGUA Ñ')"), QStringLiteral("água ñ"));
    QCOMPARE(value("SELECT UPPER(:w)", {{"w", QStringLiteral("ç")}}), QStringLiteral("Ç"));
    QCOMPARE(value("SELECT UPPER(UPPER('é'))"), QStringLiteral("É"));
    // LIKE is exact about case (SQLite's own ignores ASCII case).
    QCOMPARE(value("SELECT CASE WHEN 'Idêntico' LIKE 'idêntico' THEN 1 ELSE 0 END"), "0");
    QCOMPARE(value("SELECT CASE WHEN 'abc' LIKE 'a_c' THEN 1 ELSE 0 END"), "1");
    QCOMPARE(value("SELECT CASE WHEN 'ação' LIKE '_ção' THEN 1 ELSE 0 END"), "1");
    QCOMPARE(value("SELECT CASE WHEN 'ABC' LIKE '%b%' THEN 1 ELSE 0 END"), "0");
    // The escape makes '%' and '_' literal.
    QCOMPARE(value("SELECT CASE WHEN '50%' LIKE '50\\%' ESCAPE '\\' THEN 1 ELSE 0 END"), "1");
    QCOMPARE(value("SELECT CASE WHEN '500' LIKE '50\\%' ESCAPE '\\' THEN 1 ELSE 0 END"), "0");
    QCOMPARE(value("SELECT CASE WHEN 'AXB' LIKE 'A\\_B' ESCAPE '\\' THEN 1 ELSE 0 END"), "0");
    QCOMPARE(value("SELECT CASE WHEN 'A_B' LIKE 'A\\_B' ESCAPE '\\' THEN 1 ELSE 0 END"), "1");
    // The upper-cased text still compares as the database's other text does.
    QCOMPARE(value("SELECT CASE WHEN UPPER('b') > 'A' THEN 1 ELSE 0 END"), "1");
}

QTEST_GUILESS_MAIN(tst_SearchSql)
#include "tst_searchsql.moc"
