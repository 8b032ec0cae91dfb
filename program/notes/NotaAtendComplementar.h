// Complementary-care notes (record type 35): the kind as the note editing frame describes it,
// with the note's total and material-and-medicine value both typed; the ordered checks of the
// header window's OK and of the line dialog, each with its exact text; the PDF file of a line
// (the exam's result, in the configured PDF folder) with its rules and the picker's choice.
#pragma once

#include "program/notes/EdicaoNota.h"

namespace zub {

inline const QString TituloAtendComplementar = QStringLiteral("Atendimento Complementar");
inline const QString PastaAtendComplementar = QStringLiteral("AtendimentoComplementar");

// NotaLan35 with the list's columns Nome, Matricula, TipoSolic, CodigoSolic, Dia, CodigoAtend,
// Quantidade, arquivoPDF; 20 lines; the number in five digits; ValorTotal and ValorMatMed in
// the header.
const TipoNota& TipoAtendComplementar();
namespace coluna35 {
inline constexpr int Nome = 0;
inline constexpr int Matricula = 1;
inline constexpr int TipoSolic = 2;
inline constexpr int CrmCro = 3;
inline constexpr int Dia = 4;
inline constexpr int Codigo = 5;
inline constexpr int Quantidade = 6;
inline constexpr int ArquivoPDF = 7;
} // namespace coluna35

// The checks of OK, 1 to 12 (the change stamp is checked by the save).
const RegrasNota& RegrasAtendComplementar();
// The refusal of "&Adicionar..." with 20 lines.
Recusas PodeAdicionarLinhaAtendComplementar(const NotaEmEdicao& nota);

// A line's PDF file: its folder (ending in "/", or empty) and its name.
struct ArquivoPDF {
    QString pasta;
    QString nome;
    // What the line stores: folder and name joined, trimmed.
    QString caminho() const { return (pasta + nome).trimmed(); }
};
// Splits a path at its last "/": the folder up to and including it, the name after it; a text
// without "/" is all name.
ArquivoPDF SeparaNomeArquivo(const QString& caminhoTotal);
// The file of the dialog's file field: a path is split, a bare name is taken in `pastaPDF`.
ArquivoPDF ArquivoDoCampo(const QString& texto, const QString& pastaPDF);
// A file name that is only a name: no "/", "\" or "..", so it cannot lead out of its folder.
bool NomeArquivoSimples(const QString& nome);
// The file rules of the line (an empty field passes): the name alone, the file on disk, the
// path's 255 and the name's 50 characters, the ".pdf" extension.
std::optional<Recusa> CriticaArquivoPDF(const QString& texto, const QString& pastaPDF);

// The picker: the PDF files of the folder (names, any case of ".pdf"), and the choice of an
// entry: the field's new text (folder and name), or the refusal that keeps the picker open.
QStringList ArquivosPDF(const QString& pastaPDF);
struct EscolhaPDF {
    QString caminho;
    QString mensagem; // empty when chosen
};
EscolhaPDF EscolheArquivoPDF(const QString& pastaPDF, const QStringList& lista, const QString& selecionado);
// The checks the transmission makes of the PDF `nome` in `pastaPDF` (present, size within the
// current provider's limit, ".pdf"), as the refusal's words; empty when it passes.
QString ConfereEscolhaPDF(const QString& nome, const QString& pastaPDF);

// A complementary-care line as the line dialog holds it (texts as typed).
struct LinhaAtendComplementar {
    QString nome;
    QString matricula;
    QString tipoSolicitante;
    QString crmCro;
    QString dia;
    QString codigo;
    QString quantidade;
    QString arquivo; // the file field

    // The list's values, the file column as folder and name (the folder alone without a file).
    QStringList colunas(const QString& pastaPDF) const;
    static LinhaAtendComplementar De(const LinhaNota& l);
};

struct RegraLinhaAtendComplementar {
    QString nome;
    std::function<std::optional<Recusa>(const LinhaAtendComplementar&, const QString& pastaPDF)> verifica;
};
const QList<RegraLinhaAtendComplementar>& RegrasLinhaAtendComplementar();
Recusas CriticaAtendComplementar(const LinhaAtendComplementar& linha, const QString& pastaPDF);

} // namespace zub
