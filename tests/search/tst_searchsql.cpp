// The statements of the search dialogs, and the text comparisons they rely on, which must give
// the same rows on SQLite and PostgreSQL.

#include "hostdb.h"
#include "searchsql.h"
#include "testdb.h"

#include <QTest>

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
    void accentsTakenOffOnBothEngines_data();
    void accentsTakenOffOnBothEngines();
};

void tst_SearchSql::predicate_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("ignoreCase"); // upper or lower case chosen: accents ignored too
    const QString like = QStringLiteral("LIKE :PalavraPesquisa ESCAPE '\\'");
    // The LIKE operators add their percent signs around the word, trimmed.
    QTest::newRow("Contendo") << "Contendo"
                              << "  ab " << like << "%ab%" << false;
    QTest::newRow("Iniciado") << "Iniciado"
                              << "ab" << like << "ab%" << false;
    QTest::newRow("Finalizado") << "Finalizado"
                                << "ab" << like << "%ab" << false;
    QTest::newRow("empty word") << "Contendo"
                                << "" << like << "%%" << false;
    // '%', '_' and the escape itself in the word match literally: a word finds itself.
    QTest::newRow("percent") << "Contendo"
                             << "50%" << like << "%50\\%%" << false;
    QTest::newRow("underscore") << "Iniciado"
                                << "A_B" << like << "A\\_B%" << false;
    QTest::newRow("backslash") << "Finalizado"
                               << "c:\\x" << like << "%c:\\\\x" << false;
    // Comparisons take the word as it is, trimmed, as a bound text.
    QTest::newRow("=") << "="
                       << " 5 "
                       << "= :PalavraPesquisa"
                       << "5" << false;
    QTest::newRow("<>") << "<>"
                        << "a'b"
                        << "<> :PalavraPesquisa"
                        << "a'b" << false;
    QTest::newRow(">=") << ">="
                        << "%"
                        << ">= :PalavraPesquisa"
                        << "%" << false;
    // Ignoring case, the bound word is compared without its accents too; its text stays as typed.
    QTest::newRow("Contendo, ignoring case")
        << "Contendo"
        << "FRIGORÍFICO"
        << "LIKE kalmo.sem_acento(:PalavraPesquisa) ESCAPE '\\'"
        << "%FRIGORÍFICO%" << true;
    QTest::newRow("=, ignoring case") << "="
                                      << "ação"
                                      << "= kalmo.sem_acento(:PalavraPesquisa)"
                                      << "ação" << true;
}

void tst_SearchSql::predicate()
{
    QFETCH(QString, op);
    QFETCH(QString, word);
    QFETCH(QString, text);
    QFETCH(QString, value);
    QFETCH(bool, ignoreCase);
    const search::Predicate p = search::predicate(
        op, word, ignoreCase ? search::LetterCase::Upper : search::LetterCase::Exact);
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

void tst_SearchSql::accentsTakenOffOnBothEngines_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("bare");
    for (const QString& engine : testsupport::engines()) {
        const auto row = [&](const char* name) -> QTestData& {
            return QTest::newRow((engine + QLatin1Char(' ') + QLatin1String(name)).toUtf8())
                   << engine;
        };
        row("portuguese") << "FRIGORÍFICO AÇÃO São Luís"
                          << "FRIGORIFICO ACAO Sao Luis";
        row("spanish, french, german") << "Ñandú, Élève, Müller"
                                       << "Nandu, Eleve, Muller";
        // Letters with no mark to lose, spelled as PostgreSQL's unaccent spells them.
        row("spelled letters") << "Straße Æther Øre Łódź Œuvre"
                               << "Strasse AEther Ore Lodz OEuvre";
        // Letters of three UTF-8 bytes beside accented ones of two; a syllable stays whole.
        row("three-byte letters") << "Ḟiação 한글"
                                  << "Fiacao 한글";
        // Nothing else changes: digits, punctuation, the LIKE wildcards and their escape.
        row("plain text") << "ABC 50% a_b c:\\x 'x'"
                          << "ABC 50% a_b c:\\x 'x'";
        row("empty") << ""
                     << "";
    }
}

// The host database's KALMO.SEM_ACENTO: PostgreSQL's unaccent and the SQLite function agree.
void tst_SearchSql::accentsTakenOffOnBothEngines()
{
    QFETCH(QString, engine);
    QFETCH(QString, text);
    QFETCH(QString, bare);
    testsupport::TestDatabase test(engine, false);
    hostdb::createTextFunctions(test.connection());
    const db::RowSet r = test.connection().exec(
        QStringLiteral("SELECT kalmo.sem_acento(:t), kalmo.sem_acento(NULL)"), {{"t", text}});
    QCOMPARE(r.rows.at(0).at(0).toString(), bare);
    QVERIFY(r.rows.at(0).at(1).isNull());
}

QTEST_GUILESS_MAIN(tst_SearchSql)
#include "tst_searchsql.moc"
