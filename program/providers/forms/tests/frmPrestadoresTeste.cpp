// The provider windows driven as a user does, offscreen, every dialog scripted.
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/providers/CadastroPrestadores.h"
#include "program/providers/ListaLocal.h"
#include "program/providers/forms/RegistraProviders.h"
#include "program/providers/forms/frmExcPrestador.h"
#include "program/providers/forms/frmListaPrestadores.h"
#include "program/providers/forms/frmManutencaoPrestador.h"
#include "program/providers/forms/frmSelPrestador.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "testsupport/programa/AmbientePrograma.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

using namespace zub;
using namespace zub::teste;

namespace {

// Drives the provider windows offscreen: inclusion and change in frmManutencaoPrestador,
// selection, removal and the local provider list, each through clicks and typing on a scripted
// modal. SetUp seeds three provider types, of which '09' allows no record type, and writes a
// parameter file with empty CodUsuario and Controle tags. Each test then calls AbreBD with no
// provider, or abrePrograma with the default one (000123, Clínica Exemplo). Preenche fills the
// required fields with valid values for a type-02 clinic; ConfirmaComTipo switches the type and
// types a matching twelve-digit user code before OK. Results are read from the registry, the data
// folders, the globals and the messages shown.
class Janelas : public AmbientePrograma {
protected:
    void SetUp() override {
        AmbientePrograma::SetUp();
        criaInstalacao();
        sql(arquivoConfiguracao(),
            "INSERT INTO TipoPrestador (Codigo, Descricao, CGC, CPF, TR25, TR35, TR55, TR75, TR85) "
            "VALUES ('02', 'Clínica', 1, 1, 1, 1, 0, 0, 0), ('05', 'Hospital', 1, 0, 1, 0, 0, 1, 1), "
            "('09', 'Inativo', 1, 1, 0, 0, 0, 0, 0)");
        QDir().mkpath(caminho("nubrixel"));
        gravaArquivo("nubrixel/NubrixelAutoParms.xml",
                     "<CodUsuario></CodUsuario>\r\n<Controle></Controle>\r\n");
        RegistraProviders();
    }

    // Waits for the form's first filling.
    static void Carregado(QDialog* d) {
        auto* f = qobject_cast<FormularioEdicao*>(d);
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f->carregado(); }));
    }
    // Picks the entry whose item data is the numeric type; for a type that is not offered,
    // findData gives -1 and the combo is left with no selection.
    static void EscolheTipo(QDialog* d, int codigo) {
        auto* c = Filho<QComboBox>(d, "cboTipoPrest");
        c->setCurrentIndex(c->findData(codigo));
    }
    // Telephone and CGC are typed as bare digits; the form formats them, as
    // InclusaoDigitadaCriaOPrestador checks ("(11)3333-4444", "11.222.333/0001-81").
    static void Preenche(QDialog* d, const QString& numero) {
        Digita(d, "txtNome", "clinica nova");
        Digita(d, "txtNumero", numero);
        EscolheTipo(d, 2);
        Digita(d, "txtCGC", "11222333000181");
        Digita(d, "txtTelefone", "1133334444");
        Digita(d, "txtRespInfo", "maria");
        Digita(d, "txtEndereco", "rua dois, 20");
        Digita(d, "txtCidade", "campinas");
    }
    // Fills the form with a type and OK: the user code is the type, the code and "0001".
    static void ConfirmaComTipo(QDialog* d, const QString& numero, int tipo) {
        Preenche(d, numero);
        EscolheTipo(d, tipo);
        // For tipo 5 and numero "123": "05" + "000123" + "0001" gives "050001230001", twelve
        // digits.
        Digita(d, "txtCodUsuario",
               QStringLiteral("%1%2")
                       .arg(tipo, 2, 10, QLatin1Char('0'))
                       .arg(numero.toInt(), 6, 10, QLatin1Char('0')) +
                   "0001");
        Clica(d, "cmdOK");
    }
};

