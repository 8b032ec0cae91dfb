#include "program/core/Caminhos.h"

#include "comum/LeituraConfiguracao.h"
#include "plataforma/Arquivos.h"
#include "plataforma/Dialogos.h"
#include "plataforma/Texto.h"
#include "program/core/CaminhosInterno.h"
#include "program/core/DicionarioPtBr.h"
#include "program/core/Globais.h"
#include "program/core/LeitorLinhas.h"
#include "program/core/TrataErro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <array>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

namespace zub {
namespace {

const QString kGerenciador = QStringLiteral("gerenciador.txt");
const QString kNaoLocalizado =
    QStringLiteral(" não foi localizado. Entre no menu 'Ferramentas' -> 'Opções' e configure este caminho.");

QString* GlobalDaChave(const QString& chave) {
    static const std::pair<const char*, QString*> mapa[] = {
        {"caminhoBD", &caminhoBD},
        {"caminhoPDF", &caminhoPDF},
        {"caminhoRecursoEletronico", &caminhoRecursoEletronico},
        {"caminhoAuditoria", &caminhoAuditoria},
        {"caminhoNubrixel", &caminhoNubrixel},
        {"contadorNubrixel", &contadorNubrixel},
        {"pastaSMH", &pastaSMH},
        {"pastaBrasindice", &pastaBrasindice},
    };
    for (const auto& [nome, global] : mapa) {
        if (chave == QLatin1String(nome))
            return global;
    }
    return nullptr;
}

// The values of "gerenciador.txt" that are paths (the counter is not). Inside the program
// folder they are written relative to it, so that a moved or restored folder reads its own
// files and never those of the folder it was copied from; older absolute values still read.
bool EhCaminho(const QString& chave) {
    return chave != QLatin1String("contadorNubrixel");
}

QString ParaArquivo(const QString& chave, const QString& valor) {
    return EhCaminho(chave) ? RelativoAoPrograma(valor) : valor;
}

QString DoArquivo(const QString& chave, const QString& valor) {
    return EhCaminho(chave) ? NoPrograma(valor) : valor;
}

// The one message for the lines of "gerenciador.txt" that were refused: the line's own
// message when it is one, else how many and the first of them. A damaged file never floods
// the user with one box per line. Empty when none was.
QString TextoLinhasRecusadas(int recusadas, const QString& primeira, const QString& motivo) {
    if (recusadas <= 1)
        return recusadas == 0 ? QString() : motivo;
    QString linha = primeira;
    if (linha.size() > 200)
        linha = linha.left(200) + QStringLiteral("...");
    return QStringLiteral("%1 linhas do arquivo gerenciador.txt foram recusadas. A primeira delas:")
               .arg(recusadas) +
           QStringLiteral("\r\n") + linha + QStringLiteral("\r\n") + motivo;
}

// The eight globals of the paths file, put back as they were when it goes.
class GlobaisGuardados {
public:
    GlobaisGuardados() {
        for (const QString& chave : ChavesGerenciador())
            m_valores << *GlobalDaChave(chave);
    }
    ~GlobaisGuardados() {
        for (qsizetype i = 0; i < m_valores.size(); ++i)
            *GlobalDaChave(ChavesGerenciador()[i]) = m_valores[i];
    }
    GlobaisGuardados(const GlobaisGuardados&) = delete;
    GlobaisGuardados& operator=(const GlobaisGuardados&) = delete;

private:
    QStringList m_valores;
};

// What a paths file that is no UTF-8 text is written in, as far as its bytes tell: UTF-32 or UTF-16
// by their byte-order mark (`marca` its bytes), UTF-16 without one by a NUL at every other byte (each
// ASCII character has one; `marca` 0). Nothing for any other file.
struct OutraCodificacao {
    QStringConverter::Encoding codificacao;
    int marca;
};

std::optional<OutraCodificacao> CodificacaoNaoUtf8(const QByteArray& conteudo) {
    const auto marca = [&](const char* bytes, int n) { return conteudo.startsWith(QByteArray(bytes, n)); };
    if (marca("\xFF\xFE\0\0", 4))
        return OutraCodificacao{QStringConverter::Utf32LE, 4};
    if (marca("\0\0\xFE\xFF", 4))
        return OutraCodificacao{QStringConverter::Utf32BE, 4};
    if (marca("\xFF\xFE", 2))
        return OutraCodificacao{QStringConverter::Utf16LE, 2};
    if (marca("\xFE\xFF", 2))
        return OutraCodificacao{QStringConverter::Utf16BE, 2};
    qsizetype nulos = 0;
    std::array<qsizetype, 2> porParidade{};
    for (qsizetype i = 0; i < conteudo.size(); ++i) {
        if (conteudo[i] == '\0') {
            ++nulos;
            ++porParidade[size_t(i % 2)];
        }
    }
    if (nulos > 0 && nulos * 2 >= conteudo.size() - 1 && (porParidade[0] == 0 || porParidade[1] == 0))
        return OutraCodificacao{porParidade[0] == 0 ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                                0};
    return std::nullopt;
}

bool EhUtf32(const OutraCodificacao& outra) {
    return outra.codificacao == QStringConverter::Utf32LE || outra.codificacao == QStringConverter::Utf32BE;
}

// What such a file is written in, as its bytes show it: the words that follow "está gravado".
QString ComoEstaGravado(const QByteArray& conteudo, const OutraCodificacao& outra) {
    if (outra.marca == 4)
        return QStringLiteral("em UTF-32 (começa pela marca de ordem de bytes %1)")
            .arg(conteudo.startsWith('\0') ? QStringLiteral("00 00 FE FF") : QStringLiteral("FF FE 00 00"));
    if (outra.marca == 2)
        return QStringLiteral("em UTF-16 (começa pela marca de ordem de bytes %1)")
            .arg(conteudo.startsWith('\xFF') ? QStringLiteral("FF FE") : QStringLiteral("FE FF"));
    return QStringLiteral("em UTF-16 sem marca de ordem de bytes (um byte nulo a cada dois)");
}

} // namespace

// What the counter on disk reads of the paths file (CaminhosInterno.h).

QByteArray LeArquivoDeCaminhos(const QString& caminho) {
    return LeArquivoLimitado(caminho);
}

namespace {

// A line with its byte-order marks at the start left out, and how many there were.
QByteArrayView SemMarcas(QByteArrayView linha, int* marcas = nullptr) {
    int n = 0;
    for (; linha.startsWith(leitor_linhas::MarcaUtf8); ++n)
        linha = linha.sliced(leitor_linhas::MarcaUtf8.size());
    if (marcas)
        *marcas = n;
    return linha;
}

} // namespace

namespace {

// A line's bytes with its byte-order marks at the start and the CR before its end left out.
QByteArrayView SemMarcasNemCr(QByteArrayView linha) {
    linha = SemMarcas(linha);
    if (linha.endsWith('\r'))
        linha.chop(1);
    return linha;
}

// The encoding rule of the table reader over a line, weighed as a source of its own: its bytes and
// the words of its pairs. No other line decides a pair of it: a paths file's lines may come from
// two editors, and by that rule a pair nothing decides is never read in another line's encoding.
CodificacaoLinha PelaRegra(QByteArrayView linha) {
    switch (leitor_linhas::Indicios1252Utf8().decisaoCom(leitor_linhas::IndiciosDe(linha))) {
    case leitor_linhas::Decisao::Utf8:
        return CodificacaoLinha::Utf8;
    case leitor_linhas::Decisao::Cp1252:
        return CodificacaoLinha::Cp1252;
    case leitor_linhas::Decisao::Mista:
    case leitor_linhas::Decisao::Indecisa:
        break;
    }
    return CodificacaoLinha::Duvidosa;
}

// The letters of Portuguese outside ASCII: UTF-8 writes each as 0xC3 and a second byte, which
// Windows-1252 reads as "Ã" and a sign or a letter ("É" is "Ã‰", "Ã" is "Ãƒ", "ã" is "Ã£").
bool LetraPortuguesaDeDoisBytes(char32_t c) {
    return c < 0x100 && QStringView(u"ÀÁÂÃÇÉÊÍÓÔÕÚÜàáâãçéêíóôõúü").contains(QChar(c));
}

// The accented capitals of Portuguese that start a valid UTF-8 pair when a sign follows them in
// Windows-1252 ("É–" is UTF-8's "ɖ"; "Ã" and "Â" are the pairs of Latin-1, weighed above).
bool CapitalQueAbrePar(unsigned char b) {
    return QByteArrayView("\xC7\xC9\xCA\xCD\xD3\xD4\xD5\xDA\xDC").contains(char(b));
}

bool LetraAscii(unsigned char b) {
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

// A line all of whose bytes are UTF-8 as the rule weighs it for the paths file, where one of its
// readings holds what no name of a folder or file holds:
//  - in Windows-1252, a letter of Portuguese read as "Ã" glued before what no text puts after it, any
//    byte but a sign that follows a word ("SÃ‰" of "SÉ", "SÃƒO" of "SÃO", "IRMÃƒ" of "IRMÃ", "SÃ“" of
//    "SÓ"; "IRMÃ”", "IRMÔ" in UTF-8, and "MANHÃ" and a no-break space, "MANHà", are text): weighed as
//    a sign only UTF-8 makes (a symbol of three bytes);
//  - in UTF-8, a letter of Latin Extended, of the phonetic alphabet or of another script (from U+01C0
//    on) glued after a Latin letter, where Windows-1252 reads an accented capital of Portuguese
//    closing the word before a sign that follows it ("JOSɖFILIAL" of "JOSÉ–FILIAL", "PӠ" of "PÓ" and
//    a no-break space): weighed as a byte that is no UTF-8 (the capital, and "-" for the sign).
// Each is then one sign of its encoding among the line's others, which the rule weighs as it weighs
// every sign: the line's other pairs follow it, unless their bytes or words say the other encoding.
// `ambas`: both kinds stand in the line, and neither reading is a name.
QByteArray PesadaComoNome(QByteArrayView linha, bool* ambas) {
    bool semNomeCp1252 = false, semNomeUtf8 = false;
    if (leitor_linhas::PrimeiroNaoUtf8(linha) >= 0) {
        *ambas = false;
        return linha.toByteArray();
    }
    QByteArray pesada;
    const auto* inicio = reinterpret_cast<const unsigned char*>(linha.data());
    const auto* fim = inicio + linha.size();
    const unsigned char* feito = inicio;
    for (const unsigned char* p = leitor_linhas::ProximoNaoAscii(inicio, inicio, fim); p < fim;) {
        const int n = std::max(leitor_linhas::SequenciaUtf8(p, fim), 1);
        const bool sinal = n == 2 && leitor_linhas::SinalDepoisDePalavra(p[1]);
        const bool cp1252 =
            n == 2 && LetraPortuguesaDeDoisBytes(leitor_linhas::CaractereUtf8(p, n)) && !sinal;
        const bool utf8 = sinal && CapitalQueAbrePar(p[0]) && p > inicio && LetraAscii(p[-1]);
        if (cp1252 || utf8) {
            pesada.append(reinterpret_cast<const char*>(feito), p - feito);
            pesada.append(cp1252 ? QByteArrayView("\xE2\x82\xAC")
                                 : QByteArrayView(QByteArray(1, char(p[0])) + '-'));
            feito = p + n;
        }
        semNomeCp1252 = semNomeCp1252 || cp1252;
        semNomeUtf8 = semNomeUtf8 || utf8;
        p = leitor_linhas::ProximoNaoAscii(inicio, p + n, fim);
    }
    pesada.append(reinterpret_cast<const char*>(feito), fim - feito);
    *ambas = semNomeCp1252 && semNomeUtf8;
    return pesada;
}

} // namespace

CodificacaoLinha ComoEstaGravadaALinha(QByteArrayView linha) {
    bool ambas = false;
    const QByteArray pesada = PesadaComoNome(SemMarcasNemCr(linha), &ambas);
    if (ambas)
        return CodificacaoLinha::Duvidosa;
    CodificacaoLinha pelosBytes;
    bool palavras = false;
    {
        const leitor_linhas::SemPalavras semPalavras;
        pelosBytes = PelaRegra(pesada);
        palavras = semPalavras.pedidas() > 0;
    }
    if (pelosBytes != CodificacaoLinha::Duvidosa)
        return pelosBytes;
    return palavras ? PelaRegra(pesada) : CodificacaoLinha::Duvidosa;
}

bool PalavrasPesariamALinha(QByteArrayView linha) {
    bool ambas = false;
    const QByteArray pesada = PesadaComoNome(SemMarcasNemCr(linha), &ambas);
    const leitor_linhas::SemPalavras semPalavras;
    PelaRegra(pesada);
    return !ambas && semPalavras.pedidas() > 0;
}

QString TextoDaLinha(QByteArrayView linha, bool emUtf8) {
    if (emUtf8 || ComoEstaGravadaALinha(linha) != CodificacaoLinha::Cp1252)
        return TextoDeUtf8(linha);
    int marcas = 0;
    const QByteArrayView resto = SemMarcas(linha, &marcas);
    return QString(marcas, QChar(0xFEFF)) + DeCp1252(resto.toByteArray());
}

bool EscritoPeloPrograma(const QByteArray& conteudo) {
    return !conteudo.isEmpty() && leitor_linhas::PrimeiroNaoUtf8(conteudo) < 0 && ConteudoDoSelo(conteudo);
}

QString ArquivoGerenciador() {
    const QString exato = caminhoAplicacao + kGerenciador;
    struct stat st {};
    if (::lstat(QFile::encodeName(exato).constData(), &st) == 0)
        return exato;
    const QStringList outros = NomesEmOutraCaixa(caminhoAplicacao, kGerenciador);
    return outros.isEmpty() ? exato : caminhoAplicacao + outros.first();
}

QByteArray ComFimDeLinhaLF(const QByteArray& conteudo) {
    if (conteudo.contains('\n') || !conteudo.contains('\r'))
        return conteudo;
    return QByteArray(conteudo).replace('\r', '\n');
}

bool PastaNoLugarGerenciador() {
    struct stat st {};
    return ::lstat(QFile::encodeName(caminhoAplicacao + kGerenciador).constData(), &st) == 0 &&
           S_ISDIR(st.st_mode);
}

void ConfereLugarGerenciador(int numero) {
    if (PastaNoLugarGerenciador())
        throw Erro(numero,
                   QStringLiteral("No lugar do arquivo de caminhos ") + caminhoAplicacao + kGerenciador +
                       QStringLiteral(" há uma pasta: os caminhos e o contador de transmissões não podem "
                                      "ser lidos nem gravados. Mova essa pasta para fora da pasta do "
                                      "programa; nada foi gravado, e nenhum arquivo foi transmitido."));
}

QString LinhaCitada(const QString& linha) {
    QString l;
    for (const QChar c : linha)
        l += c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ? QLatin1Char(' ')
                                                                                         : c;
    return l.size() > 80 ? l.left(80) + QStringLiteral("...") : l;
}

QString BytesQueNaoSaoTexto(const QByteArray& conteudo) {
    if (const std::optional<OutraCodificacao> outra = CodificacaoNaoUtf8(conteudo))
        return QStringLiteral("o arquivo está gravado ") + ComoEstaGravado(conteudo, *outra) +
               QStringLiteral(
                   ": abra-o em um editor de texto e grave-o de novo em UTF-8 (sem marca de ordem de bytes)");
    const qsizetype primeiro = conteudo.indexOf('\0');
    if (primeiro < 0)
        return {};
    const qsizetype nulos = conteudo.count('\0');
    const qsizetype inicioLinha = conteudo.lastIndexOf('\n', primeiro) + 1;
    const QString antes =
        LinhaCitada(TextoDeUtf8(QByteArrayView(conteudo).sliced(inicioLinha, primeiro - inicioLinha)));
    return (nulos == 1 ? QStringLiteral("o arquivo tem um byte nulo (NUL)")
                       : QStringLiteral("o arquivo tem %1 bytes nulos (NUL); o primeiro").arg(nulos)) +
           QStringLiteral(" na linha %1, coluna %2 (byte %3 do arquivo)")
               .arg(conteudo.left(primeiro).count('\n') + 1)
               .arg(primeiro - inicioLinha + 1)
               .arg(primeiro + 1) +
           (antes.isEmpty() ? QString()
                            : QStringLiteral(", logo depois de «") + antes + QStringLiteral("»")) +
           QStringLiteral(": abra-o em um editor de texto e apague ") +
           (nulos == 1 ? QStringLiteral("esse byte") : QStringLiteral("esses bytes"));
}

namespace {

// The first line of an older path file; a file without any line is an error (a read past
// the end of the file).
QString PrimeiraLinha(const QString& caminho) {
    const auto linhas = DivideLinhas(LeArquivoDeCaminhos(caminho));
    if (linhas.isEmpty())
        throw Erro(erros::FimDoArquivo, QStringLiteral("Entrada além do fim do arquivo: ") + caminho);
    return QString::fromUtf8(linhas.first());
}

struct PastaTrabalho {
    QString* caminho;
    const char* mensagem;
};

// The folders that CarregaCaminhos creates, in order, with the message for each one.
const PastaTrabalho kPastas[] = {
    {&caminhoPDF, "O caminho dos arquivos PDF: "},
    {&caminhoRecursoEletronico, "O caminho dos arquivos PDF para Recurso Eletrônico de Notas: "},
    {&caminhoAuditoria, "O caminho dos arquivos PDF para auditoria de notas: "},
    {&pastaSMH, "O caminho dos arquivos SMH: "},
};

// After an error: the first of the four folders that does not exist is reported and ends
// the routine. True when one was reported.
bool RelataPastaFaltando() {
    for (const auto& p : kPastas) {
        if (!ExistePasta(*p.caminho)) {
            MsgBox(QString::fromUtf8(p.mensagem) + *p.caminho + kNaoLocalizado, Botoes::OK, Icone::Critico);
            return true;
        }
    }
    return false;
}

// A step of CarregaCaminhos: on an error a missing folder is reported, else the error window.
template <class F> bool PassoGerenciador(F&& passo) {
    return Tenta(QStringLiteral("gerenciador"), std::forward<F>(passo),
                 [](const Erro&) { return RelataPastaFaltando(); });
}

// A step that reads an older file: one that is not a regular file (a folder, a FIFO, a device)
// or that cannot be read is told as what it is, never waited on; the folders are not to blame.
template <class F> bool PassoArquivoAntigo(F&& passo) {
    return Tenta(QStringLiteral("gerenciador"), std::forward<F>(passo), [](const Erro& e) {
        if (e.numero() != erros::AcessoNegado)
            return RelataPastaFaltando();
        MsgBox(e.descricao(), Botoes::OK, Icone::Critico);
        return true;
    });
}

// How a paths file reads as a whole. It is read line by line, in the encoding its bytes tell
// (CodificacaoNaoUtf8, else each line UTF-8 or Windows-1252: TextoDaLinha). A line is readable when it holds
// something besides blanks and byte-order marks, and all of it is text: no NUL or other control character
// (tabs and the CR before the line break are blanks), and no bytes that are no text in that encoding. A file
// with no readable line says nothing of the paths: it holds nothing but blanks (Vazio), or the bytes a power
// cut, a crashed editor or a copy cut short leave (NULs where the text was, the length kept; bytes
// of no text), alone or among blank lines (SemLinhaLegivel). A UTF-8 file with a readable line, even
// one, is read as it always was: its other lines refused one by one and told in one message (but for
// one with NULs where its text was, one in another encoding, or one with lines in Windows-1252:
// ExameGerenciador).
enum class LeituraArquivo { Legivel, Vazio, SemLinhaLegivel };

// Each line of `texto`, whose lines end in LF, with its number from 1 (the text after the last LF is
// a line too).
template <class F> void CadaLinha(const QByteArray& texto, F&& porLinha) {
    qsizetype inicio = 0;
    for (qsizetype numero = 1;; ++numero) {
        const qsizetype fim = texto.indexOf('\n', inicio);
        porLinha(numero, QByteArrayView(texto).sliced(inicio, (fim < 0 ? texto.size() : fim) - inicio));
        if (fim < 0)
            return;
        inicio = fim + 1;
    }
}

// The text of a paths file in the encoding its bytes tell, its lines ended by LF (ComFimDeLinhaLF):
// UTF-16 or UTF-32 (its byte-order mark left out), where what is no text (a unit cut short) reads as
// U+FFFD; else each line as TextoDaLinha reads it (a Duvidosa line with U+FFFD; `emUtf8`: the program's
// own file, unweighed).
QString TextoDoArquivo(const QByteArray& conteudo, bool emUtf8) {
    const std::optional<OutraCodificacao> outra = CodificacaoNaoUtf8(conteudo);
    if (!outra) {
        QString texto;
        CadaLinha(ComFimDeLinhaLF(conteudo), [&](qsizetype numero, QByteArrayView linha) {
            if (numero > 1)
                texto += QLatin1Char('\n');
            texto += TextoDaLinha(linha, emUtf8);
        });
        return texto;
    }
    const QByteArrayView bytes = QByteArrayView(conteudo).sliced(outra->marca);
    QStringDecoder decodifica(outra->codificacao, QStringDecoder::Flag::Stateless);
    QString texto = decodifica.decode(bytes);
    // A unit cut short (a lone NUL byte) is no text either.
    if (decodifica.hasError() || bytes.size() % (EhUtf32(*outra) ? 4 : 2) != 0)
        texto += QChar(QChar::ReplacementCharacter);
    if (!texto.contains(QLatin1Char('\n')))
        texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return texto;
}

enum class Linha { Branca, Legivel, NaoTexto };

Linha ComoELinha(QStringView linha) {
    bool letras = false;
    for (const QChar c : linha) {
        if (c.isSpace() || c == QChar(0xFEFF))
            continue;
        if (CaractereDeControle(c.unicode()) || c == QChar::ReplacementCharacter || c.isSurrogate())
            return Linha::NaoTexto;
        letras = true;
    }
    return letras ? Linha::Legivel : Linha::Branca;
}

LeituraArquivo ComoSeLe(const QByteArray& conteudo, bool emUtf8 = false) {
    bool algo = false;
    const QString texto = TextoDoArquivo(conteudo, emUtf8);
    for (const QStringView linha : QStringView(texto).split(u'\n')) {
        const Linha l = ComoELinha(linha);
        if (l == Linha::Legivel)
            return LeituraArquivo::Legivel;
        algo = algo || l == Linha::NaoTexto;
    }
    return algo ? LeituraArquivo::SemLinhaLegivel : LeituraArquivo::Vazio;
}

// What stands in the place of the paths file, and how it reads. Besides what ComoSeLe tells of its
// bytes: NUL bytes in a UTF-8 file, where the text was (FimZerado: a power cut keeps the length and
// leaves NULs where the last blocks were; NulosNoMeio: NULs elsewhere), whose lines without a NUL are
// read and the rest made again; a readable file in another encoding (UTF-16 or UTF-32, as a Windows
// editor saves "Unicode": `gravadoEm`), whose lines that are text in it are read; a file with lines in
// Windows-1252 or lines that read both ways (EmWindows1252), whose lines are read each in its own
// encoding (one that reads both ways left out); what cannot be read at all
// (NaoLido: a folder, a FIFO, a socket or a device, a link to nothing, a file of more than a megabyte, one
// the program's user may not read), never waited on; and a link to a file, read through it (`link`: where it
// leads).
struct ExameGerenciador {
    QString arquivo; // empty: nothing there
    LeituraArquivo leitura = LeituraArquivo::Legivel;
    bool fimZerado = false;
    bool nulosNoMeio = false;
    bool naoLido = false;
    // NaoLido: what is wrong with it, a sentence that follows "O arquivo <name> ".
    QString motivo;
    bool pasta = false; // a folder: never moved, never written over nor into
    QString link;       // a link to a file: its target as the link holds it
    // Another encoding: what it is written in (the words after "está gravado"), and its name.
    QString gravadoEm, nomeCodificacao;
    // A file of lines in UTF-8 and in Windows-1252 (EmWindows1252): the numbers of the lines in
    // Windows-1252, and the lines whose encoding cannot be told (Duvidosa), with their two readings.
    QList<qsizetype> linhasCp1252;
    struct LinhaDuvidosa {
        qsizetype numero;
        QString emCp1252, mista;
        bool naoUtf8; // it holds bytes that are no UTF-8; else all of it reads both ways
        // Words would have told its encoding, and the spelling dictionary is not installed.
        bool semDicionario;
        // The folder each reading names is there (PastasDasLeituras).
        bool pastaUtf8 = false, pastaCp1252 = false;
    };
    // Where the lines beyond ASCII that the rule decides are all in one encoding: its name, told
    // beside the lines that read both ways (empty where they are in both, or there are none).
    QString restoEm;
    QList<LinhaDuvidosa> duvidosas;
    // The file's bytes, where they are text read line by line (not the program's own file).
    QByteArray conteudo;
    // FimZerado and NulosNoMeio: the lines that hold no NUL (the line the NULs cut is lost with them);
    // where the first NUL lies (line and byte, from 1) and how many there are. Another encoding, or
    // lines in Windows-1252: the lines that are text, each in its encoding, in UTF-8 (a Duvidosa line
    // left out).
    QByteArray linhasLidas;
    qsizetype linhaNula = 0, byteNulo = 0, nulos = 0;
};

QString LeituraMista(QByteArrayView linha);

// What the disk holds of the two readings of a line all of whose bytes are UTF-8 and that reads as
// two texts, of a folder's key: the line in each reading, and whether the folder each names is there
// (through a link too: the clerk's folder may be one). The disk never tells how a line is read (a
// folder of the reading the clerk did not write may be one an earlier version or another tool made
// from the same bytes): it is told beside the reading, so that the clerk can act. Nothing for the
// database's line: a file standing under either reading says nothing of what the clerk wrote.
struct PastasDasLeituras {
    QString emUtf8, emCp1252;
    bool utf8 = false, cp1252 = false;
};

std::optional<PastasDasLeituras> PastasDasLeiturasDe(QByteArrayView linha) {
    linha = SemMarcasNemCr(linha);
    if (leitor_linhas::PrimeiroNaoUtf8(linha) >= 0)
        return std::nullopt;
    PastasDasLeituras r{TextoDeUtf8(linha), DeCp1252(linha.toByteArray())};
    // The keys are ASCII: the "=" stands at the same place in both.
    const qsizetype igual = r.emUtf8.indexOf(QLatin1Char('='));
    if (r.emUtf8 == r.emCp1252 || igual < 0)
        return std::nullopt;
    const QString chave = r.emUtf8.left(igual);
    if (!GlobalDaChave(chave) || !EhCaminho(chave) || chave == QLatin1String("caminhoBD"))
        return std::nullopt;
    const auto existe = [&](const QString& leitura) {
        const QString valor = leitura.mid(igual + 1);
        struct stat st {};
        // A NUL would cut the name short.
        return !valor.isEmpty() && !valor.contains(QChar(0)) &&
               ::stat(QFile::encodeName(DoArquivo(chave, valor)).constData(), &st) == 0 &&
               S_ISDIR(st.st_mode);
    };
    r.utf8 = existe(r.emUtf8);
    r.cp1252 = existe(r.emCp1252);
    return r;
}

// The lines of a paths file read in one encoding whose folder is not there while the folder of
// their other reading is, each quoted both ways: the sentences told of the file, empty where none is.
QString PastaSoDaOutraLeitura(const QByteArray& conteudo) {
    QString texto;
    CadaLinha(ComFimDeLinhaLF(conteudo), [&](qsizetype numero, QByteArrayView linha) {
        const CodificacaoLinha c = ComoEstaGravadaALinha(linha);
        if (c == CodificacaoLinha::Duvidosa)
            return;
        const std::optional<PastasDasLeituras> p = PastasDasLeiturasDe(linha);
        const bool utf8 = c == CodificacaoLinha::Utf8;
        if (!p || (utf8 ? p->utf8 : p->cp1252) || !(utf8 ? p->cp1252 : p->utf8))
            return;
        const QString u = QStringLiteral("UTF-8"), w = QStringLiteral("Windows-1252");
        texto +=
            QStringLiteral(" A linha %1 foi lida como está gravada, em %2: «").arg(numero).arg(utf8 ? u : w) +
            LinhaCitada(utf8 ? p->emUtf8 : p->emCp1252) +
            QStringLiteral("»; a pasta que ela nomeia não existe. Os mesmos bytes lidos em %1 dizem «")
                .arg(utf8 ? w : u) +
            LinhaCitada(utf8 ? p->emCp1252 : p->emUtf8) +
            QStringLiteral("», e essa pasta existe (feita talvez por uma versão anterior do programa ou "
                           "por outro programa a partir dos mesmos bytes): se os arquivos estão nela, "
                           "mova-os para a pasta da linha, ou escolha a pasta em 'Ferramentas' -> "
                           "'Opções'.");
    });
    return texto;
}

// A line that reads both ways (Duvidosa), with its two readings, for the box.
ExameGerenciador::LinhaDuvidosa LinhaQueSeLeDeDuasFormas(qsizetype numero, QByteArrayView linha) {
    const QByteArrayView semFim = linha.endsWith('\r') ? linha.chopped(1) : linha;
    // Its words were looked up already, where they would be (the dictionary loaded, or found
    // missing, then): asking again whether it is installed waits for nothing.
    ExameGerenciador::LinhaDuvidosa d{numero, DeCp1252(SemMarcas(semFim).toByteArray()), LeituraMista(semFim),
                                      leitor_linhas::PrimeiroNaoUtf8(semFim) >= 0,
                                      PalavrasPesariamALinha(semFim) &&
                                          !leitor_linhas::DicionarioInstalado()};
    if (const std::optional<PastasDasLeituras> p = PastasDasLeiturasDe(semFim)) {
        d.pastaUtf8 = p->utf8;
        d.pastaCp1252 = p->cp1252;
    }
    return d;
}

// A UTF-8 file with NUL bytes where its text was, and a readable line without one: FimZerado when the
// NULs run from some byte to its end and nowhere else, else NulosNoMeio. The lines without a NUL are
// what can be read of it, but for one that reads both ways (left out, and quoted).
bool NulosOndeEstavaOTexto(const QByteArray& conteudo, ExameGerenciador& ex) {
    const qsizetype primeiro = conteudo.indexOf('\0');
    if (primeiro < 0 || CodificacaoNaoUtf8(conteudo))
        return false;
    const QByteArray texto = ComFimDeLinhaLF(conteudo);
    QByteArray lidas;
    const QList<QByteArray> linhas = texto.split('\n');
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        // The text after the last line break, when there is any, is a line too.
        if (!linhas[i].contains('\0') && (i + 1 < linhas.size() || !linhas[i].isEmpty()))
            lidas += linhas[i] + '\n';
    }
    if (ComoSeLe(lidas) != LeituraArquivo::Legivel)
        return false;
    // A line of valid UTF-8 that reads both ways is left out and quoted (one with bytes that are no
    // UTF-8 reads with U+FFFD, which no value takes).
    QByteArray semDuvidosas;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        if (linhas[i].contains('\0') || (i + 1 == linhas.size() && linhas[i].isEmpty()))
            continue;
        if (ComoEstaGravadaALinha(linhas[i]) == CodificacaoLinha::Duvidosa &&
            leitor_linhas::PrimeiroNaoUtf8(linhas[i]) < 0)
            ex.duvidosas.append(LinhaQueSeLeDeDuasFormas(i + 1, linhas[i]));
        else
            semDuvidosas += linhas[i] + '\n';
    }
    lidas = semDuvidosas;
    qsizetype fim = conteudo.size();
    while (fim > 0 && conteudo[fim - 1] == '\0')
        --fim;
    ex.fimZerado = fim == primeiro;
    ex.nulosNoMeio = !ex.fimZerado;
    ex.linhasLidas = lidas;
    ex.byteNulo = primeiro + 1;
    ex.linhaNula = texto.left(primeiro).count('\n') + 1;
    ex.nulos = conteudo.count('\0');
    return true;
}

// A readable file in another encoding: the program reads and writes its paths file in UTF-8 only, so
// it could not read this one whole, and its writer would leave nothing of it. Its lines that are text
// in its encoding are what can be read of it.
void EmOutraCodificacao(const QByteArray& conteudo, ExameGerenciador& ex) {
    const std::optional<OutraCodificacao> outra = CodificacaoNaoUtf8(conteudo);
    if (!outra)
        return;
    ex.gravadoEm = ComoEstaGravado(conteudo, *outra);
    ex.nomeCodificacao = EhUtf32(*outra) ? QStringLiteral("UTF-32") : QStringLiteral("UTF-16");
    const QString texto = TextoDoArquivo(conteudo, false);
    for (const QStringView linha : QStringView(texto).split(u'\n'))
        if (ComoELinha(linha) == Linha::Legivel)
            ex.linhasLidas += linha.toUtf8() + '\n';
}

// A Duvidosa line read with its well-formed UTF-8 sequences as UTF-8 and every other byte as
// Windows-1252: what the clerk is shown beside its Windows-1252 reading.
QString LeituraMista(QByteArrayView linha) {
    linha = SemMarcas(linha);
    const auto* inicio = reinterpret_cast<const unsigned char*>(linha.data());
    const auto* fim = inicio + linha.size();
    QString texto;
    for (const unsigned char* p = inicio; p < fim;) {
        const unsigned char* q = leitor_linhas::ProximoNaoAscii(inicio, p, fim);
        texto += QLatin1StringView(reinterpret_cast<const char*>(p), q - p);
        if (q == fim)
            break;
        const int n = leitor_linhas::SequenciaUtf8(q, fim);
        texto += n > 0 ? QString::fromUtf8(reinterpret_cast<const char*>(q), n)
                       : DeCp1252(QByteArray(1, char(*q)));
        p = q + std::max(n, 1);
    }
    return texto;
}

// A file that is no UTF-16 or UTF-32 with lines in Windows-1252 (as a Windows editor saves "ANSI"), or
// lines whose encoding cannot be told: the program writes its paths file in UTF-8 only, so its writer
// would store those lines in another form than the file holds them, or leave nothing of a line it
// could not read. Its lines that are text, each in its own encoding, are what can be read of it.
void EmWindows1252(const QByteArray& conteudo, ExameGerenciador& ex) {
    if (CodificacaoNaoUtf8(conteudo))
        return;
    QByteArray lidas;
    bool algumaEmUtf8 = false;
    CadaLinha(ComFimDeLinhaLF(conteudo), [&](qsizetype numero, QByteArrayView linha) {
        switch (ComoEstaGravadaALinha(linha)) {
        case CodificacaoLinha::Duvidosa:
            ex.duvidosas.append(LinhaQueSeLeDeDuasFormas(numero, linha));
            return;
        case CodificacaoLinha::Cp1252:
            ex.linhasCp1252.append(numero);
            break;
        case CodificacaoLinha::Utf8: {
            const QByteArrayView semMarcas = SemMarcas(linha);
            const auto* b = reinterpret_cast<const unsigned char*>(semMarcas.data());
            const auto* fim = b + semMarcas.size();
            algumaEmUtf8 = algumaEmUtf8 || leitor_linhas::ProximoNaoAscii(b, b, fim) != fim;
            break;
        }
        }
        const QString texto = TextoDaLinha(linha);
        if (ComoELinha(texto) == Linha::Legivel)
            lidas += texto.toUtf8() + '\n';
    });
    if (ex.linhasCp1252.isEmpty() && ex.duvidosas.isEmpty())
        return;
    ex.linhasLidas = lidas;
    if (algumaEmUtf8 != !ex.linhasCp1252.isEmpty())
        ex.restoEm = algumaEmUtf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252");
}

// The cause of a failure to open or read (errno `erro`), as told after "não pode ser lido".
QString PorqueNaoLe(int erro) {
    if (erro == EACCES || erro == EPERM)
        return QStringLiteral(": o usuário do programa não tem permissão de lê-lo (") +
               QString::fromLocal8Bit(std::strerror(erro)) + QStringLiteral(").");
    return QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(erro)) + QStringLiteral(").");
}

