#pragma once

#include "dedadosparajson.h"

// The five lists of the boleto API's field vocabulary, built when the library loads and freed
// when it unloads. Nothing in the library reads them; kalmo-soap boleto prints them.
namespace boleto
{

extern ListaDeDados* ListaTitulo;        // 58 entries keyed by column (empty keys where none)
extern ListaDeDados* ListaTipoImpressao; // 1 entry
extern ListaDeDados* ListaCedente;       // 11 entries keyed by API field
extern ListaDeDados* ListaConta;         // 10 entries keyed by API field
extern ListaDeDados* ListaConvenio;      // 15 entries keyed by API field

// The lists in the order they are built, with their names.
struct Lista {
    const char* nome;
    ListaDeDados** lista;
};
const Lista* listas(); // five
constexpr int quantidadeListas = 5;

void criaListas();
// Frees every entry (an error on one entry does not stop the others), then the list; a list never
// created is skipped.
void liberaListas();

} // namespace boleto
