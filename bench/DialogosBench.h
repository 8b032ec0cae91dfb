// Dialogs for the benchmarks: no dialog may wait for a user, so any question fails the run.
// A message with only "OK" can be let through (and kept) where the measured work ends with one.
#pragma once

#include "plataforma/Dialogos.h"

#include <cstdio>
#include <cstdlib>

namespace apoio_bench {

class DialogosMudos : public zub::Dialogos {
public:
    explicit DialogosMudos(bool aceitaOK = false) : m_aceitaOK(aceitaOK) {}
    QString ultima; // the last message let through

    zub::Resposta mensagem(const zub::Mensagem& m) override {
        if (!m_aceitaOK || m.botoes != zub::Botoes::OK)
            falha(m.texto);
        ultima = m.texto;
        return zub::Resposta::OK;
    }
    QString entrada(const QString& p, const QString&, const QString&, bool) override { falha(p); }
    QString abreArquivo(const QString& t, const QString&, const QString&) override { falha(t); }
    QStringList abreArquivos(const QString& t, const QString&, const QString&) override { falha(t); }
    QString salvaArquivo(const QString& t, const QString&, const QString&) override { falha(t); }
    QString escolhePasta(const QString& t, const QString&) override { falha(t); }
    bool escolheImpressora(QPrinter&) override { falha(QStringLiteral("impressora")); }
    bool mostraErro(const zub::DadosErro& d) override {
        falha(d.rotina + QStringLiteral(": ") + d.descricao);
    }

private:
    bool m_aceitaOK;
    [[noreturn]] static void falha(const QString& texto) {
        std::fprintf(stderr, "diálogo inesperado: %s\n", qPrintable(texto));
        std::abort();
    }
};

} // namespace apoio_bench