ExameGerenciador ExaminaArquivo(const QString& arquivo) {
    ExameGerenciador ex;
    ex.arquivo = arquivo;
    const QByteArray nome = QFile::encodeName(ex.arquivo);
    struct stat st {};
    if (::lstat(nome.constData(), &st) != 0) {
        ex.arquivo.clear();
        return ex;
    }
    const auto naoLido = [&](const QString& motivo) {
        ex.naoLido = true;
        ex.motivo = motivo;
        return ex;
    };
    if (S_ISDIR(st.st_mode)) {
        ex.pasta = true;
        return naoLido(TextoNaoComum(st.st_mode));
    }
    if (S_ISLNK(st.st_mode)) {
        const QString alvo = QStringLiteral("é um link simbólico para «") + QFile::symLinkTarget(ex.arquivo) +
                             QStringLiteral("»");
        struct stat destino {};
        if (::stat(nome.constData(), &destino) != 0)
            return naoLido(alvo + (errno == ENOENT
                                       ? QStringLiteral(", que não existe.")
                                       : QStringLiteral(", que não pode ser seguido") + PorqueNaoLe(errno)));
        if (!S_ISREG(destino.st_mode))
            return naoLido(alvo + QStringLiteral(", que ") + TextoNaoComum(destino.st_mode));
        // A link to a file is read through, as it always was.
        ex.link = QFile::symLinkTarget(ex.arquivo);
    }
    const comum::ArquivoConfiguracao a = comum::LeArquivoConfiguracao(nome.toStdString());
    using F = comum::FalhaConfiguracao;
    switch (a.falha) {
    case F::Nenhuma: {
        const QByteArray conteudo = QByteArray::fromStdString(a.texto);
        // What the program's writer wrote last is its own UTF-8, told by its digest before any line
        // is weighed: none is.
        if (EscritoPeloPrograma(conteudo)) {
            ex.leitura = ComoSeLe(conteudo, true);
            return ex;
        }
        ex.conteudo = conteudo;
        if (!NulosOndeEstavaOTexto(conteudo, ex) &&
            (ex.leitura = ComoSeLe(conteudo)) == LeituraArquivo::Legivel) {
            EmOutraCodificacao(conteudo, ex);
            EmWindows1252(conteudo, ex);
        }
        return ex;
    }
    case F::Vazio:
        ex.leitura = LeituraArquivo::Vazio;
        return ex;
    case F::NaoAbre:
        if (a.erro == ENOENT) { // gone meanwhile
            ex.arquivo.clear();
            return ex;
        }
        return naoLido(QStringLiteral("não pode ser lido") + PorqueNaoLe(a.erro));
    case F::Pasta:
    case F::NaoComum:
        ex.pasta = S_ISDIR(a.modo);
        return naoLido(TextoNaoComum(a.modo));
    case F::Grande:
        return naoLido(
            QStringLiteral("tem mais de %1 bytes: não é o arquivo de caminhos, que tem oito linhas.")
                .arg(comum::TamanhoMaximoConfiguracao));
    case F::Leitura:
        return naoLido(QStringLiteral("não pode ser lido: erro de leitura") + PorqueNaoLe(a.erro));
    }
    return ex;
}

