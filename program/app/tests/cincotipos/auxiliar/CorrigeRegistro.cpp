// Helper program of the generation race tests: a second running copy of the program on the
// same program folder ($ZUBWIN_HOME) that saves corrections through the program's own save of
// notes and bills, one per line read from its input, answering each with one line:
//   nota <tr> <lote> <nome>                  the first line's beneficiary name becomes <nome>
//   conta <iTipo> <ano> <mes> <numero> <guia> the bill's guide number becomes <guia>
// Answers "ok" when the correction was saved, "recusada" or "erro <text>" when it was not.
// Exit status: 0 at the end of its input, 2 when the databases could not be opened.
#include "plataforma/Erro.h"
#include "program/bills/Conta.h"
#include "program/bills/GravaConta.h"
#include "program/core/Caminhos.h"
#include "program/core/bd/Bancos.h"
#include "program/notes/EdicaoNota.h"
#include "program/notes/NotaAtendComplementar.h"
#include "program/notes/NotaConsulta.h"
#include "program/notes/NotaProntoAtendimento.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <iostream>
#include <string>

namespace corrige_registro {

using namespace zub;

const TipoNota& TipoDe(int tr) {
    return tr == 25 ? TipoConsulta() : tr == 35 ? TipoAtendComplementar() : TipoProntoAtendimento();
}

bool CorrigeNota(int tr, qint64 lote, const QString& nome) {
    const TipoNota& tipo = TipoDe(tr);
    NotaEmEdicao nota(tipo.limite);
    nota.lote = lote;
    if (!CarregaNota(tipo, nota) || nota.linhas.linhas().isEmpty())
        return false;
    int coluna = -1;
    for (int i = 0; i < tipo.colunas.size(); ++i)
        if (tipo.colunas[i].nome == QLatin1String("Nome"))
            coluna = i;
    if (coluna < 0)
        return false;
    QStringList colunas = nota.linhas.linhas().first().colunas;
    colunas[coluna] = nome;
    nota.linhas.edita(0, colunas);
    return GravaNota(tipo, nota).isEmpty();
}

bool CorrigeConta(int iTipo, int ano, int mes, int numero, const QString& guia) {
    Conta conta(iTipo, false);
    if (!LeConta(conta, ChaveConta{ano, mes, numero}))
        return false;
    conta.cabecalho.guia = guia;
    conta.alterada = true;
    return GravaConta(conta, PrestadorDaConta{iTipoPrestador, lNumeroPrestador}).isEmpty();
}

} // namespace corrige_registro

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    zub::CarregaCaminhos();
    if (!zub::AbreBD())
        return 2;
    std::string entrada;
    while (std::getline(std::cin, entrada)) {
        const QStringList a = QString::fromStdString(entrada).split(QLatin1Char(' '));
        QString resposta;
        try {
            bool ok = false;
            if (a.value(0) == QLatin1String("nota") && a.size() == 4)
                ok = corrige_registro::CorrigeNota(a[1].toInt(), a[2].toLongLong(), a[3]);
            else if (a.value(0) == QLatin1String("conta") && a.size() == 6)
                ok = corrige_registro::CorrigeConta(a[1].toInt(), a[2].toInt(), a[3].toInt(), a[4].toInt(),
                                                    a[5]);
            resposta = ok ? QStringLiteral("ok") : QStringLiteral("recusada");
        } catch (const std::exception& e) {
            resposta = QStringLiteral("erro ") + QString::fromLocal8Bit(e.what());
        }
        std::cout << resposta.toStdString() << std::endl;
    }
    zub::FechaBancos();
    return 0;
}
