#pragma once

// Fixtures of the cash-flow tests: master data, title and forecast rows in the system's SQL,
// and a host database reached through the alias "Data_Base".
#include "testdb.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTest>

namespace cashflowfixture
{

// Master data every fixture builds on. Companies 1 and 2 are permitted, 3 is not.
inline const char* const kCadastros = R"(
INSERT INTO kalmo_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'FRIGORIFICO MATRIZ'), (2, 'FILIAL NORTE'), (3, 'OUTRA EMPRESA');
INSERT INTO kalmo.empresas_permitidas (codigo_empresa) VALUES (1), (2);
INSERT INTO kalmo_fin.especie_titulo (sequencial_especie_titulo, descricao) VALUES (1, 'DUPLICATA');
INSERT INTO kalmo_ger.empenho (codigo_empenho, descricao, fluxo_caixa, coluna_fluxo_caixa) VALUES (100, 'VENDAS', 1, NULL), (101, 'FORA DO FLUXO', 0, NULL), (200, 'DESPESAS', 1, NULL), (209, 'GADO', 1, 'P'), (210, 'FRETES', 1, 'F'), (211, 'COMISSOES', 1, 'O');
INSERT INTO kalmo_fin.cliente (codigo_cliente, razao_social) VALUES (1, 'CLIENTE A'), (2, 'CLIENTE B');
INSERT INTO kalmo_mat.fornecedor (codigo_fornecedor, razao_social) VALUES (1, 'FORNECEDOR A'), (2, 'FORNECEDOR B');
INSERT INTO kalmo_fin.feriado (codigo_empresa, data, descricao) VALUES (1, '2024-03-08', 'FERIADO MUNICIPAL');
)";

// One host database for a test, with the alias the form's queries name.
class Env
{
public:
    explicit Env(const QString& engine) : db(engine) { exec(QString::fromUtf8(kCadastros)); }

    // Statements separated by ";" at the end of a line, in the system's SQL.
    void exec(const QString& script)
    {
        for (const QString& statement : script.split(QStringLiteral(";\n"), Qt::SkipEmptyParts))
            if (!statement.trimmed().isEmpty())
                db.connection().exec(statement);
    }

    testsupport::AttachedDatabase db;
};

// Company 1 as the session's current company.
inline void useCompany1(Env& env)
{
    env.db.connection().exec(QStringLiteral("BEGIN KALMO.PKG_KALMO.SET_EMPRESA(1); END;"));
}

// A test's data rows for each engine and each format: columns engine and analitico.
inline void addEngineFormatRows()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("analitico");
    for (const QString& engine : testsupport::engines()) {
        QTest::newRow(qPrintable(engine + QStringLiteral(": sintético"))) << engine << false;
        QTest::newRow(qPrintable(engine + QStringLiteral(": analítico"))) << engine << true;
    }
}

// Fixture rows: an INSERT of the given columns, each default replaceable by name.
using Cols = QList<QPair<QString, QString>>;

inline QString insert(const QString& table, Cols cols, const Cols& changes = {})
{
    for (const auto& [name, value] : changes) {
        bool found = false;
        for (auto& c : cols)
            if (c.first == name) {
                c.second = value;
                found = true;
            }
        if (!found)
            cols.append({name, value});
    }
    QStringList names, values;
    for (const auto& [name, value] : cols)
        names << name, values << value;
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3);\n")
        .arg(table, names.join(", "), values.join(", "));
}

inline QString q(const QString& text)
{
    return "'" + text + "'";
}

// A title of company 1 (also the local company) issued 2024-02-01: a receivable of customer 1 and
// empenho 100, or an approved payable of supplier 1.
inline QString titulo(bool receber, int seq, const QString& vencimento, const QString& valor,
                      const Cols& changes)
{
    const QString n = QString::number(seq);
    const auto pick = [receber](const char* a, const char* b) {
        return QString::fromLatin1(receber ? a : b);
    };
    return insert(pick("kalmo_fin.titulo_receber", "kalmo_fin.titulo_pagar"),
                  {{pick("sequencial_titulo_receber", "sequencial_titulo_pagar"), n},
                   {"codigo_empresa", "1"},
                   {"codigo_empresa_local", "1"},
                   {pick("codigo_cliente", "codigo_fornecedor"), "1"},
                   {"numero_titulo", q(pick("R", "P") + n)},
                   {"sequencial_especie_titulo", "1"},
                   {"origem", "'N'"},
                   {pick("codigo_empenho", "situacao_aprovacao"), pick("100", "'A'")},
                   {"data_emissao", "'2024-02-01'"},
                   {"data_vencimento", q(vencimento)},
                   {"valor", valor}},
                  changes);
}

