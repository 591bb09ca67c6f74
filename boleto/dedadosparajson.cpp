/*
 * Names the JSON value types as text and looks up mapping entries by key.
 */
#include "dedadosparajson.h"

QString nomeTipoCampo(TJSONTipoCampo tipo)
{
    switch (tipo) {
    case TJSONTipoCampo::tpString:
        return QStringLiteral("tpString");
    case TJSONTipoCampo::tpNumeric:
        return QStringLiteral("tpNumeric");
    case TJSONTipoCampo::tpInteger:
        return QStringLiteral("tpInteger");
    case TJSONTipoCampo::tpBoolean:
        return QStringLiteral("tpBoolean");
    case TJSONTipoCampo::tpDate:
        return QStringLiteral("tpDate");
    case TJSONTipoCampo::tpDateTime:
        return QStringLiteral("tpDateTime");
    case TJSONTipoCampo::tpMoney:
        return QStringLiteral("tpMoney");
    }
    // Reached only by a value outside the enumeration, which gives a null string.
    return {};
}

qsizetype ListaDeDados::indexOf(const QString& chave) const
{
    // adiciona accepts repeated keys, the empty one included, so scanning from the front decides
    // which entry wins.
    for (std::size_t i = 0; i < m_itens.size(); ++i)
        if (m_itens[i].first == chave)
            return static_cast<qsizetype>(i);
    return -1;
}
