// The inconsistency list of a refused accounting posting, on both engines: a posting that the
// database refuses inside the guard reaches the error dialog, which opens the list as installed
// by the plug-in; the list shows the recorded rows, prints them, and is cleared again.

#include "application.h"
#include "database.h"
#include "dbgrid.h"
#include "erro.h"
#include "guard.h"
#include "pdftext.h"
#include "processarcontabilizacaoinconsistencia.h"
#include "review.h"
#include "singleform5.h"
#include "testdb.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace
{

// A fresh host database reached through "Data_Base", as after DBSync, and the error dialog with
// the list installed as the application object's exception handler.
struct Fixture {
    testsupport::AttachedDatabase db;
    TF_Erro dialog;

    explicit Fixture(const QString& engine) : db(engine)
    {
        accounting::instalaListaInconsistencias(dialog);
        ui::Application::ensure().setExceptionHandler(
            [this](const std::exception& e) { dialog.Translate(e); });
    }
    ~Fixture() { ui::Application::ensure().resetExceptionHandler(); }

    int inconsistencias()
    {
        return db.connection()
            .exec(QStringLiteral("SELECT COUNT(*) FROM KALMO_FIS.INCONSISTENCIA_CONTABILIZACAO"))
            .rows[0][0]
            .toInt();
    }

    // A posting the database refuses (no value and no accounts), posted inside the guard.
    void postaRecusado(int id)
    {
        db::Connection& c = db.connection();
        c.exec(QStringLiteral("INSERT INTO kalmo_fis.lancamento_contabil (id_lancamento, "
                              "codigo_empresa, data, chave, especie, documento, valor, situacao) "
                              "VALUES (:id, 1, '2026-01-10', 77, 'NF', '123', 0, 'P')"),
               {{QStringLiteral("id"), id}});
        ui::guard([&] {
            c.exec(QStringLiteral("BEGIN kalmo_fis.pkg_contabilizacao.contabiliza(:id); END;"),
                   {{QStringLiteral("id"), id}});
        });
    }
};

// "p001 p002 ... p060": 299 characters; the first 250 end with "p050 ".
QString descricaoLonga()
{
    QStringList palavras;
    for (int i = 1; i <= 60; ++i)
        palavras << QStringLiteral("p%1").arg(i, 3, 10, QLatin1Char('0'));
    return palavras.join(QLatin1Char(' '));
}

QString celula(TDBGrid* grade, int linha, const QString& campo)
{
    for (int coluna = 0; coluna < grade->columnCount(); ++coluna)
        if (grade->fieldName(coluna).compare(campo, Qt::CaseInsensitive) == 0)
            return grade->model()->index(linha, coluna).data().toString();
    return QStringLiteral("<sem coluna %1>").arg(campo);
}

} // namespace

