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

#include <optional>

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
        "SMH_José–Filial", "Clínica Ortopédica – Filial", "Laboratório Análises Clínicas",
        "Pronto-Socorro Sé – Manhã", "Ambulatório Avô", "Clínica 2ª Via", "Metrô Sé"};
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
                    EXPECT_FALSE(leitor_linhas::DicionarioPedido()) << "os bytes dizem como ler";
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
            EXPECT_FALSE(leitor_linhas::DicionarioPedido()) << "os bytes dizem como ler";
        }
        for (const QString& p : {smh, pdf, editada, brasindice})
            QDir(caminho(p)).removeRecursively();
    }
}

// A line as a box quotes it: control and format characters (a soft hyphen, a C1 control a reading in
// Windows-1252 makes of UTF-8's bytes) shown as blanks.
QString Citada(QString linha) {
    for (QChar& c : linha)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = QLatin1Char(' ');
    return linha;
}

// What the box says of a line read as written whose folder is not there while the folder of its other
// reading is.
QString SoAOutraExiste(const QString& linha, const QString& em, const QString& outra,
                       const QString& outraEm) {
    return "foi lida como está gravada, em " + em + ": «" + Citada(linha) +
           "»; a pasta que ela nomeia não existe. Os mesmos bytes lidos em " + outraEm + " dizem «" +
           Citada(outra) + "», e essa pasta existe";
}

enum class Disco { Nenhuma, Escrita, Outra, Ambas };

const char* NomeDoDisco(Disco d) {
    switch (d) {
    case Disco::Nenhuma:
        return "nenhuma pasta";
    case Disco::Escrita:
        return "a pasta escrita";
    case Disco::Outra:
        return "só a pasta da outra leitura";
    case Disco::Ambas:
        return "as duas pastas";
    }
    return "";
}

