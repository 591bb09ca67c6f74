// Freight and commission current accounts: what carriers, livestock agents and sales
// representatives are owed, the bills that turned part of it into payables, and the payments.
#include "context.h"

#include <map>

namespace demodb
{

namespace
{

struct Entry {
    int id = 0;
    int entidade = 0;
    int empresa = 0;
    QString tipo; // FG freight, CG commission
    QDate data;
    int historico = 0; // closing that produced it, 0 = none
    QChar origem = QLatin1Char('E');
    std::int64_t valor = 0;
    int notaSaida = 0; // the outgoing invoice shipped, for sales freight
    int titulo = 0;    // payable that billed it
    bool tituloNaEntrada = false;
};

QDate fortnightOf(QDate d)
{
    return QDate(d.year(), d.month(), d.day() <= 15 ? 1 : 16);
}

class Accounts
{
public:
    // Entries billed with the given chance and months of representatives left unbilled with the
    // other; bills written through pagar, numbers with the prefix.
    Accounts(Context& ctx, Rng& rng, PayableFn pagar, double faturados, double naoFaturados,
             QString prefixo)
        : m_ctx(ctx), m_rng(rng), m_pagar(std::move(pagar)), m_faturados(faturados),
          m_naoFaturados(naoFaturados), m_prefixo(std::move(prefixo)),
          m_entidade(ctx.target, QStringLiteral("kalmo_ven.conta_corrente_entidade"),
                     {QStringLiteral("id_conta_corrente_entidade"), QStringLiteral("id_entidade"),
                      QStringLiteral("codigo_empresa"), QStringLiteral("tipo"),
                      QStringLiteral("data"), QStringLiteral("id_historico_comissao_entidade"),
                      QStringLiteral("origem"), QStringLiteral("sequencial_titulo_pagar"),
                      QStringLiteral("natureza"), QStringLiteral("valor")}),
          m_agente(ctx.target, QStringLiteral("kalmo_fin.conta_corrente_agente"),
                   {QStringLiteral("id_conta_corrente_agente"),
                    QStringLiteral("codigo_representante"), QStringLiteral("codigo_empresa"),
                    QStringLiteral("id_historico_calculo_comissao"), QStringLiteral("data"),
                    QStringLiteral("natureza"), QStringLiteral("valor")}),
          m_documentos(
              ctx.target, QStringLiteral("kalmo_mat.nota_entrada_documentos"),
              {QStringLiteral("sequencial_nota_entrada"), QStringLiteral("nota_saida_relacionada")})
    {
    }

    // Every shipment at our expense is owed to its carrier from the day it left.
    void salesFreight()
    {
        for (const auto& e : m_ctx.embarques) {
            Entry entry;
            entry.entidade = m_ctx.transportadoras[std::size_t(e.transportadora)].id;
            entry.empresa = e.empresa;
            entry.tipo = QStringLiteral("FG");
            entry.data = e.data;
            entry.historico = m_rng.chance(0.7) ? ++m_ctx.fechamentos : 0;
            entry.origem = entry.historico ? QLatin1Char('F') : QLatin1Char('E');
            entry.valor = e.frete;
            entry.notaSaida = e.notaSaida;
            add(entry);
        }
    }

    // Shipments at our expense of days between the offsets that left no outgoing invoice here
    // (those of the history), as many a day as the usual window's shipments.
    void oldSalesFreight(qint64 n, int primeiroDia, int ultimoDia)
    {
        for (qint64 i = 0; i < n; ++i) {
            Entry entry;
            entry.entidade = m_rng.pick(m_ctx.transportadoras).id;
            entry.empresa = Context::pickCompany(m_rng);
            entry.tipo = QStringLiteral("FG");
            entry.data = m_ctx.day(m_rng.between(primeiroDia, ultimoDia));
            entry.historico = m_rng.chance(0.7) ? ++m_ctx.fechamentos : 0;
            entry.origem = entry.historico ? QLatin1Char('F') : QLatin1Char('E');
            entry.valor = m_rng.cents(350, 6500);
            add(entry);
        }
    }

