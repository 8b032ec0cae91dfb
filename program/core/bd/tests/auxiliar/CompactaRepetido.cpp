// Helper program of the compaction tests: compacts one database file in place a number of
// times, as a second running copy of the program would, and checks after each round that the
// file still holds its own data (table Marca's one row).
//   core_compacta_repetido <database> <mark> <rounds>
// Exit status: the number of failed rounds (errors or a file holding another mark), at most
// 100; 101 for bad arguments.
#include "plataforma/Erro.h"
#include "program/core/bd/ArquivosBanco.h"
#include "program/core/bd/BancoDados.h"

#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4)
        return 101;
    const QString banco = QString::fromLocal8Bit(argv[1]);
    const QString marca = QString::fromLocal8Bit(argv[2]);
    const int rodadas = QString::fromLocal8Bit(argv[3]).toInt();
    int falhas = 0;
    for (int i = 0; i < rodadas; ++i) {
        try {
            zub::CompactaNoLugar(banco);
            zub::ConexaoAvulsa c(banco, false, true);
            const auto linhas = c.linhas(QStringLiteral("SELECT Nome FROM Marca"));
            if (linhas.size() != 1 || linhas.first().value(0) != marca) {
                std::fprintf(stderr, "rodada %d: %s tem os dados de outro banco\n", i, argv[1]);
                ++falhas;
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "rodada %d: %s\n", i, e.what());
            ++falhas;
        }
    }
    return falhas > 100 ? 100 : falhas;
}