TEST_F(Janelas, InclusaoDigitadaCriaOPrestador) {
    // No provider yet: the inclusion form opens with the number editable.
    AbreBD();
    QString codigoDeixado, telefone, cgc, titulo;
    auto modal = NaProximaModal([&](QDialog* d) {
        Carregado(d);
        titulo = d->windowTitle();
        EXPECT_TRUE(Filho<QLineEdit>(d, "txtNumero")->isEnabled());
        EXPECT_EQ(Filho<QComboBox>(d, "cboTipoPrest")->count(), 2)
            << "a type that allows no record type is not offered";
        Preenche(d, "125");
        Digita(d, "txtCodUsuario", "0200012500019"); // the thirteenth digit is refused
        // Read after the focus has left txtNumero: "125" is then shown zero-filled to six digits,
        // "000125".
        codigoDeixado = Filho<QLineEdit>(d, "txtNumero")->text();
        telefone = Filho<QLineEdit>(d, "txtTelefone")->text();
        cgc = Filho<QLineEdit>(d, "txtCGC")->text();
        Clica(d, "cmdOK");
    });
    PedidoFormulario p;
    p.nome = QStringLiteral("toolIncPrestador");
    // AbreFormulario blocks until the scripted OK closes the inclusion window, so every check
    // below sees the saved provider.
    ASSERT_TRUE(AbreFormulario(p));
    EXPECT_EQ(titulo, "Inclusão de Prestador");
    EXPECT_EQ(codigoDeixado, "000125");
    EXPECT_EQ(telefone, "(11)3333-4444");
    EXPECT_EQ(cgc, "11.222.333/0001-81");
    // The inclusion creates a folder named Cod plus the six-digit number under Dados, with the
    // provider database inside.
    EXPECT_TRUE(QFileInfo::exists(caminho("Dados/Cod000125/ZubWin.Mdb")));
    EXPECT_EQ(linhas(arquivoConfiguracao(), "SELECT Numero, Atual FROM Prestadores"),
              (QList<QStringList>{{"000125", "1"}}));
    // The new provider becomes the one in use, so the globals carry its number and formatted
    // telephone.
    EXPECT_EQ(lNumeroPrestador, 125);
    EXPECT_EQ(sTelefonePrestador, "(11)3333-4444");
    EXPECT_EQ(m_encerramentos, 0);
    EXPECT_TRUE(dialogos().mensagens().isEmpty()) << dialogos().mensagens().join(" | ").toStdString();
}

TEST_F(Janelas, CodigoRepetidoAvisadoAoSairERecusadoNoOK) {
    DadosPrestador existente;
    existente.numero = QStringLiteral("000125");
    // A provider 000125 already exists and is current.
    abrePrograma(existente);
    auto modal = NaProximaModal([&](QDialog* d) {
        Carregado(d);
        Preenche(d, "125");
        // The warning comes as soon as the number field is left during Preenche, before any OK.
        EXPECT_EQ(dialogos().mensagens(), QStringList{"Já existe prestador com esse código no cadastro."});
        ASSERT_FALSE(dialogos().exibidas().isEmpty());
        EXPECT_EQ(dialogos().exibidas()[0].titulo, "Manutenção de Prestador");
        EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Informacao);
        // The user code for type 02 and number 125 (02 + 000125 + 0001), so the only fault left at
        // OK is the repeated number.
        Digita(d, "txtCodUsuario", "020001250001");
        dialogos().limpa();
        Clica(d, "cmdOK");
        EXPECT_EQ(dialogos().mensagens(), QStringList{"Já existe prestador com esse código no cadastro."});
        EXPECT_TRUE(d->isVisible());
        // After the refusal, the focus goes back to the number field.
        EXPECT_EQ(QApplication::focusWidget(), Filho<QLineEdit>(d, "txtNumero"));
        Clica(d, "cmdCancelar");
    });
    frmManutencaoPrestador::Mostra(nullptr, true, QStringLiteral("Inclusão de Prestador"));
    // Only the existing folder: the refused inclusion made none.
    EXPECT_EQ(QDir(caminho("Dados")).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Cod000125"});
    EXPECT_EQ(m_encerramentos, 0) << "a provider is current: Cancelar only closes";
}

