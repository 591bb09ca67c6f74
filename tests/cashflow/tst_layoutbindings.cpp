// Every layout of the tree read against the names its code binds, and copies of them with one name
// changed, which must fail the reading with the file and that name.
#include "layoutreader.h"
#include "layoutsfluxo.h"
#include "processarcontabilizacaoinconsistencia.h"
#include "report.h"
#include "reporterror.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// The layouts of the product with their bindings, by resource path.
QMap<QString, report::Binding> bindings()
{
    QMap<QString, report::Binding> all;
    for (const cashflow::LayoutVinculado& l : cashflow::layoutsDoFluxo())
        all.insert(l.arquivo, l.vinculos);
    all.insert(QLatin1String(accounting::LayoutDaRelacao::arquivo),
               accounting::LayoutDaRelacao::vinculos());
    return all;
}

QString reportsDir()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/" KALMO_REPORTS_DIR);
}

} // namespace

class TestLayoutBindings : public QObject
{
    Q_OBJECT

private slots:
    void everyLayoutOfTheTree();
    void changedName_data();
    void changedName();
    void reportRefusesUndeclaredNames();
};

// reports/<part>/layouts/<file> is the resource :/<part>/layouts/<file>: each has a binding
// and reads with it, and no binding names a layout the tree lacks.
void TestLayoutBindings::everyLayoutOfTheTree()
{
    QMap<QString, report::Binding> expected = bindings();
    QStringList found;
    QDirIterator it(reportsDir(), {QStringLiteral("*.json")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = QDir(reportsDir()).relativeFilePath(file);
        if (QFileInfo(relative).dir().dirName() != QLatin1String("layouts"))
            continue;
        const QString resource = QStringLiteral(":/") + relative;
        QVERIFY2(expected.contains(resource), qPrintable(resource + " has no binding"));
        try {
            report::LayoutReader::readFile(resource, expected.take(resource));
        } catch (const report::LayoutError& e) {
            QFAIL(qPrintable(e.text()));
        }
        found << relative;
    }
    QCOMPARE(found.size(), 4);
    QVERIFY2(expected.isEmpty(), qPrintable(expected.keys().join(", ") + " not in the tree"));
}

void TestLayoutBindings::changedName_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("named"); // what the message must hold besides the file

    // An element or band the handlers reach, renamed.
    QTest::newRow("chart element") << "cashflow/layouts/ppreport1.json"
                                   << "\"ppGraficoSaldo\""
                                   << "\"ppGraficoDoSaldo\"" << QStringList{"ppGraficoSaldo"};
    QTest::newRow("option box, suffixed")
        << "cashflow/layouts/ppreport1.json"
        << "\"ppPrevisaoFrete2\""
        << "\"ppPrevisaoFrete\"" << QStringList{"ppPrevisaoFrete2"};
    QTest::newRow("analytic balance") << "cashflow/layouts/ppreport3.json"
                                      << "\"ppSaldoAnterior\""
                                      << "\"ppSaldoAnt\"" << QStringList{"ppSaldoAnterior"};
    QTest::newRow("group footer band")
        << "cashflow/layouts/ppreport3.json"
        << "\"name\": \"ppGroupFooterBand3\""
        << "\"name\": \"ppGroupFooterBandEntidade\"" << QStringList{"ppGroupFooterBand3"};
    QTest::newRow("accounting label") << "accounting/layouts/relatorio.json"
                                      << "\"pplbPeriodo\""
                                      << "\"pplbPeriodo1\"" << QStringList{"pplbPeriodo"};
    // A handler the layout raises that the code does not register, and so the code's handler
    // that the layout no longer raises.
    QTest::newRow("band handler") << "cashflow/layouts/ppreport3.json"
                                  << "\"ppSummaryBand3BeforePrint\""
                                  << "\"ppSummaryBandBeforePrint\""
                                  << QStringList{"ppSummaryBandBeforePrint"};
    // A pipeline the code does not bind, read by a named element.
    QTest::newRow("chart pipeline")
        << "cashflow/layouts/ppreport2.json"
        << "\"pipeline\": \"ppGrafico\""
        << "\"pipeline\": \"ppGraficos\"" << QStringList{"ppGraficoSaldo", "ppGraficos"};
}

void TestLayoutBindings::changedName()
{
    QFETCH(QString, layout);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, named);

    QFile original(QStringLiteral(":/") + layout);
    QVERIFY(original.open(QIODevice::ReadOnly));
    QByteArray json = original.readAll();
    QVERIFY2(json.count(from.toUtf8()) == 1, qPrintable(from));
    json.replace(from.toUtf8(), to.toUtf8());
    QTemporaryDir dir;
    const QString copy = dir.filePath(QFileInfo(layout).fileName());
    QFile out(copy);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(json);
    out.close();

    const report::Binding binding = bindings().value(QStringLiteral(":/") + layout);
    // The copy reads without its binding: only the check against the code fails.
    report::LayoutReader::readFile(copy);
    try {
        report::LayoutReader::readFile(copy, binding);
        QFAIL("the copy read without an error");
    } catch (const report::LayoutError& e) {
        QCOMPARE(e.path(), copy);
        for (const QString& name : named)
            QVERIFY2(e.text().contains(name), qPrintable(e.text()));
    }
}

// A report made from a bound layout reaches nothing outside the table, also names the layout
// has: the table is the whole of what the code uses.
void TestLayoutBindings::reportRefusesUndeclaredNames()
{
    const cashflow::LayoutSintetico& l = cashflow::kSinteticoSemPendentes;
    const QString alerta = QStringLiteral("ppAlerta"); // the summary's memo, no handler reaches it
    report::Report plain(report::LayoutReader::readFile(QLatin1String(l.arquivo)));
    QVERIFY(plain.findElement(alerta));
    report::Report bound(report::LayoutReader::readFile(QLatin1String(l.arquivo), l.vinculos()));
    QVERIFY(bound.findElement(QLatin1String(l.elementoGrafico)));
    QVERIFY_THROWS_EXCEPTION(report::ReportError, bound.element(alerta));
    QVERIFY_THROWS_EXCEPTION(report::ReportError,
                             bound.setHandler(QStringLiteral("ppOutroBeforePrint"), {}));
    QVERIFY_THROWS_EXCEPTION(report::ReportError,
                             bound.setPipeline(QStringLiteral("ppOutro"), nullptr));
}

QTEST_GUILESS_MAIN(TestLayoutBindings)
#include "tst_layoutbindings.moc"
