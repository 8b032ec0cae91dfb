/*
 * Keeps two lists for a complementary-care billing file: one entry for each line after the header
 * (notes, and exams that point by index to the note above them), and the folder's PDF names sorted
 * without regard to case. carrega fills both, then takes over the PDF names the exam lines already
 * hold. The user's ticks go through marcaExame and marcaPDF, and associaExamesPDF binds every
 * ticked exam to one PDF. An exam's `pdf` is an index into m_pdfs, so it holds only for the list
 * as loaded. GeraArquivoAssociado writes the result through ReescreveArquivoAssociado, which needs
 * m_exames to still match the file line for line.
 */
#include "program/transmission/AssociacaoPDF.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Dialogos.h"
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"
#include "program/transmission/ArquivoNatural.h"
#include "program/transmission/ArquivoTags.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zub {

namespace {

// A complementary-care file: its note records and their lines, read through the record layout.
namespace N = smh::Designativo035;
namespace L = smh::Lancamento035;
// The line as written before its PDF attachment's name.
constexpr int InicioPDF = L::ArquivoPDF.inicio - 1;

// A note line starts with "0035". Every other line after the header is read as an exam.
bool LinhaNota(const QString& l) {
    return l.startsWith(QLatin1String("0035"));
}

// Refusals get an exclamation icon and only an OK button.
void Recusa(const QString& texto) {
    MsgBox(texto, Botoes::OK, Icone::Exclamacao);
}

} // namespace

// Example: "b.pdf", "A.PDF", "a.pdf" becomes "A.PDF", "a.pdf", "b.pdf". The two names equal but
// for case keep their input order because the sort is stable.
void bolha(QStringList& nomes) {
    std::stable_sort(nomes.begin(), nomes.end(),
                     [](const QString& a, const QString& b) { return a.toUpper() < b.toUpper(); });
}

// Resets all state, so loading again starts clean. m_carregando stays true until the names in the
// file are taken over, which lets associaExamesPDF skip its empty-file check for them. Both lists
// must be loaded before carregaAssociacoes looks the names up.
bool AssociacaoPDF::carrega(const QString& caminho, const QString& pastaPDF) {
    m_caminho = caminho;
    m_pastaPDF = pastaPDF;
    m_exames.clear();
    m_pdfs.clear();
    // -1 means nothing is highlighted, and desfazPDFDestacado returns at once on it.
    m_exameDestacado = m_pdfDestacado = -1;
    m_carregando = true;
    carregaListaExames();
    carregaListaPDF();
    const bool segue = carregaAssociacoes();
    m_carregando = false;
    return segue;
}

void AssociacaoPDF::carregaListaExames() {
    const QList<QByteArray> linhas = DivideLinhas(LeArquivo(m_caminho));
    int nota = -1;
    for (qsizetype k = 0; k < linhas.size(); ++k) {
        const QString l = DeCp1252(linhas[k]);
        if (k == 0) {
            m_nomePrestador = FatiaTexto(l, smh::Cabecalho::NomePrestNota).trimmed();
            continue;
        }
        EntradaExame e;
        if (LinhaNota(l)) {
            e.nota = true;
            e.numero = FatiaTexto(l, N::Numero).trimmed();
            e.mes = FatiaTexto(l, N::Mes);
            e.ano = FatiaTexto(l, N::Ano);
            // The index is taken before the append, so it is the note's own position.
            nota = int(m_exames.size());
        } else {
            e.sequencia = FatiaTexto(l, L::Sequencia).trimmed();
            e.matricula = FatiaTexto(l, L::Matricula).trimmed();
            e.dia = FatiaTexto(l, L::Dia).trimmed();
            e.honorario = FatiaTexto(l, L::CodigoAtend).trimmed();
            e.nome = FatiaTexto(l, L::Nome).trimmed();
            e.pdfPendente = FatiaTexto(l, L::ArquivoPDF).trimmed();
            e.pai = nota;
        }
        m_exames << e;
    }
}

// Each listed name is checked again to end in ".pdf", in any case, before it is sorted. Every
// entry starts unticked.
void AssociacaoPDF::carregaListaPDF() {
    QStringList nomes;
    for (const QString& n : ListaArquivos(m_pastaPDF, QStringLiteral("*.pdf")))
        if (n.right(4).compare(QLatin1String(".pdf"), Qt::CaseInsensitive) == 0)
            nomes << n;
    bolha(nomes);
    for (const QString& n : nomes)
        m_pdfs << EntradaPDF{n, false};
}

