// Inside the billing-file reports: the frame of a relation load (RelatorioArquivo.cpp) and the
// rules of each kind (CargaNotas.cpp, CargaContas.cpp) meet here.
#pragma once

#include "program/core/Globais.h"
#include "program/core/bd/BancoDados.h"
#include "program/reports/RelatorioArquivo.h"

#include <memory>
#include <string_view>

namespace zub::relatorios {

// What the load takes from the header line.
struct Cabecalho {
    QString cgc;    // 4-17 read leniently, written back as digits (leading zeros dropped)
    QString tipo;   // 27-28; bill kinds: the last bill designativo's 47-48
    QString codigo; // 29-34
    QString nome;   // 35-79, as read
};

// The rules of one kind inside the frame of the load.
class Carga {
public:
    virtual ~Carga() = default;
    // Deletes the kind's temporary rows and prepares the inserts.
    virtual void apaga() = 0;
    // One record after the header; false when the file is corrupt (the load ends).
    virtual bool registro(std::string_view linha) = 0;
    virtual bool temDados() = 0;
    // Refills the staging table (already emptied) from the loaded rows.
    virtual void preparaStaging() = 0;
    virtual QString tabelaStaging() const = 0;
    virtual PedidoRelatorio relatorio(const Cabecalho& c) = 0;
    // Bill kinds replace the header's provider type with each bill's.
    virtual void ajustaCabecalho(Cabecalho&) {}
};

std::unique_ptr<Carga> CargaDeNotas(TipoArquivo tipo);
std::unique_ptr<Carga> CargaDeContas(TipoArquivo tipo);

} // namespace zub::relatorios
