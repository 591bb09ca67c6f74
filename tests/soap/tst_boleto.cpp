// The boleto mapping lists: contents, types, keys, and freeing; a row converted to the API's JSON
// through them, read back by a JSON parser.

#include "conversaojson.h"
#include "mapeamentoboleto.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <limits>

using T = TJSONTipoCampo;

// The mapping lists are global pointers, so each test gets a fresh set: init and cleanup run
// around every test function and, for the data-driven ones, around every row. A test may therefore
// free or replace lists without affecting the next one.
class TestBoleto : public QObject
{
    Q_OBJECT

private slots:
    void init() { boleto::criaListas(); }
    void cleanup() { boleto::liberaListas(); }

    // Pins the size of each list, so that an entry lost or added by accident shows up here before
    // the checks that rely on positions.
    void counts()
    {
        QCOMPARE(boleto::ListaTitulo->count(), 58);
        QCOMPARE(boleto::ListaTipoImpressao->count(), 1);
        QCOMPARE(boleto::ListaCedente->count(), 11);
        QCOMPARE(boleto::ListaConta->count(), 10);
        QCOMPARE(boleto::ListaConvenio->count(), 15);
    }

    // Only these fields are not strings.
    void types()
    {
        QMap<QString, T> other;
        for (int l = 0; l < boleto::quantidadeListas; ++l) {
            // The table holds the address of each global pointer, hence two dereferences: one to
            // reach the pointer, one to reach the list it holds now.
            const ListaDeDados& lista = **boleto::listas()[l].lista;
            for (qsizetype i = 0; i < lista.count(); ++i) {
                const TDeDadosParaJSON& e = *lista.objeto(i);
                // Some lists carry the API field in the entry and others use it as the key, so the
                // key stands in when the entry has no name.
                const QString campo =
                    e.NomeColunaAPI().isEmpty() ? lista.chave(i) : e.NomeColunaAPI();
                if (e.TipoDoCampoJSON() != T::tpString)
                    other.insert(campo, e.TipoDoCampoJSON());
            }
        }
        const QMap<QString, T> expected{{"TituloValor", T::tpMoney},
                                        {"TipoImpressao", T::tpInteger},
                                        {"Conta", T::tpInteger},
                                        {"ConvenioDensidaDeRemessa", T::tpInteger},
                                        {"ContaValidacaoAtiva", T::tpBoolean},
                                        {"ContaImpressaoAtualizada", T::tpBoolean},
                                        {"ConvenioReiniciarDiariamente", T::tpBoolean},
                                        {"ConvenioUtilizaVan", T::tpBoolean},
                                        {"ConvenioNossoNumeroBanco", T::tpBoolean}};
        // Comparing whole maps catches both directions: a field that lost its type and a string
        // field that gained one.
        QCOMPARE(other, expected);
    }

    // The title list's entries without a column have empty keys: a look-up by key finds the first
    // of them only, the others are reached by position.
    void emptyKeys()
    {
        const ListaDeDados& titulo = *boleto::ListaTitulo;
        qsizetype empty = 0;
        // Each comparison adds 0 or 1 to the count.
        for (qsizetype i = 0; i < titulo.count(); ++i)
            empty += titulo.chave(i).isEmpty();
        QCOMPARE(empty, 26);
        // In Qt a null QString equals an empty one, so this finds the first entry without a
        // column. The 26 empty keys lie between positions 25 and 57, mixed with entries that do
        // have one, so a position cannot be worked out from the count.
        QCOMPARE(titulo.indexOf(QString()), 25);
        QCOMPARE(titulo.objeto(25)->NomeColunaAPI(), QString("TituloCodDesconto"));
        QCOMPARE(titulo.objeto(57)->NomeColunaAPI(), QString("TituloTipoCobranca"));
        QVERIFY(titulo.objeto(57)->NomeColunaDataSet().isEmpty());
        QCOMPARE(titulo.objeto(titulo.indexOf("VALOR"))->NomeColunaAPI(), QString("TituloValor"));
        // Lists keyed by the API field carry no names in their entries.
        QCOMPARE(boleto::ListaConvenio->chave(14), QString("ConvenioNossoNumeroBanco"));
        // This is the case for which types() falls back to the key.
        QVERIFY(boleto::ListaConvenio->objeto(14)->NomeColunaAPI().isEmpty());
        const TDeDadosParaJSON& tipo = *boleto::ListaTipoImpressao->objeto(0);
        QCOMPARE(tipo.NomeColunaDataSet(), QString("TIPO_IMPRESSAO_PLUGBOLETO"));
        QCOMPARE(tipo.NomeColunaAPI(), QString("TipoImpressao"));
    }

