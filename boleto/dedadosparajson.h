#pragma once

#include <QString>

#include <utility>
#include <vector>

// One pairing of the boleto mapping: a column of the ERP's result set, the field of the boleto
// API's JSON it feeds, and the JSON value type of that field.

enum class TJSONTipoCampo {
    tpString,
    tpNumeric,
    tpInteger,
    tpBoolean,
    tpDate,
    tpDateTime,
    tpMoney
};

QString nomeTipoCampo(TJSONTipoCampo tipo); // "tpString" ...

class TDeDadosParaJSON
{
public:
    TDeDadosParaJSON(QString nomeColunaDataSet, QString nomeColunaAPI,
                     TJSONTipoCampo tipoDoCampoJSON)
        : FNomeColunaDataSet(std::move(nomeColunaDataSet)),
          FNomeColunaAPI(std::move(nomeColunaAPI)), FTipoDoCampoJSON(tipoDoCampoJSON)
    {
    }

    QString NomeColunaDataSet() const { return FNomeColunaDataSet; }
    QString NomeColunaAPI() const { return FNomeColunaAPI; }
    TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }
    void setNomeColunaDataSet(const QString& value) { FNomeColunaDataSet = value; }
    void setNomeColunaAPI(const QString& value) { FNomeColunaAPI = value; }
    void setTipoDoCampoJSON(TJSONTipoCampo value) { FTipoDoCampoJSON = value; }

private:
    QString FNomeColunaDataSet; // empty where the ERP supplies no column
    QString FNomeColunaAPI;     // empty in the lists keyed by the API field itself
    TJSONTipoCampo FTipoDoCampoJSON;
};

// A string list whose strings are keys and whose associated objects are entries. It does not own
// the entries: whoever fills it frees them.
class ListaDeDados
{
public:
    void adiciona(const QString& chave, TDeDadosParaJSON* entrada)
    {
        m_itens.emplace_back(chave, entrada);
    }
    qsizetype count() const { return static_cast<qsizetype>(m_itens.size()); }
    QString chave(qsizetype i) const { return m_itens.at(static_cast<std::size_t>(i)).first; }
    TDeDadosParaJSON* objeto(qsizetype i) const
    {
        return m_itens.at(static_cast<std::size_t>(i)).second;
    }
    // The position of the first entry with this key, -1 when there is none.
    qsizetype indexOf(const QString& chave) const;

private:
    std::vector<std::pair<QString, TDeDadosParaJSON*>> m_itens;
};
