// The first day on a fresh install, as a clinic's staff lives it through the program's windows:
// an empty program folder and nothing but the data delivered beside the executable; the first
// start asks for a provider, the inclusion form offers the delivered provider types, the
// provider is registered and validated by the (fake) document-exchange server; the disease-code
// list comes in through its import window; a consultation note is typed, its billing file
// generated clean through the generation window and sent through the transmission window.
// Nothing is written into the databases by the test.
#include "Dlls/MDIdll/controles/Barra.h"
#include "plataforma/Regional.h"
#include "program/app/LigacoesPrograma.h"
#include "program/app/RegistraTudo.h"
#include "program/billfiles/forms/frmGeraDiscoConta.h"
#include "program/bills/forms/frmConta.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/core/rotinas/FuncoesDigitos.h"
#include "program/core/ui/FormularioEdicao.h"
#include "program/notefiles/forms/frmGeraDiscoNota.h"
#include "program/notefiles/forms/tests/EsperaRelatorio.h"
#include "program/notefiles/tests/ApoioDisco.h"
#include "program/shell/GlobaisJanela.h"
#include "program/shell/forms/Inicializacao.h"
#include "program/shell/forms/frmMDI.h"
#include "program/shell/forms/frmRelatorioNoVideo.h"
#include "program/transmission/EstadoNubrixel.h"
#include "program/transmission/SenhasNubrixel.h"
#include "program/transmission/forms/frmLaudosOnlineTransmitir.h"
#include "program/transmission/tests/FimServidorFalso.h"
#include "qnt500/include/qnt500.h"
#include "qnt500/tests/AjudaTeste.h"
#include "qnt500/tests/SeloServidor.h"
#include "qnt500/tests/ServidorFalso.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <memory>

namespace zub::teste {
namespace {

// The provider of the day: code 000125 (its check digit passes), type 02 of the delivery.
const QString Codigo = QStringLiteral("125");
const QString CodigoUsuario = QStringLiteral("020001250001");
const QString Senha = QStringLiteral("654321");

QString D(int a, int m, int d) {
    return regional().formataData(QDate(a, m, d));
}

// The action run once the dialog is the active window (its fields then get and lose the focus
// as the user's typing does).
std::function<void(QDialog*)> Ativa(std::function<void(QDialog*)> acao) {
    return [acao](QDialog* d) {
        d->activateWindow();
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        acao(d);
    };
}

// A code box of a line form set to the code typed.
void EscolheCodigo(QDialog* d, const char* caixa, const char* codigo) {
    if (auto* c = d->findChild<QComboBox*>(QString::fromLatin1(caixa)))
        c->setCurrentIndex(c->findText(QString::fromLatin1(codigo)));
}

void EsperaCarga(QWidget* w) {
    auto* f = qobject_cast<FormularioEdicao*>(w);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->carregado(); }, 5000));
}

class PrimeiroDia : public AmbienteTeste {
protected:
    void SetUp() override {
        AmbienteTeste::SetUp();
        // The program's own delivery, found beside the executable as an installed program finds it.
        qunsetenv("ZUBWIN_ENTREGA");
        ReiniciaGlobais();
        ReiniciaBancos();
        ReiniciaEstadoNubrixel();
        LigaServicosJanelas();
        RegistraTudo();
        servidor = std::make_unique<qnt500::teste::ServidorFalso>();
        gravaArquivo("qnt500.conf", QByteArray::fromStdString(
                                        qnt500::teste::ConfiguracaoDeTeste("127.0.0.1", servidor->porta())));
        ASSERT_EQ(Qnt500DefineConfiguracao(QFile::encodeName(caminho("qnt500.conf")).constData()), 1);
        // The server's catalogue knows the provider the clinic is about to register.
        const std::optional<QString> senha = CodificaSenhaPrestador(Senha + QStringLiteral("00"));
        ASSERT_TRUE(senha.has_value());
        qnt500::teste::Catalogo& cat = servidor->catalogo();
        const QString servico = QString::fromLatin1(CodigoUsuarioServico);
        cat.codUsuario = servico.toStdString();
        cat.usuarioServico = (servico + QStringLiteral("00")).toStdString();
        cat.subCodigo = (CodigoUsuario + QStringLiteral("00")).toStdString();
        cat.prestador = CodigoUsuario.left(8).toStdString();
        cat.senhaPrestador = senha->toStdString();
        cat.ticket = qnt500::teste::TicketPara(qnt500::teste::ChavesDeTeste(), cat.blocoSenha);
        // The history of sent files, which a new installation asks before its first name goes: the
        // insurer lists nothing for a provider that never sent.
        servidor->DefineTratador([this](const qnt500::teste::Pedido& p) {
            if (p.Nome() == "qnt-arquivos-con_env")
                return qnt500::teste::RespostaPara(p, "Nenhum registro", 510);
            return servidor->Catalogar(p);
        });
    }
    void TearDown() override {
        delete m_mdi.data();
        QApplication::processEvents();
        EncerraServidorFalso(servidor);
        DesligaServicosJanelas();
        ReiniciaEstadoNubrixel();
        ReiniciaBancos();
        ReiniciaGlobais();
        AmbienteTeste::TearDown();
    }

