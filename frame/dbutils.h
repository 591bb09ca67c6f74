#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db
{
class Query;
}

// Small database routines the forms share. Each runs one statement on the alias "Data_Base"
// through a query of its own; database errors reach the caller.

// The company's name upper-cased (only the letters a to z; accented letters stay as they are);
// "<Todas>" for a code of 0 or less, without asking the database; empty when no company has
// that code.
QString NomeEmpresa(double codigo_empresa);

// The current company of the database session, as a 32-bit integer.
QVariant EmpresaAtual();

// The database server's clock, in the server's time zone, to the second.
QDateTime DataServidor();

// Every occurrence of busca in texto replaced by troca, searching from left to right and never
// into replaced text; case-sensitive. An empty busca returns texto unchanged.
QString SubstituiTexto(const QString& texto, const QString& busca, const QString& troca);

// Switches the named blocks of the query's SQL text on (Ativar true) or off. A block named N is
// on between "/*N(I)*/" and "/*N(F)*/", with its parameters written ":name"; off it is one
// comment from "/*N(R)" to "N(R)*/" with every colon doubled, so its parameters are no longer
// parameters of the query. Every block of each name is switched, names in list order; a name
// whose markers are missing (or whose end comes before its start) leaves the text as it is.
// The text is written back once, which rebuilds the query's parameters.
void AlternaBlocosSQL(db::Query& query, const QStringList& nomes, bool Ativar);
