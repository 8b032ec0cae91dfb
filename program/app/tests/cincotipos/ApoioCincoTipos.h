// The five kinds of billing file on one provider: three notes of each note kind and three
// bills of each bill kind, all of October 2026, all marked in their jobs' lists, with the
// parametrisation under which their generated files are clean.
#pragma once

#include "program/billfiles/tests/ApoioConta.h"
#include "program/notefiles/DiscoAtendimentoComplementar.h"
#include "program/notefiles/DiscoConsulta.h"
#include "program/notefiles/DiscoProntoAtendimento.h"
#include "program/notefiles/tests/ApoioNotas.h"

namespace zub::teste {

// Shared setup for the five-kind tests: SetUp stores three notes per note kind and three
// ambulatory bills, and selects them in their jobs. gera then runs one job's writer and critique
// over that data.
class AmbienteCincoTipos : public AmbienteConta {
protected:
    void SetUp() override {
        AmbienteConta::SetUp();
        // The note kinds on the same provider.
        bdCustomiza.executa(
            QStringLiteral("UPDATE TipoPrestador SET TR25 = 1, TR35 = 1, TR55 = 1 WHERE Codigo = '02'"));
        // Each of the three note record types gets its own Validade row in Geral, with value 1.
        for (int tr : {25, 35, 55})
            bdCustomiza.executa(
                QStringLiteral("INSERT INTO Geral (TR, Campo, Valor) VALUES (?, 'Validade', 1)"), {tr});
        // The ambulatory lists: those of the hospital kind, ten record types up.
        bdCustomiza.executa(
            QStringLiteral("INSERT INTO ConfigDados (TR, DescrDado, Valor, Descricao, Flag) "
                           "SELECT TR + 10, DescrDado, Valor, Descricao, Flag FROM ConfigDados"));
        // An ambulatory bill is stored with the reason "0" by the bill's own save.
        bdCustomiza.executa(QStringLiteral("INSERT INTO ConfigDados (TR, DescrDado, Valor, Descricao, Flag) "
                                           "VALUES (85, 'MotCobr', '0', 'Ambulatorial', 1)"));
        // One lot counter runs across all note kinds, so every lot is unique in NotaDes: the
        // kind-25 notes get lots 1–3, kind 35 gets 4–6 and kind 55 gets 7–9. The correction test
        // uses these same keys.
        qint64 lote = 1;
        for (int tr : {25, 35, 55})
            for (int n = 1; n <= 3; ++n)
                nota(tr, n, lote++);
        for (int n = 1; n <= 3; ++n) {
            conta(n);
            honorario(n, 1, QStringLiteral("10101012"), 10.0 * n);
            // Every ambulatory bill is stored unsent (Transmitido 0) with reason '0', which
            // matches the MotCobr row added above.
            bdPrestador.executa(
                QStringLiteral("INSERT INTO ContaAmbulatorial (Tmp, Ano, Mes, Numero, Dia, DataFim, "
                               "Matricula, MotivoCobranca, GuiaAtendimento, CID, Transmitido) VALUES (0, "
                               "2026, 10, ?, 3, ?, ?, '0', 77, 'K35', 0)"),
                {n, QDate(2026, 10, 9), MatriculaConta.toDouble()});
            bdPrestador.executa(
                QStringLiteral("INSERT INTO ServicosAmbu (Tmp, Ano, Mes, Numero, Folha, Sequencia, "
                               "DataInicio, CodigoServico, Dias, OcorrDia, Valor, Urgencia, CGCCPF) VALUES "
                               "(0, 2026, 10, ?, 1, 1, ?, '32200005', 1, 1, 3.5, 0, 11222333000181)"),
                {n, QDate(2026, 10, 4)});
            // Bill n is marked in the ambulatory job's list, next to the notes that nota marks.
            ambulatorio.itens << ItemConta{n, true};
        }
        ambulatorio.mes = 10;
        ambulatorio.ano = QStringLiteral("2026");
        // The .085 name comes from the same NomeArquivoSMH call that gera uses, so the job writes
        // to the path the tests read.
        ambulatorio.NomArq = NomeArquivoSMH(lNumeroPrestador, QStringLiteral("085"));
        // The three note jobs differ in type, so each is cast to DiscoNota to give the braced list
        // one element type.
        for (DiscoNota* j : {static_cast<DiscoNota*>(&consulta), static_cast<DiscoNota*>(&complementar),
                             static_cast<DiscoNota*>(&pronto)}) {
            j->mes = 10;
            j->ano = QStringLiteral("2026");
        }
        consulta.NomArq = NomeArquivoSMH(lNumeroPrestador, QStringLiteral("025"));
        complementar.NomArq = NomeArquivoSMH(lNumeroPrestador, QStringLiteral("035"));
        pronto.NomArq = NomeArquivoSMH(lNumeroPrestador, QStringLiteral("055"));
    }
    // A stored note of October 2026 with one line, marked in its job's list.
    void nota(int tr, int numero, qint64 lote) {
        bdPrestador.executa(
            QStringLiteral("INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote, ValorTotal, ValorMatMed) "
                           "VALUES (0, ?, 2026, 10, ?, ?, ?, 0)"),
            {tr, numero, lote, tr == 25 ? 0.0 : 100.0});
        if (tr == 25)
            bdPrestador.executa(
                QStringLiteral("INSERT INTO NotaLan25 (Tmp, Lote, Sequencia, Nome, Matricula, "
                               "Dia) VALUES (0, ?, 1, 'ANA', ?, 5)"),
                {lote, M1.toDouble()});
        else if (tr == 35)
            bdPrestador.executa(
                QStringLiteral(
                    "INSERT INTO NotaLan35 (Tmp, Lote, Sequencia, Matricula, TipoSolic, CodigoSolic, "
                    "Dia, CodigoAtend, Quantidade, Nome) VALUES (0, ?, 1, ?, 0, 123456, 5, ?, 1, "
                    "'ANA')"),
                {lote, M1.toDouble(), C1.toLongLong()});
        else
            bdPrestador.executa(
                QStringLiteral("INSERT INTO NotaLan55 (Tmp, Lote, Sequencia, Matricula, Dia, CodigoAtend, "
                               "Quantidade, Nome) VALUES (0, ?, 1, ?, 5, ?, 1, 'ANA')"),
                {lote, M1.toDouble(), C1.toLongLong()});
        // The job is chosen by record type, and any kind other than 25 or 35 goes to the pronto
        // job.
        DiscoNota& j = tr == 25   ? static_cast<DiscoNota&>(consulta)
                       : tr == 35 ? static_cast<DiscoNota&>(complementar)
                                  : static_cast<DiscoNota&>(pronto);
        // Consultation numbers are padded to three digits and the others to five. For example,
        // note 2 gives "002" for kind 25 and "00002" for kinds 35 and 55, the same form the tests
        // expect in the run's list of unmarked records.
        j.itens << ItemDisco{QString::number(numero).rightJustified(tr == 25 ? 3 : 5, QLatin1Char('0')), lote,
                             true};
    }