    // Cattle trucks are booked for the day before slaughter; the agent who brokered a lot
    // earns a commission on it. Slaughter days between the offsets.
    void cattleFreightAndCommissions(qint64 trucks, int primeiroDia, int ultimoDia)
    {
        for (qint64 i = 0; i < trucks; ++i) {
            const int empresa = m_rng.chance(0.7) ? code::matriz : code::filialNorte;
            const QDate abate = m_ctx.day(m_rng.between(primeiroDia, ultimoDia));
            if (m_rng.chance(0.6)) {
                Entry entry;
                entry.entidade = m_rng.pick(m_ctx.transportadoras).id;
                entry.empresa = empresa;
                entry.tipo = QStringLiteral("FG");
                entry.data = abate.addDays(-1);
                entry.valor = m_rng.cents(1800, 9500);
                add(entry);
            }
            if (m_rng.chance(0.4)) {
                Entry entry;
                entry.entidade = m_rng.pick(m_ctx.assessores).id;
                entry.empresa = empresa;
                entry.tipo = QStringLiteral("CG");
                entry.data = abate;
                entry.historico = m_rng.chance(0.5) ? ++m_ctx.fechamentos : 0;
                entry.valor = m_rng.cents(900, 7500);
                add(entry);
            }
        }
    }

    void finish()
    {
        m_entidade.finish();
        m_agente.finish();
        m_documentos.finish();
    }

private:
    void add(Entry entry)
    {
        entry.id = m_ctx.lancamentosEntidade + int(m_entries.size()) + 1;
        m_entries.push_back(entry);
    }

public:
    // Carriers and agents bill what they are owed each fortnight: one bill (an entry invoice
    // per entry, for freight the transport document naming the outgoing invoice) and one payable
    // for all of it. Entries of the last ten days are not billed yet. The bills due before today
    // are paid: a debit entry on the due day.
    void billEntityAccounts()
    {
        const QDate& hoje = m_ctx.hoje;
        std::map<std::tuple<int, int, QString, QDate>, std::vector<std::size_t>> bills;
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            const Entry& e = m_entries[i];
            if (e.data < hoje.addDays(-10) && m_rng.chance(m_faturados))
                bills[{e.entidade, e.empresa, e.tipo, fortnightOf(e.data)}].push_back(i);
        }
        for (const auto& [key, indexes] : bills) {
            const auto& [entidade, empresa, tipo, quinzena] = key;
            Payable p;
            p.empresa = p.empresaLocal = empresa;
            p.fornecedor = entidade;
            p.numero = QStringLiteral("%1FAT %2-%3")
                           .arg(m_prefixo)
                           .arg(entidade)
                           .arg(quinzena.toString(QStringLiteral("yyMMdd")));
            p.origem = tipo == QLatin1String("FG") ? QLatin1Char('F') : QLatin1Char('C');
            p.emissao = quinzena.addDays(16);
            p.vencimento = Context::workingDay(p.emissao.addDays(15));
            for (std::size_t i : indexes)
                p.valor += m_entries[i].valor;
            const int empenho = tipo == QLatin1String("CG")            ? 2602
                                : m_entries[indexes.front()].notaSaida ? 2502
                                                                       : 2501;
            p.linhas = {{empenho, p.valor}};
            const int titulo = m_pagar(p);
            for (std::size_t i : indexes) {
                Entry& e = m_entries[i];
                e.titulo = titulo;
                e.tituloNaEntrada = m_rng.chance(0.8);
                const int nota = m_ctx.nextNotaEntrada++;
                m_ctx.notaEntrada->add({integer(nota), integer(empresa), integer(nota + 30000),
                                        integer(e.id), nullInteger(), nullInteger()});
                m_ctx.vencimentosNota->add({integer(nota), integer(titulo)});
                if (e.notaSaida)
                    m_documentos.add({integer(nota), integer(e.notaSaida)});
            }
            if (p.vencimento < hoje)
                m_payments.push_back({entidade, empresa, tipo, p.vencimento, p.valor, titulo});
        }
        for (const Entry& e : m_entries)
            m_entidade.add({integer(e.id), integer(e.entidade), integer(e.empresa), text(e.tipo),
                            date(e.data), integerOrNull(e.historico, e.historico != 0),
                            text(QString(e.origem)), integerOrNull(e.titulo, e.tituloNaEntrada),
                            text(QStringLiteral("C")), money(e.valor)});
        int id = m_ctx.lancamentosEntidade + int(m_entries.size());
        for (const Payment& pay : m_payments)
            m_entidade.add({integer(++id), integer(pay.entidade), integer(pay.empresa),
                            text(pay.tipo), date(pay.data), nullInteger(),
                            text(QStringLiteral("P")), integer(pay.titulo),
                            text(QStringLiteral("D")), money(pay.valor)});
        m_ctx.lancamentosEntidade = id;
        m_entries.clear();
        m_payments.clear();
    }