    // Text that JSON must escape, and text beyond the BMP, parse back as it was.
    void jsonText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("quotes and backslashes") << QString("Rua \"A\" \\ 12");
        QTest::newRow("control characters") << QString("a\nb\rc\td") + QChar(1) + QChar(0x1F);
        // The emoji and the clef each take two UTF-16 units in a QString, and the pair must be
        // converted as one character.
        QTest::newRow("accents and non-BMP") << QString::fromUtf8("Açougue 😀 𝄞");
        QTest::newRow("line separators") << QString(QChar(0x2028)) + QChar(0x2029);
        // About 400,000 bytes of UTF-8, as ç takes two, with a quote at the very end that must
        // still be escaped.
        QTest::newRow("long") << QString(200000, QChar(u'ç')) + "\"";
        // An empty text still produces its field, which the size check in jsonText confirms.
        QTest::newRow("empty") << QString("");
    }

    void jsonText()
    {
        QFETCH(QString, text);
        const QByteArray json = boleto::converteLinha(
            *boleto::ListaTitulo, {{"NOME_CLIENTE", text}, {"CEP", "01310-100"}});
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        QCOMPARE(doc.object().value("SacadoNome").toString(), text);
        QCOMPARE(doc.object().value("SacadoEnderecoCep").toString(), QString("01310-100"));
        QCOMPARE(doc.object().size(), 2); // columns the row does not hold are left out
    }

    // Each field by its type; money with two decimals.
    void jsonTypes()
    {
        // Compared byte by byte, because a parser would read 1234.50 and 1234.5 as the same
        // number. The title fields come before the second list's field although the row names them
        // in another order, and "0042" stays a string with its zeros.
        const QByteArray json = boleto::converteLinha(
            {boleto::ListaTitulo, boleto::ListaTipoImpressao},
            {{"VALOR", "1234.5"}, {"TIPO_IMPRESSAO_PLUGBOLETO", "3"}, {"NUMERO_TITULO", "0042"}});
        QCOMPARE(json, QByteArray("{\"TituloNumeroDocumento\":\"0042\",\"TituloValor\":1234.50,"
                                  "\"TipoImpressao\":3}"));
        const auto valor = [](const QVariant& v) {
            return boleto::converteLinha(*boleto::ListaTitulo, {{"VALOR", v}});
        };
        // The double nearest to 2.675 lies slightly below it and would round to 2.67, so the text
        // has to be rounded as a decimal.
        QCOMPARE(valor("2.675"), QByteArray("{\"TituloValor\":2.68}")); // half away from zero
        QCOMPARE(valor("-0.005"), QByteArray("{\"TituloValor\":-0.01}"));
        // A negative amount that rounds to zero loses its sign, while -0.005 above still reaches
        // -0.01.
        QCOMPARE(valor("-0.004"), QByteArray("{\"TituloValor\":0.00}"));
        // The rounding carries through all the digits into a new one.
        QCOMPARE(valor("999.995"), QByteArray("{\"TituloValor\":1000.00}"));
        QCOMPARE(valor(10.1), QByteArray("{\"TituloValor\":10.10}"));
        QCOMPARE(valor(""), QByteArray("{\"TituloValor\":null}")); // nothing is not 0
        // ListaConta is keyed by the API field, so the row uses those names as its columns. A
        // boolean may arrive as the text "S" or as a real bool.
        const QJsonObject conta =
            QJsonDocument::fromJson(
                boleto::converteLinha(*boleto::ListaConta, {{"ContaValidacaoAtiva", "S"},
                                                            {"ContaImpressaoAtualizada", false},
                                                            {"ContaNumero", "123"}}))
                .object();
        QCOMPARE(conta.value("ContaValidacaoAtiva"), QJsonValue(true));
        QCOMPARE(conta.value("ContaImpressaoAtualizada"), QJsonValue(false));
        QCOMPARE(conta.value("ContaNumero"), QJsonValue("123"));
    }

    // Each row gives one column, a value that cannot be converted and a part of the message
    // expected. Most messages name the API field and not the column, except for a column that has
    // none.
    void jsonRefused_data()
    {
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("message");
        const double inf = std::numeric_limits<double>::infinity();
        // JSON has no notation for NaN or infinity, so both are refused, as numbers here and as
        // texts below.
        QTest::newRow("NaN") << "VALOR" << QVariant(std::numeric_limits<double>::quiet_NaN())
                             << "TituloValor: nan is not a finite number";
        QTest::newRow("Infinity") << "VALOR" << QVariant(inf) << "is not a finite number";
        QTest::newRow("NaN as text") << "VALOR" << QVariant("NaN") << "\"NaN\" is not a number";
        QTest::newRow("Infinity as text") << "VALOR" << QVariant("Infinity") << "is not a number";
        // A decimal comma is an error; it is not read as 1 or as 150.
        QTest::newRow("comma") << "VALOR" << QVariant("1,50") << "\"1,50\" is not a number";
        // A fraction in an integer field is refused, not rounded or cut.
        QTest::newRow("integer") << "TIPO_IMPRESSAO_PLUGBOLETO" << QVariant("1.5")
                                 << "TipoImpressao: \"1.5\" is not a whole number";
        // Half of a surrogate pair stands for no character and has no valid UTF-8 form.
        QTest::newRow("lone surrogate") << "NOME_CLIENTE" << QVariant(QString(QChar(0xD800)))
                                        << "SacadoNome: the text holds a lone surrogate";
        // A column found in neither list is an error, whereas a listed column that the row does
        // not hold is just left out.
        QTest::newRow("unknown column") << "NADA" << QVariant("1") << "from column \"NADA\"";
    }

    void jsonRefused()
    {
        QFETCH(QString, coluna);
        QFETCH(QVariant, valor);
        QFETCH(QString, message);
        try {
            boleto::converteLinha({boleto::ListaTitulo, boleto::ListaTipoImpressao},
                                  {{coluna, valor}});
            // Reached only when the conversion raised no error. Just ErroConversao is accepted as
            // a refusal; another kind of exception would pass this handler by.
            QFAIL("converted");
        } catch (const boleto::ErroConversao& e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
    }

    // Freeing clears every list; a list never created (or already freed) is skipped.
    void freeing()
    {
        // Frees the full set that init made. The second call then meets only null pointers, and
        // the third a single list among nulls.
        boleto::liberaListas();
        for (int l = 0; l < boleto::quantidadeListas; ++l)
            QVERIFY(!*boleto::listas()[l].lista);
        boleto::liberaListas();
        boleto::ListaConta = new ListaDeDados; // only one list made
        boleto::liberaListas();
        // The pointer itself is set back to null, so the call in cleanup can follow without
        // freeing the list twice.
        QVERIFY(!boleto::ListaConta);
    }
};

// Nothing here uses a widget or a window, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestBoleto)
#include "tst_boleto.moc"
