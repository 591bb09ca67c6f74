// How an export shows its report form: the three-hour clock check of the modal case, the
// modeless case without it, and the form freed after a modal showing.
#include "mostrarelatorio.h"
#include "testdb.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

class TestMostraRelatorio : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { frame::setRelogioLocal({}); }

    // Day counts as the ERP compares them: three hours apart is still fine, one second more is
    // not, in both directions.
    void clockLimits_data()
    {
        QTest::addColumn<qint64>("diferenca"); // local minus server, in seconds
        QTest::addColumn<bool>("diverge");
        QTest::newRow("same") << qint64(0) << false;
        QTest::newRow("three hours ahead") << qint64(3 * 3600) << false;
        QTest::newRow("three hours behind") << qint64(-3 * 3600) << false;
        QTest::newRow("three hours and a second ahead") << qint64(3 * 3600 + 1) << true;
        QTest::newRow("three hours and a second behind") << qint64(-3 * 3600 - 1) << true;
        QTest::newRow("a day behind") << qint64(-86400) << true;
    }
    void clockLimits()
    {
        QFETCH(qint64, diferenca);
        QFETCH(bool, diverge);
        // Noon, so that the fractions of the day are exact in binary.
        const QDateTime servidor(QDate(2026, 12, 15), QTime(12, 0));
        QCOMPARE(frame::relogiosDivergem(frame::diasDesde1899(servidor),
                                         frame::diasDesde1899(servidor.addSecs(diferenca))),
                 diverge);
        QCOMPARE(frame::diasDesde1899(QDateTime(QDate(1899, 12, 31), QTime(6, 0))), 1.25);
    }

    // Modal: far-off clocks warn and free the form unseen; close clocks show it modally and free
    // it afterwards. Modeless: shown at once whatever the clocks say, and left open.
    void showing_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("modal");
        QTest::addColumn<int>("diferenca"); // hours the workstation is ahead
        QTest::addColumn<bool>("aviso");
        for (const QString& e : testsupport::engines()) {
            const auto row = [&](const char* n) -> QTestData& {
                return QTest::newRow(qPrintable(e + QLatin1String(": ") + QLatin1String(n))) << e;
            };
            row("modal, clocks agree") << true << 0 << false;
            row("modal, workstation a day ahead") << true << 24 << true;
            row("modeless, workstation a day ahead") << false << 24 << false;
        }
    }
    void showing()
    {
        QFETCH(QString, engine);
        QFETCH(bool, modal);
        QFETCH(int, diferenca);
        QFETCH(bool, aviso);
        testsupport::AttachedDatabase db(engine);
        frame::setRelogioLocal(
            [diferenca] { return QDateTime::currentDateTime().addSecs(qint64(diferenca) * 3600); });

        QStringList avisos;
        bool mostrado = false;
        QTimer vigia;
        connect(&vigia, &QTimer::timeout, this, [&] {
            QWidget* ativo = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(ativo)) {
                avisos << box->text();
                box->accept();
            } else if (auto* d = qobject_cast<QDialog*>(ativo)) {
                mostrado = true;
                d->reject();
            }
        });
        vigia.start(10);

        QPointer<QDialog> form = new QDialog;
        frame::MostraRelatorio(form, modal);
        if (modal) {
            QVERIFY(form.isNull()); // freed, shown or not
            QCOMPARE(mostrado, !aviso);
        } else {
            QVERIFY(!form.isNull());
            QVERIFY(form->isVisible());
            form->close(); // the user closes it: freed
            QTRY_VERIFY(form.isNull());
        }
        QCOMPARE(avisos, aviso
                             ? QStringList{QStringLiteral(
                                   "Data/hora do servidor é muito diferente do computador local.")}
                             : QStringList{});
    }
};

QTEST_MAIN(TestMostraRelatorio)
#include "tst_mostrarelatorio.moc"