    // A tool of a band of the main window's bar, clicked.
    void clica(const char* banda, const char* ferramenta) {
        m_mdi->ActiveBar()->clica(m_mdi->ActiveBar()
                                      ->banda(QString::fromLatin1(banda))
                                      ->ferramenta(QString::fromLatin1(ferramenta)));
        QApplication::processEvents();
    }

    // The first start: "Sim" to registering a provider, the inclusion form filled from what the
    // delivery offers, the password asked by the document exchange.
    void cadastraPrestador() {
        dialogos().responde(Resposta::Sim);
        QStringList tipos;
        auto inclusao = NaProximaModal(Ativa([&](QDialog* d) {
            auto* f = qobject_cast<FormularioEdicao*>(d);
            ASSERT_NE(f, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return f->carregado(); }));
            EXPECT_EQ(d->windowTitle(), "Inclusão de Prestador");
            auto* tipo = Filho<QComboBox>(d, "cboTipoPrest");
            for (int i = 0; i < tipo->count(); ++i)
                tipos << tipo->itemText(i);
            Digita(d, "txtNome", "Clinica Sao Lucas Ltda");
            Digita(d, "txtNumero", Codigo);
            tipo->setCurrentIndex(tipo->findData(2));
            Digita(d, "txtCGC", "11222333000181");
            Digita(d, "txtTelefone", "1133334444");
            Digita(d, "txtRespInfo", "marta reis");
            Digita(d, "txtEndereco", "av. brasil, 1500");
            Digita(d, "txtCidade", "sao paulo");
            Digita(d, "txtCodUsuario", CodigoUsuario);
            dialogos().respondeTexto(Senha);
            Clica(d, "cmdOK");
        }));
        m_mdi = Main();
        ASSERT_FALSE(m_mdi.isNull()) << dialogos().mensagens().join(" | ").toStdString();
        // Every delivered type bills some kind, so the form offers them all.
        EXPECT_EQ(tipos,
                  QStringList({"01 - Médico", "02 - Hospital", "03 - Clínica", "04 - Laboratório",
                               "05 - Clínica de exames", "06 - Pronto-socorro", "07 - Cirurgião-dentista"}));
    }

    // A month's file generated in the generation window of its folder ("Gerar Arquivo"), every
    // item marked; the critique report opened and closed.
    template <class Janela> void gera(const char* pasta, int mes) {
        auto janela = NaProximaModal([&](QDialog* d) {
            auto* f = qobject_cast<Janela*>(d);
            ASSERT_NE(f, nullptr) << d->objectName().toStdString();
            f->cboMes->setCurrentIndex(mes - 1);
            f->cmdMarcar->click();
            EsperaRelatorio espera;
            dialogos().responde(Resposta::Sim);
            f->cmdGerar->click();
            espera.termina();
        });
        m_mdi->ExecutaAcao(QString::fromLatin1(pasta), QStringLiteral("Ação_GeraArquivo"));
    }
    // The file of a kind is clean: its marker beside it and every record sent.
    void esperaLimpo(const char* extensao, const QString& contaEnviados) {
        const QString tipo = QString::fromLatin1(extensao);
        EXPECT_TRUE(QFile::exists(pastaSMH + "SMH00125." + tipo)) << extensao;
        EXPECT_TRUE(QFile::exists(pastaSMH + "CriticOK." + tipo)) << extensao;
        EXPECT_EQ(bdPrestador.escalar(contaEnviados).toInt(), 1) << extensao;
        EXPECT_EQ(bdPrestador.escalar("SELECT COUNT(*) FROM Ocorrencia WHERE Ocorrencia NOT LIKE 'Fechada%'")
                      .toInt(),
                  0)
            << extensao;
    }

    // A bill of October typed in the bill form and its line forms ("Novo" of its folder): a fee
    // line, an expense line and a service line; the reason the first one of the list when the
    // form shows one.
    void digitaConta(const char* pasta, const QString& matricula) {
        auto janela = NaProximaModal([&](QDialog* d) {
            auto* f = qobject_cast<frmConta*>(d);
            ASSERT_NE(f, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return f->carregado(); }));
            Digita(f, "txtNumeroNota", "12");
            Digita(f, "txtGuiaAtendimento", "261001");
            Digita(f, "txtCID", "j18");
            Digita(f, "txtDataInicio", D(2026, 10, 1));
            Digita(f, "txtDataFinal", D(2026, 10, 20));
            Digita(f, "txtMatricula", matricula);
            Digita(f, "txtNome", "maria silva");
            if (auto* m = f->findChild<QComboBox*>("cboMotivoCobranca"); m && m->isVisible())
                m->setCurrentIndex(0);
            const auto adiciona = [&](int i, const std::function<void(QDialog*)>& acao) {
                Filho<QTabWidget>(f, "tabConta")->setCurrentIndex(i + 1);
                auto linha = NaProximaModal(Ativa(acao));
                Clica(f, QString("cmdAdicionar_%1").arg(i));
            };
            adiciona(0, [&](QDialog* l) {
                Digita(l, "txtDataInicio", D(2026, 10, 2));
                Digita(l, "txtDiasHonor", "1");
                Digita(l, "txtOcorrHonor", "1");
                Digita(l, "txtCodHonorarioHonor", "10101012");
                Digita(l, "txtCGCCPFHonor", "11222333000181");
                Digita(l, "txtValorHonor", "100");
                EscolheCodigo(l, "cboCodMedicoAux", "00");
                EscolheCodigo(l, "cboCodViaAcesso", "00");
                EscolheCodigo(l, "cboCodUrgencia", "00");
                Clica(l, "cmdSalvarNovo");
                Clica(l, "cmdCancelar");
            });
            adiciona(1, [&](QDialog* l) {
                Digita(l, "txtDataInicio", D(2026, 10, 3));
                Digita(l, "txtDias", "1");
                Digita(l, "txtOcorr", "2");
                Digita(l, "txtCodigo", "19");
                Digita(l, "txtValor", "5");
                EscolheCodigo(l, "cboCodUrgencia", "00");
                Clica(l, "cmdSalvarNovo");
                Clica(l, "cmdCancelar");
            });
            adiciona(2, [&](QDialog* l) {
                Digita(l, "txtDataInicio", D(2026, 10, 4));
                Digita(l, "txtDiasServ", "1");
                Digita(l, "txtOcorrServ", "1");
                Digita(l, "txtCodServicosServ", "32200005");
                Digita(l, "txtValorServ", "7");
                Digita(l, "txtCGCCPFServ", "11222333000181");
                EscolheCodigo(l, "cboCodUrgencia", "00");
                Clica(l, "cmdSalvarNovo");
                Clica(l, "cmdCancelar");
            });
            Filho<QTabWidget>(f, "tabConta")->setCurrentIndex(0);
            Clica(f, "cmdOK");
            EXPECT_FALSE(f->isVisible()) << dialogos().mensagens().join(" | ").toStdString();
        });
        m_mdi->ExecutaAcao(QString::fromLatin1(pasta), QStringLiteral("Ação_Novo"));
    }

    QPointer<frmMDI> m_mdi;
    std::unique_ptr<qnt500::teste::ServidorFalso> servidor;
};