    DiscoConsulta consulta;
    DiscoAtendimentoComplementar complementar;
    DiscoProntoAtendimento pronto;
    // Built with 1, the same value the correction test sends as the type of the .085 bills.
    DiscoConta ambulatorio{1};

    // Runs a generation of `trabalho` as the progress window does (writer, then critique).
    void gera(TrabalhoProgresso& trabalho, const QString& extensao, VistaProgresso* vista = nullptr) {
        // The global path is set before the run so tests can read the written file from
        // caminhoArquivoSMH afterwards.
        caminhoArquivoSMH = pastaSMH + NomeArquivoSMH(lNumeroPrestador, extensao);
        Progresso& p = progresso();
        p.carrega();
        // Flags left over from an earlier run, such as bCancel after a full disk, are cleared
        // here. With bSomenteCritica false, the writer runs as well as the critique.
        p.bSomenteCritica = false;
        p.bCancel = false;
        // The work is handed over with entrega and started by Ativa, in the order the progress
        // window uses.
        p.entrega([&] { p.geraEValida(trabalho, caminhoArquivoSMH); });
        p.defineVista(vista);
        p.Ativa();
        // The view is detached after the run, because the test views live on the caller's stack
        // and a later gera without one must not reach them.
        p.defineVista(nullptr);
    }
};

} // namespace zub::teste