    // Sales commissions are calculated on the 25th of each month (offsets from the reference
    // date's month) for the month's sales and paid with the representative's service invoice
    // early next month.
    void representatives(int primeiroMes, int ultimoMes)
    {
        const QDate& hoje = m_ctx.hoje;
        int& id = m_ctx.lancamentosAgente;
        int& calculo = m_ctx.calculosComissao;
        for (std::size_t r = 0; r < m_ctx.representantes.size(); ++r) {
            const Party& rep = m_ctx.representantes[r];
            const int empresa = r % 3 == 2 ? code::filialNorte : code::matriz;
            for (int m = primeiroMes; m <= ultimoMes; ++m) {
                const QDate base = hoje.addMonths(m);
                const QDate data(base.year(), base.month(), 25);
                const std::int64_t valor = m_rng.cents(1800, 26000);
                const int entrada = ++id;
                m_agente.add({integer(entrada), integer(rep.id), integer(empresa),
                              integer(++calculo), date(data), text(QStringLiteral("C")),
                              money(valor)});
                const QDate pagamento = Context::workingDay(data.addDays(15));
                if (pagamento >= hoje || m_rng.chance(m_naoFaturados))
                    continue; // not billed yet
                Payable p;
                p.empresa = p.empresaLocal = empresa;
                p.fornecedor = m_ctx.entidadeRepresentante[r];
                p.numero = QStringLiteral("%1NFS %2").arg(m_prefixo).arg(entrada + 100);
                p.origem = QLatin1Char('C');
                p.emissao = data.addDays(5);
                p.vencimento = pagamento;
                p.valor = valor;
                p.linhas = {{2601, valor}};
                const int titulo = m_pagar(p);
                const int nota = m_ctx.nextNotaEntrada++;
                m_ctx.notaEntrada->add({integer(nota), integer(empresa), integer(entrada + 100),
                                        nullInteger(), integer(entrada), nullInteger()});
                m_ctx.vencimentosNota->add({integer(nota), integer(titulo)});
                m_agente.add({integer(++id), integer(rep.id), integer(empresa), nullInteger(),
                              date(pagamento), text(QStringLiteral("D")), money(valor)});
            }
        }
    }

private:
    struct Payment {
        int entidade;
        int empresa;
        QString tipo;
        QDate data;
        std::int64_t valor;
        int titulo;
    };

    Context& m_ctx;
    Rng& m_rng;
    PayableFn m_pagar;
    double m_faturados, m_naoFaturados;
    QString m_prefixo;
    TableWriter m_entidade, m_agente, m_documentos;
    std::vector<Entry> m_entries;
    std::vector<Payment> m_payments;
};

} // namespace

void generateFreightAndCommissions(Context& ctx)
{
    ctx.phase(QStringLiteral("fretes e comissões"));
    Rng rng = ctx.rng(0xa1);
    Accounts contas(ctx, rng, [&](const Payable& p) { return writePayable(ctx, rng, p); }, 0.9,
                    0.08, {});
    contas.salesFreight();
    contas.cattleFreightAndCommissions(ctx.volume.per(20), -60, 25);
    contas.billEntityAccounts();
    contas.representatives(-6, 0);
    contas.finish();
}

void writeOldFreightAndCommissions(Context& ctx, Rng& rng, int anos, const PayableFn& pagar)
{
    Accounts contas(ctx, rng, pagar, 1.0, 0.0, QStringLiteral("H"));
    // The years before the usual window's 150 days of shipments, 85 days of slaughter (20 trucks
    // a unit of scale) and 7 months of commissions.
    const int dias = 365 * anos;
    contas.oldSalesFreight(qint64(dias) * qint64(ctx.embarques.size()) / 150, -150 - dias, -151);
    contas.cattleFreightAndCommissions(qint64(dias) * 20 * ctx.volume.escala / 85, -60 - dias, -61);
    contas.billEntityAccounts();
    contas.representatives(-6 - 12 * anos, -7);
    contas.finish();
}

} // namespace demodb