// A code that fails the check digit of the bill files is refused naming the field, for a type
// that may bill hospital and ambulatory bills.
TEST_F(Janelas, CodigoQueFalhaODigitoVerificadorERecusado) {
    AbreBD();
    auto modal = NaProximaModal([&](QDialog* d) {
        Carregado(d);
        // Type 05 with number 123 is refused; 125 is accepted for the same type, as the second try
        // shows.
        ConfirmaComTipo(d, "123", 5);
        EXPECT_EQ(dialogos().mensagens(), QStringList{"Código do Prestador de Serviços inválido."});
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), Filho<QLineEdit>(d, "txtNumero"));
        dialogos().limpa();
        Digita(d, "txtNumero", "125");
        // Matches the new number: 05 + 000125 + 0001.
        Digita(d, "txtCodUsuario", "050001250001");
        Clica(d, "cmdOK");
    });
    frmManutencaoPrestador::Mostra(nullptr, true, QStringLiteral("Inclusão de Prestador"));
    EXPECT_EQ(linhas(arquivoConfiguracao(), "SELECT Numero FROM Prestadores"),
              (QList<QStringList>{{"000125"}}));
    EXPECT_EQ(m_encerramentos, 0);
}

// A consultation-only type: its files are never checked for the code's digit, so a code that
// fails it registers.
TEST_F(Janelas, SoConsultasRegistraCodigoQueFalhaODigito) {
    sql(arquivoConfiguracao(), "INSERT INTO TipoPrestador (Codigo, Descricao, CGC, CPF, TR25, TR35, TR55, "
                               "TR75, TR85) VALUES ('04', 'Consultório', 1, 1, 1, 0, 0, 0, 0)");
    AbreBD();
    auto modal = NaProximaModal([&](QDialog* d) {
        Carregado(d);
        ConfirmaComTipo(d, "123", 4);
        EXPECT_FALSE(d->isVisible()) << dialogos().mensagens().join(" | ").toStdString();
        // If the inclusion was refused, the form is closed so the modal call returns and the
        // failure is reported rather than waited on.
        if (d->isVisible())
            Clica(d, "cmdCancelar");
    });
    frmManutencaoPrestador::Mostra(nullptr, true, QStringLiteral("Inclusão de Prestador"));
    EXPECT_TRUE(dialogos().mensagens().isEmpty()) << dialogos().mensagens().join(" | ").toStdString();
    EXPECT_EQ(linhas(arquivoConfiguracao(), "SELECT Numero FROM Prestadores"),
              (QList<QStringList>{{"000123"}}));
    EXPECT_TRUE(QFileInfo::exists(caminho("Dados/Cod000123/ZubWin.Mdb")));
    EXPECT_EQ(lNumeroPrestador, 123);
    EXPECT_EQ(m_encerramentos, 0);
}

// Cancelar with no provider ends the program, saying why.
TEST_F(Janelas, CancelarSemPrestadorEncerra) {
    AbreBD();
    auto modal = NaProximaModal([&](QDialog* d) {
        Carregado(d);
        Clica(d, "cmdCancelar");
    });
    frmManutencaoPrestador::Mostra(nullptr, true, QStringLiteral("Inclusão de Prestador"));
    // One program end is requested, along with a single critical message.
    EXPECT_EQ(m_encerramentos, 1);
    ASSERT_EQ(dialogos().exibidas().size(), 1);
    EXPECT_EQ(dialogos().exibidas()[0].texto,
              "Não existem prestadores cadastrados. O sistema será encerrado.");
    EXPECT_EQ(dialogos().exibidas()[0].titulo, "Controle de Prestadores");
    EXPECT_EQ(dialogos().exibidas()[0].icone, Icone::Critico);
}

TEST_F(Janelas, AlteracaoMostraOCodigoDoArquivoSemMudarOGravado) {
    abrePrograma();
    // The user code the parameter-file service reports; the change form shows it instead of the
    // stored one.
    m_servicos->codUsuario = QStringLiteral("020001239999");
    const QString gravado = sCodigoNubrixel;
    QString nome, numero, usuario;
    bool numeroHabilitado = true;
    int tipo = -1;
    auto modal = NaProximaModal([&](QDialog* d) {
        Carregado(d);
        nome = Filho<QLineEdit>(d, "txtNome")->text();
        numero = Filho<QLineEdit>(d, "txtNumero")->text();
        // In a change, the number field is locked.
        numeroHabilitado = Filho<QLineEdit>(d, "txtNumero")->isEnabled();
        tipo = Filho<QComboBox>(d, "cboTipoPrest")->currentData().toInt();
        usuario = Filho<QLineEdit>(d, "txtCodUsuario")->text();
        Clica(d, "cmdCancelar");
    });
    frmManutencaoPrestador::Mostra(nullptr, false, QStringLiteral("Alteração de Prestador"));
    EXPECT_EQ(nome, "Clínica Exemplo");
    EXPECT_EQ(numero, "000123");
    EXPECT_FALSE(numeroHabilitado);
    EXPECT_EQ(tipo, 2);
    EXPECT_EQ(usuario, "020001239999");
    // Cancelar leaves the global user code as it was before the form opened.
    EXPECT_EQ(sCodigoNubrixel, gravado);
    EXPECT_EQ(m_encerramentos, 0);
}

