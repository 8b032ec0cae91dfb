// The billing-file transmission windows driven offscreen: the kind chooser, the window's captions
// by kind, a pick validated by a stand-in job of the progress window (and every refusal of the
// pick, a critique's stale outcome among them), the PDF list, a transmission to the fake server,
// the help's pages, and the tools registered by name.
#include "program/core/Caminhos.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/forms/RegistraTransmission.h"
#include "program/transmission/forms/frmLaudosOnlineTransmitir.h"
#include "program/transmission/forms/tests/ApoioJanelasTransmissao.h"
#include "program/transmission/tests/FimServidorFalso.h"
#include "qnt500/include/qnt500.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <memory>
#include <sys/stat.h>

using namespace zub;
using namespace zub::teste;

namespace {

class JanelaTransmissao : public AmbienteJanelasTransmissao {
public:
    QString complementar(const QByteArray& pdf2 = "b.pdf", const QByteArray& matricula2 = "12345") {
        grava(pastaSMH + "SMH00123.035", Cabecalho() + Nota() + Exame("01", "12345", "ANA", "a.pdf") +
                                             Exame("02", matricula2, "ANA", pdf2));
        grava(caminhoPDF + "a.pdf", QByteArray(2000, 'a'));
        grava(caminhoPDF + "b.pdf", QByteArray(3000, 'b'));
        sTipoArquivoTransmissao = "035";
        return pastaSMH + "SMH00123.035";
    }
    // Selects `nome` in the list; the progress window, when it opens, runs the stand-in job.
    void escolhe(frmLaudosOnlineTransmitir& f, const QString& nome, bool critica = true) {
        const auto itens = f.File1->findItems(nome, Qt::MatchExactly);
        ASSERT_EQ(itens.size(), 1) << nome.toStdString();
        if (critica) {
            auto p = NaProximaModal("frmProgressBarr", [](QDialog*) {});
            f.File1->setCurrentItem(itens[0]);
        } else {
            f.File1->setCurrentItem(itens[0]);
        }
    }
    QStringList pdfs(const frmLaudosOnlineTransmitir& f) const {
        QStringList r;
        for (int i = 0; i < f.lvwPDF->topLevelItemCount(); ++i)
            r << f.lvwPDF->topLevelItem(i)->text(0);
        return r;
    }
};

TEST_F(JanelaTransmissao, EscolhaDoTipoAbreAJanelaDoTipo) {
    grava(pastaSMH + "SMH00123.055", Cabecalho());
    grava(pastaSMH + "SMH00124.035", Cabecalho());
    QString legenda;
    QStringList lista;
    bool pdfVisivel = true;
    {
        std::optional<EsperaModal> janela;
        auto escolha = NaProximaModal([&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Transmissão para o ZUB");
            Filho<QRadioButton>(d, "opt55")->setChecked(true);
            janela.emplace(NaProximaModal([&](QDialog* d) {
                auto* t = qobject_cast<frmLaudosOnlineTransmitir*>(d);
                ASSERT_TRUE(t);
                legenda = t->windowTitle();
                for (int i = 0; i < t->File1->count(); ++i)
                    lista << t->File1->item(i)->text();
                pdfVisivel = !t->lvwPDF->isHidden();
                EXPECT_EQ(t->Label1->text(), "Selecione o arquivo para transmitir (SMHxxxxx.055):");
                EXPECT_FALSE(t->cmdTransmitir->isEnabled());
                d->reject();
            }));
            Clica(d, "cmdOK");
        });
        frmLaudosOnlineTipoArquivo::Mostra(nullptr);
        janela.reset();
    }
    EXPECT_EQ(sTipoArquivoTransmissao, "055");
    EXPECT_EQ(legenda, "Transmissão ao ZUB - Pronto Atendimento");
    EXPECT_EQ(lista, QStringList{"SMH00123.055"});
    EXPECT_FALSE(pdfVisivel);
    {
        // "Cancelar" opens nothing and keeps the kind.
        auto escolha = NaProximaModal([](QDialog* d) {
            Filho<QRadioButton>(d, "opt85")->setChecked(true);
            Clica(d, "cmdCancelar");
        });
        frmLaudosOnlineTipoArquivo::Mostra(nullptr);
    }
    EXPECT_EQ(sTipoArquivoTransmissao, "055");
    {
        // OK with no kind ticked: said, the chooser stays, no empty file window.
        dialogos().limpa();
        bool ficou = false;
        auto escolha = NaProximaModal([&](QDialog* d) {
            dialogos().responde(Resposta::OK);
            Clica(d, "cmdOK");
            ficou = d->isVisible();
            Clica(d, "cmdCancelar");
        });
        frmLaudosOnlineTipoArquivo::Mostra(nullptr);
        EXPECT_TRUE(ficou);
        EXPECT_EQ(dialogos().mensagens(), QStringList{"Selecione o tipo de arquivo a transmitir."});
    }
}

TEST_F(JanelaTransmissao, LegendasPorTipo) {
    const struct {
        const char* tipo;
        const char* legenda;
    } casos[] = {{"035", "Transmissão ao ZUB - Atendimento Complementar"},
                 {"055", "Transmissão ao ZUB - Pronto Atendimento"},
                 {"075", "Transmissão ao ZUB - Conta Hospitalar"},
                 {"085", "Transmissão ao ZUB - Conta Ambulatorial"}};
    for (const auto& c : casos) {
        sTipoArquivoTransmissao = c.tipo;
        frmLaudosOnlineTransmitir f;
        EXPECT_EQ(f.windowTitle(), c.legenda);
        // Wide enough for the frame to show the whole title in bold beside its icon and buttons
        // (the contents alone are narrower than the longest title).
        f.show();
        QFont negrito = f.font();
        negrito.setBold(true);
        EXPECT_GE(f.width(), QFontMetrics(negrito).horizontalAdvance(f.windowTitle()) + 100) << c.tipo;
        EXPECT_EQ(f.lblArquivosEm->text(), "Arquivos em " + pastaSMH);
        if (QString(c.tipo) == "035") {
            EXPECT_EQ(f.Label1->text(), "Selecione o arquivo de dados para transmitir (SMHxxxxx.035):");
            EXPECT_EQ(f.Label4->text(), "Estes arquivos estão na pasta " + caminhoPDF);
        }
    }
}

TEST_F(JanelaTransmissao, EscolhaValidaPeloTrabalhoDoTipoEListaOsPDFs) {
    complementar();
    frmLaudosOnlineTransmitir f;
    escolhe(f, "SMH00123.035");
    EXPECT_EQ(formsPedidos, QList<FormGeracao>{FormGeracao::AtendimentoComplementar});
    EXPECT_EQ(trabalho.pedidos, (QStringList{"NomArq=SMH00123.035", "Critica=" + pastaSMH + "SMH00123.035"}));
    EXPECT_EQ(caminhoArquivoSMH, pastaSMH + "SMH00123.035");
    EXPECT_TRUE(f.cmdTransmitir->isEnabled());
    EXPECT_EQ(pdfs(f), (QStringList{"a.pdf", "b.pdf"}));
    EXPECT_EQ(f.lblContaArquivos->text(), "2 arquivos");
    EXPECT_TRUE(f.frmAguarde->isHidden());
    EXPECT_TRUE(dialogos().exibidas().isEmpty());

    // Bills go to the bill job with their iTipo.
    grava(pastaSMH + "SMH00123.085", Cabecalho());
    sTipoArquivoTransmissao = "085";
    trabalho.pedidos.clear();
    frmLaudosOnlineTransmitir g;
    escolhe(g, "SMH00123.085");
    EXPECT_EQ(trabalho.pedidos,
              (QStringList{"iTipo=1", "NomArq=SMH00123.085", "Critica=" + pastaSMH + "SMH00123.085"}));
    EXPECT_TRUE(g.cmdTransmitir->isEnabled());
}

TEST_F(JanelaTransmissao, RecusasDaEscolha) {
    const QString aviso = "Ocorreu erro na crítica do arquivo, verifique o relatório.";
    const struct {
        const char* caso;
        std::function<void(JanelaTransmissao&)> prepara;
        const char* nome;
        bool critica;
        QStringList mensagens;
        bool relatorio;
    } casos[] = {
        {"nome curto",
         [](JanelaTransmissao& t) { t.grava(pastaSMH + "SMH0123.035", Cabecalho()); },
         "SMH0123.035",
         false,
         {"O nome do arquivo selecionado não está no formato correto. O nome do arquivo deve ser "
          "SMHxxxxx.035, onde "
          "xxxxx é o código do prestador com 5 posições."},
         false},
        {"inconsistencias",
         [](JanelaTransmissao& t) {
             t.trabalho.critica = [](QString& c) {
                 return Resultado(2, "O arquivo " + c + " apresenta inconsistências. ");
             };
         },
         "SMH00123.035",
         true,
         {aviso},
         true},
        {"critica que falhou nao usa a mensagem anterior",
         [](JanelaTransmissao& t) {
             t.roteiro().respondeErro(false);
             t.trabalho.critica = [](QString&) -> ResultadoCritica {
                 throw Erro(erros::ArquivoNaoEncontrado, "Arquivo não encontrado");
             };
         },
         "SMH00123.035",
         true,
         {aviso},
         true},
        {"critica que parou no proprio erro deixa a mensagem anterior",
         [](JanelaTransmissao& t) { t.trabalho.critica = [](QString&) { return ResultadoCritica{}; }; },
         "SMH00123.035",
         true,
         {aviso},
         true},
        {"sem marcador",
         [](JanelaTransmissao& t) {
             t.trabalho.critica = [](QString& c) {
                 return Resultado(1, "O arquivo " + c + " não apresenta inconsistências.");
             };
         },
         "SMH00123.035",
         true,
         {"Não foi localizado o arquivo 'CriticOK.035', você deve passar a crítica no arquivo antes da "
          "transmissão, no "
          "menu 'Ferramentas'->'Crítica de Arquivo'"},
         false},
        {"matriculas",
         [](JanelaTransmissao& t) { t.complementar("a.pdf", "999"); },
         "SMH00123.035",
         true,
         {"Existem arquivos PDF associados com matrículas diferentes. Os arquivos são: a.pdf."},
         false},
        {"pdf ausente",
         [](JanelaTransmissao& t) { t.complementar("falta.pdf"); },
         "SMH00123.035",
         true,
         {"O arquivo selecionado tem arquivos PDF associados que não foram encontrados na respectiva pasta. "
          "Verifique "
          "a lista."},
         false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QDir(pastaSMH).removeRecursively();
        complementar();
        trabalho.critica = CriticaLimpa;
        dialogos().limpa();
        c.prepara(*this);
        frmLaudosOnlineTransmitir f;
        std::optional<EsperaModal> relatorio;
        if (c.relatorio) {
            // The progress window opens first; the report after it.
            auto p = NaProximaModal("frmProgressBarr", [&](QDialog*) {
                relatorio.emplace(NaProximaModal([](QDialog* r) {
                    EXPECT_EQ(r->windowTitle(), "Crítica de Arquivo");
                    r->reject();
                }));
            });
            f.File1->setCurrentItem(f.File1->findItems(c.nome, Qt::MatchExactly).value(0));
        } else {
            escolhe(f, c.nome, c.critica);
        }
        relatorio.reset();
        EXPECT_EQ(dialogos().mensagens(), c.mensagens);
        EXPECT_FALSE(f.cmdTransmitir->isEnabled());
        EXPECT_TRUE(f.arquivoAprovado().isEmpty());
        EXPECT_TRUE(f.frmAguarde->isHidden());
    }
}

TEST_F(JanelaTransmissao, TransmiteEDeixaTransmitirParaANovaEscolha) {
    complementar();
    contadorNubrixel = "0";
    frmLaudosOnlineTransmitir f;
    escolhe(f, "SMH00123.035");
    ASSERT_TRUE(f.cmdTransmitir->isEnabled());
    dialogos().responde(Resposta::OK);
    // The outcome is read with the window's wait put away.
    QList<bool> aguardeAMostra;
    dialogos().aoMostrarMensagem = [&](const QString&) { aguardeAMostra << !f.frmAguarde->isHidden(); };
    Clica(f, "cmdTransmitir");
    dialogos().aoMostrarMensagem = nullptr;
    EXPECT_EQ(aguardeAMostra, QList<bool>{false});
    // The dialogs of the program are the ones installed before the send again.
    EXPECT_EQ(static_cast<Dialogos*>(&zub::dialogos()), static_cast<Dialogos*>(&dialogos()));
    const QString base = sCodigoUsuarioPadrao + sCodigoNubrixel + "001121226";
    EXPECT_EQ(dialogos().mensagens(), QStringList{"Os arquivos <SMHD" + base + ".035> e <SMHP" + base +
                                                  "> foram transmitidos com sucesso."});
    EXPECT_EQ(servidor->Enviados().size(), 2u);
    // Sent: Transmit waits for the next pick, and nothing is chosen any more.
    EXPECT_FALSE(f.cmdTransmitir->isEnabled());
    EXPECT_TRUE(f.arquivoAprovado().isEmpty());
    EXPECT_TRUE(f.File1->selectedItems().isEmpty());
    EXPECT_EQ(f.Command2->text(), "&Fechar");
    EXPECT_TRUE(f.Command2->isEnabled());
    EXPECT_TRUE(f.frmAguarde->isHidden());
    EXPECT_TRUE(QFile::exists(DirBackup + "SMH00123-12_12_26-001.035"));
    // Picking the same file again is a new pick: checked again, it can go again.
    escolhe(f, "SMH00123.035");
    EXPECT_TRUE(f.cmdTransmitir->isEnabled());
    EXPECT_EQ(f.arquivoAprovado(), pastaSMH + "SMH00123.035");
}

// The data file reached the insurer and its zip of PDFs was refused: a second press would send
// the data file again, so Transmit stays off until the next pick.
TEST_F(JanelaTransmissao, DadosQueChegaramNaoVaoDeNovo) {
    complementar();
    int transacoes = 0;
    servidor->DefineTratador([&](const qnt500::teste::Pedido& p) {
        if (p.Nome() == "qnt-transacao-env" && ++transacoes == 2)
            servidor->catalogo().codigoAutorizacao = 510;
        return catalogo(p);
    });
    frmLaudosOnlineTransmitir f;
    escolhe(f, "SMH00123.035");
    ASSERT_TRUE(f.cmdTransmitir->isEnabled());
    Clica(f, "cmdTransmitir");
    ASSERT_EQ(servidor->Enviados().size(), 1u) << "the data file";
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    EXPECT_TRUE(dialogos().mensagens()[0].startsWith("O arquivo de dados <SMHD"));
    EXPECT_TRUE(
        dialogos().mensagens()[0].contains("(SMH00123.035) foi transmitido com sucesso, mas o arquivo "
                                           "dos PDFs <SMHP"));
    EXPECT_FALSE(f.cmdTransmitir->isEnabled());
    EXPECT_TRUE(f.arquivoAprovado().isEmpty());
    EXPECT_TRUE(f.File1->selectedItems().isEmpty());
    EXPECT_TRUE(f.Command2->isEnabled());
    EXPECT_TRUE(f.frmAguarde->isHidden());
    Clica(f, "cmdTransmitir");
    EXPECT_EQ(servidor->Enviados().size(), 1u);
}

// The server down: the history's reading finds no connection and the press stops after one connection
// cycle, nothing sent or reserved; the file stays chosen and Transmit comes back on, so that the clerk
// can retry.
TEST_F(JanelaTransmissao, ServidorForaDoArPermiteTentarDeNovo) {
    complementar();
    contadorNubrixel = "0";
    frmLaudosOnlineTransmitir f;
    escolhe(f, "SMH00123.035");
    ASSERT_TRUE(f.cmdTransmitir->isEnabled());
    const int porta = servidor->porta();
    EncerraServidorFalso(servidor);
    gravaArquivo("qnt500.conf",
                 QByteArray::fromStdString(qnt500::teste::ConfiguracaoDeTeste("127.0.0.1", porta)));
    ASSERT_EQ(Qnt500DefineConfiguracao(QFile::encodeName(caminho("qnt500.conf")).constData()), 1);
    trabalho.pedidos.clear();
    const QByteArray gerenciador = leArquivo("gerenciador.txt");
    Clica(f, "cmdTransmitir");
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    EXPECT_TRUE(dialogos().mensagens()[0].startsWith(
        "Não foi possível conectar ao servidor do ZUB (Ocorreu o erro Nubrixel: 018 Não foi possível "
        "estabelecer conexão).\n\nNenhum arquivo foi transmitido"))
        << dialogos().mensagens()[0].toStdString();
    EXPECT_EQ(pausasBiblioteca.pausas, (QList<int>{10'000, 10'000})) << "one connection cycle";
    EXPECT_TRUE(trabalho.pedidos.isEmpty()) << "the choice stands: nothing went";
    EXPECT_TRUE(f.cmdTransmitir->isEnabled());
    EXPECT_EQ(f.arquivoAprovado(), pastaSMH + "SMH00123.035");
    EXPECT_TRUE(f.Command2->isEnabled());
    EXPECT_TRUE(f.frmAguarde->isHidden());
    EXPECT_FALSE(QFile::exists(DirBackup + "SMH00123-12_12_26-001.035")) << "nothing went";
    EXPECT_EQ(leArquivo("gerenciador.txt"), gerenciador) << "no number spent";
}

// The data file's end carried out and its reply lost, the server out of reach meanwhile: the send
// is told as not confirmed and Transmit comes back for the same file; its next press resumes the
// same send, and the insurer has the data file once.
TEST_F(JanelaTransmissao, DadosSemConfirmacaoRetomadosNoProximoTransmitir) {
    complementar();
    contadorNubrixel = "0";
    bool fimPerdido = false;
    servidor->DefineTratador([&](const qnt500::teste::Pedido& p) {
        qnt500::teste::Resposta r = catalogo(p);
        if (p.Nome() == "qnt-envio-fim" && !fimPerdido)
            fimPerdido = true;
        else if (!fimPerdido || p.Nome() != "qnt-usuario-valida")
            return r;
        r.acao = qnt500::teste::Resposta::Acao::Fecha;
        return r;
    });
    frmLaudosOnlineTransmitir f;
    escolhe(f, "SMH00123.035");
    ASSERT_TRUE(f.cmdTransmitir->isEnabled());
    {
        auto p = NaProximaModal("frmProgressBarr", [](QDialog*) {});
        Clica(f, "cmdTransmitir");
    }
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    EXPECT_TRUE(dialogos().mensagens()[0].contains("foi interrompido antes que o servidor o confirmasse"))
        << dialogos().mensagens()[0].toStdString();
    EXPECT_TRUE(f.cmdTransmitir->isEnabled());
    EXPECT_EQ(f.arquivoAprovado(), pastaSMH + "SMH00123.035");
    restauraServidor();
    dialogos().limpa();
    Clica(f, "cmdTransmitir");
    const QString base = sCodigoUsuarioPadrao + sCodigoNubrixel + "001121226";
    EXPECT_EQ(dialogos().mensagens(), QStringList{"Os arquivos <SMHD" + base + ".035> e <SMHP" + base +
                                                  "> foram transmitidos com sucesso."});
    EXPECT_EQ(servidor->Enviados().size(), 2u) << "the data file once, then its zip";
    EXPECT_FALSE(f.cmdTransmitir->isEnabled());
}

// The data file's end unknown, then its zip deleted: the next press says once that the send is not
// confirmed and to check the history, sends nothing, and leaves Transmit on; the press after it sends
// the file as a new one under the next counter. A pipe put in place of the program's note of the
// restart name, found by the window opened again (which prepares the client's folders), hangs nothing:
// the library finds its own kept files, and the press resumes the send.
TEST_F(JanelaTransmissao, EnvioQueNaoPodeContinuarDitoUmaVezETransmitirDeNovo) {
    const struct {
        const char* caso;
        bool reabre;
    } casos[] = {{"o zip apagado", false}, {"um pipe no nome de reinício guardado, a janela reaberta", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        complementar();
        contadorNubrixel = "0";
        gravaGerenciador();
        // Each case under number 1 again: the case before's files forgotten by the history.
        esqueceEnviados();
        dialogos().limpa();
        const std::size_t antes = servidor->Enviados().size();
        bool fimPerdido = false;
        servidor->DefineTratador([&](const qnt500::teste::Pedido& p) {
            qnt500::teste::Resposta r = catalogo(p);
            if (p.Nome() == "qnt-envio-fim" && !fimPerdido)
                fimPerdido = true;
            else if (!fimPerdido || p.Nome() != "qnt-usuario-valida")
                return r;
            r.acao = qnt500::teste::Resposta::Acao::Fecha;
            return r;
        });
        auto f = std::make_unique<frmLaudosOnlineTransmitir>();
        escolhe(*f, "SMH00123.035");
        {
            auto p = NaProximaModal("frmProgressBarr", [](QDialog*) {});
            Clica(*f, "cmdTransmitir");
        }
        restauraServidor();
        const QString base = sCodigoUsuarioPadrao + sCodigoNubrixel + "001121226";
        const QString dados = "SMHD" + base + ".035";
        if (c.reabre) {
            f.reset();
            const QString guardado = DirTrab + dados + ".reinicio";
            QFile::remove(guardado);
            ASSERT_EQ(::mkfifo(QFile::encodeName(guardado).constData(), 0600), 0);
            f = std::make_unique<frmLaudosOnlineTransmitir>();
            escolhe(*f, "SMH00123.035");
        } else {
            ASSERT_TRUE(QFile::remove(DirOrig + "SMHP" + base));
        }
        ASSERT_TRUE(f->cmdTransmitir->isEnabled());
        dialogos().limpa();
        Clica(*f, "cmdTransmitir");
        ASSERT_EQ(dialogos().mensagens().size(), 1);
        if (c.reabre) {
            // Only the program's note of the restart name is lost (and read without hanging on the pipe):
            // the library finds its kept files by the data file, and the send goes on where it stopped.
            EXPECT_EQ(dialogos().mensagens(), QStringList{"Os arquivos <" + dados + "> e <SMHP" + base +
                                                          "> foram transmitidos com sucesso."});
            EXPECT_EQ(servidor->Enviados().size(), antes + 2) << "the data file resumed, its zip sent";
            EXPECT_FALSE(f->cmdTransmitir->isEnabled());
            continue;
        }
        EXPECT_TRUE(
            dialogos().mensagens()[0].contains("Envio não confirmado: confira o histórico de arquivos "
                                               "enviados."))
            << dialogos().mensagens()[0].toStdString();
        EXPECT_EQ(servidor->Enviados().size(), antes + 1) << "nothing sent by that press";
        EXPECT_TRUE(f->cmdTransmitir->isEnabled());
        dialogos().limpa();
        Clica(*f, "cmdTransmitir");
        const QString nova = sCodigoUsuarioPadrao + sCodigoNubrixel + "002121226";
        EXPECT_EQ(dialogos().mensagens(), QStringList{"Os arquivos <SMHD" + nova + ".035> e <SMHP" + nova +
                                                      "> foram transmitidos com sucesso."});
        EXPECT_EQ(servidor->Enviados().size(), antes + 3);
        EXPECT_FALSE(f->cmdTransmitir->isEnabled());
    }
}

TEST_F(JanelaTransmissao, RecusaDaTransmissaoDeixaTransmitirHabilitado) {
    grava(pastaSMH + "SMH00123.055", Cabecalho("01100123"));
    sTipoArquivoTransmissao = "055";
    frmLaudosOnlineTransmitir f;
    escolhe(f, "SMH00123.055");
    ASSERT_TRUE(f.cmdTransmitir->isEnabled());
    Clica(f, "cmdTransmitir");
    ASSERT_EQ(dialogos().mensagens().size(), 1);
    EXPECT_TRUE(dialogos().mensagens()[0].startsWith(
        "O código de prestador informado no header (1a linha) do arquivo "
        "<01/00123>"));
    EXPECT_TRUE(f.cmdTransmitir->isEnabled());
    EXPECT_TRUE(servidor->Enviados().empty());
}

TEST_F(JanelaTransmissao, AjudaDaVoltaNasSeisPaginas) {
    frmLaudosOnlineAjuda a;
    EXPECT_EQ(a.windowTitle(), "Transmissão via Nubrixel");
    EXPECT_EQ(a.lblPagina->text(), "1/6");
    Clica(a, "Command1");
    EXPECT_EQ(a.lblPagina->text(), "6/6");
    Clica(a, "Command2");
    Clica(a, "Command2");
    EXPECT_EQ(a.lblPagina->text(), "2/6");
}

TEST_F(JanelaTransmissao, FerramentasRegistradasPorNome) {
    RegistraTransmission();
    for (const char* n : {"transmissaoZUB", "frmLaudosOnlineTipoArquivo", "frmLaudosOnlineTransmitir",
                          "ajudaLaudosOnline", "frmLaudosOnlineAjuda", "associarPDF", "frmSelecionaArquivo",
                          "frmAssociaPDF", "frmAssociaPDFAjuda"})
        EXPECT_TRUE(FormularioRegistrado(n)) << n;
    auto ajuda = NaProximaModal([](QDialog* d) {
        EXPECT_EQ(d->objectName(), "frmLaudosOnlineAjuda");
        d->reject();
    });
    PedidoFormulario p;
    p.nome = "ajudaLaudosOnline";
    AbreFormulario(p);
}

} // namespace
