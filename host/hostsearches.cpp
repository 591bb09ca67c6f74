#include "hostsearches.h"

#include "connection.h"
#include "database.h"
#include "guard.h"
#include "pesquisaglobal.h"
#include "pesquisaglobal2.h"
#include "pesquisaglobal5.h"
#include "pesquisaglobal5report.h"

#include <QMenu>

namespace
{

const QString hostBase = QStringLiteral("Host_Base");

// Columns are named with quoted aliases, so that both engines give them the same names; the
// dialogs title their grids with them.
const QString empresasSql = QStringLiteral(
    "SELECT codigo_empresa AS \"Código\", razao_social AS \"Razão Social\", "
    "nome_fantasia AS \"Nome Fantasia\" FROM kalmo_fis.empresa "
    "WHERE kalmo.sem_acento(UPPER(razao_social)) LIKE kalmo.sem_acento(:WordSearch) ESCAPE '\\' "
    "ORDER BY codigo_empresa");

const QString entidadesSql = QStringLiteral(
    "SELECT e.id_entidade AS \"Código\", e.nome AS \"Nome\", "
    "t.descricao AS \"Tipo\" FROM kalmo_ven.entidade e "
    "LEFT JOIN kalmo_ven.tipo_entidade t ON t.id_tipo_entidade = e.id_tipo_entidade");

const QString titulosSql = QStringLiteral(
    "SELECT t.sequencial_titulo_receber AS \"ROWID\", t.numero_titulo AS \"Número\", "
    "c.razao_social AS \"Cliente\", t.data_vencimento AS \"Vencimento\", "
    "t.valor AS \"Valor\" FROM kalmo_fin.titulo_receber t "
    "LEFT JOIN kalmo_fin.cliente c ON c.codigo_cliente = t.codigo_cliente");

// The stand-in host keeps no activity flag of entities: every fifth counts as inactive. SEL and
// ATIVO are the report dialog's own columns (the tick and the activity), never shown as titles.
const QString entidadesVariasSql =
    QStringLiteral("SELECT 0 AS \"SEL\", id_entidade AS \"Código\", nome AS \"Nome\", "
                   "CASE WHEN id_entidade % 5 = 0 THEN 0 ELSE 1 END AS \"ATIVO\" "
                   "FROM kalmo_ven.entidade ORDER BY id_entidade");

QString valueText(const QVariant& value)
{
    return value.isNull() ? QStringLiteral("nada (cancelada)") : value.toString();
}

} // namespace

HostSearches::HostSearches(db::Connection& connection, QWidget* window)
    : m_database(std::make_unique<db::Database>(hostBase)), m_window(window)
{
    m_database->adoptHandle(connection.handle());
}

HostSearches::~HostSearches()
{
    // The dialogs' queries close before the component lets go of the host's connection.
    m_first.reset();
    m_second.reset();
    m_fifth.reset();
    m_report.reset();
    m_database->releaseHandle();
}

template <typename T> T& HostSearches::dialog(std::unique_ptr<T>& slot)
{
    if (!slot) {
        slot = std::make_unique<T>(m_window);
        slot->Query.setDatabaseName(hostBase);
    }
    return *slot;
}

void HostSearches::addTo(QMenu* menu)
{
    const auto item = [&](const QString& text, void (HostSearches::*run)()) {
        ui::connectGuarded(menu->addAction(text), &QAction::triggered, this,
                           [this, run] { (this->*run)(); });
    };
    // Named after what the user picks; which generation of the dialog serves each is ours.
    item(QStringLiteral("&Empresas..."), &HostSearches::empresas);
    item(QStringLiteral("E&ntidades..."), &HostSearches::entidades);
    item(QStringLiteral("&Títulos a receber..."), &HostSearches::titulosReceber);
    item(QStringLiteral("&Várias entidades..."), &HostSearches::entidadesVarias);
}

void HostSearches::empresas()
{
    TF_PesquisaGlobal& d = dialog(m_first);
    d.Query.setSqlText(empresasSql);
    d.WordSearch = true;
    d.ResultField = 1;
    const QVariant code = d.Open();
    emit shown(
        code.isNull()
            ? QStringLiteral("Empresa: nada (cancelada)")
            : QStringLiteral("Empresa %1: %2").arg(code.toString(), d.GetResults(2).toString()));
}

void HostSearches::entidades()
{
    const QVariant name = dialog(m_second).Open(entidadesSql, 2, 2, 1, pgWordSearch);
    emit shown(QStringLiteral("Entidade: %1").arg(valueText(name)));
}

void HostSearches::titulosReceber()
{
    const QVariant key = dialog(m_fifth).Open(titulosSql, 1, 2, 3, pgWordSearch);
    emit shown(QStringLiteral("Título a receber (sequencial): %1").arg(valueText(key)));
}

void HostSearches::entidadesVarias()
{
    TF_PesquisaGlobal5Report& d = dialog(m_report);
    d.parametrosPesquisa.Sql = entidadesVariasSql;
    d.parametrosPesquisa.utilizaMultiplasSelecao = true;
    d.parametrosPesquisa.ResultField = 1;
    const std::optional<QStringList> codes = d.Open();
    emit shown(!codes ? QStringLiteral("Entidades: nada (cancelada)")
               : codes->isEmpty()
                   ? QStringLiteral("Entidades: nenhuma marcada")
                   : QStringLiteral("Entidades: %1").arg(codes->join(QStringLiteral(", "))));
}