// The paths file as the start-up finds it (ArquivoGerenciador).
ExameGerenciador ExaminaGerenciador() {
    return ExaminaArquivo(ArquivoGerenciador());
}

// What the program could not read whole, and so never writes over: it is put aside first. What cannot
// be read at all, a file with no readable line, one with NULs where its text was, one in another
// encoding (its writer writes UTF-8: the clerk's paths and counter would go with the rest), and one
// with lines in Windows-1252 or lines whose encoding cannot be told (the clerk's bytes would be
// kept nowhere).
bool NaoLidoPorInteiro(const ExameGerenciador& ex) {
    return !ex.arquivo.isEmpty() &&
           (ex.naoLido || ex.fimZerado || ex.nulosNoMeio || ex.leitura == LeituraArquivo::SemLinhaLegivel ||
            !ex.gravadoEm.isEmpty() || !ex.linhasCp1252.isEmpty() || !ex.duvidosas.isEmpty());
}

// "a linha 7", "as linhas 2 e 7", "as linhas 1, 2, 3, 4, 5 e outras 3".
QString NumerosDasLinhas(const QList<qsizetype>& numeros) {
    constexpr qsizetype citadas = 5;
    if (numeros.size() == 1)
        return QStringLiteral("a linha %1").arg(numeros[0]);
    QStringList n;
    for (qsizetype i = 0; i < std::min(numeros.size(), citadas); ++i)
        n << QString::number(numeros[i]);
    const QString ultima =
        numeros.size() > citadas ? QStringLiteral("outras %1").arg(numeros.size() - citadas) : n.takeLast();
    return QStringLiteral("as linhas ") + n.join(QStringLiteral(", ")) + QStringLiteral(" e ") + ultima;
}