// The grid over the disk: each realistic name as the clerk's SMH and PDF folders, typed in UTF-8 or in
// Windows-1252, with the dictionary installed and without it, where no folder of it stands, the folder
// of the name as written, only the folder of the other reading of the same bytes (one an earlier
// version or another tool made from them), or both. Judged by what the clerk wrote: the folders are the
// names as written, in every case; the disk never reads a line in another form. Where only the other
// reading's folder stands, the box quotes each line both ways and says which folder is there. A file in
// UTF-8 is read as it is, with no dictionary loaded; one in Windows-1252 is put aside and made again in
// UTF-8. No folder is made under the other reading; the clerk's are made where they are missing.
TEST_F(CaminhosLidosComoEscritos, NomesReaisEmCadaEstadoDoDiscoLidosComoEscritos) {
    qsizetype casos = 0, soAOutra = 0;
    iniciouAntes();
    for (const bool comDicionario : {true, false}) {
        const DicionarioEm dicionario(comDicionario ? m_instalado : caminho("nenhum/pt_BR"));
        for (const QString& nome : NomesReais()) {
            for (const bool utf8 : {true, false}) {
                const QByteArray smh = utf8 ? nome.toUtf8() : ParaCp1252(nome);
                // The same bytes read in the other encoding, where they read as another text.
                std::optional<QString> outra;
                if (utf8)
                    outra = DeCp1252(smh);
                else if (leitor_linhas::PrimeiroNaoUtf8(smh) < 0)
                    outra = QString::fromUtf8(smh);
                if (outra == nome)
                    outra.reset();
                for (const Disco disco : {Disco::Nenhuma, Disco::Escrita, Disco::Outra, Disco::Ambas}) {
                    if (!outra && (disco == Disco::Outra || disco == Disco::Ambas))
                        continue;
                    SCOPED_TRACE((nome + (utf8 ? " / UTF-8 / " : " / Windows-1252 / ") + NomeDoDisco(disco) +
                                  (comDicionario ? " / com dicionário" : " / sem dicionário"))
                                     .toStdString());
                    QStringList pastas;
                    if (disco == Disco::Escrita || disco == Disco::Ambas)
                        pastas << nome << "PDF " + nome;
                    if (disco == Disco::Outra || disco == Disco::Ambas)
                        pastas << *outra << "PDF " + *outra;
                    const QByteArray conteudo = Arquivo(smh + "/", "PDF " + smh + "/");
                    QStringList novas = inicia(conteudo, pastas);
                    ++casos;
                    EXPECT_EQ(pastaSMH, caminho(nome + "/"));
                    EXPECT_EQ(caminhoPDF, caminho("PDF " + nome + "/"));
                    novas.sort();
                    QStringList feitas;
                    if (disco == Disco::Nenhuma || disco == Disco::Outra)
                        feitas << nome << "PDF " + nome;
                    feitas.sort();
                    EXPECT_EQ(novas, feitas) << "só as pastas do balconista, onde faltam";
                    const QStringList caixas = dialogos().mensagens();
                    const bool guardado = !utf8 && smh != nome.toUtf8();
                    if (utf8) {
                        EXPECT_EQ(leArquivo("gerenciador.txt"), conteudo) << "lido como está";
                        EXPECT_FALSE(leitor_linhas::DicionarioPedido()) << "os bytes dizem como ler";
                    } else if (guardado) {
                        EXPECT_EQ(leArquivo("gerenciador.danificado.txt"), conteudo);
                        EXPECT_TRUE(QString::fromUtf8(leArquivo("gerenciador.txt"))
                                        .contains("\r\npastaSMH=" + nome + "/\r\n"));
                    }
                    if (disco != Disco::Outra) {
                        EXPECT_EQ(caixas.size(), guardado ? 1 : 0) << caixas.join(" | ").toStdString();
                    } else {
                        ++soAOutra;
                        ASSERT_EQ(caixas.size(), 1);
                        const QString em = utf8 ? "UTF-8" : "Windows-1252";
                        const QString outraEm = utf8 ? "Windows-1252" : "UTF-8";
                        EXPECT_TRUE(caixas[0].contains(SoAOutraExiste(
                            "caminhoPDF=PDF " + nome + "/", em, "caminhoPDF=PDF " + *outra + "/", outraEm)))
                            << caixas[0].toStdString();
                        EXPECT_TRUE(caixas[0].contains(SoAOutraExiste("pastaSMH=" + nome + "/", em,
                                                                      "pastaSMH=" + *outra + "/", outraEm)))
                            << caixas[0].toStdString();
                    }
                    if (guardado) {
                        ASSERT_FALSE(caixas.isEmpty());
                        EXPECT_TRUE(caixas[0].contains("em Windows-1252")) << caixas[0].toStdString();
                    }
                    limpa({nome, "PDF " + nome, outra.value_or(nome), "PDF " + outra.value_or(nome)});
                }
            }
        }
    }
    EXPECT_GT(soAOutra, NomesReais().size());
    EXPECT_GT(casos, NomesReais().size() * 8);
}

