// A program folder with a provider whose databases are open, the parametrisation the
// consultation critique reads, seeded consultation notes and the billing-file folder (on the
// fixture every billing-file test shares, program/arquivos/tests/ApoioArquivoSMH.h).
#pragma once

#include "program/arquivos/ArquivoSMH.h"
#include "program/arquivos/tests/ApoioArquivoSMH.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/core/progresso/Progresso.h"
#include "program/core/rotinas/FuncoesDigitos.h"
#include "program/notefiles/DiscoConsulta.h"
#include "testsupport/programa/AmbientePrograma.h"

#include <QDir>
#include <QFile>

namespace zub::teste {

class AmbienteDisco : public AmbienteArquivoSMH {
protected:
    void SetUp() override {
        AmbienteArquivoSMH::SetUp();
        DadosPrestador d;
        d.nome = QStringLiteral("Clínica São João");
        abrePrograma(d);
        // Type 02 has TR25 set and TR35 cleared, and type 07 the reverse, so a consultation file
        // can name a type flagged for its kind and one that is not.
        bdCustomiza.executa(
            QStringLiteral("INSERT INTO TipoPrestador (Codigo, Descricao, CGC, CPF, TR25, TR35, "
                           "TR55, TR75, TR85) VALUES ('02', 'Clínica', 1, 1, 1, 0, 0, 0, 0)"));
        bdCustomiza.executa(
            QStringLiteral("INSERT INTO TipoPrestador (Codigo, Descricao, CGC, CPF, TR25, TR35, "
                           "TR55, TR75, TR85) VALUES ('07', 'Laboratório', 1, 1, 0, 1, 0, 0, 0)"));
        // Only TR 25 gets a Validade row in this fixture.
        bdCustomiza.executa(
            QStringLiteral("INSERT INTO Geral (TR, Campo, Valor) VALUES (25, 'Validade', 1)"));
        preparaArquivos();
        // The file name joins the opened provider's number with the kind suffix "025", and the
        // full path adds pastaSMH, so this runs after preparaArquivos.
        disco.NomArq = NomeArquivoSMH(lNumeroPrestador, QStringLiteral("025"));
        caminhoArquivoSMH = pastaSMH + disco.NomArq;
        // November 2026 is the period nota() writes, so every seeded note falls inside the job's
        // period.
        disco.mes = 11;
        disco.ano = QStringLiteral("2026");
    }

    // A stored consultation note of November 2026 and its lines (name, 12 digits, day).
    struct Lin {
        QString nome;
        QString matricula;
        int dia;
    };
    void nota(int numero, qint64 lote, const QList<Lin>& linhas, bool marcada = true) {
        bdPrestador.executa(
            QStringLiteral("INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote, ValorTotal) "
                           "VALUES (0, 25, 2026, 11, ?, ?, 0)"),
            {numero, lote});
        // Sequences restart at 1 for each note: a note given two lines stores sequences 1 and 2
        // under its lote.
        int seq = 0;
        // The matricula is stored as a number; its 12 digits fit exactly in a double, so no digit
        // is lost.
        for (const Lin& l : linhas)
            bdPrestador.executa(
                QStringLiteral("INSERT INTO NotaLan25 (Tmp, Lote, Sequencia, Nome, Matricula, Dia) "
                               "VALUES (0, ?, ?, ?, ?, ?)"),
                {lote, ++seq, l.nome, l.matricula.toDouble(), l.dia});
        // The number is padded to three digits, so note 7 is listed as "007"; marcada defaults to
        // true.
        disco.itens << ItemDisco{QString::number(numero).rightJustified(3, QLatin1Char('0')), lote, marcada};
    }
    // Returns whatever criticaCom gives for the consultation job.
    QString critica(const QString& caminhoArq, bool somenteCritica) {
        return criticaCom(disco, caminhoArq, somenteCritica);
    }

    DiscoConsulta disco;
};

} // namespace zub::teste