// Each line that reads both ways, quoted both ways (the first three), the sentences that follow what
// is told of the file.
QString CitaDuvidosas(const ExameGerenciador& ex) {
    QString texto;
    constexpr qsizetype citadas = 3;
    for (qsizetype i = 0; i < std::min(ex.duvidosas.size(), citadas); ++i) {
        const auto& d = ex.duvidosas[i];
        if (d.naoUtf8)
            texto +=
                QStringLiteral(" A linha %1 mistura bytes de UTF-8 e de Windows-1252, e não pode ser lida "
                               "com certeza: em Windows-1252 ela diz «")
                    .arg(d.numero) +
                LinhaCitada(d.emCp1252) + QStringLiteral("», e com os bytes de UTF-8 lidos em UTF-8, «") +
                LinhaCitada(d.mista) + QStringLiteral("».");
        else
            texto += QStringLiteral(" A linha %1 se lê tanto em UTF-8 quanto em Windows-1252, e não pode ser "
                                    "lida com certeza")
                         .arg(d.numero) +
                     (ex.restoEm.isEmpty()
                          ? QString()
                          : QStringLiteral(" (as linhas com acentos lidas com certeza estão em ") +
                                ex.restoEm + QStringLiteral(", mas ela pode estar na outra)")) +
                     QStringLiteral(": em Windows-1252 ela diz «") + LinhaCitada(d.emCp1252) +
                     QStringLiteral("», e em UTF-8, «") + LinhaCitada(d.mista) + QStringLiteral("».") +
                     (d.pastaUtf8 && d.pastaCp1252 ? QStringLiteral(" As pastas que ela nomeia nas duas "
                                                                    "leituras existem.")
                      : d.pastaUtf8   ? QStringLiteral(" Só existe a pasta que ela nomeia em UTF-8.")
                      : d.pastaCp1252 ? QStringLiteral(" Só existe a pasta que ela nomeia em Windows-1252.")
                                      : QString());
    }
    const bool todasMisturam = std::all_of(ex.duvidosas.begin() + std::min(ex.duvidosas.size(), citadas),
                                           ex.duvidosas.end(), [](const auto& d) { return d.naoUtf8; });
    if (ex.duvidosas.size() == citadas + 1)
        texto += todasMisturam ? QStringLiteral(" Outra linha também mistura as duas codificações.")
                               : QStringLiteral(" Outra linha também não pode ser lida com certeza.");
    else if (ex.duvidosas.size() > citadas)
        texto += (todasMisturam ? QStringLiteral(" Outras %1 linhas também misturam as duas codificações.")
                                : QStringLiteral(" Outras %1 linhas também não podem ser lidas com certeza."))
                     .arg(ex.duvidosas.size() - citadas);
    if (std::any_of(ex.duvidosas.begin(), ex.duvidosas.end(), [](const auto& d) { return d.semDicionario; }))
        texto += leitor_linhas::TextoSemDicionario();
    return texto;
}

