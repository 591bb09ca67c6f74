// Electronic payments: each working day's payables of an account go to the bank in one file.
// Files of past days were processed; those from today on are sent and waiting.
#include "context.h"

namespace demodb
{

void generateElectronicPayments(Context& ctx)
{
    ctx.phase(QStringLiteral("pagamentos eletrônicos"));
    TableWriter pagamento(ctx.target, QStringLiteral("kalmo_fin.pagamento_eletronico"),
                          {QStringLiteral("sequencial_pagamento"),
                           QStringLiteral("sequencial_conta_corrente"), QStringLiteral("situacao"),
                           QStringLiteral("data_pagamento")});
    TableWriter item(ctx.target, QStringLiteral("kalmo_fin.item_pagamento_eletronico"),
                     {QStringLiteral("sequencial_pagamento"),
                      QStringLiteral("sequencial_titulo_pagar"), QStringLiteral("valor")});
    item.setParent(&pagamento);
    int id = 0;
    for (const auto& [key, itens] : ctx.pagamentosEletronicos) {
        const auto& [conta, dia] = key;
        ++id;
        pagamento.add({integer(id), integer(conta),
                       text(dia >= ctx.hoje ? QStringLiteral("E") : QStringLiteral("L")),
                       date(dia)});
        for (const auto& i : itens)
            item.add({integer(id), integer(i.titulo), money(i.valor)});
    }
    pagamento.finish();
    item.finish();
}

} // namespace demodb