// For each exam that has a pending name, the name is cleared first so it is taken over at most
// once. It is then matched exactly, case included, against the PDF list.
bool AssociacaoPDF::carregaAssociacoes() {
    for (int i = 0; i < m_exames.size(); ++i) {
        EntradaExame& e = m_exames[i];
        if (e.nota || e.pdfPendente.isEmpty())
            continue;
        const QString nome = e.pdfPendente;
        e.pdfPendente.clear();
        int achado = -1;
        for (int j = 0; j < m_pdfs.size() && achado < 0; ++j)
            if (m_pdfs[j].nome == nome)
                achado = j;
        if (achado >= 0) {
            // The lone tick makes associaExamesPDF bind this exam. On success that call clears the
            // tick.
            e.marcado = true;
            associaExamesPDF(achado);
            continue;
        }
        // Any answer but Yes stops the loading: carrega returns false and later exams' names stay
        // unread.
        if (MsgBox(QStringLiteral("Atenção: O arquivo <") + nome +
                       QStringLiteral("> que está associado com a matricula ") + e.matricula +
                       QStringLiteral(
                           " não foi encontrado na lista de arquivos PDFs. Esta associação será "
                           "desfeita. Você pode clicar no botão 'Cancelar' na janela de associação para "
                           "não salvar o arquivo e verificar porquê o arquivo <") +
                       nome + QStringLiteral("> não aparece na lista. Deseja continuar?"),
                   Botoes::SimNao, Icone::Critico, QStringLiteral("Atenção")) != Resposta::Sim)
            return false;
    }
    return true;
}

QString AssociacaoPDF::numeroPDF(int j) const {
    const qsizetype n = m_pdfs.size();
    // Example: with 9 files, PDF 3 shows "3". With 12 files it shows "03", and with 150 files
    // "003". From 1000 files on the width is 4, and rightJustified never cuts a longer number.
    const int largura = n < 10 ? 0 : n < 100 ? 2 : n < 1000 ? 3 : 4;
    return QString::number(j + 1).rightJustified(largura, QLatin1Char('0'));
}

QString AssociacaoPDF::textoPDF(int j) const {
    return numeroPDF(j) + QStringLiteral(".  ") + m_pdfs[j].nome;
}

QString AssociacaoPDF::textoExame(int i) const {
    const EntradaExame& e = m_exames[i];
    if (e.nota)
        return e.numero + QStringLiteral(" - ") + e.mes + QLatin1Char('/') + e.ano;
    const QString base = e.nome + QStringLiteral(" - ") + e.matricula + QStringLiteral(" Honorário:") +
                         e.honorario + QStringLiteral(" Dia:") + e.dia + QStringLiteral(" Ref:") +
                         e.sequencia;
    // An associated exam is prefixed with its PDF's number, for example "03. ".
    return e.pdf >= 0 ? numeroPDF(e.pdf) + QStringLiteral(". ") + base : base;
}

// Scans every entry. Notes are skipped, and associaExamesPDF never gives a note a PDF.
bool AssociacaoPDF::pdfAssociado(int j) const {
    return std::any_of(m_exames.begin(), m_exames.end(),
                       [j](const EntradaExame& e) { return !e.nota && e.pdf == j; });
}

int AssociacaoPDF::totalExames() const {
    return int(
        std::count_if(m_exames.begin(), m_exames.end(), [](const EntradaExame& e) { return !e.nota; }));
}

int AssociacaoPDF::examesAssociados() const {
    return int(std::count_if(m_exames.begin(), m_exames.end(),
                             [](const EntradaExame& e) { return !e.nota && e.pdf >= 0; }));
}

int AssociacaoPDF::pdfsAssociados() const {
    int n = 0;
    for (int j = 0; j < m_pdfs.size(); ++j)
        n += pdfAssociado(j) ? 1 : 0;
    return n;
}

QString AssociacaoPDF::contadorExames() const {
    return QStringLiteral("Associados: ") + QString::number(examesAssociados()) + QLatin1Char('/') +
           QString::number(totalExames());
}

QString AssociacaoPDF::contadorPDFs() const {
    return QStringLiteral("Associados: ") + QString::number(pdfsAssociados()) + QLatin1Char('/') +
           QString::number(totalPDFs());
}