// What is wrong with a file of lines in Windows-1252, or whose encoding cannot be told, the sentences
// that follow "O arquivo <name>": which lines are in Windows-1252, and each line that cannot be told
// with its two readings.
QString ComoEstaEmWindows1252(const ExameGerenciador& ex) {
    const bool algumaMistura =
        std::any_of(ex.duvidosas.begin(), ex.duvidosas.end(), [](const auto& d) { return d.naoUtf8; });
    QString texto =
        ex.linhasCp1252.isEmpty()
            ? (algumaMistura
                   ? QStringLiteral(" não está todo gravado em UTF-8, como o programa o grava.")
                   : QStringLiteral(" pode não estar todo gravado em UTF-8, como o programa o grava."))
            : (ex.linhasCp1252.size() == 1 ? QStringLiteral(" tem uma linha gravada")
                                           : QStringLiteral(" tem linhas gravadas")) +
                  QStringLiteral(
                      " em Windows-1252 (a página de código ANSI do Windows), e não em UTF-8, como "
                      "o programa o grava: ") +
                  NumerosDasLinhas(ex.linhasCp1252) + QLatin1Char('.');
    return texto + CitaDuvidosas(ex);
}

// What is wrong with such a file, the sentence that follows "O arquivo <name>".
QString ComoEstaDanificado(const ExameGerenciador& ex) {
    if (ex.naoLido)
        return QLatin1Char(' ') + ex.motivo;
    if (!ex.gravadoEm.isEmpty())
        return QStringLiteral(" está gravado ") + ex.gravadoEm +
               QStringLiteral(", e não em UTF-8, como o programa o grava.");
    if (ex.fimZerado)
        return QStringLiteral(" foi danificado: a partir da linha %1 (byte %2) até o fim, ele tem %3 bytes "
                              "nulos (NUL) onde estava o texto, como deixa uma queda de energia.")
                   .arg(ex.linhaNula)
                   .arg(ex.byteNulo)
                   .arg(ex.nulos) +
               CitaDuvidosas(ex);
    if (ex.nulosNoMeio)
        return (ex.nulos == 1
                    ? QStringLiteral(" foi danificado: ele tem um byte nulo (NUL) onde estava o texto, na")
                    : QStringLiteral(" foi danificado: ele tem %1 bytes nulos (NUL) onde estava o texto; o "
                                     "primeiro na")
                          .arg(ex.nulos)) +
               QStringLiteral(" linha %1 (byte %2).").arg(ex.linhaNula).arg(ex.byteNulo) + CitaDuvidosas(ex);
    if (!ex.linhasCp1252.isEmpty() || !ex.duvidosas.isEmpty())
        return ComoEstaEmWindows1252(ex);
    if (ex.leitura == LeituraArquivo::Vazio)
        return QStringLiteral(" está vazio: ele foi danificado.");
    return QStringLiteral(" não tem nenhuma linha legível: ele foi danificado.");
}

// The start of what is told of a paths file that is a link to a file: its name and where it leads.
QString LinkParaOArquivo(const ExameGerenciador& ex) {
    return QStringLiteral("O arquivo de caminhos ") + ex.arquivo +
           QStringLiteral(" é um link simbólico para «") + ex.link + QStringLiteral("»");
}