inline QString receber(int seq, const QString& vencimento, const QString& valor,
                       const Cols& changes = {})
{
    return titulo(true, seq, vencimento, valor, changes);
}

inline QString pagar(int seq, const QString& vencimento, const QString& valor,
                     const Cols& changes = {})
{
    return titulo(false, seq, vencimento, valor, changes);
}

// A cost-allocation line of a payable.
inline QString linha(int titulo, int empenho, const QString& valor)
{
    return insert("kalmo_fin.custo_titulo_pagar",
                  {{"sequencial_titulo_pagar", QString::number(titulo)},
                   {"codigo_empenho", QString::number(empenho)},
                   {"valor", valor}});
}

// The forecasts: carriers, agents, representatives, a supply order and a cattle order, each on
// a day of its own (with every box ticked): 03-05 sales freight 60, 03-15 purchase freight
// balance 250 + closed freight 80, 03-20 agent balance 500 + closed commission 45, 03-22
// representative balance 130 + closed commission 20, 03-25 and 03-27 supply installments of 55,
// 03-26 cattle 150 less an advance of 100.
inline const char* const kPrevisoes = R"(
INSERT INTO kalmo_ven.tipo_entidade (id_tipo_entidade, codigo_tipo_entidade, descricao) VALUES (1, 4, 'TRANSPORTADORA'), (2, 6, 'ASSESSOR'), (3, 1, 'OUTROS');
INSERT INTO kalmo_ven.entidade (id_entidade, id_tipo_entidade, nome) VALUES (50, 1, 'TRANSPORTES SUL'), (60, 2, 'ASSESSOR PECUARIO'), (70, 3, 'REPRESENTANTE NORTE'), (80, 3, 'PRODUTOR X');
INSERT INTO kalmo_ven.transportadora (sequencial_transportadora, id_entidade, razao_social) VALUES (1, 50, 'TRANSPORTES SUL LTDA');
INSERT INTO kalmo_pec.assessor_pecuario (id_entidade) VALUES (60);
INSERT INTO kalmo_fin.representante (codigo_representante, id_entidade, razao_social) VALUES (1, 70, 'REPRESENTANTE NORTE LTDA');
INSERT INTO kalmo_fin.fechamento_comissao_frete (codigo_empresa, tipo_fechamento, id_entidade, dia_fechamento, dias_pagamento) VALUES (1, 'FC', NULL, 1, 14), (1, 'CC', NULL, 1, 19), (1, 'CV', NULL, 1, 21);
INSERT INTO kalmo_ven.conta_corrente_entidade (id_conta_corrente_entidade, id_entidade, codigo_empresa, tipo, data, natureza, valor) VALUES (1, 50, 1, 'FG', '2024-02-20', 'C', 250), (2, 60, 1, 'CG', '2024-02-25', 'C', 500);
INSERT INTO kalmo_ven.conta_corrente_entidade (id_conta_corrente_entidade, id_entidade, codigo_empresa, tipo, data, id_historico_comissao_entidade, natureza, valor) VALUES (3, 50, 1, 'FG', '2024-03-12', 1, 'C', 80), (4, 60, 1, 'CG', '2024-03-14', 2, 'C', 45);
INSERT INTO kalmo_fin.conta_corrente_agente (id_conta_corrente_agente, codigo_representante, codigo_empresa, data, natureza, valor) VALUES (1, 1, 1, '2024-02-20', 'C', 130);
INSERT INTO kalmo_fin.conta_corrente_agente (id_conta_corrente_agente, codigo_representante, codigo_empresa, data, id_historico_calculo_comissao, natureza, valor) VALUES (2, 1, 1, '2024-03-18', 3, 'C', 20);
INSERT INTO kalmo_ven.romaneio (sequencial_romaneio, sequencial_transportadora, codigo_modalidade_frete) VALUES (1, 1, 0);
INSERT INTO kalmo_ven.pedido (sequencial_pedido, codigo_empresa, sequencial_romaneio, valor_frete_pagar) VALUES (21, 1, 1, 60), (22, 1, 1, 40), (23, 1, 1, 35);
INSERT INTO kalmo_mat.nota_saida (sequencial_nota_saida, codigo_empresa, sequencial_pedido, numero_nota, situacao, data_emissao) VALUES (1, 1, 21, 1001, 'I', '2024-03-06'), (2, 1, 22, 1002, 'C', '2024-03-06'), (3, 1, 23, 1003, 'I', '2024-03-06');
INSERT INTO kalmo_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, numero_nota) VALUES (5, 1, 501);
INSERT INTO kalmo_mat.nota_entrada_documentos (sequencial_nota_entrada, nota_saida_relacionada) VALUES (5, 3);
INSERT INTO kalmo_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, codigo_fornecedor, sequencial_especie_titulo, sequencial_nota_entrada, data_emissao, data_vencimento, valor) VALUES (900, 1, 1, 1, 1, 5, '2024-03-07', '2024-04-30', 35);
INSERT INTO kalmo_mat.forma_pagamento (codigo_forma_pagamento, descricao, dias) VALUES (1, '7 DIAS', 7);
INSERT INTO kalmo_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, codigo_empresa, codigo_fornecedor, codigo_empenho, enviada, aprovado, previsao_entrega) VALUES (2024, 1, 1, 1, 200, 1, 'S', '2024-03-20');
INSERT INTO kalmo_mat.item_compra (ano_ordem_compra, numero_ordem_compra, aprovado, quantidade, quantidade_recebida, valor_unitario, valor_total) VALUES (2024, 1, 1, 10, 4, 10, 100), (2024, 1, 0, 5, 0, 10, 50), (2024, 1, 1, 2, 2, 15, 30);
INSERT INTO kalmo_mat.pagamento_ordem (ano_ordem_compra, numero_ordem_compra, codigo_forma_pagamento, data, percentual_pagamento) VALUES (2024, 1, 1, '2024-03-25', 50), (2024, 1, 1, NULL, 50);
INSERT INTO kalmo_mat.fornecedor (codigo_fornecedor, razao_social) VALUES (80, 'PRODUTOR X');
INSERT INTO kalmo_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, id_entidade_proprietario, situacao, tipo_abate, data_abate) VALUES (1, 1, 80, 'AB', 'P', '2024-03-10');
INSERT INTO kalmo_pec.item_ordem_compra_gado (id_ordem_compra_gado, quantidade, peso_medio, valor_arroba) VALUES (1, 1, 15, 10);
INSERT INTO kalmo_pec.forma_pagamento_ordem_compra (id_ordem_compra_gado, codigo_forma_pagamento, data, porcentagem) VALUES (1, 1, '2024-03-26 00:00:00', 100);
INSERT INTO kalmo_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, codigo_fornecedor, sequencial_especie_titulo, origem, data_emissao, data_vencimento, valor) VALUES (901, 1, 1, 80, 1, 'A', '2024-02-15', '2024-02-15', 100);
INSERT INTO kalmo_fin.custo_titulo_pagar (sequencial_titulo_pagar, codigo_empenho, valor) VALUES (901, 200, 100);
INSERT INTO kalmo_fin.baixa_titulo_pagar (sequencial_titulo_pagar, data_baixa, valor_baixa) VALUES (900, '2024-03-07', 35), (901, '2024-02-15', 100);
)";