void AssociacaoPDF::limpaMarcasPDF() {
    for (EntradaPDF& p : m_pdfs)
        p.marcado = false;
}

void AssociacaoPDF::marcaExame(int i, bool marcado, bool mesmaMatricula) {
    // PDF ticks are cleared on every exam tick or untick.
    limpaMarcasPDF();
    m_exameDestacado = i;
    EntradaExame& e = m_exames[i];
    e.marcado = marcado;
    // Unticking clears only this entry. Entries ticked with it in bulk stay ticked.
    if (!marcado)
        return;
    const bool associado = exameAssociado(i);
    // Bulk ticking happens only for an entry not yet associated. A note ticks every note. An exam
    // ticks every free exam of the same matrícula, itself included.
    if (!associado && mesmaMatricula) {
        for (int k = 0; k < m_exames.size(); ++k) {
            EntradaExame& o = m_exames[k];
            if (e.nota ? o.nota : (!o.nota && o.pdf < 0 && o.matricula == e.matricula))
                o.marcado = true;
        }
    }
    if (associado) {
        if (MsgBox(
                QStringLiteral("O exame já está associado a um arquivo PDF. Deseja desfazer a associação?"),
                Botoes::SimNao, Icone::Pergunta) == Resposta::Sim)
            desfazAssociacaoExame(i);
    } else if (e.nota) {
        // exameAssociado is false for any note, so a note always reaches this branch. Its tick
        // stays on, and associaExamesPDF will refuse it later.
        MsgBox(QStringLiteral("Não é possível associar uma nota inteira com um arquivo PDF."));
    }
}

void AssociacaoPDF::marcaPDF(int j, bool marcado) {
    m_pdfDestacado = j;
    m_pdfs[j].marcado = marcado;
    if (!marcado)
        return;
    // A PDF already in use is refused and its tick undone. Extra exams can join it only by being
    // ticked together before the PDF is first chosen.
    if (pdfAssociado(j)) {
        limpaMarcasPDF();
        MsgBox(QStringLiteral(
                   "Não é possível fazer a associação porque este arquivo PDF já está associado com outro "
                   "exame. É possível definir um mesmo arquivo PDF para mais de uma exame, mas você deve "
                   "marcar ao mesmo tempo todos os exames de um mesmo arquivo PDF. Você pode clicar no "
                   "botão 'Desfazer associação' para desfazer a associação deste arquivo PDF com todos "
                   "seus exames."),
               Botoes::OK, Icone::Informacao);
        return;
    }
    // PDF ticks are cleared whether or not the association succeeded. Exam ticks are cleared only
    // on success.
    associaExamesPDF(j);
    limpaMarcasPDF();
}

// The checks run in this order: a ticked note, a ticked exam that already has a PDF, matrículas
// that differ from the first ticked one, nothing ticked, a name too long, an empty file. The first
// refusal shows one message and changes nothing.
bool AssociacaoPDF::associaExamesPDF(int j) {
    QList<int> marcados;
    for (int i = 0; i < m_exames.size(); ++i) {
        if (!m_exames[i].marcado)
            continue;
        if (m_exames[i].nota) {
            Recusa(QStringLiteral("A nota <") + textoExame(i) +
                   QStringLiteral(
                       "> está marcada, porém não é possível associar uma arquivo PDF com uma nota. Você "
                       "deve desmarcar essa nota."));
            return false;
        }
        marcados << i;
    }
    for (int i : marcados) {
        if (m_exames[i].pdf >= 0) {
            Recusa(QStringLiteral(
                "Não é possível fazer a associação, porque algum exame marcado já está associado a "
                "um arquivo PDF. Verifique a lista de Exames."));
            return false;
        }
    }
    // With nothing ticked this loop never runs, so first() is never reached on an empty list.
    for (int i : marcados) {
        if (m_exames[i].matricula != m_exames[marcados.first()].matricula) {
            Recusa(QStringLiteral(
                "Não é possível fazer a associação, porque estão marcados exames com matrículas "
                "diferentes. Verifique a lista de Exames."));
            return false;
        }
    }
    if (marcados.isEmpty()) {
        Recusa(QStringLiteral(
            "Não há exames selecionados para fazer a associação. Verifique a lista de Exames."));
        return false;
    }
    const QString& nome = m_pdfs[j].nome;
    // The PDF column of an exam line is 50 characters wide.
    if (nome.size() > 50) {
        Recusa(QStringLiteral(
            "Não é possível fazer a associação pois o nome do arquivo PDF tem mais do que 50 caracteres."));
        return false;
    }
    // QFileInfo gives size 0 for a file that no longer exists, so a PDF removed since the listing
    // is refused too. The path is the folder text followed directly by the name.
    if (!m_carregando && QFileInfo(m_pastaPDF + nome).size() == 0) {
        Recusa(QStringLiteral(
            "Não é possível fazer a associação pois o arquivo PDF tem tamanho zero (está vazio)."));
        return false;
    }
    for (int i : marcados) {
        m_exames[i].pdf = j;
        m_exames[i].marcado = false;
    }
    return true;
}