const QString kTroqueOLink = QStringLiteral("Troque o link por uma cópia do arquivo para o qual ele aponta");

// Refuses to write over what stands in the paths file's place when the program could not read it
// whole (the start-up puts such a file aside before it makes the file again), and a link (the file
// it leads to would keep older values unseen: the program writes neither through a link nor in its
// place): raises zub::Erro (ContadorRecusado) saying what stands there and what to do. A folder:
// ConfereLugarGerenciador's refusal.
const QString kNadaGravado = QStringLiteral("; nada foi gravado, e nenhum arquivo foi transmitido.");

void RecusaNaoLidoPorInteiro(const ExameGerenciador& ex) {
    if (NaoLidoPorInteiro(ex))
        throw Erro(
            ContadorRecusado,
            QStringLiteral("O arquivo ") + ex.arquivo + ComoEstaDanificado(ex) +
                QStringLiteral(" O programa não o leu por inteiro, e não grava no lugar dele, para que "
                               "nada do que ele tem se perca: feche o programa e abra-o de novo, para "
                               "que ele guarde esse arquivo com outro nome e faça um novo (ou mova-o "
                               "para fora da pasta do programa)") +
                kNadaGravado);
}

void ConfereGravacaoGerenciador() {
    ConfereLugarGerenciador(erros::AcessoNegado);
    const ExameGerenciador ex = ExaminaArquivo(caminhoAplicacao + kGerenciador);
    const QString& nada = kNadaGravado;
    RecusaNaoLidoPorInteiro(ex);
    if (!ex.link.isEmpty())
        throw Erro(ContadorRecusado, LinkParaOArquivo(ex) +
                                         QStringLiteral(": o programa não grava através de um link nem no "
                                                        "lugar dele, e esse arquivo continua com os valores "
                                                        "que tinha. ") +
                                         kTroqueOLink + nada);
}

// The lines of a paths file into the globals, as carregaGerenciador reads them: the lines without
// "=" or with keys that are not the eight refused, and told in one message, or handed back in
// `recusadas` (empty when none was) for the caller to tell.
void LeLinhasGerenciador(const QByteArray& conteudo, QString* recusadas = nullptr, bool emUtf8 = false);

// What LeLinhasGerenciador refuses of `conteudo`, the globals left as they are (`emUtf8`: lines the
// program decoded).
QString RecusadasPorLinhas(const QByteArray& conteudo, bool emUtf8) {
    const GlobaisGuardados guardados;
    QString texto;
    LeLinhasGerenciador(conteudo, &texto, emUtf8);
    return texto;
}

void LeLinhasGerenciador(const QByteArray& conteudo, QString* recusadas, bool emUtf8) {
    int quantas = 0;
    QString primeira, motivo;
    auto recusa = [&](const QString& linha, const QString& porque) {
        if (quantas++ == 0) {
            primeira = linha;
            motivo = porque;
        }
    };
    // A counter that cannot be read is refused as a value that is no counter is: never taken for a
    // number (every transmission refuses it until the file is put right), and told here when the
    // file's lines are at fault (a file without the key leaves it at its default, told at the send).
    const LeituraContador leitura = LeContador(conteudo);
    if (leitura.ditoNoInicio)
        recusa(leitura.linha, MotivoContadorIlegivel(QStringLiteral("gerenciador.txt"), leitura.motivo));
    PercorreGerenciador(
        conteudo,
        [&](const QString& linha, const std::optional<QString>& chave, const QString& valor) {
            // The lines like the counter's are that one refusal.
            if (leitura.ditoNoInicio && LinhaParecidaComContador(linha, chave))
                return;
            if (!chave) {
                recusa(linha,
                       QStringLiteral(
                           "Não foi encontrado o sinal = em uma das linhas do arquivo gerenciador.txt"));
                return;
            }
            QString* global = GlobalDaChave(*chave);
            if (!global) {
                recusa(linha, QStringLiteral("O parâmetro ") + *chave + QStringLiteral(" não é válido."));
                return;
            }
            const bool contador = global == &contadorNubrixel;
            if (TemCaractereControle(valor)) {
                recusa(linha,
                       QStringLiteral("O parâmetro ") + *chave +
                           QStringLiteral(" do arquivo gerenciador.txt contém caracteres de controle."));
                // The last line of the counter is the counter: an earlier one never stands for it.
                if (contador)
                    contadorNubrixel.clear();
                return;
            }
            // What a line read in the wrong encoding shows where its bytes were: no path, no counter holds
            // it (a folder made under it would stand beside the clerk's own).
            if (valor.contains(QChar(QChar::ReplacementCharacter))) {
                recusa(linha,
                       QStringLiteral("O parâmetro ") + *chave +
                           QStringLiteral(" do arquivo gerenciador.txt contém o caractere de substituição "
                                          "(U+FFFD), que fica no lugar de bytes lidos na codificação "
                                          "errada."));
                if (contador)
                    contadorNubrixel.clear();
                return;
            }
            if (contador && !valor.isEmpty() && !ContadorValido(valor))
                // Kept as it is, never taken for a number: every transmission refuses it until the file
                // is put right, and a rewrite of the file keeps it for the user to see.
                recusa(linha, MotivoContadorInvalido(QStringLiteral("gerenciador.txt"), valor));
            *global = DoArquivo(*chave, valor);
        },
        emUtf8);
    if (leitura.ditoNoInicio)
        contadorNubrixel.clear();
    const QString texto = TextoLinhasRecusadas(quantas, primeira, motivo);
    if (recusadas)
        *recusadas = texto;
    else if (!texto.isEmpty())
        MsgBox(texto);
}

// The values a paths file made afresh holds (a new installation's, a damaged file's): the older
// path files' where they are, else the defaults. False when an older file could not be read (told).
bool CaminhosPadrao() {
    const QString antigoPDF = AchaArquivo(caminhoAplicacao, QStringLiteral("caminhoPDF.txt"));
    if (!antigoPDF.isEmpty() && !PassoArquivoAntigo([&] { caminhoPDF = PrimeiraLinha(antigoPDF); }))
        return false;
    const QString antigoSMH = AchaArquivo(caminhoAplicacao, QStringLiteral("ultimapasta.txt"));
    if (!antigoSMH.isEmpty()) {
        if (!PassoArquivoAntigo([&] { pastaSMH = PrimeiraLinha(antigoSMH); }))
            return false;
    } else {
        pastaSMH = caminhoAplicacao + QStringLiteral("SMH/");
    }
    caminhoBD = caminhoAplicacao + QStringLiteral("Dados/ZubCustomiza.mdb");
    caminhoNubrixel = caminhoAplicacao + QStringLiteral("nubrixel/");
    contadorNubrixel = QStringLiteral("0");
    pastaBrasindice = PastaBrasindicePadrao();
    return true;
}

// Writes the paths file made afresh. Its counter says nothing of what this provider sent before (a
// new computer, a program installed again, a damaged file): the history is asked before its first
// name goes.
void GravaRefeito() {
    gravaGerenciador();
    Tenta(QStringLiteral("gravaGerenciador"), [] { MarcaContadorIncerto(CausaMarca::Inicio); });
}

// Claims the name `destino` for the file `origem` with a second link, which the system refuses when
// the name is taken (EEXIST), then removes the name `origem` while it still names that file. For a
// file system whose rename cannot refuse to replace: never a rename there, which would write over
// whatever came to stand at `destino` after it was looked at. 0, or the errno of the link.
int LigaSemSubstituir(const QByteArray& origem, const QByteArray& destino) {
    if (::link(origem.constData(), destino.constData()) != 0)
        return errno;
    struct stat antigo {};
    struct stat novo {};
    if (::lstat(origem.constData(), &antigo) == 0 && ::lstat(destino.constData(), &novo) == 0 &&
        antigo.st_dev == novo.st_dev && antigo.st_ino == novo.st_ino)
        ::unlink(origem.constData());
    return 0;
}

// Puts `arquivo` aside in the program folder, whole (renamed, never copied), as
// "gerenciador.danificado.txt", or "-2", "-3", ... after the last of these names that is taken: never
// over anything, however many are taken (the name and its place are claimed in one step, so one put
// there meanwhile is not replaced either: a rename that refuses to replace, or on a file system
// without one a second link, LigaSemSubstituir). The name it got, or empty with the cause in `porque`
// (a file system that has neither refuses it, saying so).
QString PoeDeLado(const QString& arquivo, QString& porque) {
    const QByteArray origem = QFile::encodeName(arquivo);
    bool semRenomear = false;
    for (qint64 n = 1;; ++n) {
        const QString nome = caminhoAplicacao + QStringLiteral("gerenciador.danificado") +
                             (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) + QStringLiteral(".txt");
        const QByteArray destino = QFile::encodeName(nome);
        int erro = 0;
        if (!semRenomear) {
            if (::renameat2(AT_FDCWD, origem.constData(), AT_FDCWD, destino.constData(), RENAME_NOREPLACE) ==
                0)
                return nome;
            erro = errno;
            semRenomear = erro == EINVAL || erro == ENOSYS;
        }
        if (semRenomear)
            erro = LigaSemSubstituir(origem, destino);
        if (erro == 0)
            return nome;
        if (erro == EEXIST)
            continue;
        porque =
            semRenomear &&
                    (erro == EPERM || erro == EOPNOTSUPP || erro == ENOSYS || erro == EMLINK || erro == EXDEV)
                ? QStringLiteral("o sistema de arquivos da pasta do programa não renomeia um arquivo sem "
                                 "substituir o que houver no novo nome, e não deixou dar a ele um segundo "
                                 "nome")
                : TextoCausa(erro);
        return {};
    }
}

