// The lines of a paths file whose bytes read as text both in Windows-1252 and in UTF-8: weighed by
// the table reader's encoding rule, read as the clerk wrote them or put aside quoted both ways, never
// read as the text the clerk did not write, and no folder made under it.
#include "plataforma/Texto.h"
#include "program/core/Caminhos.h"
#include "program/core/CaminhosInterno.h"
#include "program/core/Globais.h"
#include "program/core/tests/AmbienteCaminhos.h"
#include "program/core/tests/GradeDePares.h"
#include "program/core/tests/TabelasVerdadeiras.h"
#include "testsupport/AmbienteTeste.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

using namespace zub;

namespace {
using CaminhosDuasLeituras = AmbienteCaminhos;

const QByteArrayList kResto = {"caminhoBD=Dados/ZubCustomiza.mdb",
                               "caminhoPDF=arquivosPDF/",
                               "caminhoRecursoEletronico=arquivosRecurso/",
                               "caminhoAuditoria=arquivosAuditoria/",
                               "caminhoNubrixel=nubrixel/",
                               "contadorNubrixel=41",
                               "pastaSMH=SMH/",
                               "pastaBrasindice=/srv/brasindice/"};

// A paths file of the eight lines, `trocas` written in place of the lines of their keys.
QByteArray ArquivoDeOito(const QList<std::pair<QByteArray, QByteArray>>& trocas) {
    QByteArray b;
    for (const QByteArray& linha : kResto) {
        QByteArray l = linha;
        for (const auto& [chave, nova] : trocas) {
            if (linha.startsWith(chave + "="))
                l = chave + "=" + nova;
        }
        b += l + "\r\n";
    }
    return b;
}

// The number (from 1) of the line of `chave` in such a file.
int LinhaDaChave(const QByteArray& chave) {
    for (int i = 0; i < kResto.size(); ++i)
        if (kResto[i].startsWith(chave + "="))
            return i + 1;
    return 0;
}

QString* GlobalDe(const QByteArray& chave) {
    return chave == "caminhoPDF" ? &caminhoPDF : chave == "pastaSMH" ? &pastaSMH : &caminhoBD;
}

// The folders under the program folder, as names.
QStringList PastasAbaixo(const QString& raiz) {
    QStringList nomes;
    QDirIterator it(raiz, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        nomes << it.next().mid(raiz.size());
    nomes.sort();
    return nomes;
}

// How the start-up read a file: the value of a key, the boxes, whether the file was put aside.
struct LidoNoInicio {
    QString valor;
    QStringList caixas;
    bool guardado = false;
    QStringList pastasNovas; // folders it made
};

} // namespace

class CaminhosDuasLeiturasInicio : public CaminhosDuasLeituras {
protected:
    LidoNoInicio inicia(const QByteArray& conteudo, const QByteArray& chave) {
        iniciouAntes();
        gravaArquivo("gerenciador.txt", conteudo);
        const QStringList antes = PastasAbaixo(pasta());
        ReiniciaGlobais();
        dialogos().limpa();
        CarregaCaminhos();
        LidoNoInicio r;
        r.valor = *GlobalDe(chave);
        r.caixas = dialogos().mensagens();
        r.guardado = QFileInfo::exists(caminho("gerenciador.danificado.txt"));
        if (r.guardado) {
            EXPECT_EQ(leArquivo("gerenciador.danificado.txt"), conteudo) << "guardado inteiro";
        }
        for (const QString& p : PastasAbaixo(pasta()))
            if (!antes.contains(p))
                r.pastasNovas << p;
        return r;
    }
};

// A file with "PDF_CLÍNICA" in Windows-1252 or in UTF-8 beside a line of the SMH folder whose bytes are
// valid UTF-8, on every state of the disk. "SMH_JOSÉ–FILIAL", whose "É–" (C9 96) is UTF-8's "ɖ", a
// phonetic letter glued inside a Latin word, which no folder's name holds: the clerk's Windows-1252,
// read so whatever stands on the disk, told among the lines in Windows-1252 and written in UTF-8 into
// the file made again; where only "SMH_JOSɖFILIAL" stands (an earlier version made it from the same
// bytes), the box quotes both readings and says which folder is there. "SMH_MANHÃ–TARDE" (UTF-8's
// "SMH_MANHÖTARDE"), which neither its bytes nor its words decide: the file is put aside, the box
// names the Windows-1252 line and quotes the other both ways, saying what the other lines are in and
// which of its folders stand, and the folder goes back to its default, whatever stands on the disk.
// Never the reading the clerk did not write read, made or written.
TEST_F(CaminhosDuasLeiturasInicio, LinhaQueSeLeNasDuasNaoViraPastaComNomeQueOBalconistaNaoEscreveu) {
    const QString transmissao = " O contador de transmissões será conferido no histórico de arquivos "
                                "enviados antes da próxima transmissão.";
    const QString emCp1252 = " em Windows-1252 (a página de código ANSI do Windows), e não em UTF-8, como o "
                             "programa o grava: ";
    const QString guardado = " Ele foi guardado como " + caminho("gerenciador.danificado.txt") +
                             "; as linhas legíveis foram lidas, cada uma na codificação em que está "
                             "gravada, e um novo arquivo de caminhos foi feito com elas";
    const struct {
        QString escrito, outra;
        bool lida; // its bytes decide it
    } linhas[] = {{"SMH_JOSÉ–FILIAL", "SMH_JOSɖFILIAL", true}, {"SMH_MANHÃ–TARDE", "SMH_MANHÖTARDE", false}};
    enum class Disco { Nenhuma, DoBalconista, Ambas, SoAOutra };
    for (const auto& l : linhas) {
        const QByteArray smh = ParaCp1252(l.escrito + "/");
        ASSERT_EQ(QString::fromUtf8(smh), l.outra + "/");
        const QString cita =
            "se lê tanto em UTF-8 quanto em Windows-1252, e não pode ser lida com certeza%1: em "
            "Windows-1252 ela diz «pastaSMH=" +
            l.escrito + "/», e em UTF-8, «pastaSMH=" + l.outra + "/».";
        const struct {
            const char* nome;
            QByteArray conteudo;
            QString dito; // where the line is put aside, before what is told of its folders
            QString lida; // where it is read
        } casos[] = {
            {"ao lado de uma linha em Windows-1252",
             ArquivoDeOito({{"caminhoPDF", "PDF_CL\xCDNICA/"}, {"pastaSMH", smh}}),
             " tem uma linha gravada" + emCp1252 + "a linha 2. A linha 7 " +
                 cita.arg(
                     " (as linhas com acentos lidas com certeza estão em Windows-1252, mas ela pode estar "
                     "na outra)"),
             " tem linhas gravadas" + emCp1252 + "as linhas 2 e 7."},
            {"ao lado de uma linha em Windows-1252, depois da marca de UTF-8",
             "\xEF\xBB\xBF" + ArquivoDeOito({{"caminhoPDF", "PDF_CL\xCDNICA/"}, {"pastaSMH", smh}}),
             " tem uma linha gravada" + emCp1252 + "a linha 2. A linha 7 " +
                 cita.arg(
                     " (as linhas com acentos lidas com certeza estão em Windows-1252, mas ela pode estar "
                     "na outra)"),
             " tem linhas gravadas" + emCp1252 + "as linhas 2 e 7."},
            {"ao lado de uma linha em UTF-8",
             ArquivoDeOito({{"caminhoPDF", QString("PDF_CLÍNICA/").toUtf8()}, {"pastaSMH", smh}}),
             " pode não estar todo gravado em UTF-8, como o programa o grava. A linha 7 " +
                 cita.arg(" (as linhas com acentos lidas com certeza estão em UTF-8, mas ela pode estar na "
                          "outra)"),
             " tem uma linha gravada" + emCp1252 + "a linha 7."},
            {"sozinha", ArquivoDeOito({{"pastaSMH", smh}}),
             " pode não estar todo gravado em UTF-8, como o programa o grava. A linha 7 " + cita.arg(""),
             " tem uma linha gravada" + emCp1252 + "a linha 7."},
        };
        for (const auto& c : casos) {
            for (const Disco disco : {Disco::Nenhuma, Disco::DoBalconista, Disco::Ambas, Disco::SoAOutra}) {
                SCOPED_TRACE(
                    (l.escrito + " / " + c.nome + " / disco " + QString::number(int(disco))).toStdString());
                if (disco == Disco::DoBalconista || disco == Disco::Ambas) {
                    ASSERT_TRUE(QDir().mkpath(caminho(l.escrito)));
                }
                if (disco == Disco::Ambas || disco == Disco::SoAOutra) {
                    ASSERT_TRUE(QDir().mkpath(caminho(l.outra)));
                }
                // While the program runs, no writer writes over it.
                iniciouAntes();
                gravaArquivo("gerenciador.txt", c.conteudo);
                EXPECT_THROW(EscreveGerenciador(), Erro);
                EXPECT_EQ(leArquivo("gerenciador.txt"), c.conteudo);
                const LidoNoInicio r = inicia(c.conteudo, "pastaSMH");
                ASSERT_EQ(r.caixas.size(), 1) << r.caixas.join(" | ").toStdString();
                if (l.lida) {
                    const QString soAOutra =
                        "\r\nA linha 7 foi lida como está gravada, em Windows-1252: «pastaSMH=" + l.escrito +
                        "/»; a pasta que ela nomeia não existe. Os mesmos bytes lidos em UTF-8 dizem "
                        "«pastaSMH=" +
                        l.outra +
                        "/», e essa pasta existe (feita talvez por uma versão anterior do programa ou por "
                        "outro "
                        "programa a partir dos mesmos bytes): se os arquivos estão nela, mova-os para a "
                        "pasta da "
                        "linha, ou escolha a pasta em 'Ferramentas' -> 'Opções'.";
                    EXPECT_EQ(r.caixas[0].toStdString(),
                              ("O arquivo " + caminho("gerenciador.txt") + c.lida + guardado + "." +
                               transmissao + (disco == Disco::SoAOutra ? soAOutra : QString()))
                                  .toStdString());
                    EXPECT_EQ(pastaSMH, caminho(l.escrito + "/"));
                    EXPECT_TRUE(QString::fromUtf8(leArquivo("gerenciador.txt"))
                                    .contains("\r\npastaSMH=" + l.escrito + "/\r\n"));
                } else {
                    const QString pastas =
                        disco == Disco::DoBalconista ? " Só existe a pasta que ela nomeia em Windows-1252."
                        : disco == Disco::Ambas      ? " As pastas que ela nomeia nas duas leituras existem."
                        : disco == Disco::SoAOutra   ? " Só existe a pasta que ela nomeia em UTF-8."
                                                     : QString();
                    EXPECT_EQ(r.caixas[0].toStdString(),
                              ("O arquivo " + caminho("gerenciador.txt") + c.dito + pastas + guardado +
                               "; voltaram aos valores padrão (confira-os em 'Ferramentas' -> 'Opções'): "
                               "pastaSMH." +
                               transmissao)
                                  .toStdString());
                    EXPECT_EQ(pastaSMH, pasta() + "SMH/");
                }
                EXPECT_TRUE(r.guardado);
                // Only the clerk's folders, where a line names them.
                for (const QString& p : r.pastasNovas)
                    EXPECT_TRUE(p == "PDF_CLÍNICA" || (l.lida && p == l.escrito))
                        << "nenhuma pasta sob um nome que o balconista não escreveu: " << p.toStdString();
                EXPECT_FALSE(QString::fromUtf8(leArquivo("gerenciador.txt")).contains(l.outra));
                QDir(caminho(l.escrito)).removeRecursively();
                QDir(caminho(l.outra)).removeRecursively();
                QDir(caminho("PDF_CLÍNICA")).removeRecursively();
            }
        }
    }
}

// The grid: a name holding bytes that are valid UTF-8 and what the clerk wrote in Windows-1252 ("É–",
// "Ã–", "Ã”", "É…"), or the same name in UTF-8; the pair closing the name, inside it, or opening it;
// on the line of the PDF folder, of the SMH folder or of the database; alone or beside a line in
// Windows-1252 or in UTF-8. Judged by the truth: the value is the name as written, or the line is put
// aside quoted both ways and its key takes its default, never any other text; the folder made, if
// any, is the clerk's. A name in UTF-8 is read as written with no box of its own.
TEST_F(CaminhosDuasLeiturasInicio, GradeDeLinhasQueSeLeemNasDuasCodificacoes) {
    const QStringList fragmentos = {"JOSÉ–", "MANHÃ–", "IRMÃ”", "ATÉ…"};
    enum class Onde { Fecha, Dentro, Abre };
    const QByteArrayList chaves = {"caminhoPDF", "pastaSMH", "caminhoBD"};
    enum class Vizinha { Nenhuma, Cp1252, Utf8 };
    int lidas = 0, recusadas = 0;
    for (const QString& f : fragmentos) {
        for (const Onde onde : {Onde::Fecha, Onde::Dentro, Onde::Abre}) {
            const QString nome = onde == Onde::Fecha    ? "PASTA_" + f
                                 : onde == Onde::Dentro ? "PASTA_" + f + "FILIAL"
                                                        : f + "FILIAL";
            const QString valor = nome + "/";
            for (const QByteArray& chave : chaves) {
                for (const Vizinha v : {Vizinha::Nenhuma, Vizinha::Cp1252, Vizinha::Utf8}) {
                    for (const bool utf8 : {false, true}) {
                        SCOPED_TRACE((nome + " / " + chave + " / vizinha " + QString::number(int(v)) +
                                      (utf8 ? " / UTF-8" : " / Windows-1252"))
                                         .toStdString());
                        const QByteArray outra =
                            chave == "caminhoBD" ? "pastaBrasindice" : "caminhoAuditoria";
                        QList<std::pair<QByteArray, QByteArray>> trocas = {
                            {chave, utf8 ? valor.toUtf8() : ParaCp1252(valor)}};
                        if (v != Vizinha::Nenhuma)
                            trocas.append({outra, v == Vizinha::Utf8 ? QString("Clínica São José/").toUtf8()
                                                                     : ParaCp1252("Clínica São José/")});
                        const QByteArray conteudo = ArquivoDeOito(trocas);
                        const LidoNoInicio r = inicia(conteudo, chave);
                        const QString padrao = chave == "caminhoPDF" ? pasta() + "arquivosPDF/"
                                               : chave == "pastaSMH" ? pasta() + "SMH/"
                                                                     : pasta() + "Dados/ZubCustomiza.mdb";
                        const QString linha = chave + "=" + valor;
                        const QString linhaUtf8 = chave + "=" + TextoDeUtf8(ParaCp1252(valor));
                        if (r.valor == pasta() + valor) {
                            ++lidas;
                            // Read as written: only a line in Windows-1252 is told, by its number.
                            if (utf8 && v != Vizinha::Cp1252) {
                                EXPECT_EQ(r.caixas, QStringList());
                            }
                            for (const QString& cx : r.caixas)
                                EXPECT_FALSE(cx.contains(linhaUtf8)) << cx.toStdString();
                        } else {
                            ++recusadas;
                            EXPECT_FALSE(utf8)
                                << "um nome em UTF-8 lido como outro: " << r.valor.toStdString();
                            EXPECT_EQ(r.valor, padrao) << "nem o nome escrito, nem o padrão";
                            EXPECT_TRUE(r.guardado);
                            ASSERT_EQ(r.caixas.size(), 1) << r.caixas.join(" | ").toStdString();
                            EXPECT_TRUE(r.caixas[0].contains(QString("A linha %1 ").arg(LinhaDaChave(chave)) +
                                                             "se lê tanto em UTF-8 quanto em Windows-1252"))
                                << r.caixas[0].toStdString();
                            EXPECT_TRUE(r.caixas[0].contains("ela diz «" + linha + "», e em UTF-8, «" +
                                                             linhaUtf8 + "»"))
                                << r.caixas[0].toStdString();
                        }
                        for (const QString& p : r.pastasNovas)
                            EXPECT_TRUE(p == nome || p == "Clínica São José" || pasta() + p + "/" == padrao)
                                << p.toStdString();
                        EXPECT_FALSE(QString::fromUtf8(leArquivo("gerenciador.txt"))
                                         .contains(linhaUtf8.mid(chave.size() + 1)) &&
                                     linhaUtf8 != linha)
                            << "o nome que o balconista não escreveu gravado no arquivo novo";
                    }
                }
            }
        }
    }
    // Both ways of the rule are met: names it reads ("IRMÃ”" closing a name) and names it refuses.
    EXPECT_GT(lidas, 0);
    EXPECT_GT(recusadas, 0);
}

// A line whose Windows-1252 bytes come before (or after) a sequence of UTF-8 is a line of both:
// put aside, quoted both ways, never read in the encoding of its first byte beyond ASCII (which
// would write "ClÃ­nica SÃ£o JosÃ©" into the new file and make that folder).
TEST_F(CaminhosDuasLeiturasInicio, Windows1252AntesDeUmaSequenciaUtf8NaoDecideALinha) {
    const QByteArray cp1252 = "SMH_cl\xEDnica/";
    const QByteArray utf8 = QString("Clínica São José/").toUtf8();
    const struct {
        const char* nome;
        QByteArray valor;
        QString emCp1252, mista;
    } casos[] = {
        {"Windows-1252 antes", cp1252 + utf8, "SMH_clínica/ClÃ\u00ADnica SÃ£o JosÃ©/",
         "SMH_clínica/Clínica São José/"},
        {"UTF-8 antes", utf8 + cp1252, "ClÃ\u00ADnica SÃ£o JosÃ©/SMH_clínica/",
         "Clínica São José/SMH_clínica/"},
    };
    for (const auto& c : casos) {
        for (const QByteArray& chave : {QByteArray("pastaSMH"), QByteArray("caminhoPDF")}) {
            SCOPED_TRACE(std::string(c.nome) + " / " + chave.toStdString());
            const LidoNoInicio r = inicia(ArquivoDeOito({{chave, c.valor}}), chave);
            ASSERT_EQ(r.caixas.size(), 1) << r.caixas.join(" | ").toStdString();
            // The soft hyphen of "Ã\u00AD" shows as a blank in the box.
            const QString emCp1252 = QString(chave + "=" + c.emCp1252).replace(QChar(0xAD), QChar(' '));
            EXPECT_TRUE(r.caixas[0].contains(
                QString(" A linha %1 mistura bytes de UTF-8 e de Windows-1252, e não pode "
                        "ser lida com certeza: em Windows-1252 ela diz «")
                    .arg(LinhaDaChave(chave)) +
                emCp1252 + "», e com os bytes de UTF-8 lidos em UTF-8, «" + chave + "=" + c.mista + "»."))
                << r.caixas[0].toStdString();
            EXPECT_EQ(r.valor, chave == "pastaSMH" ? pasta() + "SMH/" : pasta() + "arquivosPDF/");
            EXPECT_TRUE(r.guardado);
            EXPECT_EQ(r.pastasNovas, QStringList());
            EXPECT_FALSE(QString::fromUtf8(leArquivo("gerenciador.txt")).contains("Ã"))
                << "escrito no arquivo novo";
        }
    }
}

// Realistic names of a clinic's folders and words of the spelling dictionary (capitals, titles, small
// letters), each line weighed as the start-up weighs it, judged by the truth: in UTF-8 always read as
// written, with those whose pairs the table reader asks about ("HOSPITAL DA SÉ", "SÓ PEDIATRIA": their
// Windows-1252 readings "SÃ‰", "SÃ“" hold what no Windows-1252 text holds); in Windows-1252 read as
// written or put aside, never read as another text.
TEST(CaminhosNomesReais, CadaLinhaLidaComoEscritaOuRecusadaNuncaTrocada) {
    QStringList nomes = {"Clínica São José",
                         "CLÍNICA SÃO JOSÉ",
                         "Irmã Dulce",
                         "IRMÃ DULCE",
                         "PLANTÃO MANHÃ",
                         "Coração de Jesus",
                         "CORAÇÃO DE JESUS",
                         "Associação Médica",
                         "DR. ANTÔNIO",
                         "ÓRGÃOS",
                         "Fisioterapia – Filial",
                         "FISIOTERAPIA – FILIAL",
                         "Unidade nº 3",
                         "2ª Via",
                         "LABORATÓRIO ANÁLISES",
                         "Pediatria (Manhã)",
                         "SÃO PAULO",
                         "Faturamento “Unimed”",
                         "CONVÊNIO ZUB",
                         "PRÓ-RIM",
                         "ITAÚ",
                         "GUARUJÁ",
                         "RIBEIRÃO PRETO",
                         "GOIÂNIA",
                         "BELÉM",
                         "PIAUÍ",
                         "CEARÁ",
                         "CONCEIÇÃO",
                         "Dra. Conceição Gonçalves",
                         "HEMODIÁLISE",
                         "Cirurgia Plástica – Dr. Müller",
                         "PRAÇA DA SÉ",
                         "HOSPITAL DA SÉ",
                         "SÓ PEDIATRIA",
                         "PÓS-OPERATÓRIO",
                         "MÔNICA",
                         "ÂNGELA",
                         "ÔNIBUS",
                         "Nº 12 – Sala 3",
                         "SMH_JOSÉ–FILIAL",
                         "MANHÃ–TARDE",
                         "IRMÃ”",
                         "ATÉ…"};
    for (const QString& p : teste::tabelas_verdadeiras::vocabulario::DoDicionario())
        nomes << p << p.toUpper() << p.left(1).toUpper() + p.mid(1);
    int perguntas = 0;
    for (const QString& nome : nomes) {
        const QString linha = "pastaSMH=/srv/" + nome + "/";
        SCOPED_TRACE(linha.toStdString());
        const QByteArray utf8 = linha.toUtf8(), cp1252 = ParaCp1252(linha);
        perguntas += !teste::grade_de_pares::PerguntaConhecidaEm(linha).isEmpty();
        EXPECT_NE(ComoEstaGravadaALinha(utf8), CodificacaoLinha::Duvidosa)
            << "um nome em UTF-8 posto de lado";
        EXPECT_EQ(TextoDaLinha(utf8), linha);
        EXPECT_EQ(TextoDaLinha(utf8, true), linha);
        if (ComoEstaGravadaALinha(cp1252) != CodificacaoLinha::Duvidosa) {
            EXPECT_EQ(TextoDaLinha(cp1252), linha) << "lido como outro texto";
        }
    }
    EXPECT_GT(perguntas, 0);
}

// What the program's writer wrote last is its own UTF-8: a folder the clerk chose whose name the rule
// cannot decide by its bytes ("HOSPITAL DA SÉ"), or decides for Windows-1252 ("IRMÔ" is "IRMÃ”"), is
// read back as it was written at every start, and every writer writes over the file; never put aside
// again and again. The same bytes with no stamp to tell them the program's (a stamp lost) are weighed,
// and a name whose Windows-1252 reading holds what no Windows-1252 text holds ("SÃ‰", "SÃ“") is read
// as written by its bytes, whether its folder stands or not (then made again), never put aside.
TEST_F(CaminhosDuasLeiturasInicio, OArquivoQueOProgramaGravouELidoComoEle) {
    const struct {
        QString nome;
        bool utf8; // its bytes alone read so
    } casos[] = {{"HOSPITAL DA SÉ", true}, {"SÓ PEDIATRIA", true}, {"IRMÔ", false}};
    for (const auto& c : casos) {
        const QString& nome = c.nome;
        SCOPED_TRACE(nome.toStdString());
        iniciouAntes();
        ASSERT_TRUE(QDir().mkpath(caminho(nome)));
        pastaSMH = caminho(nome) + "/";
        EscreveGerenciador();
        for (int vez = 0; vez < 2; ++vez) {
            ReiniciaGlobais();
            dialogos().limpa();
            CarregaCaminhos();
            EXPECT_EQ(dialogos().mensagens(), QStringList());
            EXPECT_EQ(pastaSMH, caminho(nome) + "/");
            EXPECT_FALSE(QFileInfo::exists(caminho("gerenciador.danificado.txt")));
            GuardaContador(QStringLiteral("%1").arg(50 + vez));
        }
        if (!c.utf8)
            continue;
        // Without its stamp: read by its bytes, with its folder there and with it gone (made again).
        const QByteArray bytes = leArquivo("gerenciador.txt");
        QFile::remove(caminho("contadorNubrixel.selo"));
        for (const bool pasta : {true, false}) {
            SCOPED_TRACE(pasta ? "sem selo / a pasta lá" : "sem selo / sem a pasta");
            if (!pasta) {
                ASSERT_TRUE(QDir(caminho(nome)).removeRecursively());
            }
            ReiniciaGlobais();
            dialogos().limpa();
            CarregaCaminhos();
            EXPECT_EQ(dialogos().mensagens(), QStringList());
            EXPECT_EQ(pastaSMH, caminho(nome) + "/");
            EXPECT_EQ(leArquivo("gerenciador.txt"), bytes);
            EXPECT_FALSE(QFileInfo::exists(caminho("gerenciador.danificado.txt")));
            EXPECT_TRUE(QFileInfo(caminho(nome)).isDir());
        }
        QDir(caminho(nome)).removeRecursively();
    }
}

// A file put aside is made again from its lines as they were decoded, each in its encoding: those are
// the program's own UTF-8 and are not weighed again ("IRMÔ" in Windows-1252 is "IRMÔ" in the new file,
// though the rule would read UTF-8's bytes of it as Windows-1252's "IRMÃ”").
TEST_F(CaminhosDuasLeiturasInicio, LinhasDecodificadasNaoSaoPesadasDeNovo) {
    for (const QByteArray& chave : {QByteArray("pastaSMH"), QByteArray("caminhoPDF")}) {
        SCOPED_TRACE(chave.toStdString());
        const LidoNoInicio r = inicia(ArquivoDeOito({{chave, ParaCp1252("IRMÔ/")}}), chave);
        EXPECT_EQ(r.valor, pasta() + "IRMÔ/");
        EXPECT_TRUE(r.guardado);
        EXPECT_EQ(r.pastasNovas, QStringList{"IRMÔ"});
        EXPECT_TRUE(QString::fromUtf8(leArquivo("gerenciador.txt")).contains("\r\n" + chave + "=IRMÔ/\r\n"));
        QDir(caminho("IRMÔ")).removeRecursively();
    }
}

// A file with NUL bytes where its text was (a power cut) whose readable lines hold one that reads
// both ways: that line is left out and quoted both ways in the same box, its key back to its default;
// no folder is made under the reading the clerk did not write.
TEST_F(CaminhosDuasLeiturasInicio, ArquivoComNulosNaoLeALinhaQueSeLeDeDuasFormas) {
    const QByteArray linhas = ArquivoDeOito({{"pastaSMH", ParaCp1252("SMH_MANHÃ–TARDE/")}});
    const struct {
        const char* nome;
        QByteArray conteudo;
        QString dano;
    } casos[] = {
        {"fim zerado", linhas + QByteArray(16, '\0'),
         QString(
             " foi danificado: a partir da linha 9 (byte %1) até o fim, ele tem 16 bytes nulos (NUL) onde "
             "estava o texto, como deixa uma queda de energia.")
             .arg(linhas.size() + 1)},
        {"nulos no meio",
         QByteArray(linhas).replace("caminhoNubrixel=nubrixel/", QByteArray("caminhoNubrixel=\0\0", 18)),
         " foi danificado: ele tem 2 bytes nulos (NUL) onde estava o texto; o primeiro na linha 5 (byte " +
             QString::number(linhas.indexOf("caminhoNubrixel=") + 17) + ")."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const LidoNoInicio r = inicia(c.conteudo, "pastaSMH");
        ASSERT_EQ(r.caixas.size(), 1) << r.caixas.join(" | ").toStdString();
        EXPECT_TRUE(r.caixas[0].startsWith(
            "O arquivo " + caminho("gerenciador.txt") + c.dano +
            " A linha 7 se lê tanto em UTF-8 quanto em Windows-1252, e não pode ser lida com certeza: em "
            "Windows-1252 ela diz «pastaSMH=SMH_MANHÃ–TARDE/», e em UTF-8, «pastaSMH=SMH_MANHÖTARDE/». Ele "
            "foi guardado como "))
            << r.caixas[0].toStdString();
        EXPECT_TRUE(r.caixas[0].contains("pastaSMH")) << r.caixas[0].toStdString();
        EXPECT_EQ(pastaSMH, pasta() + "SMH/");
        EXPECT_TRUE(r.guardado);
        EXPECT_EQ(r.pastasNovas, QStringList());
        EXPECT_FALSE(QString::fromUtf8(leArquivo("gerenciador.txt")).contains("MANHÖ"));
    }
}
