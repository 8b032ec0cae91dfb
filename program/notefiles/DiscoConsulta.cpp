#include "program/notefiles/DiscoConsulta.h"

#include "plataforma/Dialogos.h"
#include "plataforma/Regional.h"
#include "plataforma/Relogio.h"
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Ocorrencias.h"
#include "program/core/bd/Parametrizacao.h"
#include "program/core/rotinas/FuncoesDatas.h"
#include "program/core/rotinas/FuncoesDigitos.h"
#include "program/notefiles/ArquivoSMH.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cmath>
#include <optional>

namespace zub {

namespace {

const QString Tipo = QStringLiteral("025");
namespace Cab = smh::Cabecalho;
namespace Des025 = smh::Designativo025;
namespace Lan025 = smh::Lancamento025;

using trabalho::Abandono;
using trabalho::Cancelado;
using trabalho::Passo;

QString TresDigitos(qint64 n) {
    return QString::number(n).rightJustified(3, QLatin1Char('0'));
}

} // namespace

// ---------------------------------------------------------------------------------------
// The writer

namespace {

void LinhaConsulta(const Linha& c, NotaEscrita& n) {
    QByteArray r;
    r.reserve(80);
    // Columns by position: Lote, ValorTotal, ValorMatMed, Sequencia, Matricula, Dia, Nome.
    PoeSequenciaMatricula(r, c);
    PoeNumero(r, c.inteiro(5, 0), Lan025::Dia);
    PoeTextoColuna(r, c, 6, Lan025::Nome.largura);
    n.linhas.append(std::move(r));
}

QByteArray DesignativoConsulta(const DiscoNota& d, const ItemDisco& it, const NotaEscrita& n) {
    QByteArray des;
    des.reserve(80);
    des.append("0025");
    PoeNumero(des, n.linhas.size(), Des025::QuantLanc);
    PoeDocumento(des, sCGCPrestador);
    PoeNumero(des, iTipoPrestador, Des025::TipoPrest);
    PoePeriodoNumero(des, d, it, Des025::Numero.largura);
    PoeEmBranco(des, Des025::Filler);
    return des;
}

} // namespace

bool DiscoConsulta::Seleciona(const QString& caminho) {
    static const ModeloEscrita modelo{
        QStringLiteral("SELECT d.Numero, (SELECT COUNT(*) FROM NotaLan25 l WHERE l.Lote = d.Lote AND "
                       "l.Tmp = d.Tmp) AS QuantLanc FROM NotaDes d WHERE d.Tmp = 0 AND d.TR = 25 AND "
                       "d.Mes = ? AND d.Ano = ? AND d.Numero IN (SELECT value FROM json_each(?)) "
                       "ORDER BY d.Numero"),
        QStringLiteral("SELECT l.Lote, d.ValorTotal, d.ValorMatMed, l.Sequencia, l.Matricula, l.Dia, l.Nome, "
                       "d.CtrDatAlt "
                       "FROM NotaDes d JOIN NotaLan25 l ON l.Lote = d.Lote AND l.Tmp = d.Tmp WHERE d.Tmp = 0 "
                       "AND d.TR = 25 AND d.Lote IN (SELECT value FROM json_each(?)) "
                       "ORDER BY l.Lote, l.Tmp, l.Sequencia"),
        Cab::NomePrest025.largura,
        QString(),
        LinhaConsulta,
        DesignativoConsulta,
        QStringLiteral("025"),
    };
    return EscreveNotas(*this, modelo, caminho);
}

// ---------------------------------------------------------------------------------------
// The critique

ResultadoCritica DiscoConsulta::critica(const QString& caminho, bool geracao) {
    Progresso& p = progresso();
    const QString rotina = QStringLiteral("Critica");
    const QString caminhoArq = caminho;
    ResultadoCritica res;

    // Per-run lookups: the validity in years and today.
    const int validade = fValidade(TR, QStringLiteral("Validade"));
    const QDate hoje = relogio().hoje();

    std::optional<LeituraSMH> arquivo;
    std::optional<GravaOcorrencias> rows;
    const auto apagaGerado = [&] {
        if (geracao)
            QFile::remove(caminhoArq);
    };
    const auto interrompe = [&] {
        if (arquivo)
            arquivo->fecha();
        FechaRecordSet();
    };

    try {
        // Only this run's outcome may leave a marker.
        Passo(rotina, [&] { RemoveMarcador(caminhoArq, Tipo); });
        Passo(rotina, [&] { arquivo.emplace(caminhoArq); });
        p.defineCaption(QStringLiteral("Verificando Arquivo"));
        p.defineMinimo(0);
        p.defineValor(0);
        p.defineMaximo(double(arquivo->tamanho()));

        // The header.
        QByteArray linha;
        Passo(rotina, [&] {
            if (!arquivo->proxima(linha))
                linha.clear();
        });
        LimpaLinha(linha);
        p.Atualiza(qint32(linha.size()));
        if (p.bCancel) {
            interrompe();
            return ResultadoCritica::Cancelada();
        }
        QString cgcCabecalho, tipoPrest;
        qint64 notasCab = 0, lancCab = 0;
        Passo(rotina, [&] {
            cgcCabecalho = TextoDoNumero(Corta(linha, Cab::CgcCpf, QStringLiteral("CpfCgcPrest 4,14")));
            tipoPrest = QString::fromLatin1(Corta(linha, Cab::TipoPrest, QStringLiteral("TipoPrest 27,2")));
            notasCab = InteiroEstrito(Corta(linha, Cab::QuantNotas, QStringLiteral("QtNotas 18,4")));
            lancCab = InteiroEstrito(Corta(linha, Cab::QuantLanc, QStringLiteral("QtLancs 22,5")));
            campoArquivo = QStringLiteral("NomePrest");
            // The name is taken as the header's last characters, the width of its field.
            NomePrest = DeCp1252(Direita(linha, Cab::NomePrest025.largura));
            campoArquivo.clear();
        });
        const qint64 notasInformadas = notasCab, lancInformados = lancCab;

        res.notas = notasCab;
        res.lancamentos = lancCab;

        Passo(rotina, [&] {
            rows.emplace(wsPadrao, bdPrestador, NomArq, TR, hoje);
            rows->definePrestador(NomePrest);
            rows->esvazia();
        });

        const auto recusa = [&](const QString& mensagem) {
            res.mensagem = mensagem;
            arquivo->fecha();
            apagaGerado();
            res.modo = 3;
            rows->confirma();
        };
        if (linha.left(3) != "SMH") {
            recusa(QStringLiteral("Cabeçalho do arquivo não é válido."));
            return res;
        }
        bool tipoOk = false;
        Passo(rotina, [&] { tipoOk = ValidaTipo(TR, cgcCabecalho.trimmed(), tipoPrest); });
        if (!tipoOk) {
            recusa(QStringLiteral("O tipo do prestador não é compatível com Documento."));
            return res;
        }

        // The records.
        bool erroRegistro = false;
        QString runIni, runFim;
        qint64 declarada = 0, encontradas = 0;
        int mesNota = 0, anoNota = 0;
        bool primeiraNota = true;
        int ultimaSeq = 0;
        const auto numeroNota = [&] { return qint64(std::trunc(Val(NumeroNota))); };

        const auto gera1 = [&](const QString& msg) {
            rows->fechaNotas(runIni, runFim);
            rows->grava(numeroNota(), std::nullopt, std::nullopt, msg);
            erroRegistro = true;
        };
        const auto gera2 = [&](const QString& msg) {
            rows->grava(numeroNota(), std::nullopt, qint64(ultimaSeq) + 1, msg);
            erroRegistro = true;
        };
        const auto gera3 = [&](const QString& msg) {
            rows->grava(std::nullopt, std::nullopt, std::nullopt, msg);
            erroRegistro = true;
        };
        // The note that ends: its lines against its declared count. A note found wrong here is
        // the last of the pending run when it was clean so far: it leaves the run first, so it
        // is never also listed as closed.
        const auto fechaNota = [&] {
            if (declarada == encontradas)
                return;
            if (!runIni.isEmpty()) {
                const QString ultimo = runFim.isEmpty() ? runIni : runFim;
                if (ultimo == TresDigitos(numeroNota())) {
                    if (runFim.isEmpty())
                        runIni.clear();
                    else {
                        const qint64 anterior = qint64(std::trunc(Val(runFim))) - 1;
                        runFim =
                            anterior == qint64(std::trunc(Val(runIni))) ? QString() : TresDigitos(anterior);
                    }
                }
            }
            gera1(QStringLiteral("A quantidade informada difere da apurada."));
        };
        // Reads and cleans the next line; nothing at the end of the file or at an empty line.
        const auto le = [&]() -> std::optional<QByteArray> {
            std::optional<QByteArray> l(std::in_place);
            bool ha = false;
            Passo(rotina, [&] { ha = arquivo->proxima(*l); });
            if (!ha || l->isEmpty())
                return std::nullopt;
            LimpaLinha(*l);
            p.Atualiza(qint32(l->size()));
            if (p.bCancel)
                throw Cancelado{};
            return l;
        };

        const auto examinaLinha = [&](const QByteArray& l) {
            int seq = 0;
            QDate data;
            QByteArrayView matricula;
            const QByteArrayView v(l);
            // The labels of the error window are put in place only when a field fails.
            const char* rotulo = "";
            Passo(rotina, [&] {
                try {
                    rotulo = "Referencia 0,2";
                    seq = int(InteiroEstrito(Fatia(v, Lan025::Sequencia)));
                    matricula = Fatia(v, Lan025::Matricula);
                    rotulo = "Data 16,2";
                    const qint64 dia = InteiroEstrito(Fatia(v, Lan025::Dia));
                    data = QDate(anoNota, mesNota, int(dia));
                    if (!data.isValid() || dia < 1 || dia > 31)
                        LancaErro(erros::TipoIncompativel, QString::fromLatin1(Corta(l, Lan025::Dia)));
                } catch (...) {
                    campoArquivo = QString::fromLatin1(rotulo);
                    throw;
                }
                if (!campoArquivo.isEmpty())
                    campoArquivo.clear();
            });
            // The name is everything from its start on.
            const QByteArrayView nome =
                v.size() > Lan025::Nome.inicio - 1 ? v.sliced(Lan025::Nome.inicio - 1) : QByteArrayView();
            const auto gera = [&](const QString& msg) { Passo(rotina, [&] { gera2(msg); }); };
            const bool seqForaDeOrdem = geracao ? seq != ultimaSeq + 1 : seq <= ultimaSeq;
            if (seq < 1 || seq > 30 || seqForaDeOrdem)
                gera(QStringLiteral("Referência inválida."));
            QString textoMatricula;
            if (!MatriculaValida(matricula, textoMatricula))
                gera(QStringLiteral("Matrícula ") + textoMatricula + QStringLiteral(" inválida."));
            if (double(data.daysTo(hoje)) / 365.0 > double(validade))
                gera(QStringLiteral("dtData ") + regional().formataData(data) +
                     QStringLiteral(" do período muito antiga."));
            if (CampoEmBranco(nome))
                gera(QStringLiteral("Nome ") + DeCp1252(nome.toByteArray()) + QStringLiteral(" inválido."));
            ++encontradas;
            ultimaSeq = seq;
            --lancCab;
        };

        for (;;) {
            if (erroRegistro) {
                runIni.clear();
                runFim.clear();
                erroRegistro = false;
            }
            std::optional<QByteArray> l = le();
            if (!l)
                break;
            if (Fatia(*l, Des025::Zeros) == QByteArrayView("00")) {
                Passo(rotina, [&] { fechaNota(); });
                const QByteArray& des = *l;
                QString cgcNota;
                Passo(rotina, [&] {
                    declarada = InteiroEstrito(Corta(des, Des025::QuantLanc));
                    encontradas = 0;
                    cgcNota = TextoDoNumero(Corta(des, Des025::CgcCpf));
                    // A month that is not a number is an invalid period, not a failure.
                    mesNota = int(std::trunc(Val(DeCp1252(Corta(des, Des025::Mes)))));
                    anoNota = int(
                        InteiroEstrito(CompletaAno(QString::fromLatin1(Corta(des, Des025::Ano))).toLatin1()));
                    NumeroNota = DeCp1252(Corta(des, Des025::Numero));
                });
                // A designativo on the last line ends the file.
                std::optional<QByteArray> primeira = le();
                if (!primeira)
                    break;
                ultimaSeq = 0;
                --notasCab;
                if (cgcNota != cgcCabecalho)
                    Passo(rotina, [&] { gera1(QStringLiteral("CPF/CGC difere do cabeçalho.")); });
                if (!QDate(anoNota, mesNota, 13).isValid())
                    Passo(rotina, [&] { gera1(QStringLiteral("Período inválido.")); });
                const QString n3 = TresDigitos(numeroNota());
                if (primeiraNota) {
                    runIni = n3;
                    runFim.clear();
                } else if (erroRegistro) {
                    // the run is not touched
                } else if (runIni.isEmpty()) {
                    runIni = n3;
                } else {
                    const QString ultimo = runFim.isEmpty() ? runIni : runFim;
                    if (TresDigitos(qint64(std::trunc(Val(ultimo))) + 1) == NumeroNota)
                        runFim = n3;
                    else {
                        Passo(rotina, [&] { rows->fechaNotas(runIni, runFim); });
                        runIni = n3;
                    }
                }
                primeiraNota = false;
                examinaLinha(*primeira);
            } else {
                examinaLinha(*l);
            }
        }

        // The end of the critique.
        p.defineValor(p.maximo());
        p.Atualiza(0);
        if (erroRegistro) {
            runIni.clear();
            runFim.clear();
        }
        Passo(rotina, [&] { fechaNota(); });
        if (notasCab != 0)
            Passo(rotina,
                  [&] { gera3(QStringLiteral("Número de Notas informado no header difere do apurado.")); });
        if (lancCab != 0)
            Passo(rotina, [&] {
                gera3(QStringLiteral("Total de lançamentos informado no header difere do apurado."));
            });
        const int modo = rows->inconsistencias() > 0 ? 2 : 1;
        arquivo->fecha();
        Passo(rotina, [&] { rows->fechaNotas(runIni, runFim); });

        if (modo == 1) {
            Passo(rotina, [&] { CriaMarcador(caminhoArq, Tipo, arquivo->identidade()); });
            if (geracao) {
                Passo(rotina, [&] {
                    res.enviadas.clear();
                    res.naoMarcadas = MarcaNotasEnviadas(TR, itens, carimbosEscritos, &res.enviadas);
                });
                res.mensagem = MensagemGerado(
                    caminhoArq, QString::number(notasInformadas) + QStringLiteral(" nota(s) e ") +
                                    QString::number(lancInformados) + QStringLiteral(" lançamento(s).") +
                                    AvisoNaoMarcadas(false, res.naoMarcadas));
            } else {
                res.mensagem = MensagemSemInconsistencias(caminhoArq);
            }
        } else {
            res.mensagem = MensagemInconsistencias(caminhoArq);
            apagaGerado();
        }
        Passo(rotina, [&] { rows->confirma(); });
        res.modo = modo;
    } catch (const Cancelado&) {
        interrompe();
        return ResultadoCritica::Cancelada();
    } catch (const Abandono&) {
        interrompe();
        p.bCancel = true;
        return ResultadoCritica::Cancelada();
    }
    return res;
}

} // namespace zub
