/*
 * Drives one critique of a billing file. A kind (EspecieCritica) supplies the rules and a protocol
 * of flags, and the engine reads the header, then each record, handing designativo records and the
 * lines under them to the kind. Findings are written as occurrence rows, and consecutive clean
 * notes are gathered into ranges that are closed as one row each. Fallible steps are wrapped in
 * passo. The run ends in mode 1 (clean), 2 (inconsistencies) or 3 (refused), committing the rows
 * and, when clean, leaving a marker for the file.
 */
#include "program/arquivos/MotorCritica.h"

#include "program/arquivos/MensagensCritica.h"

#include "plataforma/Dialogos.h"
#include "plataforma/Relogio.h"
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Ocorrencias.h"
#include "program/core/progresso/Progresso.h"

#include <QFile>
#include <cmath>

namespace zub {

void EspecieCritica::cortaCabecalho(MotorCritica& m, QByteArrayView linha, CabecalhoLido& c) {
    // The label is passed by reference, so the engine sees which field was being cut when a
    // conversion fails; contexto reads it back.
    CortaCabecalho(linha, c, m.rotulo());
}

void AchadosCritica::falha(const QString& texto) {
    // houve records that this set of findings had at least one, independently of the engine's own
    // clean flag.
    m_motor.grava(onde, texto, fechaFaixa);
    houve = true;
}

MotorCritica::MotorCritica(EspecieCritica& especie, QString caminho, bool geracao)
    : m_especie(especie), m_prot(especie.protocolo()), m_caminho(std::move(caminho)), m_geracao(geracao),
      m_rotina(QStringLiteral("Critica")), m_hoje(relogio().hoje()), m_progresso(zub::progresso()),
      m_achados(*this) {}

// Fills the error context with the current line (only when the protocol asks) and the field label,
// and always returns false.
bool MotorCritica::contexto() {
    if (m_prot.linhaNoContexto)
        linhaArquivo = DeCp1252(m_linha.toByteArray());
    campoArquivo = QString::fromUtf8(m_rotulo);
    return false;
}

void MotorCritica::grava(const OndeOcorrencia& onde, const QString& texto, bool fecha) {
    const auto escreve = [&] {
        // The pending range is closed inside the same step, so its row is written before the
        // finding.
        if (fecha)
            fechaFaixaSemPasso();
        if (onde.tr)
            m_rows->grava(*onde.tr, onde.folha, onde.nota, onde.notaFinal, onde.referencia, texto);
        else
            m_rows->grava(onde.nota, onde.notaFinal, onde.referencia, texto);
    };
    // The protocol chooses whether the write runs as a step with context or as a simple one.
    if (m_prot.ocorrenciaComContexto)
        passo(escreve);
    else
        passoSimples(escreve);
    // Any finding makes the run unclean, whatever the row count says at the end.
    m_limpo = false;
}

// Writes the range without a step of its own, for callers that are already inside one.
void MotorCritica::fechaFaixaSemPasso() {
    if (m_faixa.tr)
        m_rows->fechaNotas(m_faixa.inicio, m_faixa.fim, *m_faixa.tr);
    else
        m_rows->fechaNotas(m_faixa.inicio, m_faixa.fim);
}

void MotorCritica::fechaFaixa() {
    passo([&] { fechaFaixaSemPasso(); });
}

// Example: with the range at 100 and numero 101, where seguinte(100) is 101, the end becomes 101;
// a following 103 is not seguinte(101), so 100–101 is closed and 103 starts a new range. A note
// with findings only closes the range and never joins it.
void MotorCritica::poeNaFaixa(bool comAchados, const QString& numero, QString (*seguinte)(const QString&)) {
    passo([&] {
        if (comAchados) {
            m_limpo = false;
            fechaFaixaSemPasso();
        } else if (m_faixa.inicio.isEmpty()) {
            m_faixa.inicio = numero;
        } else if (seguinte(m_faixa.fim.isEmpty() ? m_faixa.inicio : m_faixa.fim) == numero) {
            m_faixa.fim = numero;
        } else {
            fechaFaixaSemPasso();
            m_faixa.inicio = numero;
        }
    });
}

void MotorCritica::avanca(qsizetype tamanho) {
    Progresso& p = m_progresso;
    // The byte count is clamped to fit the progress window's 32-bit counter.
    p.Atualiza(qint32(std::min<qsizetype>(tamanho, INT32_MAX)));
    if (m_prot.leituraContada)
        p.Refresh();
    // Cancel surfaces as Cancelado, which executa catches.
    if (p.bCancel)
        throw trabalho::Cancelado{};
    // When reads are counted, every 20th read refreshes the progress window once more and checks
    // Cancel again.
    if (m_prot.leituraContada && ++m_lidas % 20 == 0) {
        p.Atualiza(0);
        if (p.bCancel)
            throw trabalho::Cancelado{};
    }
}

bool MotorCritica::perguntaFim() {
    // Bytes at hand are a line left: nothing to read, nothing that can fail.
    if (m_arquivo->temBytesLidos())
        return false;
    bool fim = false;
    passo([&] { fim = m_arquivo->noFim(); });
    return fim;
}

bool MotorCritica::le() {
    if (m_prot.linhaGuardada) {
        // Read beside the line before, which stays whole at the end of the file.
        bool ha = false;
        passo([&] { ha = m_arquivo->proximaLimpa(m_leitura); });
        if (!ha)
            return false;
        // The swap keeps the new line in m_guardada and hands the old buffer back for the next
        // read.
        m_guardada.swap(m_leitura);
        m_linha = m_guardada;
        avanca(m_guardada.size());
        return true;
    }
    char* dados = nullptr;
    qsizetype tamanho = 0;
    bool ha = false;
    passo([&] { ha = m_arquivo->proximaLimpa(dados, tamanho); });
    if (!ha) {
        m_linha = {};
        return false;
    }
    m_linha = QByteArrayView(dados, tamanho);
    // An empty line moves the progress only when reads are counted.
    if (tamanho > 0 || m_prot.leituraContada)
        avanca(tamanho);
    return true;
}

void MotorCritica::apagaGerado() {
    // Only a file this run generated is deleted; a file that was only being checked stays.
    if (m_geracao)
        QFile::remove(m_caminho);
}

void MotorCritica::interrompe() {
    if (m_arquivo)
        m_arquivo->fecha();
    if (m_prot.fechaConsultasAoParar)
        FechaRecordSet();
}

// Ends the run on the kind's refusal. Resultado3 deletes a generated file and gives mode 3.
// LinhaCancela writes a row with no note, gives mode 2 and cancels. LinhaResultado2 writes a row
// under the kind's tr and gives mode 2 with the inconsistencies message.
void MotorCritica::recusa(const RecusaCritica& r, ResultadoCritica& res) {
    switch (r.forma) {
    case FormaRecusa::Resultado3:
        res.mensagem = r.texto;
        m_arquivo->fecha();
        apagaGerado();
        res.modo = 3;
        passo([&] { m_rows->confirma(); });
        break;
    case FormaRecusa::LinhaCancela:
        passo([&] { m_rows->grava(std::nullopt, std::nullopt, std::nullopt, r.texto); });
        m_arquivo->fecha();
        res.modo = 2;
        passo([&] { m_rows->confirma(); });
        FechaRecordSet();
        m_progresso.bCancel = true;
        res.cancelado = true;
        break;
    case FormaRecusa::LinhaResultado2:
        passo([&] {
            m_rows->grava(m_especie.tr(), std::nullopt, std::nullopt, std::nullopt, std::nullopt, r.texto);
        });
        m_progresso.Hide();
        m_arquivo->fecha();
        passo([&] { m_rows->confirma(); });
        res.modo = 2;
        res.mensagem = MensagemInconsistencias(m_caminho);
        break;
    }
    res.fecharJanela = r.fecharJanela;
    if (!r.aviso.isEmpty())
        MsgBox(r.aviso);
}

// A process-wide hook, empty unless set, called after the sent marks are committed and before the
// marker is created.
std::function<void()>& MotorCritica::AntesDoMarcador() {
    static std::function<void()> f;
    return f;
}

ResultadoCritica MotorCritica::executa() {
    using trabalho::Abandono;
    using trabalho::Cancelado;
    Progresso& p = m_progresso;
    EspecieCritica& k = m_especie;
    ResultadoCritica res;
    try {
        k.inicia(*this);
        // Only this run's outcome may leave a marker.
        passo([&] { RemoveMarcador(m_caminho, k.tipo()); });
        passo([&] { m_arquivo.emplace(m_caminho); });
        p.defineCaption(QStringLiteral("Verificando Arquivo"));
        p.defineMinimo(0);
        p.defineValor(0);
        // An empty file sets no maximum unless the protocol says otherwise.
        if (m_prot.maximoSempre || m_arquivo->tamanho() > 0)
            p.defineMaximo(double(m_arquivo->tamanho()));

        // The header.
        QByteArray cab;
        bool haCabecalho = false;
        passo([&] {
            haCabecalho = m_arquivo->proxima(cab);
            // A missing header is an error only when the protocol requires one; otherwise it reads
            // as an empty line.
            if (!haCabecalho && m_prot.cabecalhoObrigatorio)
                LancaErro(erros::FimDoArquivo, QStringLiteral("o arquivo está vazio"));
        });
        if (!haCabecalho)
            cab.clear();
        m_linha = cab;
        if (!cab.isEmpty())
            LimpaLinha(cab);
        if (haCabecalho || !m_prot.leituraContada)
            avanca(cab.size());
        k.carrega(*this);
        CabecalhoLido lido;
        passo([&] { k.cortaCabecalho(*this, cab, lido); });
        res.notas = lido.notas;
        res.lancamentos = lido.lancamentos;
        passo([&] {
            m_rows.emplace(wsPadrao, bdPrestador, k.arquivoDasOcorrencias(m_caminho), k.tr(), m_hoje);
            m_rows->definePrestador(lido.nomePrest);
            m_rows->esvazia();
        });
        // A refused header ends the run here, before any record is read.
        if (const std::optional<RecusaCritica> r = k.confereCabecalho(*this, lido)) {
            recusa(*r, res);
            return res;
        }

        // The records: each designativo ends the group before it (and its item, unless it
        // continues it); the end of the file or an empty line ends the last.
        qint64 registros = 0;
        bool primeira = true;
        // With fimPerguntado, the end is asked before every read except the first.
        while (primeira || !m_prot.fimPerguntado || !perguntaFim()) {
            if (!le())
                break;
            if (primeira && m_prot.primeiraVaziaEmBranco && m_linha.isEmpty()) {
                // An empty first record is cleaned into one blank.
                m_guardada = " ";
                m_linha = m_guardada;
                avanca(1);
            }
            primeira = false;
            // An empty record ends the reading, as the end of the file does.
            if (m_linha.isEmpty())
                break;
            if (k.ehDesignativo(m_linha)) {
                if (m_prot.fimPerguntado && perguntaFim())
                    break;
                if (m_prot.fimPerguntado || !m_prot.linhaGuardada) {
                    // The designativo outlives the reader's block while its lines are read.
                    if (m_linha.data() != m_guardada.constData()) {
                        CopiaBytes(m_guardada, m_linha);
                        m_linha = m_guardada;
                    }
                }
                // Nothing is closed before the first record.
                if (registros > 0) {
                    k.fimGrupo(*this);
                    if (!k.mesmoItem(m_linha))
                        k.fimItem(*this);
                }
                k.designativo(*this, m_linha);
            } else {
                k.linha(*this, m_linha);
            }
            ++registros;
        }
        if (registros > 0) {
            k.fimGrupo(*this);
            k.fimItem(*this);
        }

        // The end of the file.
        if (!m_prot.linhaGuardada)
            m_linha = {};
        // The protocol chooses whether the kind's end-of-file checks run before or after the
        // progress bar is filled.
        if (m_prot.contagensAntesDoFimDoProgresso)
            k.fimArquivo(*this, lido);
        p.defineValor(p.maximo());
        p.Atualiza(0);
        if (m_prot.cancelaNoFim && p.bCancel)
            throw Cancelado{};
        if (!m_prot.contagensAntesDoFimDoProgresso)
            k.fimArquivo(*this, lido);
        fechaFaixa();
        // Mode 1 needs both no finding in this run and no inconsistency row stored.
        const int modo = m_limpo && m_rows->inconsistencias() == 0 ? 1 : 2;
        m_arquivo->fecha();

        if (modo == 1) {
            if (m_geracao) {
                // The records are marked sent and committed before the marker is written: a
                // kill between the two leaves a whole file without its marker (checked again
                // before it is sent), never a vouched file whose records are not marked.
                res.mensagem = MensagemGerado(m_caminho, k.marcaEnviadas(*this, res, lido));
                passo([&] { m_rows->confirma(); });
                if (AntesDoMarcador())
                    AntesDoMarcador()();
            } else {
                res.mensagem = MensagemSemInconsistencias(m_caminho);
            }
            // A marker is created for a clean check as well as for a clean generation, tied to the
            // file's identity.
            passo([&] { CriaMarcador(m_caminho, k.tipo(), m_arquivo->identidade()); });
        } else {
            res.mensagem = MensagemInconsistencias(m_caminho);
            // Whether a generated file with findings is deleted is the protocol's choice.
            if (m_prot.apagaComAchados)
                apagaGerado();
        }
        // The rows are committed for every outcome.
        passo([&] { m_rows->confirma(); });
        res.modo = modo;
    } catch (const Cancelado&) {
        interrompe();
        return ResultadoCritica::Cancelada();
    } catch (const Abandono&) {
        interrompe();
        // Giving up also sets Cancel, so the progress window ends just as it does on a cancel.
        p.bCancel = true;
        return ResultadoCritica::Cancelada();
    }
    return res;
}

} // namespace zub
