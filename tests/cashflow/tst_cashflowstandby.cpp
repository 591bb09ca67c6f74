// The library on a connection to the hot standby that ./run test starts: a host that hands over
// a standby connection once its hand-over rows have replayed, and the report form's output on it.
#include "cashflowfixture.h"
#include "datamodule_library.h"
#include "datetimeedit.h"
#include "dblookupcombobox.h"
#include "languagedispatcher.h"
#include "pdftext.h"
#include "rfluxocaixafrigorifico.h"
#include "standby.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TestCashflowStandby : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariable("KALMO_TEST_SQLITE_ONLY") == QLatin1String("1"))
            QSKIP("PostgreSQL only");
        QVERIFY2(!testsupport::standbyUrl().isEmpty(),
                 "KALMO_TEST_PG_STANDBY_URL is not set (./run test)");
    }

    // The hand-over rows are read on the standby and left there (it cannot delete them; the
    // host deletes stale rows on the primary before its next hand-over); the form then writes
    // its PDF through the standby, whose header states the data's time.
    void formOnAStandbyConnection()
    {
        testsupport::TestDatabase primary(QStringLiteral("postgresql"));
        for (const QString& statement : QString::fromUtf8(cashflowfixture::kCadastros)
                                            .split(QStringLiteral(";\n"), Qt::SkipEmptyParts))
            if (!statement.trimmed().isEmpty())
                primary.connection().exec(statement);
        primary.connection().exec(
            QStringLiteral("INSERT INTO kalmo.kalmo_session (name, c_value, n_value) VALUES "
                           "('*BDE*LANGUAGE', '3', 1), ('*BDE*DEFAULT COMPANY', '1', 2)"));
        std::unique_ptr<db::Connection> standby =
            testsupport::connectStandby(primary.url(), db::Session::defaultSession());
        QVERIFY(standby);
        QVERIFY(testsupport::catchUp(primary.connection(), *standby));

        TDataModule_Library dm;
        dm.attachHostSession(standby->handle());
        QCOMPARE(dm.siLangDispatcher_Main->activeLanguage(), 3);
        QCOMPARE(dm.Database1.paramValue(QStringLiteral("DEFAULT COMPANY")), QStringLiteral("1"));
        QCOMPARE(primary.connection()
                     .exec(QStringLiteral("SELECT count(*) FROM kalmo.kalmo_session"))
                     .rows.at(0)
                     .at(0)
                     .toInt(),
                 2);
        dm.siLangDispatcher_Main->setActiveLanguage(1);
        standby->exec(QStringLiteral("BEGIN KALMO.PKG_KALMO.SET_EMPRESA(1); END;"));

        const auto replayed = [&] {
            return QDateTime::fromString(
                standby
                    ->exec(QStringLiteral("SELECT to_char(pg_last_xact_replay_timestamp(), "
                                          "'YYYY-MM-DD\"T\"HH24:MI:SS')"))
                    .rows.at(0)
                    .at(0)
                    .toString(),
                Qt::ISODate);
        };
        const QDateTime before = replayed();
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("fluxo.pdf"));
        {
            TF_RFluxoCaixaFrigorifico form;
            form.FormShow();
            form.DBLookupComboBox2->setKeyValue(0);
            form.DBLookupComboBox1->setKeyValue(0);
            form.AdrockDateTimeEdit3->setDate(QDate(2024, 3, 5));
            form.AdrockDateTimeEdit2->setDate(QDate(2024, 3, 20));
            form.AdrockDateTimeEdit1->setDate(QDate(2024, 3, 5));
            form.gravaPdf(pdf);
        }
        // The data's time the header states is one the standby replayed (other tests write to
        // the primary meanwhile, so it may be later than this test's rows).
        const QString page = PdfText::read(pdf).pageText(1);
        const QRegularExpressionMatch dadosAte =
            QRegularExpression(QStringLiteral("Dados até (\\d\\d/\\d\\d/\\d{4} [0-9:]{8})"))
                .match(page);
        QVERIFY2(dadosAte.hasMatch(), qPrintable(page));
        const QDateTime stated =
            QDateTime::fromString(dadosAte.captured(1), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        QVERIFY2(stated >= before && stated <= replayed(), qPrintable(page));
        // The report's transaction has ended: the connection is the host's again.
        QVERIFY(!standby->inTransaction());
        dm.Database1.close();
    }
};

QTEST_MAIN(TestCashflowStandby)
#include "tst_cashflowstandby.moc"
