#pragma once

#include <QString>

namespace hostdb
{

// The text kalmo.pkg_erro.mensagem_erro gives users for a raw engine message: short Portuguese
// texts for the integrity and connection failures, otherwise the message without the engine's
// prefixes and context lines. The PostgreSQL function applies the same rules.
QString userErrorMessage(const QString& raw);

} // namespace hostdb
