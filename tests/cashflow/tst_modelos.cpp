// The saved settings of the cash-flow report: relative dates, the round trip through the user's
// settings file, and damaged entries reported and skipped without losing them.
#include "modelos.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using cashflow::DataRelativa;
using cashflow::Modelo;
using cashflow::ModelosFluxo;

namespace
{

// A fixed day stands in for today, so every offset and stored line below is the same whenever the
// test runs.
const QDate kHoje(2024, 3, 5);

// Every option away from its default.
cashflow::Parametros escolhas()
{
    cashflow::Parametros p;
    p.empresa = 3;
    p.empresaLocal = 2;
    // Counted from kHoje, these dates are offsets of -4, +30 and 0 days: 4 April is 26 days to the
    // end of March plus 4. The round trip looks for exactly those offsets in the file.
    p.inicio = QDate(2024, 3, 1);
    p.fim = QDate(2024, 4, 4);
    p.dataBase = QDate(2024, 3, 5);
    p.saldoInicial = cashflow::Dinheiro::de(777); // not part of a set: proposed for each run
    p.saldoMinimo = cashflow::Dinheiro::de(-1234.5);
    p.formato = cashflow::Formato::Analitico;
    p.ordenacao = cashflow::Ordenacao::DataEntidade;
    p.resumoGrupo = true;
    p.vencidos = true;
    p.previsaoCompras = true;
    // Left out between chosen forecasts, so the stored list must skip it:
    // compras,comissoes,fretes.
    p.previsaoGado = false;
    p.previsaoComissao = true;
    p.previsaoFrete = true;
    p.grafico = true;
    return p;
}

// An unreadable file gives an empty string, so the contains checks on it fail instead of passing
// unnoticed.
QString conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// QVERIFY needs a void function and returns only from this helper: a failed open marks the test
// failed, but the caller still runs on. The file is closed, and so flushed, when f goes out of
// scope.
void escreve(const QString& caminho, const QByteArray& texto)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

} // namespace

// Tests the settings store without a form or a database. Each file test works in its own temporary
// directory, so the user's own settings file is not touched.
class TestModelos : public QObject
{
    Q_OBJECT

private slots:
    void datasRelativas_data();
    void datasRelativas();
    void idaEVoltaPeloArquivo();
    void entradaDanificadaAvisadaEIgnorada();
};

void TestModelos::datasRelativas_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("dias"); // INT_MIN: refused
    QTest::addColumn<QString>("gravado");
    // Marks the rows whose text must not parse; no accepted row has this offset, so it cannot be
    // mistaken for a result.
    constexpr int recusada = std::numeric_limits<int>::min();
    QTest::newRow("hoje") << "hoje" << 0 << "hoje";
    QTest::newRow("mais") << "hoje + 30" << 30 << "hoje + 30";
    QTest::newRow("menos, sem espaços") << "hoje-5" << -5 << "hoje - 5";
    QTest::newRow("espaços em volta") << "  hoje +7 " << 7 << "hoje + 7";
    // A zero offset has a single written form, the bare word, whatever the user typed.
    QTest::newRow("mais zero") << "hoje + 0" << 0 << "hoje";
    QTest::newRow("outra palavra") << "amanhã" << recusada << "";
    QTest::newRow("sem número") << "hoje + " << recusada << "";
    QTest::newRow("multiplicação") << "hoje * 3" << recusada << "";
    QTest::newRow("data absoluta") << "05/03/2024" << recusada << "";
    QTest::newRow("vazio") << "" << recusada << "";
}

void TestModelos::datasRelativas()
{
    QFETCH(QString, texto);
    QFETCH(int, dias);
    QFETCH(QString, gravado);
    const std::optional<DataRelativa> lida = DataRelativa::le(texto);
    // Refused rows end here, before the empty optional would be dereferenced.
    if (dias == std::numeric_limits<int>::min()) {
        QVERIFY(!lida);
        return;
    }
    QVERIFY(lida);
    QCOMPARE(lida->dias, dias);
    QCOMPARE(lida->texto(), gravado);
    // The offset is checked in both directions: "hoje-5" read on 5 March 2024 gives 29 February,
    // and de must turn that date back into -5.
    QCOMPARE(lida->em(kHoje), kHoje.addDays(dias));
    QCOMPARE(DataRelativa::de(kHoje.addDays(dias), kHoje).dias, dias);
}