// The end of the start-up's box for a paths file that stays where it is, unread.
const QString kAteLa = QStringLiteral(
    " Até lá, os caminhos ficam com os valores padrão (confira-os em 'Ferramentas' -> 'Opções'), nada é "
    "gravado no lugar dele, e o contador de transmissões não pode ser lido: nenhum arquivo será "
    "transmitido.");

// The file on disk is not the program's own, and nothing is written over it: the counter is unsure
// whatever the mark.
void MarcaSemGravar() {
    try {
        MarcaContadorIncerto(CausaMarca::Inicio);
    } catch (const Erro&) {
    }
}

// What the start-up tells of copies of the paths file under other spellings of its name, when it read the
// one at the exact name (or found something there it could not read): empty when there are none. A name
// that is the very file read there (the one a link at the exact name leads to, or another link to it) is
// no copy passed over: it was read.
QString OutrosNaoLidos(const QString& exato) {
    struct stat lido {};
    const bool leuArquivo = ::stat(QFile::encodeName(exato).constData(), &lido) == 0 && S_ISREG(lido.st_mode);
    QStringList caminhos;
    for (const QString& n : NomesEmOutraCaixa(caminhoAplicacao, kGerenciador)) {
        struct stat st {};
        if (leuArquivo && ::stat(QFile::encodeName(caminhoAplicacao + n).constData(), &st) == 0 &&
            st.st_dev == lido.st_dev && st.st_ino == lido.st_ino)
            continue;
        caminhos << caminhoAplicacao + n;
    }
    if (caminhos.isEmpty())
        return {};
    const QString ultimo = caminhos.takeLast();
    const bool um = caminhos.isEmpty();
    return (um ? QStringLiteral("Na pasta do programa há também o arquivo ")
               : QStringLiteral("Na pasta do programa há também os arquivos ") +
                     caminhos.join(QStringLiteral(", ")) + QStringLiteral(" e ")) +
           ultimo +
           (um ? QStringLiteral(", com o mesmo nome em outra caixa (maiúsculas e minúsculas): ele não foi "
                                "lido, e fica como está")
               : QStringLiteral(", com o mesmo nome em outra caixa (maiúsculas e minúsculas): eles não foram "
                                "lidos, e ficam como estão")) +
           QStringLiteral("; o programa lê e grava os caminhos só em ") + exato + QLatin1Char('.');
}

// `dito` with `mais` after it on a line of its own, when there is more to tell.
QString ComMais(const QString& dito, const QString& mais) {
    return mais.isEmpty() ? dito : dito + QStringLiteral("\r\n") + mais;
}

} // namespace

void ConfereLeituraGerenciador(const QString& arquivo) {
    RecusaNaoLidoPorInteiro(ExaminaArquivo(arquivo));
}

QString RelativoAoPrograma(const QString& caminho) {
    const QString base = ComBarra(caminhoAplicacao);
    if (base.isEmpty())
        return caminho;
    if (caminho == base || ComBarra(caminho) == base)
        return QStringLiteral("./");
    if (caminho.startsWith(base))
        return caminho.mid(base.size());
    return caminho;
}

QString NoPrograma(const QString& valor) {
    if (valor.isEmpty() || valor.startsWith(QLatin1Char('/')))
        return valor;
    const QString base = ComBarra(caminhoAplicacao);
    if (valor == QLatin1String(".") || valor == QLatin1String("./"))
        return base;
    return base + (valor.startsWith(QLatin1String("./")) ? valor.mid(2) : valor);
}

const QStringList& ChavesGerenciador() {
    static const QStringList chaves = {QStringLiteral("caminhoBD"),
                                       QStringLiteral("caminhoPDF"),
                                       QStringLiteral("caminhoRecursoEletronico"),
                                       QStringLiteral("caminhoAuditoria"),
                                       QStringLiteral("caminhoNubrixel"),
                                       QStringLiteral("contadorNubrixel"),
                                       QStringLiteral("pastaSMH"),
                                       QStringLiteral("pastaBrasindice")};
    return chaves;
}

QString PastaBrasindicePadrao() {
    return ComBarra(QDir::homePath()) + QStringLiteral("brasindice/");
}

void CarregaCaminhos() {
    caminhoAplicacao = ComBarra(PastaPrograma());
    caminhoPDF = caminhoAplicacao + QStringLiteral("arquivosPDF/");
    caminhoRecursoEletronico = caminhoAplicacao + QStringLiteral("arquivosRecurso/");
    caminhoAuditoria = caminhoAplicacao + QStringLiteral("arquivosAuditoria/");
    pastaPDFTemp = caminhoAplicacao + QStringLiteral("pdftemp/");
    caminhoNubrixel = caminhoAplicacao + QStringLiteral("nubrixel/");
    nomeArquivoParametros = QStringLiteral("NubrixelAutoParms.xml");
    // What a rewrite of the paths file killed half-way left behind.
    LimpaTemporariosOrfaos(caminhoAplicacao, kGerenciador);

    const QString exato = caminhoAplicacao + kGerenciador;
    ExameGerenciador ex = ExaminaGerenciador();
    // What stands at the exact name and has nothing to read (a FIFO, a link to nothing, a device, a file
    // that cannot be read, an empty one or one of no readable line) beside a copy under another spelling of
    // the name: the copy holds the clerk's paths, and the writers write at the exact name. What stands there
    // is put aside whole, as it is when alone, and the copy read in its place, told once: the next write
    // makes the exact name the paths file again, and no press is refused over it.
    if (ex.arquivo == exato && !ex.pasta &&
        ((NaoLidoPorInteiro(ex) && ex.linhasLidas.isEmpty()) || ex.leitura == LeituraArquivo::Vazio) &&
        !NomesEmOutraCaixa(caminhoAplicacao, kGerenciador).isEmpty()) {
        QString porque;
        const QString guardado = PoeDeLado(ex.arquivo, porque);
        if (!guardado.isEmpty()) {
            const ExameGerenciador copia = ExaminaGerenciador();
            MsgBox(QStringLiteral("O arquivo ") + ex.arquivo + ComoEstaDanificado(ex) +
                       QStringLiteral(" Ele foi guardado como ") + guardado +
                       QStringLiteral(", e os caminhos foram lidos de ") + copia.arquivo +
                       QStringLiteral(", o arquivo de caminhos com o mesmo nome em outra caixa (maiúsculas e "
                                      "minúsculas); o programa os grava em ") +
                       exato +
                       QStringLiteral(". Confira-os em 'Ferramentas' -> 'Opções'. O contador de transmissões "
                                      "será conferido no histórico de arquivos enviados antes da próxima "
                                      "transmissão."),
                   Botoes::OK, Icone::Exclamacao);
            MarcaSemGravar();
            ex = copia;
        }
    }
    // Copies under other spellings of the name beside the file read at the exact name are passed over:
    // told with what is told of that file, or alone.
    const QString outros = ex.arquivo == exato ? OutrosNaoLidos(exato) : QString();
    const QString padroes = QStringLiteral(
        "Os caminhos voltaram aos valores padrão (confira-os em 'Ferramentas' -> 'Opções'), e o contador de "
        "transmissões será conferido no histórico de arquivos enviados antes da próxima transmissão.");
    bool refaz = ex.arquivo.isEmpty();
    if (refaz) {
        // None: a first start.
    } else if (ex.pasta) {
        // A folder is never moved nor written into: the run goes on with the default paths, told.
        MsgBox(
            ComMais(QStringLiteral("O arquivo ") + ex.arquivo + ComoEstaDanificado(ex) +
                        QStringLiteral(" Ele não pode ser feito de novo: mova essa pasta para fora da pasta "
                                       "do programa.") +
                        kAteLa,
                    outros),
            Botoes::OK, Icone::Exclamacao);
        if (!CaminhosPadrao())
            return;
        MarcaSemGravar();
    } else if (NaoLidoPorInteiro(ex)) {
        // Not all of it can be read, and nothing of it is thrown away: it is put aside whole under a
        // name of its own, and the file made again with the lines that could be read (NULs where the
        // text was; another encoding, or lines in Windows-1252: its lines decoded), the rest from the
        // defaults; the lines of it that are refused told in the same box. What cannot be put
        // aside stays as it is, and nothing is written in its place (EscreveGerenciador refuses it): the run
        // goes on with the default paths, told.
        QString porque;
        const QString guardado = PoeDeLado(ex.arquivo, porque);
        if (guardado.isEmpty()) {
            MsgBox(ComMais(QStringLiteral("O arquivo ") + ex.arquivo + ComoEstaDanificado(ex) +
                               QStringLiteral(" Ele não pode ser guardado com outro nome (") + porque +
                               QStringLiteral(") nem feito de novo: mova-o para fora da pasta do programa.") +
                               kAteLa,
                           outros),
                   Botoes::OK, Icone::Exclamacao);
            if (!CaminhosPadrao())
                return;
            MarcaSemGravar();
        } else if (ex.linhasLidas.isEmpty()) {
            MsgBox(ComMais(QStringLiteral("O arquivo ") + ex.arquivo + ComoEstaDanificado(ex) +
                               QStringLiteral(" Ele foi guardado como ") + guardado +
                               QStringLiteral(", e um novo arquivo de caminhos foi feito. ") + padroes,
                           outros),
                   Botoes::OK, Icone::Exclamacao);
            refaz = true;
        } else {
            // The lines in another encoding were decoded into UTF-8; the others are the file's bytes.
            const bool decodificadas = !ex.fimZerado && !ex.nulosNoMeio;
            QStringList faltam;
            for (const QString& chave : ChavesGerenciador()) {
                bool achou = false;
                PercorreGerenciador(
                    ex.linhasLidas,
                    [&](const QString&, const std::optional<QString>& c, const QString&) {
                        achou = achou || c == chave;
                    },
                    decodificadas);
                if (!achou)
                    faltam << chave;
            }
            const QString recusadas = RecusadasPorLinhas(ex.linhasLidas, decodificadas);
            const QString disco = decodificadas && ex.gravadoEm.isEmpty()
                                      ? PastaSoDaOutraLeitura(ex.conteudo).mid(1)
                                      : QString();
            MsgBox(QStringLiteral("O arquivo ") + ex.arquivo + ComoEstaDanificado(ex) +
                       QStringLiteral(" Ele foi guardado como ") + guardado +
                       (ex.fimZerado              ? QStringLiteral("; as linhas antes deles foram lidas")
                        : !ex.gravadoEm.isEmpty() ? QStringLiteral("; as linhas legíveis em ") +
                                                        ex.nomeCodificacao + QStringLiteral(" foram lidas")
                        : ex.nulosNoMeio ? QStringLiteral("; as linhas sem bytes nulos foram lidas")
                                         : QStringLiteral("; as linhas legíveis foram lidas, cada uma na "
                                                          "codificação em que está gravada")) +
                       QStringLiteral(", e um novo arquivo de caminhos foi feito com elas") +
                       (faltam.isEmpty() ? QStringLiteral(".")
                                         : QStringLiteral("; voltaram aos valores padrão (confira-os em "
                                                          "'Ferramentas' -> 'Opções'): ") +
                                               faltam.join(QStringLiteral(", ")) + QLatin1Char('.')) +
                       QStringLiteral(" O contador de transmissões será conferido no histórico de arquivos "
                                      "enviados antes da próxima transmissão.") +
                       (recusadas.isEmpty() ? QString() : QStringLiteral("\r\n") + recusadas) +
                       (disco.isEmpty() ? QString() : QStringLiteral("\r\n") + disco) +
                       (outros.isEmpty() ? QString() : QStringLiteral("\r\n") + outros),
                   Botoes::OK, Icone::Exclamacao);
            if (!CaminhosPadrao())
                return;
            QString ditas;
            LeLinhasGerenciador(ex.linhasLidas, &ditas, decodificadas);
            GravaRefeito();
        }
    } else if (ex.leitura == LeituraArquivo::Vazio) {
        // Emptied (or left with blanks only) while the program was closed (a crash of another editor,
        // a power cut, a full disk, a copy cut short): a damaged file, not a first start, with nothing
        // in it to keep. It is made again as a new installation's is, the clerk told once, and the
        // counter it lost is the history's to tell. Never read line by line: its paths would all be
        // empty.
        MsgBox(ComMais(QStringLiteral("O arquivo ") + ex.arquivo +
                           QStringLiteral(" está vazio: ele foi danificado. ") + padroes,
                       outros),
               Botoes::OK, Icone::Exclamacao);
        refaz = true;
    } else {
        // A link to a file is read through, and told now rather than at the first write it refuses
        // (the options' OK, a send's counter).
        if (!ex.link.isEmpty())
            MsgBox(
                ComMais(LinkParaOArquivo(ex) +
                            QStringLiteral(": os caminhos foram lidos do arquivo para o qual ele aponta, mas "
                                           "o programa não grava através de um link nem no lugar dele: as "
                                           "opções e o contador de transmissões não poderão ser gravados, "
                                           "e nenhum arquivo será transmitido enquanto ele for um link. ") +
                            kTroqueOLink + QLatin1Char('.'),
                        outros),
                Botoes::OK, Icone::Exclamacao);
        else if (!outros.isEmpty())
            MsgBox(QStringLiteral("Os caminhos foram lidos de ") + exato + QStringLiteral(". ") + outros,
                   Botoes::OK, Icone::Informacao);
        carregaGerenciador();
        // A line whose folder is not there while its other reading's is: read as written, and told.
        const QString disco = PastaSoDaOutraLeitura(ex.conteudo);
        if (!disco.isEmpty())
            MsgBox(QStringLiteral("O arquivo ") + ex.arquivo +
                       QStringLiteral(" foi lido como está gravado.") + disco,
                   Botoes::OK, Icone::Exclamacao);
    }
    if (refaz) {
        if (!CaminhosPadrao())
            return;
        GravaRefeito();
        carregaGerenciador();
    }
    for (const auto& p : kPastas) {
        if (!PassoGerenciador([&] {
                if (!ExistePasta(*p.caminho))
                    CriaPasta(*p.caminho);
            }))
            return;
    }
}

