// A paths file whose folders a clerk named with accents, read as the clerk wrote it: the program's own
// bytes by their digest, whatever became of the file that holds them (a change of mode, a copy, a
// restore), with no line weighed and no dictionary; a file edited by hand by its bytes and the folders on
// the disk, with or without the spelling dictionary; and never the reading the clerk did not write.
#include "plataforma/Texto.h"
#include "program/core/Caminhos.h"
#include "program/core/CaminhosInterno.h"
#include "program/core/DicionarioPtBr.h"
#include "program/core/Globais.h"
#include "program/core/tests/AmbienteCaminhos.h"
#include "program/core/tests/TabelasVerdadeiras.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using namespace zub;
using teste::tabelas_verdadeiras::DicionarioEm;

namespace {

// Realistic names of a provider's folders: the capitals of Brazil, saints' names, hospitals' and
// clinics' names, as typed (capitals and small letters) and in capitals, as the clerks name folders.
QStringList NomesReais() {
    const QStringList base = {
        // The capitals.
        "Rio Branco", "Maceió", "Macapá", "Manaus", "Salvador", "Fortaleza", "Brasília", "Vitória", "Goiânia",
        "São Luís", "Cuiabá", "Campo Grande", "Belo Horizonte", "Belém", "João Pessoa", "Curitiba", "Recife",
        "Teresina", "Rio de Janeiro", "Natal", "Porto Alegre", "Porto Velho", "Boa Vista", "Florianópolis",
        "São Paulo", "Aracaju", "Palmas",
        // Saints.
        "São José", "São Judas Tadeu", "Santa Luzia", "São Camilo", "São Lucas", "São Sebastião",
        "Santo Antônio", "Nossa Senhora Aparecida", "Santa Efigênia", "São Vicente de Paulo", "Sé",
        // Hospitals, clinics, branches.
        "Hospital da Sé", "Hospital São Camilo", "Irmã Dulce", "Santa Casa de Misericórdia",
        "Hospital Sírio-Libanês", "Beneficência Portuguesa", "Clínica São Lucas", "Só Laudos", "Filial Sé",
        "SMH_Sé", "SMH_São Paulo", "Plantão Manhã", "Manhã", "Coração de Jesus", "Pronto-Socorro Infantil",
        "SMH_José–Filial", "Clínica Ortopédica – Filial", "Laboratório Análises Clínicas"};
    QStringList nomes;
    for (const QString& n : base)
        nomes << n << n.toUpper();
    return nomes;
}

// A paths file of the eight lines as an editor leaves it: the SMH and PDF folders named by the clerk.
QByteArray Arquivo(const QByteArray& smh, const QByteArray& pdf) {
    return "caminhoBD=Dados/ZubCustomiza.mdb\r\ncaminhoPDF=" + pdf +
           "\r\ncaminhoRecursoEletronico=arquivosRecurso/\r\ncaminhoAuditoria=arquivosAuditoria/\r\n"
           "caminhoNubrixel=nubrixel/\r\ncontadorNubrixel=41\r\npastaSMH=" +
           smh + "\r\npastaBrasindice=/srv/brasindice/\r\n";
}

class CaminhosLidosComoEscritos : public AmbienteCaminhos {
protected:
    // Starts the program over `conteudo` (a file the program did not write), the folders in
    // `pastas` made first; the dictionary's loads counted from here. The folders it made.
    QStringList inicia(const QByteArray& conteudo, const QStringList& pastas) {
        for (const QString& p : pastas)
            EXPECT_TRUE(QDir().mkpath(caminho(p)));
        gravaArquivo("gerenciador.txt", conteudo);
        const QStringList antes = QDir(pasta()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        ReiniciaGlobais();
        dialogos().limpa();
        leitor_linhas::UsaDicionarioPtBr(leitor_linhas::DicionarioPtBr());
        CarregaCaminhos();
        QStringList novas;
        for (const QString& p : QDir(pasta()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (!antes.contains(p))
                novas << p;
        return novas;
    }
    void limpa(const QStringList& pastas) {
        for (const QString& p : pastas)
            QDir(caminho(p)).removeRecursively();
        for (const QString& n : QDir(pasta()).entryList({"gerenciador.danificado*"}, QDir::Files))
            QFile::remove(caminho(n));
    }
    const QString m_instalado = leitor_linhas::DicionarioPtBr();
};

} // namespace

// The grid: each realistic name as the clerk's SMH and PDF folders, typed in UTF-8 (a Linux editor) or
// in Windows-1252 (a Windows editor's "ANSI"), with the dictionary installed and without it; the clerk's
// folders on the disk. Judged by the truth: the folders are the names as written. A file in UTF-8 is read
// as it is, no box, no dictionary loaded (its folders tell what its bytes do not); one in Windows-1252 is
// put aside and made again in UTF-8 with the names as written. No folder is made under another name.
TEST_F(CaminhosLidosComoEscritos, NomesReaisComAsPastasNoDiscoLidosComoEscritos) {
    int lidas = 0;
    iniciouAntes();
    for (const bool comDicionario : {true, false}) {
        const DicionarioEm dicionario(comDicionario ? m_instalado : caminho("nenhum/pt_BR"));
        for (const QString& nome : NomesReais()) {
            const QString smh = nome + "/", pdf = "PDF " + nome + "/";
            for (const bool utf8 : {true, false}) {
                SCOPED_TRACE((nome + (utf8 ? " / UTF-8" : " / Windows-1252") +
                              (comDicionario ? " / com dicionário" : " / sem dicionário"))
                                 .toStdString());
                const QByteArray conteudo =
                    utf8 ? Arquivo(smh.toUtf8(), pdf.toUtf8()) : Arquivo(ParaCp1252(smh), ParaCp1252(pdf));
                const QStringList novas = inicia(conteudo, {nome, "PDF " + nome});
                EXPECT_EQ(pastaSMH, caminho(smh));
                EXPECT_EQ(caminhoPDF, caminho(pdf));
                const bool acentos = smh.toUtf8() != smh.toLatin1();
                if (utf8 || !acentos) {
                    EXPECT_EQ(dialogos().mensagens(), QStringList());
                    EXPECT_EQ(leArquivo("gerenciador.txt"), conteudo) << "lido como está";
                    EXPECT_FALSE(leitor_linhas::DicionarioPedido()) << "as pastas no disco dizem como ler";
                } else {
                    ASSERT_EQ(dialogos().mensagens().size(), 1);
                    EXPECT_TRUE(dialogos().mensagens()[0].contains("em Windows-1252"))
                        << dialogos().mensagens()[0].toStdString();
                    EXPECT_EQ(leArquivo("gerenciador.danificado.txt"), conteudo);
                    EXPECT_TRUE(QString::fromUtf8(leArquivo("gerenciador.txt"))
                                    .contains("\r\npastaSMH=" + smh + "\r\n"));
                }
                EXPECT_EQ(novas, QStringList()) << "nenhuma pasta com outro nome";
                lidas += pastaSMH == caminho(smh);
                limpa({nome, "PDF " + nome});
            }
        }
    }
    EXPECT_EQ(lidas, NomesReais().size() * 4);
}

// The program's own file, its folders named with accents and one of them nowhere on the disk (a
// Brasíndice folder on a disk not mounted, which its bytes alone do not decide): read as written at
// every start, with no line weighed and no dictionary loaded, whatever became of the file that holds
// the bytes: its mode changed (a backup tool's chmod), a copy put in its place (a copy of the
// installation, a restore: another inode, the same bytes). The counter is then unsure: which file the
// program wrote last stays the counter's concern. A hand edit in a Linux editor (other bytes) is weighed,
// and its folders on the disk tell what its bytes do not, with the dictionary and without it.
TEST_F(CaminhosLidosComoEscritos, OArquivoDoProgramaLidoPelosBytesSemDicionario) {
    const QString smh = "HOSPITAL DA SÉ", pdf = "PDF SÃO CAMILO", longe = "/zub-nenhum-disco/SÃO PAULO/";
    const QString editada = "Hospital São Camilo", brasindice = "BRASÍNDICE SÃO LUCAS";
    const struct {
        const char* nome;
        std::function<void()> mexe;
        bool incerto; // the counter afterwards
    } casos[] = {
        {"intocado", [] {}, false},
        {"chmod",
         [&] { ASSERT_EQ(::chmod(QFile::encodeName(caminho("gerenciador.txt")).constData(), 0640), 0); },
         true},
        {"cópia no lugar (outro inode)",
         [&] {
             ASSERT_TRUE(QFile::copy(caminho("gerenciador.txt"), caminho("copia.txt")));
             ASSERT_EQ(::rename(QFile::encodeName(caminho("copia.txt")).constData(),
                                QFile::encodeName(caminho("gerenciador.txt")).constData()),
                       0);
         },
         true},
        {"restaurado (os mesmos bytes gravados por outro programa)",
         [&] {
             const QByteArray bytes = leArquivo("gerenciador.txt");
             QFile::remove(caminho("gerenciador.txt"));
             gravaArquivo("gerenciador.txt", bytes);
         },
         true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        iniciouAntes();
        for (const QString& p : {smh, pdf})
            ASSERT_TRUE(QDir().mkpath(caminho(p)));
        pastaSMH = caminho(smh) + "/";
        caminhoPDF = caminho(pdf) + "/";
        pastaBrasindice = longe;
        EscreveGerenciador();
        ConfirmaContador();
        const QByteArray escrito = leArquivo("gerenciador.txt");
        c.mexe();
        ASSERT_EQ(leArquivo("gerenciador.txt"), escrito);
        for (int vez = 0; vez < 2; ++vez) {
            const DicionarioEm dicionario(m_instalado);
            ReiniciaGlobais();
            dialogos().limpa();
            CarregaCaminhos();
            EXPECT_FALSE(leitor_linhas::DicionarioPedido())
                << "nenhuma linha do arquivo do programa é pesada";
            EXPECT_EQ(dialogos().mensagens(), QStringList());
            EXPECT_EQ(pastaSMH, caminho(smh) + "/");
            EXPECT_EQ(caminhoPDF, caminho(pdf) + "/");
            EXPECT_EQ(pastaBrasindice, longe);
            EXPECT_EQ(leArquivo("gerenciador.txt"), escrito);
            EXPECT_EQ(ContadorIncerto(), c.incerto);
            EXPECT_EQ(ContadorGravado(), "0");
            EXPECT_FALSE(leitor_linhas::DicionarioPedido());
        }
        // Then edited by hand in a Linux editor: its folders (on the disk) tell its lines.
        ASSERT_TRUE(QDir().mkpath(caminho(editada)));
        ASSERT_TRUE(QDir().mkpath(caminho(brasindice)));
        const QByteArray aMao = QByteArray(escrito)
                                    .replace(smh.toUtf8(), editada.toUtf8())
                                    .replace(longe.toUtf8(), (caminho(brasindice) + "/").toUtf8())
                                    .replace("\r\n", "\n");
        gravaArquivo("gerenciador.txt", aMao);
        for (const bool comDicionario : {true, false}) {
            SCOPED_TRACE(comDicionario ? "editado à mão / com dicionário" : "editado à mão / sem dicionário");
            const DicionarioEm dicionario(comDicionario ? m_instalado : caminho("nenhum/pt_BR"));
            ReiniciaGlobais();
            dialogos().limpa();
            CarregaCaminhos();
            EXPECT_EQ(dialogos().mensagens(), QStringList());
            EXPECT_EQ(pastaSMH, caminho(editada) + "/");
            EXPECT_EQ(caminhoPDF, caminho(pdf) + "/");
            EXPECT_EQ(pastaBrasindice, caminho(brasindice) + "/");
            EXPECT_EQ(leArquivo("gerenciador.txt"), aMao);
            EXPECT_TRUE(ContadorIncerto());
            EXPECT_FALSE(leitor_linhas::DicionarioPedido()) << "as pastas no disco dizem como ler";
        }
        for (const QString& p : {smh, pdf, editada, brasindice})
            QDir(caminho(p)).removeRecursively();
    }
}

// A hand-edited line its bytes do not decide ("SMH_SÃO PAULO" in UTF-8 is "SMH_SÃƒO PAULO" in
// Windows-1252) naming a folder that neither reading finds: the words decide it where the dictionary is
// installed, and the folder the start-up makes tells every start-up after it, which then loads no
// dictionary; without the dictionary the line is put aside, and the box says that the missing dictionary
// is why. With a folder of each reading on the disk, the disk tells nothing either: the words decide, or
// the line is put aside. Where only the folder of the reading the clerk did not write stands, that one is
// the clerk's folder (the one an older program made and filled).
TEST_F(CaminhosLidosComoEscritos, LinhaQueNemOsBytesNemODiscoDecidem) {
    const QString nome = "SMH_SÃO PAULO";
    const QString outra = DeCp1252(nome.toUtf8()); // "SMH_SÃƒO PAULO"
    ASSERT_NE(outra, nome);
    const QByteArray conteudo = Arquivo((nome + "/").toUtf8(), "arquivosPDF/");
    enum class Disco { Nenhuma, Ambas, SoAOutra };
    for (const Disco disco : {Disco::Nenhuma, Disco::Ambas, Disco::SoAOutra}) {
        for (const bool comDicionario : {true, false}) {
            SCOPED_TRACE(QString("disco %1 / %2")
                             .arg(int(disco))
                             .arg(comDicionario ? "com dicionário" : "sem")
                             .toStdString());
            const DicionarioEm dicionario(comDicionario ? m_instalado : caminho("nenhum/pt_BR"));
            iniciouAntes();
            QStringList pastas;
            if (disco == Disco::Ambas)
                pastas << nome << outra;
            if (disco == Disco::SoAOutra)
                pastas << outra;
            const QStringList novas = inicia(conteudo, pastas);
            const QStringList caixas = dialogos().mensagens();
            if (disco == Disco::SoAOutra) {
                EXPECT_EQ(pastaSMH, caminho(outra + "/"));
                EXPECT_FALSE(leitor_linhas::DicionarioPedido());
            } else if (comDicionario) {
                EXPECT_EQ(caixas, QStringList());
                EXPECT_EQ(pastaSMH, caminho(nome + "/"));
                EXPECT_EQ(novas, disco == Disco::Nenhuma ? QStringList{nome} : QStringList());
                EXPECT_EQ(leArquivo("gerenciador.txt"), conteudo);
                if (disco == Disco::Nenhuma) {
                    // The folder made tells the next start-up.
                    leitor_linhas::UsaDicionarioPtBr(m_instalado);
                    ReiniciaGlobais();
                    CarregaCaminhos();
                    EXPECT_EQ(pastaSMH, caminho(nome + "/"));
                    EXPECT_FALSE(leitor_linhas::DicionarioPedido());
                }
            } else {
                EXPECT_EQ(pastaSMH, pasta() + "SMH/");
                EXPECT_EQ(novas, QStringList());
                EXPECT_EQ(leArquivo("gerenciador.danificado.txt"), conteudo);
                ASSERT_EQ(caixas.size(), 1);
                EXPECT_TRUE(
                    caixas[0].contains("A linha 7 se lê tanto em UTF-8 quanto em Windows-1252") &&
                    caixas[0].contains("e em UTF-8, «pastaSMH=" + nome + "/».") &&
                    caixas[0].contains(" O dicionário de ortografia do português (hunspell-pt-br), pelo "
                                       "qual as palavras decidem, não está instalado."))
                    << caixas[0].toStdString();
            }
            limpa({nome, outra});
        }
    }
}
