#include "program/core/Caminhos.h"

#include "comum/LeituraConfiguracao.h"
#include "plataforma/Arquivos.h"
#include "plataforma/Dialogos.h"
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/core/LeitorLinhas.h"
#include "program/core/TrataErro.h"

#include <QDir>
#include <QFile>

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
// the user with one box per line.
void RelataLinhasRecusadas(int recusadas, const QString& primeira, const QString& motivo) {
    if (recusadas == 0)
        return;
    if (recusadas == 1) {
        MsgBox(motivo);
        return;
    }
    QString linha = primeira;
    if (linha.size() > 200)
        linha = linha.left(200) + QStringLiteral("...");
    MsgBox(QStringLiteral("%1 linhas do arquivo gerenciador.txt foram recusadas. A primeira delas:")
               .arg(recusadas) +
           QStringLiteral("\r\n") + linha + QStringLiteral("\r\n") + motivo);
}

// The bytes of a paths file ("gerenciador.txt" and the older ones), read as the other settings
// files are: only a regular file of a sane size, opened without waiting (a FIFO or a device
// there would hang the start-up for good). Empty for an empty file; what keeps it from being
// read raises Erro naming the file.
QByteArray LeArquivoDeCaminhos(const QString& caminho) {
    const comum::ArquivoConfiguracao a =
        comum::LeArquivoConfiguracao(QFile::encodeName(caminho).toStdString());
    using F = comum::FalhaConfiguracao;
    const auto erroDoSistema = [&] {
        return QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(a.erro)) + QLatin1Char(')');
    };
    switch (a.falha) {
    case F::Nenhuma:
        break;
    case F::Vazio:
        return {};
    case F::NaoAbre:
        if (a.erro == ENOENT)
            LancaErro(erros::ArquivoNaoEncontrado, caminho);
        LancaErro(erros::AcessoNegado, caminho + erroDoSistema());
    case F::Pasta:
    case F::NaoComum:
        LancaErro(erros::AcessoNegado, caminho + QStringLiteral(": ") + TextoNaoComum(a.modo));
    case F::Grande:
        LancaErro(
            erros::AcessoNegado,
            caminho +
                QStringLiteral(": o arquivo tem mais de %1 bytes.").arg(comum::TamanhoMaximoConfiguracao));
    case F::Leitura:
        LancaErro(erros::AcessoNegado, caminho + QStringLiteral(": erro de leitura") + erroDoSistema());
    }
    return QByteArray::fromStdString(a.texto);
}

// The first line of an older path file; a file without any line is an error (a read past
// the end of the file).
QString PrimeiraLinha(const QString& caminho) {
    const auto linhas = DivideLinhas(LeArquivoDeCaminhos(caminho));
    if (linhas.isEmpty())
        throw Erro(62, QStringLiteral("Entrada além do fim do arquivo: ") + caminho);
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

// The paths file of the program folder, found without regard to case.
QString ArquivoGerenciador() {
    const QString achado = AchaArquivo(caminhoAplicacao, kGerenciador);
    return achado.isEmpty() ? caminhoAplicacao + kGerenciador : achado;
}

// Each line of "gerenciador.txt" as the file's rule reads it, in order: the key before the first
// "=" and the value after it, both as they stand (blanks are part of them); no key for a line
// without "=". The start-up and the counter's reader both read it so: a key written twice takes its
// last line.
template <class F> void PercorreGerenciador(const QByteArray& conteudo, F&& porLinha) {
    for (const std::string_view bruta :
         comum::LinhasSemAparar(std::string_view(conteudo.data(), conteudo.size()))) {
        const QString linha = TextoDeUtf8(QByteArrayView(bruta.data(), qsizetype(bruta.size())));
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual < 0)
            porLinha(linha, std::optional<QString>(), QString());
        else
            porLinha(linha, std::optional<QString>(linha.left(igual)), linha.mid(igual + 1));
    }
}