TEST_F(Janelas, AlteracaoComOutroFinalPerguntaENaoGrava) {
    abrePrograma();
    m_servicos->codUsuario = QStringLiteral("020001230002");
    // One answer per OK: Não to the first question, which keeps the form open, and Sim to the
    // second.
    dialogos().responde(Resposta::Nao).responde(Resposta::Sim);
    auto modal = NaProximaModal([&](QDialog* d) {
        Carregado(d);
        Digita(d, "txtTelefone", "");
        Clica(d, "cmdOK");
        EXPECT_TRUE(d->isVisible()) << "No keeps the form open";
        Clica(d, "cmdOK");
    });
    frmManutencaoPrestador::Mostra(nullptr, false, {});
    EXPECT_EQ(linhas(arquivoPrestador(), "SELECT codigoNubrixel FROM Prestador"),
              QList<QStringList>{{"020001230002"}});
    // Both queued answers were used, so each OK asked exactly one question.
    EXPECT_EQ(dialogos().pendentes(), 0u);
}

TEST_F(Janelas, SemCodigoNoArquivoMostraOTextoInteiroQueOKRecusa) {
    abrePrograma();
    QString usuario;
    auto modal = NaProximaModal([&](QDialog* d) {
        Carregado(d);
        // The field shows the service's text whole, not cut to twelve characters.
        usuario = Filho<QLineEdit>(d, "txtCodUsuario")->text();
        // OK refuses the value because it is not twelve digits, and the form stays open.
        Clica(d, "cmdOK");
        EXPECT_TRUE(d->isVisible());
        Clica(d, "cmdCancelar");
    });
    frmManutencaoPrestador::Mostra(nullptr, false, {});
    EXPECT_EQ(usuario, "xynaoencontradoxy");
    EXPECT_EQ(dialogos().mensagens(), QStringList{"O código do usuário deve ter 12 dígitos."});
}

TEST_F(Janelas, PreparadoAbreEmAlteracaoComOCodigo) {
    abrePrograma();
    // Prepares the next ManutencaoPrestador opening for number 456 with the given title; the
    // number is shown zero-filled as 000456.
    frmManutencaoPrestador::Prepara(QStringLiteral("456"), QStringLiteral("Manutenção de Prestador"));
    QString titulo, numero;
    auto modal = NaProximaModal([&](QDialog* d) {
        Carregado(d);
        titulo = d->windowTitle();
        numero = Filho<QLineEdit>(d, "txtNumero")->text();
        Clica(d, "cmdCancelar");
    });
    PedidoFormulario p;
    p.nome = QStringLiteral("ManutencaoPrestador");
    AbreFormulario(p);
    EXPECT_EQ(titulo, "Manutenção de Prestador");
    EXPECT_EQ(numero, "000456");
    // The preparation is used once: the tool opens the current provider's data next.
    auto outra = NaProximaModal([&](QDialog* d) {
        Carregado(d);
        titulo = d->windowTitle();
        numero = Filho<QLineEdit>(d, "txtNumero")->text();
        // The second opening is a change of the current provider, so the number is locked.
        EXPECT_FALSE(Filho<QLineEdit>(d, "txtNumero")->isEnabled());
        Clica(d, "cmdCancelar");
    });
    AbreFormulario(p);
    EXPECT_EQ(titulo, "Nubrixel");
    EXPECT_EQ(numero, "000123");
}