// Export invoice 77 of receivables 1 and 2 (an order shipped in one container), with 100.00 USD
// (quoted at 5.00) of an exchange contract applied to it on 2024-03-01.
inline const char* const kExportacao = R"(
INSERT INTO kalmo_ven.pedido (sequencial_pedido, codigo_empresa) VALUES (10, 1);
INSERT INTO kalmo_ven.container (sequencial_pedido, id_invoice, numero_container) VALUES (10, 77, 'MSKU1');
INSERT INTO kalmo_fin.relacionamento_titulo_receber (sequencial_titulo_receber, sequencial_pedido) VALUES (1, 10), (2, 10);
INSERT INTO kalmo_fin.cotacao_indice (codigo_indice, data, valor) VALUES (2, '2024-01-01', 5);
INSERT INTO kalmo_fin.contrato_cambio (id_contrato_cambio, moeda, valor_cambio) VALUES (5, 2, 5);
INSERT INTO kalmo_fin.movimento_contrato_cambio (id_contrato_cambio, id_invoice, data_movimento, valor) VALUES (5, 77, '2024-03-01', 100);
)";

// Period 2024-03-11 to 2024-03-15, opening balance 1,000.00. Overdue: 300.00 paid out
// (2024-03-01). In the period: 700.00 paid on 03-12, 200.00 received on 03-13, 900.00 paid on
// 03-14, and 10,000.00 awaiting approval on 03-13 (never in the balance). After the period:
// 5,000.00 paid on 04-10 ("A VENCER", outside the period the alert weighs).
// Balances without the overdue values: 1,000.00 as the period opens, 300.00, 500.00, -400.00;
// with them 300.00 less each.
inline const char* const kSaldoCurto = R"(
INSERT INTO kalmo_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, codigo_fornecedor, numero_titulo, sequencial_especie_titulo, origem, situacao_aprovacao, data_emissao, data_vencimento, valor) VALUES (1, 1, 1, 1, 'P1', 1, 'N', 'A', '2024-02-01', '2024-03-01', 300), (2, 1, 1, 1, 'P2', 1, 'N', 'A', '2024-02-01', '2024-03-12', 700), (3, 1, 1, 1, 'P3', 1, 'N', 'A', '2024-02-01', '2024-03-14', 900), (4, 1, 1, 1, 'P4', 1, 'N', 'N', '2024-02-01', '2024-03-13', 10000), (5, 1, 1, 1, 'P5', 1, 'N', 'A', '2024-02-01', '2024-04-10', 5000);
INSERT INTO kalmo_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, codigo_cliente, numero_titulo, sequencial_especie_titulo, origem, codigo_empenho, data_emissao, data_vencimento, valor) VALUES (1, 1, 1, 1, 'R1', 1, 'N', 100, '2024-02-01', '2024-03-13', 200);
)";

