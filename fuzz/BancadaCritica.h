// A program folder for running the five billing-file critiques on arbitrary bytes: the
// benchmarks' provider (its code read as 125, whose check digit passes) with the parametrisation and
// reference tables every kind reads, an error window that always gives up and message boxes that always
// cancel, and one call that writes the bytes to the kind's file and critiques it in validate-only mode.
// Shared by the fuzz targets and the test that replays the inputs they found.
#pragma once

#include "bench/ProgramaBench.h"
#include "plataforma/Dialogos.h"
#include "plataforma/Erro.h"
#include "program/billfiles/CamposConta.h"
#include "program/billfiles/CorteLinhaConta.h"
#include "program/billfiles/DiscoConta.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/core/progresso/Progresso.h"
#include "program/notefiles/DiscoAtendimentoComplementar.h"
#include "program/notefiles/DiscoConsulta.h"
#include "program/notefiles/DiscoProntoAtendimento.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace zub::bancada_critica {

// No one at the keyboard: the error window gives up, a question is cancelled.
class DialogosAusentes : public Dialogos {
public:
    Resposta mensagem(const Mensagem& m) override {
        switch (m.botoes) {
        case Botoes::OK:
            return Resposta::OK;
        case Botoes::SimNao:
            return Resposta::Nao;
        case Botoes::AbortarRepetirIgnorar:
            return Resposta::Abortar;
        default:
            return Resposta::Cancelar;
        }
    }
    QString entrada(const QString&, const QString&, const QString&, bool) override { return {}; }
    QString abreArquivo(const QString&, const QString&, const QString&) override { return {}; }
    QStringList abreArquivos(const QString&, const QString&, const QString&) override { return {}; }
    QString salvaArquivo(const QString&, const QString&, const QString&) override { return {}; }
    QString escolhePasta(const QString&, const QString&) override { return {}; }
    bool escolheImpressora(QPrinter&) override { return false; }
    bool mostraErro(const DadosErro&) override { return false; }
};

// What the two cuts of a kind's lines gave for the lines of an input: how many lines both cut
// and, for each line they cut apart, its number and the fields that differ.
struct CortesComparados {
    int linhas = 0;
    QStringList diferencas;
};

// The bills and groups a bill line is cut in: dates in one year and across New Year (from and
// into a leap year), without an end date or any date, in an expense sheet and out of one.
inline const corte_conta::ContextoLinha ContextosConta[] = {
    {2026, true, 2026, false}, {2026, true, 2026, true}, {2023, true, 2024, true},
    {2024, true, 2025, false}, {2026, true, 0, false},   {0, false, 0, true},
};

// Every line of `bytes` (ended by LF, a CR before it dropped) that the kind's quick cut takes
// (`tipo` "035", "075" or "085"; the other kinds have no quick cut) cut both ways and compared
// field by field.
inline CortesComparados ComparaCortes(const QString& tipo, const QByteArray& bytes) {
    CortesComparados r;
    const bool conta = tipo == QLatin1String("075") || tipo == QLatin1String("085");
    if (!conta && tipo != QLatin1String("035"))
        return r;
    int numero = 0;
    for (qsizetype inicio = 0; inicio < bytes.size();) {
        qsizetype fim = bytes.indexOf('\n', inicio);
        if (fim < 0)
            fim = bytes.size();
        QByteArrayView linha = QByteArrayView(bytes).sliced(inicio, fim - inicio);
        inicio = fim + 1;
        ++numero;
        if (linha.endsWith('\r'))
            linha.chop(1);
        QStringList dif;
        const char* rotulo = "";
        if (conta) {
            if (!campos_conta::LinhaComum(linha))
                continue;
            for (const corte_conta::ContextoLinha& x : ContextosConta) {
                corte_conta::CorteLinha rapida, geral;
                corte_conta::PeriodoVisto visto;
                corte_conta::CortaLinhaComum(linha, x, visto, rapida);
                try {
                    corte_conta::CortaLinha(linha, x, geral, rotulo);
                    dif += corte_conta::CamposDiferentes(rapida, geral);
                } catch (const Erro&) {
                    dif << QStringLiteral("o corte geral recusou %1").arg(QLatin1String(rotulo));
                }
            }
        } else {
            LinhaLida rapida, geral;
            if (!RegrasAtendimento::cortaLinhaComum(linha, rapida))
                continue;
            try {
                RegrasAtendimento::cortaLinha(linha, geral, rotulo);
                dif = CamposDiferentes(linha, rapida, geral);
            } catch (const Erro&) {
                dif << QStringLiteral("o corte geral recusou %1").arg(QLatin1String(rotulo));
            }
        }
        ++r.linhas;
        dif.removeDuplicates();
        if (!dif.isEmpty())
            r.diferencas << QStringLiteral("linha %1: %2").arg(numero).arg(dif.join(QStringLiteral("; ")));
    }
    return r;
}