TEST_F(Janelas, SelecaoTrocaOPrestador) {
    DadosPrestador b;
    b.numero = QStringLiteral("000456");
    b.nome = QStringLiteral("Alfa");
    // A second provider, 000456 named Alfa, registered next to the default one.
    criaPrestador(b, false);
    abrePrograma();
    QStringList itens;
    QString escolhido;
    auto modal = NaProximaModal([&](QDialog* d) {
        auto* c = Filho<QComboBox>(d, "cboPrestador");
        for (int i = 0; i < c->count(); ++i)
            itens << c->itemText(i);
        escolhido = c->currentText();
        // The combo lists names in order, Alfa first, and starts on the current provider; index 0
        // switches to Alfa.
        c->setCurrentIndex(0);
        Clica(d, "cmdOK");
    });
    frmSelPrestador::Mostra(nullptr);
    EXPECT_EQ(itens, (QStringList{"Alfa", "Clínica Exemplo"}));
    EXPECT_EQ(escolhido, "Clínica Exemplo");
    EXPECT_EQ(sNomePrestador, "Alfa");
    EXPECT_EQ(lNumeroPrestador, 456);
}

TEST_F(Janelas, ExclusaoDoUltimoPerguntaECancelarEncerra) {
    abrePrograma();
    // Cancelar answers the Sim/Não/Cancelar question asked after the last provider is removed;
    // with it, the program ends.
    dialogos().responde(Resposta::Cancelar);
    QString nome, tipo;
    auto modal = NaProximaModal([&](QDialog* d) {
        nome = Filho<QLineEdit>(d, "txtNome")->text();
        tipo = Filho<QLineEdit>(d, "txtTipoPrest")->text();
        // cmdSim confirms the removal of the only provider.
        Clica(d, "cmdSim");
    });
    frmExcPrestador::Mostra(nullptr);
    EXPECT_EQ(nome, "Clínica Exemplo");
    EXPECT_EQ(tipo, "02 - Clínica");
    ASSERT_FALSE(dialogos().exibidas().isEmpty());
    EXPECT_EQ(dialogos().exibidas().last().titulo, "Controle de Prestadores");
    EXPECT_EQ(dialogos().exibidas().last().botoes, Botoes::SimNaoCancelar);
    EXPECT_EQ(m_encerramentos, 1);
    // The removed provider's folder is gone from Dados.
    EXPECT_FALSE(QFileInfo::exists(caminho("Dados/Cod000123")));
}

TEST_F(Janelas, ExclusaoNaoMudaNada) {
    abrePrograma();
    // Não closes the window without removing anything: the database file and the registry row
    // stay.
    auto modal = NaProximaModal([&](QDialog* d) { Clica(d, "cmdNao"); });
    frmExcPrestador::Mostra(nullptr);
    EXPECT_TRUE(QFileInfo::exists(arquivoPrestador()));
    EXPECT_EQ(linhas(arquivoConfiguracao(), "SELECT COUNT(*) FROM Prestadores"), QList<QStringList>{{"1"}});
}