// Saved on one day, read by another instance and used on a later day: the same choices, dates
// moved with the day; the file says it in words a person reads.
void TestModelos::idaEVoltaPeloArquivo()
{
    QTemporaryDir pasta;
    // The kalmo directory does not exist yet, so the first grava also has to cope with a missing
    // directory.
    const QString arquivo = pasta.filePath("kalmo/fluxo-modelos.ini");
    const Modelo salvo = Modelo::de(QStringLiteral("Diário"), escolhas(), kHoje);
    // Each step uses a new ModelosFluxo, so what is read back has come through the file and not
    // from an object's memory.
    ModelosFluxo(arquivo).grava(salvo);
    ModelosFluxo(arquivo).grava(Modelo::de(QStringLiteral("Outro"), {}, kHoje));

    const ModelosFluxo::Leitura lida = ModelosFluxo(arquivo).le();
    QVERIFY2(lida.problemas.isEmpty(), qPrintable(lida.problemas.join('\n')));
    QCOMPARE(lida.modelos.size(), size_t(2));
    QCOMPARE(lida.modelos[0], salvo);
    QCOMPARE(lida.modelos[1].nome, QStringLiteral("Outro"));

    const QString texto = conteudo(arquivo);
    // The forecasts are quoted because QSettings reads an unquoted comma in an INI value as a list
    // separator.
    for (const char* linha : {"inicio=hoje - 4", "fim=hoje + 30", "data-base=hoje",
                              "formato=analitico", "ordenacao=data", "saldo-minimo=-1234.50",
                              "previsoes=\"compras,comissoes,fretes\"", "empresa-local=2"})
        QVERIFY2(texto.contains(QLatin1String(linha)),
                 qPrintable(QLatin1String(linha) + u'\n' + texto));

    // From this day the offsets -4 and +30 give 6 June and 10 July 2024.
    const QDate depois(2024, 6, 10);
    cashflow::Parametros usado;
    // Set before aplica to show that applying a set leaves the opening balance alone.
    usado.saldoInicial = cashflow::Dinheiro::de(55);
    lida.modelos[0].aplica(usado, depois);
    cashflow::Parametros esperado = escolhas();
    esperado.inicio = depois.addDays(-4);
    esperado.fim = depois.addDays(30);
    esperado.dataBase = depois;
    esperado.saldoInicial = cashflow::Dinheiro::de(55);
    // Both sides go through Modelo::de with an empty name, so only the choices are compared. The
    // opening balance is not part of a set and needs the check that follows.
    QCOMPARE(Modelo::de(QString(), usado, depois), Modelo::de(QString(), esperado, depois));
    QCOMPARE(usado.saldoInicial, cashflow::Dinheiro::de(55));

    // Saved again under the same name: replaced, not added; deleted: gone.
    Modelo mudado = salvo;
    // The saved set had this option on, so reading false at index 0 proves that the entry was
    // replaced in its place.
    mudado.vencidos = false;
    ModelosFluxo(arquivo).grava(mudado);
    QCOMPARE(ModelosFluxo(arquivo).le().modelos.size(), size_t(2));
    QCOMPARE(ModelosFluxo(arquivo).le().modelos[0].vencidos, false);
    QVERIFY(ModelosFluxo(arquivo).remove(QStringLiteral("Outro")));
    // A second removal finds nothing and reports it by returning false.
    QVERIFY(!ModelosFluxo(arquivo).remove(QStringLiteral("Outro")));
    QCOMPARE(ModelosFluxo(arquivo).le().modelos.size(), size_t(1));

    // The last used settings keep the name of the set chosen, or none.
    QString erro;
    QVERIFY(!ModelosFluxo(arquivo).ultimo(erro));
    ModelosFluxo(arquivo).gravaUltimo(mudado);
    std::optional<Modelo> ultimo = ModelosFluxo(arquivo).ultimo(erro);
    QVERIFY2(ultimo && erro.isEmpty(), qPrintable(erro));
    QCOMPARE(*ultimo, mudado);
    Modelo semNome = mudado;
    semNome.nome.clear();
    ModelosFluxo(arquivo).gravaUltimo(semNome);
    QCOMPARE(ModelosFluxo(arquivo).ultimo(erro)->nome, QString());
    // Storing the last used settings twice has added no entry to the list of sets.
    QCOMPARE(ModelosFluxo(arquivo).le().modelos.size(), size_t(1));
}