// Period 2024-03-11 (Monday) to 2024-03-15 (Friday), opening balance 1.000,00, several documents
// of both kinds on a day, the first and the last day of the period included:
// - 03-11: 600,00 paid to AGROPECUARIA BOA VISTA, 250,00 received from CLIENTE A;
// - 03-13: 300,00 and 200,00 paid to FORNECEDOR A and B, 450,00 received from CLIENTE B, and
//   10.000,00 awaiting approval (never in the balance);
// - 03-15: 700,00 paid to AGROPECUARIA BOA VISTA, 100,00 received from CLIENTE A;
// - 03-18, after the period: 5.000,00 paid ("A VENCER", outside the balance the alert weighs).
// Balances at each day's close: 650,00, 650,00, 600,00, 600,00 and 0,00. Within a day, expenses
// come before receipts in the analytic report ordered by date and entity (D before R) and, on
// the 11th and the 15th, ordered by entity (AGRO... before CLIENTE): a balance weighed after
// each document would read 400,00 on the 11th and -100,00 on the 15th.
inline const char* const kDiaCheio = R"(
INSERT INTO kalmo_mat.fornecedor (codigo_fornecedor, razao_social) VALUES (3, 'AGROPECUARIA BOA VISTA');
INSERT INTO kalmo_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, codigo_fornecedor, numero_titulo, sequencial_especie_titulo, origem, situacao_aprovacao, data_emissao, data_vencimento, valor) VALUES (1, 1, 1, 3, 'P1', 1, 'N', 'A', '2024-02-01', '2024-03-11', 600), (2, 1, 1, 1, 'P2', 1, 'N', 'A', '2024-02-01', '2024-03-13', 300), (3, 1, 1, 2, 'P3', 1, 'N', 'A', '2024-02-01', '2024-03-13', 200), (4, 1, 1, 1, 'P4', 1, 'N', 'N', '2024-02-01', '2024-03-13', 10000), (5, 1, 1, 3, 'P5', 1, 'N', 'A', '2024-02-01', '2024-03-15', 700), (6, 1, 1, 1, 'P6', 1, 'N', 'A', '2024-02-01', '2024-03-18', 5000);
INSERT INTO kalmo_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, codigo_empresa_local, codigo_cliente, numero_titulo, sequencial_especie_titulo, origem, codigo_empenho, data_emissao, data_vencimento, valor) VALUES (1, 1, 1, 1, 'R1', 1, 'N', 100, '2024-02-01', '2024-03-11', 250), (2, 1, 1, 2, 'R2', 1, 'N', 100, '2024-02-01', '2024-03-13', 450), (3, 1, 1, 1, 'R3', 1, 'N', 100, '2024-02-01', '2024-03-15', 100);
)";

} // namespace cashflowfixture
