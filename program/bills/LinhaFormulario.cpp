/*
 * Turns the fields of the fee, expense and service line forms into what the bill's lists hold:
 * position texts, the next free position, the fee-line limit, leaving formats, whole rows, and the
 * write of a row into its list. Positions are written into and read back from a row's first cell,
 * so TextoPosicao and LePosicao must stay inverse, and ProximaPosicao relies on both. The units of
 * measure are read from the provider database.
 */
#include "program/bills/LinhaFormulario.h"

#include "plataforma/Regional.h"
#include "plataforma/Texto.h"
#include "program/core/Centavos.h"
#include "program/core/bd/BancoDados.h"
#include "program/core/bd/Bancos.h"
#include "program/core/rotinas/FuncoesDigitos.h"

#include <cmath>

namespace zub {

namespace {

QString Digitos(qint64 n, int casas) {
    // Pads with zeros to `casas` digits without cutting longer numbers: 7 with two places gives
    // "07", and 123 gives "123".
    return QString::number(n).rightJustified(casas, QLatin1Char('0'));
}

qint64 Inteiro(const QString& s) {
    // Val of the text, rounded to the nearest whole number.
    return qint64(std::llround(Val(s)));
}

// The money of a line: "0" followed by the text, in the settings' symbols; 0 when unreadable.
QString Dinheiro(const QString& texto) {
    // The leading "0" makes an empty text read as zero and a text that starts at its decimal
    // separator read as a fraction; a text that still cannot be read becomes an empty Centavos.
    const std::optional<Centavos> c = Centavos::Le(QStringLiteral("0") + texto.trimmed());
    return (c ? *c : Centavos()).texto();
}

} // namespace

QString TextoPosicao(ListaConta l, const PosicaoLinha& p) {
    // LinhasPorFolha 0 marks a list without sheets, shown by its sequence alone.
    if (LinhasPorFolha(l) == 0)
        return Digitos(p.sequencia, 2);
    return Digitos(p.folha, 2) + QStringLiteral(" - ") + Digitos(p.sequencia, 2);
}

PosicaoLinha LePosicao(ListaConta l, const QString& texto) {
    if (LinhasPorFolha(l) == 0)
        return {0, int(Inteiro(texto))};
    // Inverse of TextoPosicao: "03 - 07" gives sheet 3 from the first two characters and sequence
    // 7 from the last two.
    return {int(Inteiro(texto.left(2))), int(Inteiro(texto.right(2)))};
}

std::optional<PosicaoLinha> PosicaoSeguinte(ListaConta l, const PosicaoLinha& p) {
    // On a list with sheets, a sequence below the sheet's line count moves on within the sheet; at
    // the count, the next sheet starts at sequence 1, unless the sheet is already FolhaMaxima.
    const int porFolha = LinhasPorFolha(l);
    if (porFolha == 0) {
        if (p.sequencia + 1 > SequenciaMaximaHonorarios)
            return std::nullopt;
        return PosicaoLinha{0, p.sequencia + 1};
    }
    if (p.sequencia < porFolha)
        return PosicaoLinha{p.folha, p.sequencia + 1};
    if (p.folha + 1 > FolhaMaxima)
        return std::nullopt;
    return PosicaoLinha{p.folha + 1, 1};
}

std::optional<PosicaoLinha> ProximaPosicao(const ListaLinhasConta& lista) {
    const ListaConta l = lista.tipo();
    // An empty list starts at sequence 1, in sheet 1 when the list has sheets. Otherwise the
    // position follows the last row's, so gaps left by rows removed earlier are not reused.
    if (lista.tamanho() == 0)
        return PosicaoLinha{LinhasPorFolha(l) == 0 ? 0 : 1, 1};
    return PosicaoSeguinte(l, LePosicao(l, lista.linha(lista.tamanho() - 1).celula(0)));
}

int LimiteHonorarios(int sequencia) {
    // A setting of 40 gives 40; 0 or 150 gives 99.
    if (sequencia < 1 || sequencia > SequenciaMaximaHonorarios)
        return SequenciaMaximaHonorarios;
    return sequencia;
}

bool CabeHonorario(int linhas, int limite) {
    // Strict: with a limit of 40, a list of 40 lines takes no more.
    return linhas < limite;
}

QString MensagemMaximoLancamentos(ListaConta l) {
    // The fee form's text ends with a full stop; those of the sheets do not.
    return QStringLiteral("Quantidade máxima de lançamentos atingida.\n\rClique em OK para encerrar") +
           (l == ListaConta::Honorarios ? QStringLiteral(".") : QString());
}

QString TituloMaximoLancamentos(ListaConta l, int iTipo) {
    switch (l) {
    case ListaConta::Honorarios:
        return QStringLiteral("Inclusão de Honorários Profissionais");
    case ListaConta::Despesas:
        // iTipo 1 gives the ambulatory title; every other value gives the hospital one.
        return QStringLiteral("Inclusão de Despesas ") +
               (iTipo == 1 ? QStringLiteral("Ambulatoriais") : QStringLiteral("Hospitalares"));
    case ListaConta::Servicos:
        // Services, and any list value outside the cases, fall through to the services title.
        break;
    }
    return QStringLiteral("Inclusão de Serviços Complementares");
}

bool BrasindiceHabilitado(const QString& codigo) {
    // Compares the code's number, so "00000701" and "701" both open the Brasíndice fields.
    return Val(codigo) == 701;
}

QString FormataCodigoLinha(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return t;
    // "701" becomes "00000701".
    return Digitos(Inteiro(t), 8);
}

QString FormataValorLinha(const QString& texto) {
    if (texto.trimmed().isEmpty())
        return texto;
    // Reads the trimmed text, but answers the untrimmed text when it cannot be read.
    const std::optional<Centavos> c = Centavos::Le(texto.trimmed());
    return c ? c->texto() : texto;
}

int EntradaDoTexto(const QStringList& entradas, const QString& texto) {
    // Compares numbers exactly: "2" chooses the first entry whose leading number is 2, such as
    // "02".
    const double alvo = Val(texto);
    for (int i = 0; i < entradas.size(); ++i)
        if (Val(entradas.at(i)) == alvo)
            return i;
    return -1;
}

QStringList CelulasHonorario(const LinhaHonorario& l, const QString& posicao) {
    return {posicao,
            regional().formataData(l.inicio.data),
            l.dias,
            l.ocorrencias,
            l.codigo,
            FormataCPFCGC(l.cgcCpf),
            l.auxiliar.texto,
            l.viasAcesso.texto,
            Digitos(Inteiro(l.urgencia.texto), 2),
            Dinheiro(l.valor)};
}

QStringList CelulasDespesa(const LinhaDespesa& l, const QString& posicao, qint64 unidade) {
    // The Brasíndice code and the unit are kept for code 701 only; other codes get an empty code
    // and unit 0.
    const bool bi = BrasindiceHabilitado(l.codigo);
    return {posicao,
            regional().formataData(l.inicio.data),
            Digitos(Inteiro(l.codigo), 8),
            l.cgcCpf,
            QString::number(Inteiro(l.dias)),
            QString::number(Inteiro(l.ocorrencias)),
            Dinheiro(l.valor),
            Digitos(Inteiro(l.urgencia.texto), 2),
            bi ? l.brasindice.trimmed().toUpper() : QString(),
            QString::number(bi ? unidade : 0)};
}

QStringList CelulasServico(const LinhaServico& l, const QString& posicao) {
    return {posicao,
            regional().formataData(l.inicio.data),
            l.codigo,
            FormataCPFCGC(l.cgcCpf),
            l.dias,
            l.ocorrencias,
            Dinheiro(l.valor),
            Digitos(Inteiro(l.urgencia.texto), 2)};
}

int GravaLinhaNaLista(ListaLinhasConta& lista, bool inclusao, int i, QStringList celulas) {
    if (inclusao) {
        lista.adiciona(celulas);
        return lista.tamanho() - 1;
    }
    // An edit overwrites cell 0 with the row's current position text, so an edited line never
    // changes place; `i` must be an index of the list.
    celulas[0] = lista.linha(i).celula(0);
    lista.altera(i, celulas);
    return i;
}

QList<CodigoLista> LeUnidadesMedida() {
    QList<CodigoLista> r;
    // Sorted by description; each code is read through Val and rounded.
    auto c = bdPrestador.instantaneo(QStringLiteral(
        "SELECT codigoUnidade, descricaoUnidade FROM UnidadeMedida ORDER BY descricaoUnidade"));
    for (const Linha& l : c)
        r.append({qint64(std::llround(Val(l.texto("codigoUnidade", QString())))),
                  l.texto("descricaoUnidade", QString())});
    return r;
}

} // namespace zub
