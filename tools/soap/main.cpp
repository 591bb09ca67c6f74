// kalmo-soap: the web-service registrations and the boleto lists, as the library makes them at
// load, and the schema, WSDL description and example messages derived from the registrations.
//
//   kalmo-soap registros                 every registration call in load order
//   kalmo-soap membros                   every data-contract member
//   kalmo-soap boleto                    the five boleto mapping lists
//   kalmo-soap boleto --json [--lista L] COLUNA=VALOR...
//                                        a row of the dataset as the boleto API's JSON (the
//                                        title's columns and its print type, or list L)
//   kalmo-soap xsd UNIT DIR              the unit's schema documents, written into DIR
//   kalmo-soap wsdl UNIT                 a WSDL 1.1 description of the unit
//   kalmo-soap exemplo UNIT OPERATION    a request envelope with every member specified
//   kalmo-soap --help | -h               this usage
//
// Output is tab-separated text on standard output (UTF-8). Bad arguments (a value the boleto
// conversion refuses among them): a message on standard error and exit status 2.

#include "conversaojson.h"
#include "envelope.h"
#include "mapeamentoboleto.h"
#include "registry.h"
#include "schema.h"
#include "webservices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstdio>

namespace
{

struct UsageError {
    QString message;
};

void out(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
}

const QString usage = QStringLiteral(
    "usage: kalmo-soap registros | membros | boleto | xsd UNIT DIR | wsdl UNIT\n"
    "                  | exemplo UNIT OPERATION\n"
    "                  | boleto --json [--lista titulo|tipo_impressao|cedente|conta|convenio] "
    "COLUNA=VALOR...\n"
    "                  | --help");

const ws::Unit& unitArgument(const QStringList& args, int i)
{
    if (args.size() <= i)
        throw UsageError{QStringLiteral("kalmo-soap %1: missing the unit").arg(args[1])};
    const ws::Unit* unit = ws::findUnit(args[i]);
    if (!unit) {
        QStringList names;
        for (const ws::Unit& u : ws::units())
            names << QString::fromUtf8(u.name);
        throw UsageError{QStringLiteral("kalmo-soap: unknown unit \"%1\"; units: %2")
                             .arg(args[i], names.join(QLatin1String(", ")))};
    }
    return *unit;
}

void registros()
{
    for (const soap::Call& c : soap::registry::calls())
        out(c.name + QLatin1Char('\t') + c.arguments.join(QLatin1Char('\t')));
}

void membros()
{
    for (const ws::Unit& u : ws::units())
        for (std::size_t t = 0; t < u.typeCount; ++t) {
            const soap::TypeInfo& type = *u.types[t];
            if (type.kind != soap::Kind::Class || type.base) // element classes declare nothing
                continue;
            for (std::size_t m = 0; m < type.memberCount; ++m) {
                const soap::Member& mem = type.members[m];
                const QString name = QString::fromUtf8(mem.name);
                out(QStringList{QString::fromUtf8(u.name), QString::fromUtf8(type.name), name,
                                QString::fromUtf8(mem.notation), QString::number(mem.flags),
                                soap::registry::itemName(type, name)}
                        .join(QLatin1Char('\t')));
            }
        }
}

void boletoListas()
{
    boleto::criaListas();
    for (int l = 0; l < boleto::quantidadeListas; ++l) {
        const boleto::Lista& lista = boleto::listas()[l];
        const ListaDeDados& dados = **lista.lista;
        for (qsizetype i = 0; i < dados.count(); ++i) {
            const TDeDadosParaJSON& e = *dados.objeto(i);
            out(QStringList{QString::fromLatin1(lista.nome), QString::number(i), dados.chave(i),
                            e.NomeColunaDataSet(), e.NomeColunaAPI(),
                            nomeTipoCampo(e.TipoDoCampoJSON())}
                    .join(QLatin1Char('\t')));
        }
    }
    boleto::liberaListas();
}

// kalmo-soap boleto --json: the row given as COLUNA=VALOR arguments, converted through the title
// and print-type lists or the list named.
void boletoJson(const QStringList& args)
{
    boleto::criaListas();
    struct Libera {
        ~Libera() { boleto::liberaListas(); }
    } libera;
    std::vector<const ListaDeDados*> listas{boleto::ListaTitulo, boleto::ListaTipoImpressao};
    boleto::LinhaDados linha;
    for (qsizetype i = 3; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--lista")) {
            if (++i >= args.size())
                throw UsageError{QStringLiteral("kalmo-soap boleto: --lista needs a list's name")};
            const boleto::Lista* l = boleto::listas();
            int n = 0;
            while (n < boleto::quantidadeListas && args[i] != QLatin1String(l[n].nome))
                ++n;
            if (n == boleto::quantidadeListas)
                throw UsageError{QStringLiteral("kalmo-soap boleto: no list \"%1\"").arg(args[i])};
            listas = {*l[n].lista};
            continue;
        }
        const qsizetype igual = args[i].indexOf(QLatin1Char('='));
        if (igual <= 0)
            throw UsageError{
                QStringLiteral("kalmo-soap boleto: \"%1\" is not COLUNA=VALOR").arg(args[i])};
        linha.emplace_back(args[i].left(igual), QVariant(args[i].mid(igual + 1)));
    }
    try {
        const QByteArray json = boleto::converteLinha(listas, linha) + '\n';
        std::fwrite(json.constData(), 1, static_cast<std::size_t>(json.size()), stdout);
    } catch (const boleto::ErroConversao& e) {
        throw UsageError{QStringLiteral("kalmo-soap boleto: %1").arg(e.message())};
    }
}

