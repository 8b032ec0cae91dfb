/*
 * Loads a billing file into temporary tables for its report, or reads it for a summary without
 * loading rows. ImportaArquivo reads the header and picks the kind's rules by extension, notes
 * first, then bills. Inside one transaction it runs apaga, registro on each line, temDados,
 * preparaStaging, ajustaCabecalho and relatorio, then confirms; any failure undoes it all.
 * LeResumo reads the header, checks or asks for the provider's data, then counts designativos,
 * sums their values and takes their period. Both stop at the first empty line, count the rest as
 * unread and advance the shared progress window by bytes through Avanco.
 */
#include "program/reports/RelatorioArquivo.h"

#include "plataforma/Dialogos.h"
#include "program/core/LeituraSMH.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/PragmaTemporario.h"
#include "program/core/progresso/Progresso.h"
#include "program/core/rotinas/FuncoesDigitos.h"
#include "program/core/rotinas/FuncoesTexto.h"
#include "program/folders/ResumoDisquete.h"
#include "program/reports/CamposArquivo.h"
#include "program/reports/Carga.h"

#include <algorithm>

namespace zub::relatorios {
namespace {

// The reports take the provider's name from the header's 35-79, whatever the kind.
constexpr smh::Campo NomeLidoCabecalho = smh::Parte(smh::Cabecalho::NomePrestConta, 0, 45);

// Captions of the message boxes of the load and of the summary.
const QString TituloExterno = QStringLiteral("Relatório de Arquivo Externo");
const QString TituloResumo = QStringLiteral("Resumo de Arquivo Externo");

// Only a line of length zero counts; a line of blanks is data.
bool Vazia(std::string_view l) {
    return l.empty();
}

// The bar advances by the lines' lengths; it is redrawn (and the window's events run) about
// every half percent of the file rather than after every line, which costs more than the
// line's own work in a long file.
class Avanco {
public:
    // A step of 1/200 of the size, at least 1 byte: a file of 1,000,000 bytes redraws every 5,000
    // bytes, while an empty or tiny file redraws after each line.
    explicit Avanco(qint64 tamanho) : m_passo(std::max<qint64>(1, tamanho / 200)) {}
    void soma(std::size_t bytes) {
        m_acumulado += qint64(bytes);
        if (m_acumulado >= m_passo)
            descarrega();
    }
    // Passes the bytes gathered since the last redraw, capped at the 32-bit maximum, and starts
    // counting again; callers run it once more at the end for a remainder below a step.
    void descarrega() {
        if (m_acumulado > 0)
            progresso().Atualiza(qint32(std::min<qint64>(m_acumulado, std::numeric_limits<qint32>::max())));
        m_acumulado = 0;
    }

private:
    qint64 m_passo;
    qint64 m_acumulado = 0;
};

// The lines after the first empty one that are not empty themselves: what the reading left.
qint64 ContaNaoLidas(LeituraSMH& leitor) {
    // Reads to the end of the file without adding these lines to the bar. Example: after the empty
    // line, 'A', '' and 'B' give 2.
    qint64 n = 0;
    while (auto l = leitor.proxima()) {
        if (!Vazia(*l))
            ++n;
    }
    return n;
}

// The bar's range is the file's size in bytes, the same unit Avanco advances it by.
void AbreProgresso(const QString& caption, qint64 tamanho) {
    Progresso& pg = progresso();
    pg.defineCaption(caption);
    pg.defineMinimo(0);
    pg.defineValor(0);
    pg.defineMaximo(double(tamanho));
}

// Does nothing when the window is not loaded; otherwise fills the bar, since lines after the first
// empty one never advanced it.
void FechaProgresso() {
    Progresso& pg = progresso();
    if (!pg.carregado())
        return;
    pg.defineValor(pg.maximo());
    pg.Atualiza(0); // lets the window show its full bar once
    pg.descarrega();
}

// Cuts consecutive slices of the given widths and puts each separator after its slice; a short
// input gives short or empty slices, with the separators still written. Example: 00111222000133
// with the CNPJ widths gives 00.111.222/0001-33.
QString Mascara(const QString& d, std::initializer_list<std::pair<int, const char*>> partes) {
    QString r;
    int pos = 0;
    for (const auto& [n, sep] : partes) {
        r += d.mid(pos, n) + QLatin1String(sep);
        pos += n;
    }
    return r;
}

} // namespace

// Decided by ExtensaoDoCaminho's result, so a '.txt' path in any case is an .035 file; any other
// extension gives Nenhum.
TipoArquivo TipoDoCaminho(const QString& caminho) {
    const QString e = ExtensaoDoCaminho(caminho);
    if (e == QLatin1String(".025"))
        return TipoArquivo::Consulta;
    if (e == QLatin1String(".035"))
        return TipoArquivo::AtendimentoComplementar;
    if (e == QLatin1String(".055"))
        return TipoArquivo::ProntoAtendimento;
    if (e == QLatin1String(".075"))
        return TipoArquivo::ContaHospitalar;
    if (e == QLatin1String(".085"))
        return TipoArquivo::ContaAmbulatorial;
    return TipoArquivo::Nenhum;
}

// The last four characters as they are, except '.TXT' in any case, which gives '.035'.
QString ExtensaoDoCaminho(const QString& caminho) {
    const QString e = caminho.right(4);
    return e.toUpper() == QLatin1String(".TXT") ? QStringLiteral(".035") : e;
}

// The field is filled out to 14 by CompletaZeros. If ConfereCGC accepts those 14 digits it is a
// CNPJ, formatted 2.3.3/4-2; otherwise it is a CPF taken from the last 11 digits, formatted
// 3.3.3-2.
Documento DocumentoDoCabecalho(const QString& campo) {
    Documento d;
    d.digitos14 = CompletaZeros(campo, 14);
    if (ConfereCGC(d.digitos14)) {
        d.rotulo = QStringLiteral("CNPJ");
        d.formatado = Mascara(d.digitos14, {{2, "."}, {3, "."}, {3, "/"}, {4, "-"}, {2, ""}});
    } else {
        d.rotulo = QStringLiteral("CPF");
        d.formatado = Mascara(d.digitos14.right(11), {{3, "."}, {3, "."}, {3, "-"}, {2, ""}});
    }
    return d;
}

// Names are compared without case and the first match wins; an absent name gives a null QString.
QString PedidoRelatorio::formula(const QString& nome) const {
    for (const auto& [n, v] : formulas) {
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return v;
    }
    return {};
}

// The header is read before any transaction, so a failure there ends as Desistiu with nothing
// changed. Lines are counted as read before registro sees them.
ResultadoCarga ImportaArquivo(const QString& caminho) {
    ResultadoCarga r;
    LeituraSMH leitor(caminho);
    AbreProgresso(QStringLiteral("Importando Arquivo"), leitor.tamanho());
    Avanco avanco(leitor.tamanho());

    const QString rotina = QStringLiteral("ImportaDados_Click");
    std::string_view linha;
    // The error window shows the line being read.
    auto comLinha = [&linha](const Erro&) {
        linhaArquivo = Texto(linha);
        return false;
    };

    Cabecalho cab;
    // An empty file leaves `linha` empty: the header fields come out empty and the CNPJ/CPF as
    // '0'.
    if (const auto l = leitor.proxima())
        linha = *l;
    avanco.soma(linha.size());
    if (!Tenta(
            rotina,
            [&] {
                cab.cgc = DigitosLenientes(Trecho(linha, smh::Cabecalho::CgcCpf));
                cab.tipo = Texto(Trecho(linha, smh::Cabecalho::TipoPrest));
                cab.codigo = Texto(Trecho(linha, smh::Cabecalho::CodigoPrest));
                cab.nome = Texto(Trecho(linha, NomeLidoCabecalho));
            },
            comLinha)) {
        FechaProgresso();
        r.fim = FimCarga::Desistiu;
        return r;
    }

    // A kind with neither set of rules, such as Nenhum, ends as SemRegras before the database is
    // touched.
    const TipoArquivo tipo = TipoDoCaminho(caminho);
    std::unique_ptr<Carga> carga = CargaDeNotas(tipo);
    if (!carga)
        carga = CargaDeContas(tipo);
    if (!carga) {
        FechaProgresso();
        r.fim = FimCarga::SemRegras;
        return r;
    }

    // The whole load is one transaction: given up, it leaves the previous rows as they were.
    // It starts by deleting the previous temporary rows and ends by emptying the staging table:
    // the distribution's SQLite zeroes every deleted page by default, which writes a table of a
    // million rows twice more (journal and zeroes). Rows are still erased on the pages the load
    // rewrites; freed pages keep their bytes until reused. The journal covers the load as before.
    const PragmaTemporario apagamento(bdPrestador, "secure_delete", QStringLiteral("FAST"));
    Transacao t(wsPadrao);
    // Every failure from here on ends through this: the transaction is undone, the bar filled and
    // the result marked Desistiu.
    auto desiste = [&] {
        t.desfaz();
        FechaProgresso();
        r.fim = FimCarga::Desistiu;
        return r;
    };
    if (!Tenta(rotina, [&] { carga->apaga(); }))
        return desiste();

    while (const auto l = leitor.proxima()) {
        linha = *l;
        avanco.soma(linha.size());
        // The first empty line ends the load; the non-empty lines after it are only counted.
        if (Vazia(linha)) {
            r.linhasNaoLidas = ContaNaoLidas(leitor);
            break;
        }
        ++r.linhasLidas;
        bool corrompido = false;
        if (!Tenta(
                rotina, [&] { corrompido = !carga->registro(linha); }, comLinha))
            return desiste();
        // A record out of place ends the load without the Tenta error window: the transaction is
        // undone and the user is told the file is corrupt.
        if (corrompido) {
            t.desfaz();
            FechaProgresso();
            MsgBox(QStringLiteral("Arquivo corrompido. Impossível continuar."), Botoes::OK, Icone::Critico,
                   TituloExterno);
            r.fim = FimCarga::Corrompido;
            return r;
        }
    }
    // The file is closed and the bar filled before the database work that follows.
    leitor.fecha();
    avanco.descarrega();
    FechaProgresso();

    bool temDados = false;
    if (!Tenta(rotina, [&] { temDados = carga->temDados(); }))
        return desiste();
    if (!temDados) {
        // The kind's former temporary rows are gone; the staging table keeps its rows.
        if (!Tenta(rotina, [&] { t.confirma(); }))
            return desiste();
        MsgBox(QStringLiteral("Nenhum dado foi carregado para relatório."), Botoes::OK, Icone::Informacao,
               TituloExterno);
        r.fim = FimCarga::SemDados;
        return r;
    }

    // Outside Tenta, so a failure here shows no error window and does not end the load.
    try {
        bdPrestador.executa(QStringLiteral("DELETE FROM %1").arg(carga->tabelaStaging()));
    } catch (const Erro&) {
        // Emptying the staging table is allowed to fail; the fill below still runs.
    }
    if (!Tenta(rotina, [&] { carga->preparaStaging(); }))
        return desiste();
    // Bill kinds swap in the last bill's provider type here, after staging and before the report
    // request is built.
    carga->ajustaCabecalho(cab);
    if (!Tenta(rotina, [&] { r.relatorio = carga->relatorio(cab); }))
        return desiste();
    if (!Tenta(rotina, [&] { t.confirma(); }))
        return desiste();
    // The unread count is added after the commit, as one more formula of the request.
    if (r.linhasNaoLidas > 0)
        r.relatorio.formulas.append({FormulaLinhasNaoLidas, QString::number(r.linhasNaoLidas)});
    r.fim = FimCarga::Carregado;
    return r;
}

// Nothing is loaded. Every failure closes the reader, if it was opened, fills the bar and gives no
// request, as does a cancelled question about the provider.
std::optional<PedidoRelatorio> LeResumo(const QString& caminho, const PedeInfoPrestador& pede) {
    const QString rotina = QStringLiteral("LeDados_Click");
    std::optional<LeituraSMH> leitor;
    std::string_view linha;
    auto comLinha = [&linha](const Erro&) {
        linhaArquivo = Texto(linha);
        return false;
    };
    auto desiste = [&]() -> std::optional<PedidoRelatorio> {
        if (leitor)
            leitor->fecha();
        FechaProgresso();
        return std::nullopt;
    };

    // Opening the file inside Tenta lets an error raised there reach the error window and desiste.
    if (!Tenta(rotina, [&] {
            leitor.emplace(caminho);
            AbreProgresso(QStringLiteral("Lendo Arquivo Externo"), leitor->tamanho());
        }))
        return desiste();
    Avanco avanco(leitor->tamanho());

    if (const auto l = leitor->proxima())
        linha = *l;
    avanco.soma(linha.size());
    Documento doc;
    QString codigo, nome, tipoPrestador;
    qint64 quantNotas = 0, quantRefer = 0;
    // QuantNotas and QuantRefer are strict, so letters there raise 13; the document is padded from
    // the field's text as read, not from its lenient digits.
    if (!Tenta(
            rotina,
            [&] {
                doc = DocumentoDoCabecalho(Texto(Trecho(linha, smh::Cabecalho::CgcCpf)));
                codigo = Texto(Trecho(linha, smh::Cabecalho::CodigoPrest));
                nome = Texto(Trecho(linha, NomeLidoCabecalho));
                tipoPrestador = Texto(Trecho(linha, smh::Cabecalho::TipoPrest));
                quantNotas = Numero(Trecho(linha, smh::Cabecalho::QuantNotas), "QuantNotas");
                quantRefer = Numero(Trecho(linha, smh::Cabecalho::QuantLanc), "QuantRefer");
            },
            comLinha))
        return desiste();
    const QString extensao = ExtensaoDoCaminho(caminho);
    const TipoArquivo tipo = TipoDoCaminho(caminho);

    // The provider's data: asked for when the file is another provider's or they are missing.
    InfoPrestador info;
    bool pergunta = false;
    // `pergunta` starts true and stays so when Prestador has no row, or when its CGC, read as a
    // real, does not match the file's 14 digits. Only a matching row with all four fields filled
    // avoids the question.
    if (!Tenta(rotina, [&] {
            info = {};
            pergunta = true;
            Consulta c = bdPrestador.consulta(QStringLiteral("SELECT * FROM Prestador"));
            if (c.fim())
                return;
            const QString cgc = QString::number(qint64(c.real(QStringLiteral("CGC"), 0)));
            if (CompletaZeros(cgc, 14) != doc.digitos14)
                return;
            info.cidade = c.texto(QStringLiteral("Cidade"), QString());
            info.endereco = c.texto(QStringLiteral("Endereco"), QString());
            info.telefone = c.texto(QStringLiteral("Telefone"), QString());
            info.respInfo = c.texto(QStringLiteral("RespInfo"), QString());
            pergunta = info.cidade.isEmpty() || info.endereco.isEmpty() || info.telefone.isEmpty() ||
                       info.respInfo.isEmpty();
        }))
        return desiste();
    // Without a callback, or when it returns false, the summary is given up.
    if (pergunta && (!pede || !pede(info)))
        return desiste();

    // The notes or bills: counted, summed and their period taken; the last one read wins.
    struct Regra {
        // One kind's caption, its service name and the designativo fields that are summed and read
        // as the period; Consulta has no value field, so its total stays 0.
        TipoArquivo tipo;
        const char* titulo;
        const char* servico;
        smh::Campo valor, mes, ano; // no value: width 0
    };
    using namespace smh;
    static constexpr Regra regras[] = {
        {TipoArquivo::Consulta,
         "Resumo de Consultas Médicas",
         "Consultas Médicas",
         {},
         Designativo025::Mes,
         Designativo025::Ano},
        {TipoArquivo::AtendimentoComplementar, "Resumo de Atendimento Complementar",
         "Serviços Complementares", Designativo035::ValorTotal, Designativo035::Mes, Designativo035::Ano},
        {TipoArquivo::ProntoAtendimento, "Resumo de Pronto Atendimento", "Pronto Atendimento",
         Designativo055::ValorTotal, Designativo055::Mes, Designativo055::Ano},
        {TipoArquivo::ContaHospitalar, "Resumo de Contas Hospitalares", "Contas Hospitalares",
         DesignativoConta::ValorTotal, MesDe(DesignativoConta::DataInicio),
         AnoDe(DesignativoConta::DataInicio)},
        {TipoArquivo::ContaAmbulatorial, "Resumo de Contas Ambulatoriais", "Contas Ambulatoriais",
         DesignativoConta::ValorTotal, MesDe(DesignativoConta::DataInicio),
         AnoDe(DesignativoConta::DataInicio)},
    };
    // The kinds are unique, so at most one matches; for Nenhum it stays null and the lines after
    // the header are not read.
    const Regra* regra = nullptr;
    for (const Regra& g : regras) {
        if (g.tipo == tipo)
            regra = &g;
    }

    qint64 registros = 0, centavos = 0, naoLidas = 0;
    QString periodo;
    if (regra) {
        const bool conta = tipo == TipoArquivo::ContaHospitalar || tipo == TipoArquivo::ContaAmbulatorial;
        const std::string_view marca = tipo == TipoArquivo::ContaHospitalar ? "0075" : "0085";
        while (const auto l = leitor->proxima()) {
            linha = *l;
            avanco.soma(linha.size());
            if (Vazia(linha)) {
                naoLidas = ContaNaoLidas(*leitor);
                break;
            }
            // Bills match Ref and TR together as '0075' or '0085'; note kinds take '00' in the 025
            // layout's Zeros field.
            const bool designativo =
                conta ? Trecho(linha, Ate(DesignativoConta::Ref, DesignativoConta::TR, "RefTR")) == marca
                      : Trecho(linha, Designativo025::Zeros) == "00";
            // Consulta counts every line as a record, while the other kinds count designativos
            // only; only designativos add value and period.
            if (!designativo && tipo != TipoArquivo::Consulta)
                continue;
            ++registros;
            if (!designativo)
                continue;
            if (!Tenta(
                    rotina,
                    [&] {
                        // The total stays in cents and is read strictly, raising 13 when the field
                        // is not digits.
                        if (regra->valor.largura > 0)
                            centavos += Numero(Trecho(linha, regra->valor), "ValorTotal");
                        // The last designativo's period wins: month '07' with year '99' gives
                        // '071999' and with '05' gives '072005', using the same cut at 30 as
                        // AnoDeDoisDigitos.
                        const std::string_view ano = Trecho(linha, regra->ano);
                        periodo = Texto(Trecho(linha, regra->mes)) +
                                  (NumeroLeniente(ano) > 30 ? QStringLiteral("19") : QStringLiteral("20")) +
                                  Texto(ano);
                    },
                    comLinha))
                return desiste();
        }
        // Only a known kind can end here; a file of no kind goes on with zero counts.
        if (registros == 0) {
            leitor->fecha();
            FechaProgresso();
            MsgBox(QStringLiteral("Nenhum dado foi carregado para resumo."), Botoes::OK, Icone::Informacao,
                   TituloResumo);
            return std::nullopt;
        }
    }
    leitor->fecha();
    avanco.descarrega();
    FechaProgresso();

    PedidoRelatorio p;
    p.modelo = QStringLiteral("RelatorioResumo.Rpt");
    p.zoom = 75;
    // A file of no kind keeps the window's own caption.
    QString servico;
    p.legenda = regra ? QString::fromUtf8(regra->titulo) : TituloResumo;
    if (regra)
        servico = QString::fromUtf8(regra->servico);
    QString nomeLimpo = nome;
    TrocaCaracteresInvalidos(nomeLimpo);
    // '071999' gives '07/1999'; an empty period stays empty.
    const QString periodoFormatado =
        periodo.isEmpty() ? QString() : periodo.left(2) + QLatin1Char('/') + periodo.mid(2);
    // ValorTotal goes as a whole number of cents, NomeArquivo is the path's last 12 characters in
    // capitals, and TextoVlTot is a blank for paths ending in 025.
    p.formulas = {
        {QStringLiteral("CodPrestador"), codigo},
        {QStringLiteral("NomePrestador"), nomeLimpo},
        {QStringLiteral("DispCgc"), doc.formatado},
        {QStringLiteral("TipoPrestador"), tipoPrestador},
        {QStringLiteral("NomeArquivo"), caminho.right(12).toUpper()},
        {QStringLiteral("ValorTotal"), QString::number(centavos)},
        {QStringLiteral("DispPeriodo"), periodoFormatado},
        {QStringLiteral("TipoRelat"), QStringLiteral("ZUB - ") + p.legenda},
        {QStringLiteral("QuantNotas"), QString::number(quantNotas)},
        {QStringLiteral("QuantRefer"), QString::number(quantRefer)},
        {QStringLiteral("CPFPrestador"), doc.formatado},
        {QStringLiteral("TextoVlTot"), caminho.endsWith(QLatin1String("025"))
                                           ? QStringLiteral(" ")
                                           : QStringLiteral("Valor Total da Nota")},
        {QStringLiteral("CidadePrest"), info.cidade},
        {QStringLiteral("EnderecoPrest"),
         info.endereco.trimmed() + QStringLiteral(" - ") + info.cidade.trimmed()},
        {QStringLiteral("FonePrest"), info.telefone},
        {QStringLiteral("RespPrest"), info.respInfo},
        {QStringLiteral("TipoServico"), servico},
        {QStringLiteral("NomeCGC"), doc.rotulo},
    };
    if (naoLidas > 0)
        p.formulas.append({FormulaLinhasNaoLidas, QString::number(naoLidas)});
    return p;
}

// Keeps, in their order, the names that ArquivoFaturamentoAceito accepts.
QStringList ArquivosResumiveis(const QStringList& nomes) {
    QStringList r;
    for (const QString& n : nomes) {
        if (ArquivoFaturamentoAceito(n))
            r << n;
    }
    return r;
}

} // namespace zub::relatorios