// Two lines a clerk wrote whose bytes read as text both ways, under every state of the disk, with the
// dictionary installed and without it. "SMH_SÃO PAULO" in UTF-8, whose Windows-1252 reading
// "SMH_SÃƒO PAULO" holds what no Windows-1252 text holds ("Ã" glued before "ƒ"), is read as written,
// with no word looked up. "SMH_IRMÃ DULCE" in Windows-1252 with a word processor's no-break space
// (UTF-8's "SMH_IRMàDULCE"), which only its words decide, is read as written where the dictionary is
// installed, and put aside without it, the box saying that the missing dictionary is why. The disk
// decides neither: where only the folder of the other reading stands (one an earlier version or
// another tool made from the same bytes), the line is still read as the clerk wrote it, and the box
// quotes both readings, saying which folder is there; a line put aside is quoted both ways with the
// folders that stand.
TEST_F(CaminhosLidosComoEscritos, ODiscoNaoDecideComoALinhaSeLe) {
    const QString saoPaulo = "SMH_SÃO PAULO", irma = QString("SMH_IRMÃ\u00A0DULCE");
    const struct {
        QString nome;
        QByteArray bytes;
        QString outra;
        bool utf8;
    } linhas[] = {{saoPaulo, saoPaulo.toUtf8(), DeCp1252(saoPaulo.toUtf8()), true},
                  {irma, ParaCp1252(irma), QString::fromUtf8(ParaCp1252(irma)), false}};
    ASSERT_EQ(linhas[0].outra, "SMH_SÃƒO PAULO");
    ASSERT_EQ(linhas[1].outra, "SMH_IRMàDULCE");
    const QString semDicionario = " O dicionário de ortografia do português (hunspell-pt-br), pelo qual as "
                                  "palavras decidem, não está instalado.";
    const QString final = " (feita talvez por uma versão anterior do programa ou por outro programa a partir "
                          "dos mesmos bytes): se os arquivos estão nela, mova-os para a pasta da linha, ou "
                          "escolha a pasta em 'Ferramentas' -> 'Opções'.";
    for (const auto& l : linhas) {
        for (const Disco disco : {Disco::Nenhuma, Disco::Escrita, Disco::Outra, Disco::Ambas}) {
            for (const bool comDicionario : {true, false}) {
                SCOPED_TRACE(
                    (l.nome + " / " + NomeDoDisco(disco) + (comDicionario ? " / com dicionário" : " / sem"))
                        .toStdString());
                const DicionarioEm dicionario(comDicionario ? m_instalado : caminho("nenhum/pt_BR"));
                iniciouAntes();
                QStringList pastas;
                if (disco == Disco::Escrita || disco == Disco::Ambas)
                    pastas << l.nome;
                if (disco == Disco::Outra || disco == Disco::Ambas)
                    pastas << l.outra;
                const QByteArray conteudo = Arquivo(l.bytes + "/", "arquivosPDF/");
                const QStringList novas = inicia(conteudo, pastas);
                const QStringList caixas = dialogos().mensagens();
                const bool lida = l.utf8 || comDicionario;
                const QString linha = "pastaSMH=" + l.nome + "/", outra = "pastaSMH=" + l.outra + "/";
                const QString disse = SoAOutraExiste(linha, l.utf8 ? "UTF-8" : "Windows-1252", outra,
                                                     l.utf8 ? "Windows-1252" : "UTF-8") +
                                      final;
                if (lida) {
                    EXPECT_EQ(pastaSMH, caminho(l.nome + "/"));
                    EXPECT_EQ(novas, disco == Disco::Nenhuma || disco == Disco::Outra ? QStringList{l.nome}
                                                                                      : QStringList());
                } else {
                    EXPECT_EQ(pastaSMH, pasta() + "SMH/");
                    EXPECT_EQ(novas, QStringList());
                }
                if (l.utf8) {
                    EXPECT_FALSE(leitor_linhas::DicionarioPedido());
                    EXPECT_EQ(leArquivo("gerenciador.txt"), conteudo);
                    EXPECT_EQ(caixas, disco == Disco::Outra
                                          ? QStringList{"O arquivo " + caminho("gerenciador.txt") +
                                                        " foi lido como está gravado. A linha 7 " + disse}
                                          : QStringList());
                } else {
                    EXPECT_EQ(leArquivo("gerenciador.danificado.txt"), conteudo);
                    ASSERT_EQ(caixas.size(), 1);
                    if (lida) {
                        EXPECT_TRUE(caixas[0].contains("gravada em Windows-1252 (a página de código ANSI do "
                                                       "Windows), e não em UTF-8, como o programa o grava: a "
                                                       "linha 7."))
                            << caixas[0].toStdString();
                        EXPECT_EQ(caixas[0].endsWith("\r\nA linha 7 " + disse), disco == Disco::Outra)
                            << caixas[0].toStdString();
                    } else {
                        const QString pastasDitas =
                            disco == Disco::Nenhuma ? QString()
                            : disco == Disco::Ambas ? " As pastas que ela nomeia nas duas leituras existem."
                            : disco == Disco::Outra ? " Só existe a pasta que ela nomeia em UTF-8."
                                                    : " Só existe a pasta que ela nomeia em Windows-1252.";
                        EXPECT_TRUE(caixas[0].contains(
                            "A linha 7 se lê tanto em UTF-8 quanto em Windows-1252, "
                            "e não pode ser lida com certeza: em Windows-1252 ela "
                            "diz «" +
                            linha + "», e em UTF-8, «" + outra + "»." + pastasDitas + semDicionario))
                            << caixas[0].toStdString();
                    }
                }
                // Told once: the clerk's folder made, the next start-up finds both and says nothing of them.
                if (lida && disco == Disco::Outra) {
                    const QStringList depois = inicia(conteudo, {});
                    EXPECT_EQ(depois, QStringList());
                    EXPECT_EQ(pastaSMH, caminho(l.nome + "/"));
                    for (const QString& cx : dialogos().mensagens())
                        EXPECT_FALSE(cx.contains("essa pasta existe")) << cx.toStdString();
                }
                limpa({l.nome, l.outra});
            }
        }
    }
}