class TestInconsistencia : public QObject
{
    Q_OBJECT

private slots:
    // The refused posting opens the list with every recorded row; the grid cuts the long
    // description, the printout keeps it whole; the rows are gone after the list closes.
    void postingRefusedIsListedAndPrinted_data() { testsupport::addEngineColumn(); }
    void postingRefusedIsListedAndPrinted()
    {
        QFETCH(QString, engine);
        Fixture f(engine);
        // A row of an earlier refusal with a long text: listed with the new ones.
        f.db.connection().exec(
            QStringLiteral("INSERT INTO KALMO_FIS.INCONSISTENCIA_CONTABILIZACAO (codigo_empresa, "
                           "data, chave, especie, documento, descricao_erro, id_lancamento) "
                           "VALUES (1, '2026-01-09', 5, 'AA', 'DOC9', :d, 9)"),
            {{QStringLiteral("d"), descricaoLonga()}});

        QTemporaryDir pasta;
        const QString pdf = pasta.filePath(QStringLiteral("inconsistencias.pdf"));
        bool visto = false;
        int linhas = -1;
        QString total, titulo, primeiraDescricao, primeiraEspecie, periodo;
        QStringList titulos;
        std::function<void()> inspeciona = [&] {
            auto* form = qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(
                QApplication::activeModalWidget());
            if (!form) {
                QTimer::singleShot(20, inspeciona);
                return;
            }
            visto = true;
            QVERIFY(form == F_ProcessarContabilizacaoInconsistencia);
            titulo = form->windowTitle();
            periodo = form->sPeriodoContabil;
            linhas = form->cxGrid1->model()->rowCount();
            total = form->L_Total->text();
            QHeaderView* h = form->cxGrid1->horizontalHeader();
            for (int v = 0; v < h->count(); ++v)
                if (!h->isSectionHidden(h->logicalIndex(v)))
                    titulos
                        << h->model()->headerData(h->logicalIndex(v), Qt::Horizontal).toString();
            primeiraDescricao = celula(form->cxGrid1, 0, QStringLiteral("DESCRICAO"));
            primeiraEspecie = celula(form->cxGrid1, 0, QStringLiteral("ESPECIE"));
            const QString imagem =
                testsupport::screenshotPath(QStringLiteral("inconsistencias-") + engine);
            if (!imagem.isEmpty())
                form->grab().save(imagem);
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            ui::guard([&] { form->imprime(printer); });
            form->reject();
        };
        QTimer::singleShot(0, inspeciona);

        // Raised while a record window is open, as from a button of a form.
        TF_Single_Form5 aberto;
        aberto.show();
        f.postaRecusado(5);
        QVERIFY(aberto.isVisible());

        QVERIFY(visto);
        QVERIFY(F_ProcessarContabilizacaoInconsistencia.isNull()); // released
        QCOMPARE(f.inconsistencias(), 0);
        QCOMPARE(titulo, QStringLiteral("Inconsistências Contábeis"));
        QCOMPARE(titulos,
                 QStringList({"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
        QCOMPARE(linhas, 4); // the earlier row and the posting's three inconsistencies
        QCOMPARE(total, QStringLiteral("Total:4"));
        QCOMPARE(primeiraEspecie, QStringLiteral("AA")); // ordered by date
        QCOMPARE(primeiraDescricao, descricaoLonga().left(250));

        const PdfText texto = PdfText::read(pdf);
        QVERIFY2(texto.error.isEmpty(), qPrintable(texto.error));
        QVERIFY(texto.find(QStringLiteral("Contabilização")));
        // The period is the server's day, "from" and "to", in the printed header.
        QVERIFY2(QRegularExpression(QStringLiteral("^(\\d\\d/\\d\\d/\\d{4}) a \\1$"))
                     .match(periodo)
                     .hasMatch(),
                 qPrintable(periodo));
        QVERIFY2(texto.pageText(1).contains(QStringLiteral("Período: ") + periodo),
                 qPrintable(texto.pageText(1)));
        QVERIFY(texto.find(QStringLiteral("p051"))); // the whole description is printed
        QVERIFY(texto.find(QStringLiteral("p060")));
        QVERIFY(texto.find(QStringLiteral("DOC9")));
        QCOMPARE(texto.count(QStringLiteral("123")), 3);
    }

    // Nothing recorded: the window is created and released but never shown.
    void nothingRecordedShowsNothing_data() { testsupport::addEngineColumn(); }
    void nothingRecordedShowsNothing()
    {
        QFETCH(QString, engine);
        Fixture f(engine);
        bool mostrado = false;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                mostrado = true;
                w->close();
            }
        });
        vigia.start(10);
        f.dialog.mostraInconsistencias();
        QVERIFY(!mostrado);
        QVERIFY(F_ProcessarContabilizacaoInconsistencia.isNull());
    }

    void totalUsesThousandsSeparators()
    {
        const QLocale anterior;
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        const QString total = TF_ProcessarContabilizacaoInconsistencia::textoTotal(1234);
        QLocale::setDefault(anterior);
        QCOMPARE(total, QStringLiteral("Total:1.234"));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestInconsistencia test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_inconsistencia.moc"