TEST_F(PrimeiroDia, CadastroImportacaoDoCIDNotaGeradaEEnviada) {
    ASSERT_NO_FATAL_FAILURE(cadastraPrestador());
    EXPECT_EQ(lNumeroPrestador, 125);
    EXPECT_EQ(iTipoPrestador, 2);
    EXPECT_TRUE(bUsuarioNubrixelValido) << dialogos().mensagens().join(" | ").toStdString();
    EXPECT_TRUE(m_mdi->windowTitle().endsWith("Clinica Sao Lucas Ltda"))
        << m_mdi->windowTitle().toStdString();
    // The new provider's database has the delivered units; no disease code yet.
    EXPECT_EQ(bdPrestador.escalar("SELECT COUNT(*) FROM UnidadeMedida").toInt(), 19);
    EXPECT_EQ(bdPrestador.escalar("SELECT COUNT(*) FROM CodCID").toInt(), 0);

    // The disease-code list through its import window, from the tools menu.
    gravaArquivo("doencas.csv", "CODIGO;DESCRICAO\r\nJ18;Infec\xE7\xE3o pulmonar\r\n"
                                "K35;Inflama\xE7\xE3o do ap\xEAndice\r\nR10;Dor na barriga\r\n");
    dialogos().limpa();
    {
        auto janela = NaProximaModal([&](QDialog* d) {
            EXPECT_EQ(d->objectName(), "frmAtualCID");
            EXPECT_EQ(Filho<QLabel>(d, "lblInstalados")->text(),
                      "A tabela de CID não está instalada: nenhum código cadastrado.");
            dialogos().respondeArquivo(caminho("doencas.csv"));
            Clica(d, "btnEscolheArquivo");
            Clica(d, "cmdIniciar");
            d->accept();
        });
        clica("popupTabelas", "popupCID");
    }
    EXPECT_EQ(dialogos().mensagens(),
              QStringList{"A importação foi concluída. Foram importados 3 códigos de CID."});
    EXPECT_EQ(bdPrestador.escalar("SELECT COUNT(*) FROM CodCID").toInt(), 3);

    // A consultation note of November typed in its windows ("Novo" of its folder).
    const QString m1 = MatriculaValida(QStringLiteral("000000012345"));
    dialogos().limpa();
    {
        auto nota = NaProximaModal([&](QDialog* d) {
            ASSERT_NO_FATAL_FAILURE(EsperaCarga(d));
            Digita(d, "mskMesAno", "112026");
            Digita(d, "txtNumero", "1");
            {
                auto linha = NaProximaModal([&](QDialog* l) {
                    ASSERT_NO_FATAL_FAILURE(EsperaCarga(l));
                    Digita(l, "txtNome", "ana souza");
                    Digita(l, "txtMatricula", m1);
                    Digita(l, "txtDia", "3");
                    Clica(l, "cmdSalvarNovo");
                    Clica(l, "cmdCancelar");
                });
                Clica(d, "cmdAdicionar");
            }
            Clica(d, "cmdOK");
        });
        m_mdi->ExecutaAcao("ConsultaMedica", "Ação_Novo");
    }
    EXPECT_TRUE(dialogos().mensagens().isEmpty()) << dialogos().mensagens().join(" | ").toStdString();
    EXPECT_EQ(bdPrestador.escalar("SELECT COUNT(*) FROM NotaLan25").toInt(), 1);

    // Its file generated in the generation window ("Gerar Arquivo"): clean, with its marker.
    ASSERT_NO_FATAL_FAILURE(gera<frmGeraDiscoNota>("ConsultaMedica", 11));
    esperaLimpo("025", "SELECT COUNT(*) FROM NotaDes WHERE TR = 25 AND Transmitido = 1");

    // An emergency-care note: a care code outside the material list, no material value.
    {
        auto nota = NaProximaModal([&](QDialog* d) {
            ASSERT_NO_FATAL_FAILURE(EsperaCarga(d));
            Digita(d, "mskMesAno", "112026");
            Digita(d, "txtNumero", "42");
            Filho<QLineEdit>(d, "txtTotalNota")->clear();
            Digita(d, "txtTotalNota", "150");
            {
                auto linha = NaProximaModal([&](QDialog* l) {
                    ASSERT_NO_FATAL_FAILURE(EsperaCarga(l));
                    Digita(l, "txtNome", "jose pereira");
                    Digita(l, "txtMatricula", m1);
                    Digita(l, "txtDia", "5");
                    Digita(l, "txtCodigoAtend", "40302016");
                    EXPECT_FALSE(Filho<QLineEdit>(l, "txtValorMatMed")->isEnabled());
                    Digita(l, "txtQuantidade", "1");
                    Clica(l, "cmdSalvarNovo");
                    Clica(l, "cmdCancelar");
                });
                Clica(d, "cmdAdicionar");
            }
            Clica(d, "cmdOK");
        });
        m_mdi->ExecutaAcao("ProntoAtendimento", "Ação_Novo");
    }
    EXPECT_EQ(bdPrestador.escalar("SELECT COUNT(*) FROM NotaLan55").toInt(), 1)
        << dialogos().mensagens().join(" | ").toStdString();
    ASSERT_NO_FATAL_FAILURE(gera<frmGeraDiscoNota>("ProntoAtendimento", 11));
    esperaLimpo("055", "SELECT COUNT(*) FROM NotaDes WHERE TR = 55 AND Transmitido = 1");

    // A complementary-care note: an exam asked by a physician, no PDF yet.
    {
        auto nota = NaProximaModal([&](QDialog* d) {
            ASSERT_NO_FATAL_FAILURE(EsperaCarga(d));
            Digita(d, "mskMesAno", "112026");
            Digita(d, "txtNumero", "7");
            Filho<QLineEdit>(d, "txtTotalNota")->clear();
            Digita(d, "txtTotalNota", "250");
            {
                auto linha = NaProximaModal([&](QDialog* l) {
                    ASSERT_NO_FATAL_FAILURE(EsperaCarga(l));
                    Digita(l, "txtNome", "bia reis");
                    Digita(l, "txtMatricula", m1);
                    Filho<QComboBox>(l, "cboTipoSolicitante")->setCurrentIndex(1);
                    Digita(l, "txtCrmCro", "4567");
                    Digita(l, "txtDia", "6");
                    Digita(l, "txtCodigoAtend", "40302016");
                    Digita(l, "txtQuantidade", "1");
                    Clica(l, "cmdSalvarNovo");
                    Clica(l, "cmdCancelar");
                });
                Clica(d, "cmdAdicionar");
            }
            Clica(d, "cmdOK");
        });
        m_mdi->ExecutaAcao("AtendimentoComplementar", "Ação_Novo");
    }
    EXPECT_EQ(bdPrestador.escalar("SELECT COUNT(*) FROM NotaLan35").toInt(), 1)
        << dialogos().mensagens().join(" | ").toStdString();
    ASSERT_NO_FATAL_FAILURE(gera<frmGeraDiscoNota>("AtendimentoComplementar", 11));
    esperaLimpo("035", "SELECT COUNT(*) FROM NotaDes WHERE TR = 35 AND Transmitido = 1");

    // A hospital bill and an ambulatory bill, each with a fee, an expense and a service line;
    // the disease code imported above.
    ASSERT_NO_FATAL_FAILURE(digitaConta("ContaHospitalar", m1));
    EXPECT_EQ(bdPrestador.escalar("SELECT MotivoCobranca FROM ContaHospitalar").toString(), "1");
    ASSERT_NO_FATAL_FAILURE(gera<frmGeraDiscoConta>("ContaHospitalar", 10));
    esperaLimpo("075", "SELECT COUNT(*) FROM ContaHospitalar WHERE Transmitido = 1");
    ASSERT_NO_FATAL_FAILURE(digitaConta("ContaAmbulatorial", m1));
    EXPECT_EQ(bdPrestador.escalar("SELECT MotivoCobranca FROM ContaAmbulatorial").toString(), "0");
    ASSERT_NO_FATAL_FAILURE(gera<frmGeraDiscoConta>("ContaAmbulatorial", 10));
    esperaLimpo("085", "SELECT COUNT(*) FROM ContaAmbulatorial WHERE Transmitido = 1");

    // Sent from the transmission window.
    dialogos().limpa();
    sTipoArquivoTransmissao = "055"; // consultation files are not sent through this window
    frmLaudosOnlineTransmitir t;
    // A file that fails its critique again would show the critique report: noted and closed.
    bool relatorio = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (auto* r = qobject_cast<frmRelatorioNoVideo*>(QApplication::activeModalWidget())) {
            relatorio = true;
            r->reject();
        }
    });
    vigia.start(100);
    {
        auto p = NaProximaModal([](QDialog* d) { EXPECT_EQ(d->objectName(), "frmProgressBarr"); });
        t.File1->setCurrentItem(t.File1->findItems("SMH00125.055", Qt::MatchExactly).value(0));
    }
    vigia.stop();
    EXPECT_FALSE(relatorio) << "a crítica do arquivo escolhido para transmissão achou problemas";
    ASSERT_TRUE(t.cmdTransmitir->isEnabled()) << dialogos().mensagens().join(" | ").toStdString();
    dialogos().responde(Resposta::OK);
    Clica(&t, "cmdTransmitir");
    const auto enviados = servidor->Enviados();
    ASSERT_EQ(enviados.size(), 1u) << dialogos().mensagens().join(" | ").toStdString();
    EXPECT_TRUE(enviados[0].concluido) << enviados[0].erro;
    EXPECT_TRUE(QString::fromStdString(enviados[0].caminho).endsWith(".055"));
    sTipoArquivoTransmissao.clear();
}

} // namespace
} // namespace zub::teste
