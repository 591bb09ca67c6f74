// Memory and time of the envelope reader on large envelopes, one case per process so that each
// peak is its own:
//   kalmo-bench-envelope texto MB      one string parameter of MB megabytes (the meat-cut reader)
//   kalmo-bench-envelope objetos MB    MB megabytes of small contracts (postal posting items)
//   kalmo-bench-envelope recusado MB   an envelope of MB megabytes past the limit
// Prints case=, bytes=, peak_mb= (the process's peak resident memory, the envelope included,
// above what it held before making it), ratio= (that peak over the envelope's size), ms= (the
// read alone) and result=.

#include "envelope.h"
#include "webservices.h"

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace
{

// The process's peak resident memory, in bytes (VmHWM).
qint64 peakResident()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}

QByteArray envelope(const QByteArray& kind, qsizetype bytes)
{
    if (kind == "objetos") {
        const QByteArray head =
            "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
            "<AtualizarPLPeObejtoPostalCorreios xmlns=\"http://tempuri.org/\"><postagensCorreios "
            "xmlns:a=\"http://schemas.datacontract.org/2004/07/"
            "Dominio.ObjetosDeValor.WebService.Carga\">";
        const QByteArray tail =
            "</postagensCorreios></AtualizarPLPeObejtoPostalCorreios></s:Body></s:Envelope>";
        const QByteArray item = "<a:PostagemCorreios><a:NumeroEtiqueta>SS123456789BR</"
                                "a:NumeroEtiqueta><a:NumeroPedidoDodovavavu>PED-000012345</"
                                "a:NumeroPedidoDodovavavu><a:PLP>PLP-1234567</a:PLP></"
                                "a:PostagemCorreios>";
        QByteArray out = head;
        out.reserve(bytes);
        while (out.size() + item.size() + tail.size() <= bytes)
            out += item;
        out += tail;
        return out;
    }
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><s:Envelope "
                            "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><xml "
                            "xmlns=\"http://tempuri.org/\"><xml>";
    const QByteArray tail = "</xml><codigoEmpresa>1</codigoEmpresa><senha>s</senha></xml>"
                            "</s:Body></s:Envelope>";
    QByteArray out = head;
    out.reserve(bytes);
    const QByteArray line = "<NFe><infNFe Id=\"NFe3524\">Frigorífico &amp; Cia</infNFe></NFe>\n";
    QByteArray escaped = line;
    escaped.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;");
    while (out.size() + escaped.size() + tail.size() <= bytes)
        out += escaped;
    out += tail;
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: kalmo-bench-envelope texto|objetos|recusado MB\n");
        return 2;
    }
    ws::registerAll();
    const QByteArray kind = argv[1];
    const qsizetype bytes = QByteArray(argv[2]).toLongLong() * 1024 * 1024;
    const char* ifaceName = kind == "objetos" ? "ICargas" : "LeitorCarnesWS";
    const soap::InterfaceInfo& iface =
        *soap::registry::findInterface(QString::fromLatin1(ifaceName))->info;
    const qint64 before = peakResident();
    const QByteArray wire = envelope(kind, bytes);
    const qint64 withEnvelope = peakResident();
    QElapsedTimer timer;
    timer.start();
    QByteArray result = "read";
    try {
        const soap::Message m = soap::readMessage(wire, iface);
        result += QByteArray(" values=") + QByteArray::number(qulonglong(m.values.size()));
    } catch (const soap::SoapError& e) {
        result = "refused:" + QByteArray(e.what()).left(60).replace(' ', '_');
    }
    const qint64 ms = timer.elapsed();
    const qint64 peak = peakResident() - before;
    std::printf("case=%s bytes=%lld peak_mb=%.1f ratio=%.2f above_envelope_mb=%.1f ms=%lld "
                "result=%s\n",
                kind.constData(), qlonglong(wire.size()), double(peak) / 1048576.0,
                double(peak) / double(wire.size()),
                double(peakResident() - withEnvelope) / 1048576.0, qlonglong(ms),
                result.constData());
    return 0;
}