TEST_F(Janelas, ListaLocalAdicionaEditaRemove) {
    abrePrograma();
    frmListaPrestadores lista;
    // The local list starts empty even with a provider open, since it is kept apart from the
    // provider databases.
    lista.MontaPrestadores();
    auto* lvw = Filho<QTreeWidget>(&lista, "lvwPrestadores");
    EXPECT_EQ(lvw->topLevelItemCount(), 0);
    lista.show();
    {
        auto modal = NaProximaModal([&](QDialog* d) {
            Carregado(d);
            EXPECT_EQ(d->windowTitle(), "Inclusão de Prestador");
            Preenche(d, "42");
            Clica(d, "cmdOK");
        });
        Clica(&lista, "cmdAdicionar");
    }
    ASSERT_EQ(lvw->topLevelItemCount(), 1);
    // Column 1 holds the number as typed, without zero fill.
    EXPECT_EQ(lvw->topLevelItem(0)->text(1), "42");
    // Saving the entry made it the provider in use.
    EXPECT_EQ(lNumeroPrestador, 42);
    // The takeover is said as it happens.
    ASSERT_FALSE(dialogos().exibidas().isEmpty());
    EXPECT_EQ(
        dialogos().exibidas().last().texto,
        "O prestador <Clinica Nova> (código 42) foi salvo e passou a ser o prestador em uso: até que o "
        "ZubWin seja aberto de novo, o título, as pastas e os arquivos gerados são os desse prestador.");
    {
        auto modal = NaProximaModal([&](QDialog* d) {
            Carregado(d);
            EXPECT_EQ(d->windowTitle(), "Alteração de Prestador");
            EXPECT_EQ(Filho<QLineEdit>(d, "txtNumero")->text(), "000042");
            EXPECT_FALSE(Filho<QLineEdit>(d, "txtNumero")->isEnabled());
            Filho<QLineEdit>(d, "txtCidade")->setText("Santos");
            Clica(d, "cmdOK");
        });
        Clica(&lista, "cmdEditar");
    }
    // The edit reaches the globals because entry 42 is the provider in use.
    EXPECT_EQ(sCidadePrestador, "Santos");
    // An entry stored with a code that fails the check digit, of a type that is held to it: the
    // locked code is not checked again, so the entry can still be changed.
    FichaPrestador antiga = LeFichaLocal(QStringLiteral("42"));
    // Copies entry 42 under number 000123 and type 5; GravaFichaLocal with no second argument adds
    // it beside 42, so the list holds two entries.
    antiga.numero = QStringLiteral("000123");
    antiga.tipo = 5;
    GravaFichaLocal(antiga);
    lista.MontaPrestadores();
    ASSERT_EQ(lvw->topLevelItemCount(), 2);
    // Selects the new entry by its unpadded number in column 1.
    for (int i = 0; i < lvw->topLevelItemCount(); ++i)
        if (lvw->topLevelItem(i)->text(1) == "123")
            lvw->setCurrentItem(lvw->topLevelItem(i));
    ASSERT_EQ(lvw->currentItem()->text(1), "123");
    // Messages shown so far, so that only those of this edit are counted below.
    const QStringList ditasAntes = dialogos().mensagens();
    {
        auto modal = NaProximaModal([&](QDialog* d) {
            Carregado(d);
            EXPECT_EQ(Filho<QLineEdit>(d, "txtNumero")->text(), "000123");
            EXPECT_FALSE(Filho<QLineEdit>(d, "txtNumero")->isEnabled());
            Filho<QLineEdit>(d, "txtCidade")->setText("Sorocaba");
            Clica(d, "cmdOK");
            EXPECT_FALSE(d->isVisible()) << dialogos().mensagens().join(" | ").toStdString();
            // Closes a form left open by a refusal, so the modal call returns.
            if (d->isVisible())
                Clica(d, "cmdCancelar");
        });
        Clica(&lista, "cmdEditar");
    }
    // Saved without a refusal: the one word said is that the entry is now the provider in use.
    const QStringList ditas = dialogos().mensagens().mid(ditasAntes.size());
    ASSERT_EQ(ditas.size(), 1) << ditas.join(" | ").toStdString();
    EXPECT_TRUE(
        ditas.first().contains(QStringLiteral("(código 123) foi salvo e passou a ser o prestador em uso")))
        << ditas.first().toStdString();
    EXPECT_EQ(LeFichaLocal(QStringLiteral("123")).cidade, "Sorocaba");
    EXPECT_EQ(lNumeroPrestador, 123);
    // Removing the entry of the provider in use says that nothing changes back; another entry's
    // removal asks only.
    auto remove = [&](const QString& numero) {
        for (int i = 0; i < lvw->topLevelItemCount(); ++i)
            if (lvw->topLevelItem(i)->text(1) == numero)
                lvw->setCurrentItem(lvw->topLevelItem(i));
        dialogos().limpa();
        dialogos().responde(Resposta::Sim);
        Clica(&lista, "cmdRemover");
        return dialogos().mensagens();
    };
    EXPECT_EQ(
        remove(QStringLiteral("123")),
        QStringList{"Deseja excluir o prestador <Clinica Nova> ?\n\nEle é o prestador em uso: excluí-lo da "
                    "lista não muda isso. Até que o ZubWin seja aberto de novo, o título, as pastas e os "
                    "arquivos gerados continuam sendo os desse prestador."});
    // Removing the entry in use leaves lNumeroPrestador at 123.
    EXPECT_EQ(lNumeroPrestador, 123);
    // Both entries carry the name typed by Preenche, shown as "Clinica Nova"; removing one that is
    // not in use only asks.
    EXPECT_EQ(remove(QStringLiteral("42")), QStringList{"Deseja excluir o prestador <Clinica Nova> ?"});
    EXPECT_EQ(lvw->topLevelItemCount(), 0);
    EXPECT_TRUE(QFileInfo::exists(arquivoPrestador())) << "the provider databases are not touched";
}

} // namespace