bool ExisteGerenciador() {
    struct stat st {};
    return !AchaArquivo(caminhoAplicacao, kGerenciador).isEmpty() ||
           ::lstat(QFile::encodeName(caminhoAplicacao + kGerenciador).constData(), &st) == 0;
}

void carregaGerenciador() {
    const ExameGerenciador ex = ExaminaGerenciador();
    // What stands there and cannot be read is no fault of the program: told plainly, never waited on.
    if (ex.naoLido) {
        MsgBox(QStringLiteral("O arquivo ") + ex.arquivo + QLatin1Char(' ') + ex.motivo, Botoes::OK,
               Icone::Exclamacao);
        return;
    }
    QByteArray conteudo;
    if (!Tenta(QStringLiteral("carregaGerenciador"),
               [&] { conteudo = LeArquivoDeCaminhos(ArquivoGerenciador()); }))
        return;
    LeLinhasGerenciador(conteudo, nullptr, EscritoPeloPrograma(conteudo));
}

void EscreveGerenciador() {
    ConfereGravacaoGerenciador();
    QByteArray conteudo;
    for (const QString& chave : ChavesGerenciador()) {
        // A line break in a value would write a line, and a key, of its own.
        if (TemCaractereControle(*GlobalDaChave(chave)))
            throw Erro(erros::NomeArquivoInvalido, TextoErroPadrao(erros::NomeArquivoInvalido) +
                                                       QStringLiteral(": ") + chave +
                                                       QStringLiteral(" contém caracteres de controle"));
    }
    for (const QString& chave : ChavesGerenciador())
        conteudo += (chave + QLatin1Char('=') + ParaArquivo(chave, *GlobalDaChave(chave))).toUtf8() + "\r\n";
    // A file the program's writer did not write last (typed in, emptied, replaced, or none at all)
    // holds a counter the program cannot vouch for: the mark keeps it unsure once this write has
    // made the file the program's own again. A mark there that counts on every day keeps its cause;
    // one that keeps only some days' numbers above could not keep this file unsure on other days, so
    // the rewrite's cause is put beside them (MarcaContador: the days stay).
    if (!GerenciadorSelado(LeGerenciadorNoDisco()) && !LeMarcaContador().geral)
        MarcaContadorIncerto(CausaMarca::Regravacao);
    // Owner-only whatever the file had: it tells where the patients' files are.
    GravaArquivoAtomico(caminhoAplicacao + kGerenciador, conteudo, 0600);
    const GerenciadorNoDisco escrito = LeGerenciadorNoDisco();
    if (!escrito.selo)
        LancaErro(erros::AcessoNegado, ArquivoGerenciador());
    GravaArquivoAtomico(caminhoAplicacao + kSeloGerenciador, *escrito.selo, 0600);
}

void gravaGerenciador() {
    Tenta(
        QStringLiteral("gravaGerenciador"), [] { EscreveGerenciador(); },
        [](const Erro& e) {
            // What stands in the file's place and is not written over is no fault of the program:
            // told plainly.
            if (e.numero() != ContadorRecusado && !PastaNoLugarGerenciador())
                return false;
            MsgBox(e.descricao(), Botoes::OK, Icone::Exclamacao);
            return true;
        });
}

void criaConfiguracaoLaudosOnline() {
    struct Verifica {
        QString* caminho;
        const char* mensagem;
    };
    const Verifica pastas[] = {
        {&caminhoPDF, "O caminho dos arquivos PDF: "},
        {&caminhoRecursoEletronico, "O caminho dos arquivos PDF para Recurso Eletrônico: "},
        {&caminhoAuditoria, "O caminho dos arquivos PDF para auditoria de notas: "},
    };
    for (const auto& p : pastas) {
        *p.caminho = ComBarra(*p.caminho);
        if (!ExistePasta(*p.caminho))
            MsgBox(QString::fromUtf8(p.mensagem) + *p.caminho + kNaoLocalizado, Botoes::OK, Icone::Critico);
    }
    pastaPDFTemp = ComBarra(pastaPDFTemp);
    // The folder is made here only where nothing stands at its name. Whatever stands there (a
    // link, to nothing too, a file, a FIFO) is left as it is: each press checks the work folder
    // through its own opening, tells such a thing in a plain box and makes the folder again once
    // the clerk has taken it away.
    Tenta(QStringLiteral("criaConfiguracaoLaudosOnline"), [] {
        QString nome = pastaPDFTemp;
        while (nome.size() > 1 && nome.endsWith(QLatin1Char('/')))
            nome.chop(1);
        struct stat st {};
        if (::lstat(QFile::encodeName(nome).constData(), &st) != 0 && errno == ENOENT)
            CriaPasta(pastaPDFTemp);
    });
}

} // namespace zub