// The database's line is never weighed by the disk: a file standing under one reading of it says
// nothing of what the clerk wrote (one may stand under the name an earlier version read).
// "Dados/MANHÃ–TARDE.mdb" in Windows-1252 (UTF-8's "Dados/MANHÖTARDE.mdb"), which neither its bytes
// nor its words decide, is put aside, its key back to its default, whichever file stands; a line its
// bytes decide ("Dados/SÃO PAULO.mdb" in UTF-8) is read as written, and nothing is told of the file of
// its other reading.
TEST_F(CaminhosLidosComoEscritos, OArquivoDoBancoNaoDecideALinha) {
    const QString manha = "Dados/MANHÃ–TARDE.mdb", saoPaulo = "Dados/SÃO PAULO.mdb";
    const QByteArray bytesManha = ParaCp1252(manha);
    const QString manhaUtf8 = QString::fromUtf8(bytesManha), saoPauloCp1252 = DeCp1252(saoPaulo.toUtf8());
    ASSERT_EQ(manhaUtf8, "Dados/MANHÖTARDE.mdb");
    const auto comBD = [](const QByteArray& bd) {
        return Arquivo("SMH/", "arquivosPDF/").replace("caminhoBD=Dados/ZubCustomiza.mdb", "caminhoBD=" + bd);
    };
    const auto apaga = [&] {
        for (const QString& n : {manha, manhaUtf8, saoPaulo, saoPauloCp1252})
            QFile::remove(caminho(n));
    };
    for (const bool comDicionario : {true, false}) {
        const DicionarioEm dicionario(comDicionario ? m_instalado : caminho("nenhum/pt_BR"));
        for (const Disco disco : {Disco::Nenhuma, Disco::Escrita, Disco::Outra, Disco::Ambas}) {
            SCOPED_TRACE(std::string(NomeDoDisco(disco)) + (comDicionario ? " / com dicionário" : " / sem"));
            iniciouAntes();
            ASSERT_TRUE(QDir().mkpath(caminho("Dados")));
            apaga();
            if (disco == Disco::Escrita || disco == Disco::Ambas)
                gravaArquivo(manha, "banco");
            if (disco == Disco::Outra || disco == Disco::Ambas)
                gravaArquivo(manhaUtf8, "banco");
            inicia(comBD(bytesManha), {});
            EXPECT_EQ(caminhoBD, pasta() + "Dados/ZubCustomiza.mdb");
            ASSERT_EQ(dialogos().mensagens().size(), 1);
            const QString caixa = dialogos().mensagens()[0];
            EXPECT_TRUE(
                caixa.contains("A linha 1 se lê tanto em UTF-8 quanto em Windows-1252, e não pode ser "
                               "lida com certeza: em Windows-1252 ela diz «caminhoBD=" +
                               manha + "», e em UTF-8, «caminhoBD=" + manhaUtf8 + "»."))
                << caixa.toStdString();
            EXPECT_FALSE(caixa.contains("existe")) << caixa.toStdString();
            EXPECT_EQ(leArquivo("gerenciador.danificado.txt"), comBD(bytesManha));
            limpa({});

            // A line its bytes decide, the file of its other reading there.
            iniciouAntes();
            apaga();
            if (disco == Disco::Outra || disco == Disco::Ambas)
                gravaArquivo(saoPauloCp1252, "banco");
            if (disco == Disco::Escrita || disco == Disco::Ambas)
                gravaArquivo(saoPaulo, "banco");
            inicia(comBD(saoPaulo.toUtf8()), {});
            EXPECT_EQ(caminhoBD, caminho(saoPaulo));
            EXPECT_EQ(dialogos().mensagens(), QStringList());
            EXPECT_FALSE(leitor_linhas::DicionarioPedido());
            apaga();
        }
    }
}