void xsd(const QStringList& args)
{
    const ws::Unit& unit = unitArgument(args, 2);
    if (args.size() <= 3)
        throw UsageError{QStringLiteral("kalmo-soap xsd: missing the output folder")};
    const QDir dir(args[3]);
    if (!dir.exists())
        throw UsageError{QStringLiteral("kalmo-soap xsd: no folder \"%1\"").arg(args[3])};
    for (const soap::SchemaDocument& doc : soap::schemaDocuments(ws::moduleOf(unit))) {
        QFile file(dir.filePath(doc.fileName));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw soap::SoapError(
                QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()));
        file.write(doc.xml);
        out(file.fileName());
    }
}

void wsdl(const QStringList& args)
{
    const ws::Unit& unit = unitArgument(args, 2);
    const QByteArray text = soap::wsdlDocument(ws::moduleOf(unit));
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
}

void exemplo(const QStringList& args)
{
    const ws::Unit& unit = unitArgument(args, 2);
    if (args.size() <= 3)
        throw UsageError{QStringLiteral("kalmo-soap exemplo: missing the operation")};
    for (std::size_t i = 0; i < unit.interfaceCount; ++i)
        if (const soap::Operation* op = unit.interfaces[i]->operation(args[3])) {
            const soap::Message message = soap::exampleRequest(*unit.interfaces[i], *op);
            const QByteArray text = soap::writeMessage(message);
            std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
            return;
        }
    throw UsageError{QStringLiteral("kalmo-soap exemplo: unit %1 has no operation \"%2\"")
                         .arg(QString::fromUtf8(unit.name), args[3])};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.size() < 2)
            throw UsageError{usage};
        const QString command = args[1];
        if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
            out(usage);
            return 0;
        }
        ws::registerAll();
        if (command == QLatin1String("registros"))
            registros();
        else if (command == QLatin1String("membros"))
            membros();
        else if (command == QLatin1String("boleto") && args.value(2) == QLatin1String("--json"))
            boletoJson(args);
        else if (command == QLatin1String("boleto"))
            boletoListas();
        else if (command == QLatin1String("xsd"))
            xsd(args);
        else if (command == QLatin1String("wsdl"))
            wsdl(args);
        else if (command == QLatin1String("exemplo"))
            exemplo(args);
        else
            throw UsageError{
                QStringLiteral("kalmo-soap: unknown command \"%1\"\n%2").arg(command, usage)};
    } catch (const UsageError& e) {
        std::fprintf(stderr, "%s\n", e.message.toUtf8().constData());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kalmo-soap: %s\n", e.what());
        return 1;
    }
    return 0;
}