// Only the index is cleared. No message is shown and no tick changes.
void AssociacaoPDF::desfazAssociacaoExame(int i) {
    m_exames[i].pdf = -1;
}

// Works on the highlighted PDF, not on ticks. An index out of range is ignored silently.
void AssociacaoPDF::desfazPDFDestacado() {
    const int j = m_pdfDestacado;
    if (j < 0 || j >= m_pdfs.size())
        return;
    if (!pdfAssociado(j)) {
        MsgBox(QStringLiteral("O arquivo selecionado não está associado a nenhum exame."), Botoes::OK,
               Icone::Informacao);
        return;
    }
    if (MsgBox(QStringLiteral("Deseja desfazer a associação dos exames com o arquivo PDF?"), Botoes::SimNao,
               Icone::Pergunta) != Resposta::Sim)
        return;
    for (int i = 0; i < m_exames.size(); ++i)
        if (!m_exames[i].nota && m_exames[i].pdf == j)
            desfazAssociacaoExame(i);
}

void AssociacaoPDF::desmarcaExames() {
    for (EntradaExame& e : m_exames)
        e.marcado = false;
}

bool AssociacaoPDF::GeraArquivoAssociado() {
    if (MsgBox(QStringLiteral("Deseja gerar o arquivo? (o arquivo original '") + pegaNomeArquivo(m_caminho) +
                   QStringLiteral("' será substituído pelo novo)"),
               Botoes::SimNao, Icone::Pergunta) != Resposta::Sim)
        return false;
    // Only access and disk-full errors are shown here. Any other Erro goes up to the caller.
    try {
        if (ReescreveArquivoAssociado(m_caminho, m_exames, m_pdfs))
            return true;
    } catch (const Erro& e) {
        // What stands beside the billing file and keeps it from being rewritten (a folder at the work
        // file's name, a folder that cannot be written) is no fault of the program: told plainly.
        if (e.numero() != erros::AcessoNegado && e.numero() != erros::DiscoCheio)
            throw;
        MsgBox(e.descricao(), Botoes::OK, Icone::Exclamacao);
        return false;
    }
    // This is reached only when the rewrite returned false, that is on a line-count or field
    // mismatch.
    MsgBox(QStringLiteral(
               "A ordem no arquivo txt não corresponde a ordem da lista. Não é possível gerar o arquivo."),
           Botoes::OK, Icone::Critico);
    return false;
}