// A hand-edited file with mistakes: each bad entry named in a problem, the good ones read, and
// the bad ones kept in the file when it is written again.
void TestModelos::entradaDanificadaAvisadaEIgnorada()
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("modelos.ini");
    // The file is in the array form of QSettings: a 1-based index before each key and the count in
    // size. Entry 1 is good; the others have, in order, an unknown format, no name, an unreadable
    // date, an end before the start, the name of entry 1 again and an unknown forecast.
    escreve(arquivo, "[modelos]\n"
                     "1\\nome=Bom\n1\\formato=sintetico\n1\\inicio=hoje\n1\\fim=hoje + 7\n"
                     "2\\nome=Formato\n2\\formato=colorido\n"
                     "3\\formato=sintetico\n"
                     "4\\nome=Data\n4\\inicio=ontem\n"
                     "5\\nome=Invertido\n5\\inicio=hoje + 10\n5\\fim=hoje\n"
                     "6\\nome=Bom\n6\\vencidos=sim\n"
                     "7\\nome=Previsão\n7\\previsoes=compras,cafe\n"
                     "size=7\n"
                     "[ultimo]\nformato=analitico\nsaldo-minimo=muito\n");
    const ModelosFluxo modelos(arquivo);
    const ModelosFluxo::Leitura lida = modelos.le();
    QCOMPARE(lida.modelos.size(), size_t(1));
    QCOMPARE(lida.modelos[0].nome, QStringLiteral("Bom"));
    QCOMPARE(lida.modelos[0].fim.dias, 7);
    // Entry 1 raises no problem, so problem i belongs to entry i + 2: index 4 is the repeated name
    // of entry 6. Entry 3 has no name to quote, hence only the number.
    const QStringList esperados{"Modelo 2 (\"Formato\")", "Modelo 3 ",
                                "Modelo 4 (\"Data\")",    "Modelo 5 (\"Invertido\")",
                                "Modelo 6 (\"Bom\")",     "Modelo 7 (\"Previsão\")"};
    QCOMPARE(lida.problemas.size(), esperados.size());
    for (qsizetype i = 0; i < esperados.size(); ++i)
        QVERIFY2(lida.problemas[i].startsWith(esperados[i]), qPrintable(lida.problemas[i]));
    QVERIFY(lida.problemas[0].contains("formato inválido: \"colorido\""));
    QVERIFY(lida.problemas[1].contains("sem nome"));
    QVERIFY(lida.problemas[4].contains("nome repetido"));

    QString erro;
    // Looking up a damaged set gives the reason it was refused, while a name absent from the file
    // gets a different message.
    QVERIFY(!modelos.procura(QStringLiteral("Formato"), erro));
    QVERIFY2(erro.contains("colorido"), qPrintable(erro));
    QVERIFY(!modelos.procura(QStringLiteral("Nenhum"), erro));
    QVERIFY2(erro.startsWith("Não há modelo \"Nenhum\""), qPrintable(erro));
    // One bad value discards the whole last-used entry, although its format is valid.
    QVERIFY(!modelos.ultimo(erro));
    QVERIFY2(erro.startsWith("Últimas opções ignoradas") && erro.contains("saldo-minimo"),
             qPrintable(erro));

    // Saving must add to the good sets without dropping the damaged ones: 1 + 1 sets are read
    // afterwards, and the same six problems.
    ModelosFluxo(arquivo).grava(Modelo::de(QStringLiteral("Novo"), {}, kHoje));
    const ModelosFluxo::Leitura depois = ModelosFluxo(arquivo).le();
    QCOMPARE(depois.modelos.size(), size_t(2));
    QCOMPARE(depois.problemas.size(), esperados.size());
    QVERIFY(conteudo(arquivo).contains("formato=colorido"));
}

// No widgets are used, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestModelos)
#include "tst_modelos.moc"
