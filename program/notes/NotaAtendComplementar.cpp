/*
 * Defines the complementary-care note kind (record type 35, up to 20 lines, a five-digit number),
 * the header checks in the order OK runs them, and the line dialog's checks, among them those on
 * the attached PDF file. The PDF helpers split a field's text into folder and name and join a bare
 * name to the PDF folder. They also check the name against the folder's files and against what the
 * transmission accepts. LinhaAtendComplementar turns the dialog's fields into the list's sub-items
 * and back. CriticaAtendComplementar runs the line rules through PrimeiraRecusa and returns only
 * the first refusal.
 */
#include "program/notes/NotaAtendComplementar.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Texto.h"
#include "program/core/ArquivoPDFNota.h"
#include "program/core/TextoTransportavel.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Parametrizacao.h"
#include "program/core/rotinas/FuncoesDigitos.h"
#include "program/notes/NotaConsulta.h"

namespace zub {

using namespace campos_consulta;
using namespace campos_nota;

namespace {
// Names of the header's money columns. They are the keys of NotaEmEdicao::valores and of
// TipoNota::valores.
const QString ColunaTotal = QStringLiteral("ValorTotal");
const QString ColunaMatMed = QStringLiteral("ValorMatMed");

QString DoisDigitos(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// A column missing from valores reads as an empty text, which ValorDaCaixa takes as 0.
Centavos ValorNota(const NotaEmEdicao& n, const QString& coluna) {
    return ValorDaCaixa(n.valores.value(coluna));
}
} // namespace

const TipoNota& TipoAtendComplementar() {
    // Built once, on the first call, by the lambda.
    static const TipoNota t = [] {
        TipoNota t;
        t.tr = 35;
        t.tabelaLinhas = QStringLiteral("NotaLan35");
        // LinhaAtendComplementar::colunas produces its sub-items in this same order, so the two
        // must change together. Matricula shows 13 digits and stays empty when Null. TipoSolic and
        // Dia show two digits, with "00" for Null. A stored Quantidade of 0 is shown empty.
        t.colunas = {
            {QStringLiteral("Nome"), TipoColunaNota::Texto},
            {QStringLiteral("Matricula"), TipoColunaNota::Numero, 13, false},
            {QStringLiteral("TipoSolic"), TipoColunaNota::Inteiro, 2, true},
            {QStringLiteral("CodigoSolic"), TipoColunaNota::Inteiro},
            {QStringLiteral("Dia"), TipoColunaNota::Inteiro, 2, true},
            {QStringLiteral("CodigoAtend"), TipoColunaNota::Inteiro},
            {QStringLiteral("Quantidade"), TipoColunaNota::Inteiro, 0, false, true},
            {QStringLiteral("arquivoPDF"), TipoColunaNota::CaminhoPrograma},
        };
        t.limite = 20;
        t.digitosNumero = 5;
        t.pasta = PastaAtendComplementar;
        t.valores = {ColunaTotal, ColunaMatMed};
        return t;
    }();
    return t;
}

// Run in list order, and the first refusal stops the run. Page 0 is the header, page 1 is the
// lines.
const RegrasNota& RegrasAtendComplementar() {
    using R = std::optional<Recusa>;
    const QString& t = TituloAtendComplementar;
    static const RegrasNota r = {
        regras::NaAba(regras::NumeroNaoPositivo(QStringLiteral("1"), Numero,
                                                QStringLiteral("Informe o número da nota."), t),
                      0),
        // The period's own message; the focus stays where it is.
        regras::NaAba(regras::Periodo(QStringLiteral("2"), {}), 0),
        regras::Validade(QStringLiteral("3"), 35, {}, QStringLiteral("Validade do período inválida")),
        regras::DiasDasLinhas(QStringLiteral("4 e 5"), Lista, coluna35::Dia, t,
                              QStringLiteral("Data de atendimento ("), 1),
        {QStringLiteral("6"),
         [t](const NotaEmEdicao& n) -> R {
             // The material amount is checked only when it is above 0. DigitosInteiros rounds
             // first, so 99 999 999 999,50 becomes 100 000 000 000, which has 12 digits and is
             // refused.
             const Centavos m = ValorNota(n, ColunaMatMed);
             if (m > Centavos() && DigitosInteiros(m) > 11)
                 return Recusa::Campo(MatMed, QStringLiteral("Valor não pode ter mais de 11 dígitos."), t,
                                      false)
                     .naAba(0);
             return std::nullopt;
         }},
        {QStringLiteral("7"),
         [t](const NotaEmEdicao& n) -> R {
             // An empty or non-numeric total box reads as 0 and is refused here.
             if (ValorNota(n, ColunaTotal) == Centavos())
                 return Recusa::Campo(TotalNota, QStringLiteral("Informe o valor total da nota."), t, false)
                     .naAba(0);
             return std::nullopt;
         }},
        {QStringLiteral("8"),
         [t](const NotaEmEdicao& n) -> R {
             // Unlike rule 6, this runs without a sign test. A zero total never reaches it,
             // because rule 7 refuses it first.
             if (DigitosInteiros(ValorNota(n, ColunaTotal)) > 11)
                 return Recusa::Campo(TotalNota, QStringLiteral("Valor não pode ter mais de 11 dígitos."), t,
                                      false)
                     .naAba(0);
             return std::nullopt;
         }},
        regras::NaAba(
            regras::SemLinhas(QStringLiteral("9"), Lista, QStringLiteral("Informe os lançamentos."), t), 1),
        {QStringLiteral("10"),
         [t](const NotaEmEdicao& n) -> R {
             // With no material value the rule passes. Otherwise at least one line's code must be
             // in the list that ListaDado gives for type 35.
             if (ValorNota(n, ColunaMatMed) <= Centavos())
                 return std::nullopt;
             const QString lista = ListaDado(35, QStringLiteral("HonMtMd"), 0);
             for (const LinhaNota& l : n.linhas.linhas()) {
                 if (CodigoNaLista(lista, l.colunas.value(coluna35::Codigo)))
                     return std::nullopt;
             }
             Recusa r = Recusa::Campo(
                 MatMed,
                 QStringLiteral(
                     "Código de honorário relacionado ao valor de Material e Medicamentos não informado."),
                 t, false);
             // Still a refusal that stops OK; only the icon differs.
             r.icone = Icone::Informacao;
             return r.naAba(0);
         }},
        {QStringLiteral("11"),
         [t](const NotaEmEdicao& n) -> R {
             // Equal values pass. Material 100,00 against a total of 80,00 is refused.
             if (ValorNota(n, ColunaMatMed) > ValorNota(n, ColunaTotal)) {
                 Recusa r = Recusa::Campo(
                     MatMed,
                     QStringLiteral(
                         "Valor total na nota é inferior ao valor total de material e medicamentos."),
                     t, false);
                 r.icone = Icone::Informacao;
                 return r.naAba(0);
             }
             return std::nullopt;
         }},
        regras::NaAba(
            regras::Duplicada(
                QStringLiteral("12"), 35, MesAno,
                QStringLiteral(
                    "Já existe um atendimento complementar correspondente a este numero, mês e ano."),
                t),
            0),
    };
    return r;
}

// Refuses before ListaLinhas::adiciona would raise on a full list.
Recusas PodeAdicionarLinhaAtendComplementar(const NotaEmEdicao& nota) {
    if (nota.linhas.cheia())
        return {Recusa::Campo(
            Lista,
            QStringLiteral("Você não pode mais adicionar, pois a quantidade máxima de lançamentos atingida."),
            TituloAtendComplementar, false)};
    return {};
}

ArquivoPDF SeparaNomeArquivo(const QString& caminhoTotal) {
    // Only "/" separates, and the folder keeps its slash: "C:/pdf/a.pdf" gives "C:/pdf/" and
    // "a.pdf". Text with no slash gives an empty folder and the whole text as the name.
    const qsizetype i = caminhoTotal.lastIndexOf(QLatin1Char('/'));
    if (i < 0)
        return {QString(), caminhoTotal};
    return {caminhoTotal.left(i + 1), caminhoTotal.mid(i + 1)};
}

ArquivoPDF ArquivoDoCampo(const QString& texto, const QString& pastaPDF) {
    // A text holding "/" is taken as a full path; a bare name is placed in the PDF folder.
    if (texto.contains(QLatin1Char('/')))
        return SeparaNomeArquivo(texto);
    return {pastaPDF, texto};
}

bool NomeArquivoSimples(const QString& nome) {
    // Refusing separators and ".." keeps the chosen name inside the listed folder.
    return !nome.contains(QLatin1Char('/')) && !nome.contains(QLatin1Char('\\')) &&
           !nome.contains(QStringLiteral(".."));
}

std::optional<Recusa> CriticaArquivoPDF(const QString& texto, const QString& pastaPDF) {
    const ArquivoPDF a = ArquivoDoCampo(texto, pastaPDF);
    const auto recusa = [](const QString& m) {
        return Recusa::Campo(NomeArquivo, m, TituloAtendComplementar);
    };
    // An empty path passes: a line need not have a PDF.
    if (a.caminho().isEmpty())
        return std::nullopt;
    // Names split off a path have no "/", so this refusal comes from a "\\" or a "..".
    if (!NomeArquivoSimples(a.nome))
        return recusa(QStringLiteral("Selecione o arquivo na lista."));
    // The name goes into the billing file: it must be written as it is.
    if (auto r = RecusaTextoIntransportavel(NomeArquivo, QStringLiteral("Arquivo PDF"), a.nome)) {
        r->titulo = TituloAtendComplementar;
        return r;
    }
    // A name of only spaces skips the existence check.
    if (!a.nome.trimmed().isEmpty() && AchaArquivo(a.pasta, a.nome).isEmpty())
        return recusa(QStringLiteral("O arquivo não existe em disco."));
    // The length counts folder plus name: a 240-character folder with a 20-character name gives
    // 260 and is refused.
    const qsizetype total = (a.pasta + a.nome).size();
    if (total > 255)
        return recusa(
            QStringLiteral(
                "O caminho do arquivo PDF não pode ter mais do que 255 caracteres. O tamanho atual é %1.")
                .arg(total));
    if (a.nome.size() > 50)
        return recusa(
            QStringLiteral(
                "O nome do arquivo PDF não pode ter mais do que 50 caracteres. O tamanho atual é %1.")
                .arg(a.nome.size()));
    // A text ending in "/" leaves an empty name with a folder, and it passes.
    if (a.nome.isEmpty())
        return std::nullopt;
    // The extension is compared in upper case: "a.Pdf" passes, "a.pdfx" is refused.
    if (a.nome.right(4).toUpper() != QLatin1String(".PDF"))
        return recusa(QStringLiteral("A extensão do arquivo deve ser .pdf"));
    // What the transmission will check, said now: the file in the PDF folder, with its size.
    if (const QString m = ConfereEscolhaPDF(a.nome, pastaPDF); !m.isEmpty())
        return recusa(m);
    return std::nullopt;
}

QStringList ArquivosPDF(const QString& pastaPDF) {
    // A missing folder gives no files, which EscolheArquivoPDF turns into its "no files" message.
    if (!ExistePasta(pastaPDF))
        return {};
    return ListaArquivos(pastaPDF, QStringLiteral("*.pdf"));
}

QString ConfereEscolhaPDF(const QString& nome, const QString& pastaPDF) {
    // Two-digit type, then six-digit number: type 1 and number 42 give "01000042".
    const QString codigo = QStringLiteral("%1%2")
                               .arg(iTipoPrestador, 2, 10, QLatin1Char('0'))
                               .arg(lNumeroPrestador, 6, 10, QLatin1Char('0'));
    // An empty message means the file is accepted.
    return MensagemPDFEscolhido(ConferePDFNota(pastaPDF, nome, LimitePDFNota(codigo)), pastaPDF);
}

EscolhaPDF EscolheArquivoPDF(const QString& pastaPDF, const QStringList& lista, const QString& selecionado) {
    // The result holds either the chosen full path or a message, never both.
    if (lista.isEmpty())
        return {{}, QStringLiteral("Não existem arquivos PDF na pasta selecionada.")};
    if (selecionado.trimmed().isEmpty() || !NomeArquivoSimples(selecionado))
        return {{}, QStringLiteral("Selecione o arquivo na lista.")};
    if (const QString m = ConfereEscolhaPDF(selecionado, pastaPDF); !m.isEmpty())
        return {{}, m};
    return {pastaPDF + selecionado, {}};
}

QStringList LinhaAtendComplementar::colunas(const QString& pastaPDF) const {
    // A quantity reading as 0 leaves the sub-item empty, as the column shows a stored 0. Type and
    // day are padded: "2" becomes "02".
    const int q = static_cast<int>(Val(quantidade));
    return {nome,
            matricula,
            DoisDigitos(static_cast<int>(Val(tipoSolicitante))),
            crmCro,
            DoisDigitos(static_cast<int>(Val(dia))),
            codigo,
            q == 0 ? QString() : QString::number(q),
            ArquivoDoCampo(arquivo, pastaPDF).caminho()};
}

LinhaAtendComplementar LinhaAtendComplementar::De(const LinhaNota& l) {
    const QStringList& c = l.colunas;
    // Reads by the coluna35 positions. value() gives an empty text for a missing position, so a
    // short line yields empty fields.
    return {c.value(coluna35::Nome),       c.value(coluna35::Matricula), c.value(coluna35::TipoSolic),
            c.value(coluna35::CrmCro),     c.value(coluna35::Dia),       c.value(coluna35::Codigo),
            c.value(coluna35::Quantidade), c.value(coluna35::ArquivoPDF)};
}

// The second argument, the PDF folder, is used only by the last rule.
const QList<RegraLinhaAtendComplementar>& RegrasLinhaAtendComplementar() {
    using R = std::optional<Recusa>;
    using L = LinhaAtendComplementar;
    const QString& t = TituloAtendComplementar;
    static const QList<RegraLinhaAtendComplementar> r = {
        {QStringLiteral("nome vazio"),
         [t](const L& l, const QString&) -> R {
             if (l.nome.isEmpty())
                 return Recusa::Campo(Nome, QStringLiteral("Informe o nome."), t, false);
             return std::nullopt;
         }},
        {QStringLiteral("caracteres do nome"),
         [](const L& l, const QString&) -> R { return regras_linha::CaracteresNome(Nome, l.nome); }},
        {QStringLiteral("matrícula vazia"),
         [t](const L& l, const QString&) -> R {
             if (l.matricula.isEmpty())
                 return Recusa::Campo(Matricula, QStringLiteral("Informe a matrícula."), t, false);
             return std::nullopt;
         }},
        {QStringLiteral("matrícula inválida"),
         [t](const L& l, const QString&) -> R {
             return regras_linha::MatriculaInvalida(Matricula, l.matricula, t);
         }},
        {QStringLiteral("dia acima de 31"),
         [t](const L& l, const QString&) -> R {
             // Only the upper bound is checked here. The day against the period is checked by the
             // header's DiasDasLinhas rule.
             if (Val(l.dia) > 31)
                 return Recusa::Campo(Dia, QStringLiteral("Dia inválido."), t);
             return std::nullopt;
         }},
        {QStringLiteral("código vazio"),
         [t](const L& l, const QString&) -> R {
             if (l.codigo.isEmpty())
                 return Recusa::Campo(CodigoAtend, QStringLiteral("Informe o código de atendimento."), t,
                                      false);
             return std::nullopt;
         }},
        {QStringLiteral("dígito do código"),
         [t](const L& l, const QString&) -> R {
             if (!ConfereDigitoMod11(l.codigo, true))
                 return Recusa::Campo(CodigoAtend, QStringLiteral("Código de Atendimento inválido."), t);
             return std::nullopt;
         }},
        {QStringLiteral("quantidade"),
         [t](const L& l, const QString&) -> R {
             // Zero and negative quantities are refused alike.
             if (Val(l.quantidade) <= 0)
                 return Recusa::Campo(Quantidade, QStringLiteral("Informe a quantidade."), t);
             return std::nullopt;
         }},
        {QStringLiteral("tipo de solicitante"),
         [t](const L& l, const QString&) -> R {
             const double v = Val(l.tipoSolicitante);
             // Only 0 and 2 are accepted; any other value, such as 1, is refused.
             if (v != 0 && v != 2)
                 return Recusa::Campo(TipoSolicitante, QStringLiteral("Informe a tipo de solicitante."), t);
             return std::nullopt;
         }},
        {QStringLiteral("CRM/CRO"),
         [t](const L& l, const QString&) -> R {
             if (Val(l.crmCro) <= 0)
                 return Recusa::Campo(CrmCro, QStringLiteral("Informe o CRM/CRO do solicitante."), t);
             return std::nullopt;
         }},
        {QStringLiteral("arquivo PDF"),
         [](const L& l, const QString& pastaPDF) -> R { return CriticaArquivoPDF(l.arquivo, pastaPDF); }},
    };
    return r;
}

// Stops at the first refusal, so the dialog shows one message at a time.
Recusas CriticaAtendComplementar(const LinhaAtendComplementar& linha, const QString& pastaPDF) {
    return PrimeiraRecusa(RegrasLinhaAtendComplementar(), linha, pastaPDF);
}

} // namespace zub