bool ReescreveArquivoAssociado(const QString& caminho, const QList<EntradaExame>& exames,
                               const QList<EntradaPDF>& pdfs) {
    const QList<QByteArray> linhas = DivideLinhas(LeArquivo(caminho));
    // The file needs one line per entry plus the header. Any other count gives false before
    // anything is written.
    if (linhas.size() != exames.size() + 1)
        return false;
    QByteArray saida;
    for (qsizetype k = 0; k < linhas.size(); ++k) {
        const QString l = DeCp1252(linhas[k]);
        // The header, note lines and lines starting "SMH" in any case are copied unchanged. An
        // "SMH" line still uses up its entry without comparing it.
        if (k == 0 || LinhaNota(l) || l.left(3).toUpper() == QLatin1String("SMH")) {
            saida += linhas[k] + "\r\n";
            continue;
        }
        const EntradaExame& e = exames[k - 1];
        // An entry that is a note, or any of the five trimmed fields differing, gives false. The
        // billing file is then left untouched.
        if (e.nota || FatiaTexto(l, L::Sequencia).trimmed() != e.sequencia ||
            FatiaTexto(l, L::Matricula).trimmed() != e.matricula ||
            FatiaTexto(l, L::Dia).trimmed() != e.dia ||
            FatiaTexto(l, L::CodigoAtend).trimmed() != e.honorario ||
            FatiaTexto(l, L::Nome).trimmed() != e.nome)
            return false;
        // An index outside the PDF list writes blanks, the same as no association.
        const QString pdf = e.pdf >= 0 && e.pdf < pdfs.size() ? pdfs[e.pdf].nome : QString();
        // Example: a 60-character line gets 21 blanks to reach 81 columns, then "a.pdf" and 45
        // blanks. Anything the original line held past its first 81 columns is dropped.
        saida += ParaCp1252(
                     l.left(InicioPDF).leftJustified(InicioPDF, QLatin1Char(' ')) +
                     pdf.left(L::ArquivoPDF.largura).leftJustified(L::ArquivoPDF.largura, QLatin1Char(' '))) +
                 "\r\n";
    }
    // The work file beside the billing file, renamed over it once complete. An earlier one is
    // replaced by a new file of this run: its name goes, never what a link of that name points
    // at, nor another file that shares it; the new file takes the billing file's mode.
    const QString trabalho = QFileInfo(caminho).absolutePath() + QStringLiteral("/auxzub.txt");
    const QByteArray nomeTrabalho = QFile::encodeName(trabalho);
    struct stat original {};
    // stat follows links. Its permission bits are applied to the work file later.
    if (::stat(QFile::encodeName(caminho).constData(), &original) != 0)
        throw Erro(erros::AcessoNegado, QStringLiteral("Não foi possível ler o arquivo ") + caminho);
    const QString comoEstava =
        QStringLiteral(": o arquivo ") + caminho + QStringLiteral(" continua como estava.");
    struct stat noLugar {};
    // lstat does not follow a link. Only a folder is refused. Anything else at the name is
    // unlinked: a link itself, never its target.
    if (::lstat(nomeTrabalho.constData(), &noLugar) == 0 && S_ISDIR(noLugar.st_mode))
        throw Erro(erros::AcessoNegado,
                   QStringLiteral("No lugar do arquivo de trabalho ") + trabalho +
                       QStringLiteral(" há uma pasta, que o programa não apaga") + comoEstava +
                       QStringLiteral(" Mova essa pasta para outro lugar e gere o arquivo "
                                      "de novo."));
    ::unlink(nomeTrabalho.constData());
    // O_EXCL with O_NOFOLLOW fails if anything is still at the name, a link included. The file
    // stays owner-only (0600) until fchmod.
    const int fd =
        ::open(nomeTrabalho.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // errno is saved at once, before the QFile calls can change it.
    const int causa = errno;
    QFile f(trabalho);
    // With AutoCloseHandle, f.close() closes fd. If the QFile fails to take it, fd is closed by
    // hand and the empty file removed. EIO is then reported as the cause.
    if (fd < 0 || !f.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0) {
            ::close(fd);
            ::unlink(nomeTrabalho.constData());
        }
        throw Erro(erros::AcessoNegado, QStringLiteral("Não foi possível criar o arquivo de trabalho ") +
                                            trabalho + QStringLiteral(" (") +
                                            TextoCausa(fd < 0 ? causa : EIO) + QLatin1Char(')') + comoEstava);
    }
    // Each step runs only if the one before succeeded. The mode is set after writing, and fsync
    // makes the contents durable before the rename replaces the original.
    if (f.write(saida) != saida.size() || !f.flush() || ::fchmod(f.handle(), original.st_mode & 07777) != 0 ||
        ::fsync(f.handle()) != 0) {
        f.close();
        ::unlink(nomeTrabalho.constData());
        throw Erro(erros::DiscoCheio, QStringLiteral("Não foi possível gravar o arquivo ") + trabalho);
    }
    f.close();
    // The work file lies in the same folder, so rename replaces the billing file in one step. On
    // failure the work file is removed and the original stays as it was.
    if (std::rename(QFile::encodeName(trabalho).constData(), QFile::encodeName(caminho).constData()) != 0) {
        QFile::remove(trabalho);
        throw Erro(erros::AcessoNegado, QStringLiteral("Não foi possível substituir o arquivo ") + caminho);
    }
    return true;
}

} // namespace zub
