#pragma once

#include "dinheiro.h"
#include "opcoes.h"
#include "parametros.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>
#include <stdexcept>
#include <vector>

namespace cashflow
{

// The forecasts a report includes, as kalmo-fluxo's --previsoes and the settings file spell them:
// a comma-separated list of compras, gado, comissoes, fretes (any case, spaces around a word).
struct Previsoes {
    bool compras = false;
    bool gado = false;
    bool comissao = false;
    bool frete = false;

    // A blank list is none; none at all when a word is not one of the four.
    static std::optional<Previsoes> le(const QString& lista);
    QString texto() const;
};

// A date kept as days from the day the settings are used: "hoje", "hoje + 30", "hoje - 5".
struct DataRelativa {
    int dias = 0;

    QDate em(const QDate& hoje) const { return hoje.addDays(dias); }
    QString texto() const;
    // The date as days from hoje.
    static DataRelativa de(const QDate& data, const QDate& hoje);
    // Spaces around the sign are optional; anything else is refused.
    static std::optional<DataRelativa> le(const QString& texto);
    bool operator==(const DataRelativa&) const = default;
};

// A named set of the report's options, as the user saved it ("Modelo"): every choice of the form
// but the opening balance, which the form proposes for the dates of each run. Dates are kept
// relative to the day of the run, so a set saved for "today to 30 days on" means that every day.
struct Modelo : Escolhas {
    QString nome;
    qint64 empresa = 0;
    std::optional<qint64> empresaLocal; // none: the session's current company
    DataRelativa inicio{0};
    DataRelativa fim{30};
    DataRelativa dataBase{0};

    // The set of the parameters, dates made relative to hoje.
    static Modelo de(const QString& nome, const Parametros& p, const QDate& hoje);
    // Puts the set into the parameters, dates resolved against hoje; the opening balance and the
    // language stay as they were.
    void aplica(Parametros& p, const QDate& hoje) const;

    // The entry of the settings file, and back: empty error when the entry is usable.
    QVariantMap valores() const;
    static Modelo le(const QVariantMap& valores, QString& erro);

    bool operator==(const Modelo&) const = default;
};

// A file of saved settings that cannot be written.
class ErroModelos : public std::runtime_error
{
public:
    explicit ErroModelos(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}
    QString mensagem() const { return QString::fromStdString(what()); }
};

// The saved settings of one user: an INI file (QSettings), the named sets under [modelos], the
// last used one under [ultimo]. The same file serves the form and kalmo-fluxo. A damaged entry is
// reported and skipped, and kept as it is when the file is written again.
class ModelosFluxo
{
public:
    // ~/.config/kalmo/fluxo-modelos.ini (XDG_CONFIG_HOME when set).
    static QString arquivoPadrao();
    explicit ModelosFluxo(QString arquivo = arquivoPadrao());
    const QString& arquivo() const { return m_arquivo; }

    struct Leitura {
        std::vector<Modelo> modelos; // in the order they were saved
        QStringList problemas;       // one line for each entry skipped
    };
    Leitura le() const;
    // The set of that name; none, with the reason in erro, when it is missing or damaged.
    std::optional<Modelo> procura(const QString& nome, QString& erro) const;
    // Saves the set, over the one of the same name.
    void grava(const Modelo& modelo);
    // False when no set has the name.
    bool remove(const QString& nome);

    // The settings the form used last, with the name of the set chosen then (empty for none).
    std::optional<Modelo> ultimo(QString& erro) const;
    void gravaUltimo(const Modelo& modelo);

private:
    std::vector<QVariantMap> entradas() const;
    void gravaEntradas(const std::vector<QVariantMap>& entradas);

    QString m_arquivo;
};

} // namespace cashflow