// The kinds by extension.
inline const QStringList Tipos = {QStringLiteral("025"), QStringLiteral("035"), QStringLiteral("055"),
                                  QStringLiteral("075"), QStringLiteral("085")};

class Bancada {
public:
    // Makes the program folder in a temporary folder and opens the provider's databases; false
    // (with the reason in `erro`) when that failed.
    bool instala(QString& erro) {
        if (!m_tmp.isValid()) {
            erro = QStringLiteral("sem pasta temporária");
            return false;
        }
        defineDialogos(std::make_shared<DialogosAusentes>());
        apoio_bench::InstalaPrestador(m_tmp.path() + QStringLiteral("/programa/"));
        if (!AbreBD()) {
            erro = QStringLiteral("AbreBD falhou");
            return false;
        }
        lNumeroPrestador = 125;
        const QStringList config = {
            "INSERT INTO TipoPrestador (Codigo, Descricao, CGC, CPF, TR25, TR35, TR55, TR75, TR85) "
            "VALUES ('02', 'Hospital', 1, 1, 1, 1, 1, 1, 1)",
            "DELETE FROM Geral WHERE Campo IN ('Validade', 'Sequencia')",
            "INSERT INTO Geral (TR, Campo, Valor) VALUES (25, 'Validade', 100), (35, 'Validade', 100), "
            "(55, 'Validade', 100), (75, 'Sequencia', 52), (85, 'Sequencia', 52)",
            "INSERT INTO ConfigDados (TR, DescrDado, Valor, Descricao, Flag) VALUES "
            "(35, 'HonMtMd', '30303030', '', 1), (55, 'HonMtMd', '30303030', '', 1), "
            "(75, 'MotCobr', '1', 'Alta', 1), (75, 'Auxiliar', '00', '', 1), (75, 'Auxiliar', '02', '', 0), "
            "(75, 'ViasAcesso', '01', '', 1), (75, 'Urgencia', '00', '', 1), "
            "(76, 'HonMtMd', '00000701', '', 1), (77, 'HonMtMd', '32200005', '', 1), "
            "(85, 'MotCobr', '1', 'Alta', 1), (85, 'Auxiliar', '00', '', 1), (85, 'ViasAcesso', '01', '', "
            "1), "
            "(85, 'Urgencia', '00', '', 1), (86, 'HonMtMd', '00000701', '', 1)",
        };
        for (const QString& c : config)
            bdCustomiza.executa(c);
        bdPrestador.executa(QStringLiteral("INSERT INTO CodCID (CodCID) VALUES ('J18'), ('k35')"));
        bdPrestador.executa(QStringLiteral(
            "INSERT INTO AbaPrecSol (CodLabo, CodMedi, CodApre) VALUES ('0012', '34567', '8901')"));
        bdPrestador.executa(
            QStringLiteral("CREATE TABLE IF NOT EXISTS UnidadeMedida (codigoUnidade TEXT(10), "
                           "descricaoUnidade TEXT(50), abreviacaoUnidade TEXT(20))"));
        bdPrestador.executa(QStringLiteral("INSERT INTO UnidadeMedida (codigoUnidade, descricaoUnidade, "
                                           "abreviacaoUnidade) VALUES ('001', 'Ampola', 'AMP')"));
        progresso().carrega();
        m_pasta = m_tmp.path() + QStringLiteral("/arquivos/");
        QDir().mkpath(m_pasta);
        return true;
    }

    // Writes `bytes` as a file of kind `tipo` ("025" … "085") and critiques it in validate-only
    // mode; the result of the run (none when the user gave up in the error window).
    ResultadoCritica critica(const QString& tipo, const QByteArray& bytes) {
        const QString nome = QStringLiteral("SMH00001.") + tipo;
        const QString caminho = m_pasta + nome;
        {
            QFile f(caminho);
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                f.write(bytes);
        }
        // Each run starts from an empty table of findings, as a fresh critique of one file does.
        bdPrestador.executa(QStringLiteral("DELETE FROM Ocorrencia"));
        progresso().carrega();
        progresso().bSomenteCritica = true;
        progresso().bCancel = false;
        if (tipo == QLatin1String("025")) {
            DiscoConsulta d;
            d.NomArq = nome;
            return d.critica(caminho, false);
        }
        if (tipo == QLatin1String("035")) {
            DiscoAtendimentoComplementar d;
            d.NomArq = nome;
            return d.critica(caminho, false);
        }
        if (tipo == QLatin1String("055")) {
            DiscoProntoAtendimento d;
            d.NomArq = nome;
            return d.critica(caminho, false);
        }
        DiscoConta d(tipo == QLatin1String("085") ? 1 : 0);
        d.NomArq = nome;
        d.mes = 10;
        d.ano = QStringLiteral("2026");
        return d.critica(caminho, false);
    }

private:
    QTemporaryDir m_tmp;
    QString m_pasta;
};

} // namespace zub::bancada_critica
