// The boleto mapping lists: contents, types, keys, and freeing.

#include "mapeamentoboleto.h"

#include <QtTest>

using T = TJSONTipoCampo;

class TestBoleto : public QObject
{
    Q_OBJECT

private slots:
    void init() { boleto::criaListas(); }
    void cleanup() { boleto::liberaListas(); }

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
            const ListaDeDados& lista = **boleto::listas()[l].lista;
            for (qsizetype i = 0; i < lista.count(); ++i) {
                const TDeDadosParaJSON& e = *lista.objeto(i);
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
        QCOMPARE(other, expected);
    }

    // The title list's entries without a column have empty keys: a look-up by key finds the first
    // of them only, the others are reached by position.
    void emptyKeys()
    {
        const ListaDeDados& titulo = *boleto::ListaTitulo;
        qsizetype empty = 0;
        for (qsizetype i = 0; i < titulo.count(); ++i)
            empty += titulo.chave(i).isEmpty();
        QCOMPARE(empty, 26);
        QCOMPARE(titulo.indexOf(QString()), 25);
        QCOMPARE(titulo.objeto(25)->NomeColunaAPI(), QString("TituloCodDesconto"));
        QCOMPARE(titulo.objeto(57)->NomeColunaAPI(), QString("TituloTipoCobranca"));
        QVERIFY(titulo.objeto(57)->NomeColunaDataSet().isEmpty());
        QCOMPARE(titulo.objeto(titulo.indexOf("VALOR"))->NomeColunaAPI(), QString("TituloValor"));
        // Lists keyed by the API field carry no names in their entries.
        QCOMPARE(boleto::ListaConvenio->chave(14), QString("ConvenioNossoNumeroBanco"));
        QVERIFY(boleto::ListaConvenio->objeto(14)->NomeColunaAPI().isEmpty());
        const TDeDadosParaJSON& tipo = *boleto::ListaTipoImpressao->objeto(0);
        QCOMPARE(tipo.NomeColunaDataSet(), QString("TIPO_IMPRESSAO_PLUGBOLETO"));
        QCOMPARE(tipo.NomeColunaAPI(), QString("TipoImpressao"));
    }

    // Freeing clears every list; a list never created (or already freed) is skipped.
    void freeing()
    {
        boleto::liberaListas();
        for (int l = 0; l < boleto::quantidadeListas; ++l)
            QVERIFY(!*boleto::listas()[l].lista);
        boleto::liberaListas();
        boleto::ListaConta = new ListaDeDados; // only one list made
        boleto::liberaListas();
        QVERIFY(!boleto::ListaConta);
    }
};

QTEST_GUILESS_MAIN(TestBoleto)
#include "tst_boleto.moc"
