// libFuzzer target of the envelope reader: every input is read as a request and as an answer of
// every SOAP interface. Besides the sanitizers' findings, two properties abort the run:
//   - a message read with its texts copied from the parser equals the one read with every text
//     taken from the envelope's bytes afterwards;
//   - what was read is written again, and the written envelope reads back equal.
// Built and run by bench/soap/fuzz.sh only (clang, -fsanitize=fuzzer,address,undefined).
// With KALMO_FUZZ_SEEDS=DIR set it writes an example request of every operation into DIR and
// stops: the run's starting corpus.

#include "envelope.h"
#include "webservices.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

std::vector<const soap::InterfaceInfo*> g_interfaces;

[[noreturn]] void finding(const char* what, const QByteArray& input)
{
    std::fprintf(stderr, "fuzz_reader: %s\n%s\n", what, input.left(2000).constData());
    std::abort();
}

void writeSeeds(const QString& dir)
{
    QDir().mkpath(dir);
    int n = 0;
    for (const soap::InterfaceInfo* i : g_interfaces)
        for (std::size_t o = 0; o < i->operationCount; ++o) {
            QFile f(QDir(dir).filePath(QStringLiteral("exemplo-%1.xml").arg(++n)));
            if (f.open(QIODevice::WriteOnly))
                f.write(soap::writeMessage(soap::exampleRequest(*i, i->operations[o])));
        }
    std::fprintf(stderr, "fuzz_reader: %d seeds in %s\n", n, qPrintable(dir));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ws::registerAll();
    for (const soap::InterfaceEntry* e : soap::registry::interfaces())
        if (e->info->transport == soap::Transport::Soap)
            g_interfaces.push_back(e->info);
    if (qEnvironmentVariableIsSet("KALMO_FUZZ_SEEDS")) {
        writeSeeds(qEnvironmentVariable("KALMO_FUZZ_SEEDS"));
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const soap::InterfaceInfo* iface : g_interfaces)
        for (const bool response : {false, true}) {
            soap::Message read;
            try {
                soap::setLargeTextThreshold(64 * 1024);
                read = soap::readMessage(input, *iface, response);
            } catch (const soap::SoapError&) {
                continue;
            }
            try {
                soap::setLargeTextThreshold(0);
                if (!soap::equal(read, soap::readMessage(input, *iface, response)))
                    finding("texts taken from the bytes differ from the parser's", input);
                soap::setLargeTextThreshold(64 * 1024);
                const QByteArray written = soap::writeMessage(read);
                if (!soap::equal(read, soap::readMessage(written, *iface, response)))
                    finding("written again, the message reads back different", input);
            } catch (const soap::SoapError& e) {
                std::fprintf(stderr, "fuzz_reader: %s\n", e.what());
                finding("a message read could not be written and read again", input);
            }
        }
    return 0;
}