QString MotivoContadorInvalido(const QString& arquivo, const QString& valor) {
    return QStringLiteral("O contador de transmissões (contadorNubrixel) do arquivo ") + arquivo +
           QStringLiteral(" não é um número: «") + valor + QStringLiteral("».");
}

} // namespace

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

    if (AchaArquivo(caminhoAplicacao, kGerenciador).isEmpty()) {
        const QString antigoPDF = AchaArquivo(caminhoAplicacao, QStringLiteral("caminhoPDF.txt"));
        if (!antigoPDF.isEmpty() && !PassoArquivoAntigo([&] { caminhoPDF = PrimeiraLinha(antigoPDF); }))
            return;
        const QString antigoSMH = AchaArquivo(caminhoAplicacao, QStringLiteral("ultimapasta.txt"));
        if (!antigoSMH.isEmpty()) {
            if (!PassoArquivoAntigo([&] { pastaSMH = PrimeiraLinha(antigoSMH); }))
                return;
        } else {
            pastaSMH = caminhoAplicacao + QStringLiteral("SMH/");
        }
        caminhoBD = caminhoAplicacao + QStringLiteral("Dados/ZubCustomiza.mdb");
        caminhoNubrixel = caminhoAplicacao + QStringLiteral("nubrixel/");
        contadorNubrixel = QStringLiteral("0");
        pastaBrasindice = PastaBrasindicePadrao();
        gravaGerenciador();
    }
    carregaGerenciador();
    for (const auto& p : kPastas) {
        if (!PassoGerenciador([&] {
                if (!ExistePasta(*p.caminho))
                    CriaPasta(*p.caminho);
            }))
            return;
    }
}

void carregaGerenciador() {
    QByteArray conteudo;
    if (!Tenta(QStringLiteral("carregaGerenciador"),
               [&] { conteudo = LeArquivoDeCaminhos(ArquivoGerenciador()); }))
        return;
    int recusadas = 0;
    QString primeira, motivo;
    auto recusa = [&](const QString& linha, const QString& porque) {
        if (recusadas++ == 0) {
            primeira = linha;
            motivo = porque;
        }
    };
    PercorreGerenciador(conteudo, [&](const QString& linha, const std::optional<QString>& chave,
                                      const QString& valor) {
        if (!chave) {
            recusa(linha, QStringLiteral(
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
            recusa(linha, QStringLiteral("O parâmetro ") + *chave +
                              QStringLiteral(" do arquivo gerenciador.txt contém caracteres de controle."));
            // The last line of the counter is the counter: an earlier one never stands for it.
            if (contador)
                contadorNubrixel.clear();
            return;
        }
        if (contador && !ContadorValido(valor))
            // Kept as it is, never taken for a number: every transmission refuses it until the file
            // is put right, and a rewrite of the file keeps it for the user to see.
            recusa(linha, MotivoContadorInvalido(QStringLiteral("gerenciador.txt"), valor));
        *global = DoArquivo(*chave, valor);
    });
    RelataLinhasRecusadas(recusadas, primeira, motivo);
}

bool ContadorValido(const QString& valor) {
    if (valor.isEmpty() || valor.size() > 15)
        return false;
    for (const QChar c : valor)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString ContadorGravado() {
    const QString arquivo = ArquivoGerenciador();
    std::optional<QString> gravado;
    PercorreGerenciador(LeArquivoDeCaminhos(arquivo),
                        [&](const QString&, const std::optional<QString>& chave, const QString& valor) {
                            if (chave == QLatin1String("contadorNubrixel"))
                                gravado = valor;
                        });
    // A file of an older program without the key: the value the start-up took stands, and the
    // next store writes it.
    const QString valor = gravado                      ? *gravado
                          : contadorNubrixel.isEmpty() ? QStringLiteral("0")
                                                       : contadorNubrixel;
    if (!ContadorValido(valor))
        throw Erro(erros::TipoIncompativel,
                   MotivoContadorInvalido(arquivo, valor) +
                       QStringLiteral(" Corrija o valor de contadorNubrixel nesse arquivo com o número da "
                                      "última transmissão; nenhum arquivo foi transmitido."));
    return valor;
}

void EscreveGerenciador() {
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
    // Owner-only whatever the file had: it tells where the patients' files are.
    GravaArquivoAtomico(caminhoAplicacao + kGerenciador, conteudo, 0600);
}

void gravaGerenciador() {
    Tenta(QStringLiteral("gravaGerenciador"), [] { EscreveGerenciador(); });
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
    Tenta(QStringLiteral("criaConfiguracaoLaudosOnline"), [] {
        if (!ExistePasta(pastaPDFTemp))
            CriaPasta(pastaPDFTemp);
    });
}

} // namespace zub
