/*
 * Shows the rows of an embedded SQL query in a grid with its own captions, order and widths,
 * counts them and prints them through a report layout. The constructor wires query, grid and
 * label, then calls FormCreate() for the report's header texts and reabre() for the rows, which
 * ends by laying out the columns afresh. The same query feeds the grid and the report, which is
 * built at the first print. instalaListaInconsistencias() hooks the window into the error dialog.
 */
#include "processarcontabilizacaoinconsistencia.h"

#include "application.h"
#include "dbgrid.h"
#include "dbutils.h"
#include "erro.h"
#include "formats.h"
#include "guard.h"
#include "layoutreader.h"
#include "printerdevice.h"
#include "query.h"
#include "report.h"

#include <QFile>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLocale>
#include <QPrinter>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

// A QPointer, so it turns null by itself when the form is deleted after the list closes.
QPointer<TF_ProcessarContabilizacaoInconsistencia> F_ProcessarContabilizacaoInconsistencia;

namespace
{

QString recurso(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Recurso ausente: " + path.toStdString());
    return QString::fromUtf8(file.readAll());
}

struct Coluna {
    QLatin1String campo;
    QString titulo;
    int largura; // 0: the rest of the grid
};

// The order here is the order on screen. Fields are matched by name without regard to case, and a
// field that is not listed stays hidden.
const std::vector<Coluna>& colunas()
{
    static const std::vector<Coluna> lista{
        {QLatin1String("CODIGO_EMPRESA"), QStringLiteral("Empresa"), 76},
        {QLatin1String("DATA"), QStringLiteral("Data"), 74},
        {QLatin1String("CHAVE"), QStringLiteral("Chave"), 69},
        {QLatin1String("ESPECIE"), QStringLiteral("Espécie"), 126},
        {QLatin1String("DOCUMENTO"), QStringLiteral("Documento"), 146},
        {QLatin1String("DESCRICAO"), QStringLiteral("Descrição"), 0},
    };
    return lista;
}

// The grid's titles: the captions of the listed columns in place of the field names.
class Titulos : public QIdentityProxyModel
{
public:
    Titulos(TDBGrid* grade) : QIdentityProxyModel(grade), m_grade(grade) {}

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            // The section is a logical index, so a caption stays with its field after
            // atualizaGrade() has moved the columns.
            const QString campo = m_grade->fieldName(section);
            for (const Coluna& c : colunas())
                if (campo.compare(c.campo, Qt::CaseInsensitive) == 0)
                    return c.titulo;
        }
        if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

private:
    TDBGrid* m_grade;
};

} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    resize(885, 560);

    ToolButton1 = toolBar().addDivider(QStringLiteral("ToolButton1"));
    B_Imprime = toolBar().addButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                    QStringLiteral("Imprimir o relatório"));
    ui::connectGuarded(B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(); });

    Q_Inconsistencia = new db::Query(QStringLiteral("Data_Base"));
    Q_Inconsistencia->setSqlText(recurso(QStringLiteral(":/accounting/sql/inconsistencia.sql")));

    cxGrid1 = new TDBGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    auto* titulos = new Titulos(cxGrid1);
    titulos->setSourceModel(cxGrid1->model());
    // Only the header reads through the proxy; the cells keep the grid's own model.
    cxGrid1->horizontalHeader()->setModel(titulos);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    cxGrid1->verticalHeader()->hide();
    L_Total = new QLabel(this);
    L_Total->setObjectName(QStringLiteral("L_Total"));
    // The grid fills the window below the tool bar, in place of the base form's spacer.
    formLayout()->insertWidget(1, cxGrid1, 1);
    formLayout()->insertWidget(2, L_Total);
    formLayout()->setStretch(3, 0);

    // The header texts and the list are read with the window; an error leaves the constructor.
    try {
        FormCreate();
        reabre();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the destructor's clean-up is
        // repeated here.
        cxGrid1->setDataset(nullptr);
        delete Q_Inconsistencia;
        throw;
    }
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia()
{
    // The grid is a child widget and is destroyed later than this body runs, so it must let go of
    // the query before the query is deleted.
    cxGrid1->setDataset(nullptr);
    delete Q_Inconsistencia;
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate()
{
    sEmpresaContabil = NomeEmpresa(EmpresaAtual().toDouble());
    // Both ends of the period are the day the list is produced.
    const QString de = ui::formatShortDate(DataServidor().date());
    const QString ate = ui::formatShortDate(DataServidor().date());
    sPeriodoContabil = de + QStringLiteral(" a ") + ate;
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow()
{
    TF_Single_Form5::FormShow();
}

void TF_ProcessarContabilizacaoInconsistencia::reabre()
{
    // Closing first makes open() run the query again instead of keeping the old rows.
    Q_Inconsistencia->close();
    Q_Inconsistencia->open();
    // The first call attaches the query to the grid; later calls find it attached and only
    // refresh.
    if (cxGrid1->dataset() == Q_Inconsistencia)
        cxGrid1->refresh();
    else
        cxGrid1->setDataset(Q_Inconsistencia);
    atualizaGrade();
}

void TF_ProcessarContabilizacaoInconsistencia::atualizaGrade()
{
    QHeaderView* titulos = cxGrid1->horizontalHeader();
    // Everything is hidden first, so that only the fields found in colunas() come back.
    for (int coluna = 0; coluna < cxGrid1->columnCount(); ++coluna)
        cxGrid1->setColumnHidden(coluna, true);
    int posicao = 0;
    for (const Coluna& c : colunas()) {
        for (int coluna = 0; coluna < cxGrid1->columnCount(); ++coluna) {
            if (cxGrid1->fieldName(coluna).compare(c.campo, Qt::CaseInsensitive) != 0)
                continue;
            cxGrid1->setColumnHidden(coluna, false);
            // moveSection() takes visual positions, while coluna is logical. If the query returns
            // DATA, CODIGO_EMPRESA, the first pass moves logical column 1 from position 1 to 0,
            // and DATA, pushed to 1, then stays there. posicao advances only for fields found, so
            // an absent one leaves no gap.
            titulos->moveSection(titulos->visualIndex(coluna), posicao++);
            int largura = c.largura;
            // The day is never cut: its column is at least as wide as a date in the grid's font.
            if (c.campo == QLatin1String("DATA"))
                largura = qMax(
                    largura,
                    cxGrid1->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 16);
            // A width of 0 sets nothing: DESCRICAO comes last among the shown columns, and the
            // stretched last section gives it the remaining space.
            if (largura > 0)
                cxGrid1->setColumnWidth(coluna, largura);
        }
    }
    L_Total->setText(textoTotal(Q_Inconsistencia->recordCount()));
}

QString TF_ProcessarContabilizacaoInconsistencia::textoTotal(int linhas)
{
    // The count is grouped by the default locale: 12345 reads "Total:12.345" in Brazilian
    // Portuguese.
    return QStringLiteral("Total:") + QLocale().toString(linhas);
}

// Reads the layout once and keeps the report for later prints. The handler captures this form, so
// the report must not be used after it.
report::Report& TF_ProcessarContabilizacaoInconsistencia::Relatorio()
{
    if (!m_relatorio) {
        using L = accounting::LayoutDaRelacao;
        m_relatorio = std::make_unique<report::Report>(
            report::LayoutReader::readFile(QLatin1String(L::arquivo), L::vinculos()));
        m_relatorio->setPipeline(QLatin1String(L::linhas), *Q_Inconsistencia);
        m_relatorio->setHandler(QLatin1String(L::inicio),
                                [this](report::Report& r) { RelatorioBeforePrint(r); });
    }
    return *m_relatorio;
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(report::Report& r)
{
    using L = accounting::LayoutDaRelacao;
    // Filled in by the handler at print time, so the kept report takes the form's current texts.
    r.element(QLatin1String(L::empresa)).text = sEmpresaContabil;
    r.element(QLatin1String(L::periodo)).text = sPeriodoContabil;
}

report::Binding accounting::LayoutDaRelacao::vinculos()
{
    // Built from the same constants that Relatorio() and RelatorioBeforePrint() use, so a name
    // changed in the layout is changed in one place in the code.
    return {{QLatin1String(linhas)},
            {QLatin1String(inicio)},
            {QLatin1String(empresa), QLatin1String(periodo)}};
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    // No dialog is shown: a default-constructed QPrinter stands for the system's default printer.
    QPrinter printer;
    imprime(printer);
}

void TF_ProcessarContabilizacaoInconsistencia::imprime(QPrinter& printer)
{
    report::Report& r = Relatorio();
    // Set on each print, because the report object is reused.
    r.setDevice(report::Device::Printer);
    report::printReport(r, printer);
}

namespace accounting
{

void instalaListaInconsistencias(TF_Erro& erro)
{
    // The lambda captures nothing, so it does not depend on how long erro lives.
    erro.mostraInconsistencias = [] {
        auto* form = new TF_ProcessarContabilizacaoInconsistencia;
        // The application object holds the window only while it lives; deleting it below removes
        // it from that list.
        ui::Application::ensure().own(form);
        F_ProcessarContabilizacaoInconsistencia = form;
        // Released however the list ends, also when opening it fails.
        struct Libera {
            TF_ProcessarContabilizacaoInconsistencia* form;
            ~Libera() { delete form; }
        } libera{form};
        form->reabre();
        // With no rows the window is not shown and is freed at once. Otherwise exec() blocks until
        // the user closes it, and only then does libera delete it.
        if (form->Q_Inconsistencia->recordCount() > 0)
            form->exec();
    };
}

} // namespace accounting
