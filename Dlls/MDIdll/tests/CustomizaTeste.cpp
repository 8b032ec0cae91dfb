// Window layouts kept in the user's settings store between runs: the main window's
// placement, status bar and toolbars, a folder window's placement and list view, the window
// state shared by the folder windows; written only when they changed; a stored record that
// cannot be read is left aside and the window opens as the program built it.
#include "Dlls/MDIdll/tests/AmbienteMirvale.h"

#include "rotanel/Rotanel.h"

#include <QApplication>
#include <QComboBox>
#include <QTreeView>

namespace zub::teste {
namespace {

using controles::Banda;

// Root of every user key these tests read and write; each path below is this prefix plus a
// window's name (frmMDI, Pasta:…, frmOpcoes, WinStat) and, for window records, a value name such
// as PosicaoForm or ActiveBar.
const QString Raiz = QStringLiteral("\\HKEY_CURRENT_USER\\Software\\CALDREV\\ZUB\\");

// Fixture over the program's environment whose helpers read and write the settings store through
// the same routines the program uses, so a test can plant a record before a start and read back
// what a close left.
class CustomizaTeste : public AmbienteMirvale {
protected:
    // Reads the record under the path built from the given parts; BuscaValores fills the
    // collection and each entry comes back as text, so a record never written gives an empty list,
    // which several tests check for.
    QStringList le(const QStringList& partes) {
        Rotanel::Registry r;
        Rotanel::clsRotinas rot;
        Rotanel::Colecao col;
        QVariantList p;
        for (const QString& s : partes)
            p << s;
        rot.BuscaValores(r, col, 0, p);
        QStringList out;
        for (const QVariant& v : col)
            out << v.toString();
        return out;
    }
    // Counterpart of le: writes the values as one record under the path; used to plant records,
    // damaged ones included, before the next start reads them.
    void grava(const QStringList& partes, const QStringList& valores) {
        Rotanel::Registry r;
        Rotanel::clsRotinas rot;
        Rotanel::Colecao col;
        for (const QString& s : valores)
            col << s;
        QVariantList p;
        for (const QString& s : partes)
            p << s;
        rot.GravaValores(r, col, 0, p);
    }
    // Paths of the keys the running program's store has written, compared after a close to see
    // which records were rewritten and which were skipped as unchanged.
    QStringList chaves() { return prog().registro->chavesEscritas; }
    // A normal main window at a known place, as the user leaves it.
    void deixaNormal() {
        prog().mdi->showNormal();
        prog().mdi->setGeometry(100, 80, 700, 500);
        // Lets the show, move and resize take effect before anything reads the window's placement
        // or the program closes and stores it.
        QApplication::processEvents();
    }
    // The list of the folder's window, opened anew.
    JanelaLista* reabre(clsPasta* p) {
        // Unloading an open folder stores its layout first, so the window opened next reads back
        // what was just saved.
        if (p->Inicializada())
            p->Unload();
        return abrePasta(p, 2);
    }
};

// On a first start the shared state is 2 and the main window maximised; at the close only the
// position record and WinStat are written, since status bar and bars still match what the program
// built. The position record holds 10 fields, its second "3".
TEST_F(CustomizaTeste, PrimeiraExecucaoAbreMaximizadaEGravaSoAPosicao) {
    EXPECT_EQ(estadoMirvale().iEstadoJanelas, 2);
    EXPECT_TRUE(prog().mdi->isMaximized());
    prog().encerra();
    EXPECT_EQ(chaves(), (QStringList{Raiz + "frmMDI\\PosicaoForm", Raiz + "WinStat"}));
    EXPECT_EQ(le({Raiz + "frmMDI", "PosicaoForm"}).size(), 10);
    EXPECT_EQ(le({Raiz + "frmMDI", "PosicaoForm"}).at(1), QStringLiteral("3"));
    EXPECT_EQ(le({Raiz + "WinStat"}), QStringList{"2"});
}

// Run two restores the placement the first left (100, 80, 700 × 500); changes made in run two are
// written at its close and run three opens with them.
TEST_F(CustomizaTeste, SegundaExecucaoGravaControlesETerceiraOsRestaura) {
    deixaNormal();
    encerraPrograma();
    novoPrograma();
    EXPECT_FALSE(prog().mdi->isMaximized());
    EXPECT_EQ(prog().mdi->geometry(), QRect(100, 80, 700, 500));
    // The user hides the status bar and the toolbar, and shows the folders bar with a tool.
    prog().status->hide();
    barra().banda(QStringLiteral("BarraFerramentas"))->defineVisivel(false);
    Banda* pastas = barra().banda(QStringLiteral("Pastas"));
    pastas->defineVisivel(true);
    pastas->insere(-1, *barra().ferramenta(QStringLiteral("Novo")));
    encerraPrograma();
    // A hidden status bar is stored as "N".
    EXPECT_EQ(le({Raiz + "frmMDI", "StatusBar"}), QStringList{"N"});
    // One band per run of fields: name, caption, four numbers, a visibility flag ("F" here, for
    // the hidden BarraFerramentas) and a tool count (6) followed by that many tool names.
    const QStringList bandas = le({Raiz + "frmMDI", "ActiveBar"});
    ASSERT_GE(bandas.size(), 8);
    EXPECT_EQ(bandas.at(0), QStringLiteral("BarraFerramentas"));
    EXPECT_EQ(bandas.at(6), QStringLiteral("F"));
    EXPECT_EQ(bandas.at(7), QStringLiteral("6"));

    // Run three: everything the user left, including the six tools of the hidden bar.
    novoPrograma();
    EXPECT_TRUE(prog().status->isHidden());
    EXPECT_FALSE(barra().banda(QStringLiteral("BarraFerramentas"))->visivel());
    EXPECT_TRUE(barra().banda(QStringLiteral("Pastas"))->visivel());
    EXPECT_EQ(nomes(QStringLiteral("Pastas")), QStringList{"Novo"});
    EXPECT_EQ(nomes(QStringLiteral("BarraFerramentas")).size(), 6);
}

// Three closes with nothing changed; the last writes only WinStat, showing unchanged records are
// skipped. A move of a single pixel is then enough to rewrite the position record.
TEST_F(CustomizaTeste, SemMudancasNadaEGravadoEMoverUmPixelRegravaSoAPosicao) {
    deixaNormal();
    encerraPrograma();
    novoPrograma();
    encerraPrograma();
    novoPrograma();
    encerraPrograma();
    novoPrograma();
    prog().encerra();
    EXPECT_EQ(chaves(), QStringList{Raiz + "WinStat"});
    novoPrograma();
    prog().mdi->move(prog().mdi->x() + 1, prog().mdi->y());
    QApplication::processEvents();
    prog().encerra();
    EXPECT_EQ(chaves(), (QStringList{Raiz + "frmMDI\\PosicaoForm", Raiz + "WinStat"}));
}

// The write counter must be positive after the first save and unchanged after the second, even
// though the window moved 5 pixels in between.
TEST_F(CustomizaTeste, GravarDuasVezesSeguidasNaSegundaNadaGrava) {
    prog().customiza->GravaCustomizacao();
    const int escritas = prog().registro->escritas;
    EXPECT_GT(escritas, 0);
    prog().mdi->move(prog().mdi->x() + 5, prog().mdi->y());
    prog().customiza->GravaCustomizacao();
    EXPECT_EQ(prog().registro->escritas, escritas);
}

// A folder window's first close stores its placement but no list record and never a record for its
// bar (acbSelecao). After the second opening the list is stored as 9 fields, and the third opening
// restores view, width and tag and checks the details tool.
TEST_F(CustomizaTeste, JanelaDaPastaGuardaPosicaoEListaEnaoGravaSuaBarra) {
    clsPasta* p = definePasta();
    JanelaLista* j = abrePasta(p, 2);
    p->Unload();
    EXPECT_EQ(le({Raiz + "Pasta:Consultas Médicas", "PosicaoForm"}).size(), 10);
    EXPECT_TRUE(le({Raiz + "Pasta:Consultas Médicas", "lvwSelecao"}).isEmpty());
    // Second opening: the list is looked up, and stored at the close.
    j = reabre(p);
    j->lista->defineView(3);
    j->lista->defineLarguraColuna(2, 77);
    j->lista->defineTag(QStringLiteral("marca"));
    p->Unload();
    const QStringList lista = le({Raiz + "Pasta:Consultas Médicas", "lvwSelecao"});
    ASSERT_EQ(lista.size(), 9);
    // Fields 0 to 5 are view, sort key, sort order, a fourth field, tag and tooltip; from field 6
    // come the column widths, one per column, so field 7 is column 2's 77.
    EXPECT_EQ(lista.mid(0, 6), (QStringList{"3", "0", "0", "0", "marca", ""}));
    EXPECT_EQ(lista.at(7), QStringLiteral("77"));
    EXPECT_TRUE(le({Raiz + "Pasta:Consultas Médicas", "acbSelecao"}).isEmpty());
    // Third opening: as it was left.
    j = reabre(p);
    EXPECT_EQ(j->lista->view(), 3);
    EXPECT_EQ(j->lista->larguraColuna(2), 77);
    EXPECT_EQ(j->lista->tag(), QStringLiteral("marca"));
    EXPECT_TRUE(raiz().FerrDetalhes()->marcada());
}

// Planted before the folder exists: widths with a decimal comma are read ("1234,5" gives 1234.5),
// a dot works too, and the six widths for fewer columns leave the extra ones unused; sort key -1
// leaves the key at 0.
TEST_F(CustomizaTeste, LarguraComVirgulaDecimalEMaisLargurasQueColunas) {
    grava({Raiz + "Pasta:Consultas Médicas", "PosicaoForm"},
          {"0", "1", "-1", "-1", "-1", "-1", "10", "10", "410", "310"});
    grava({Raiz + "Pasta:Consultas Médicas", "lvwSelecao"},
          {"3", "-1", "1", "0", "", "dica", "1234,5", "60.5", "70", "80", "90", "100"});
    clsPasta* p = definePasta();
    JanelaLista* j = abrePasta(p, 1);
    EXPECT_EQ(j->lista->view(), 3);
    EXPECT_DOUBLE_EQ(j->lista->larguraColuna(1), 1234.5);
    EXPECT_DOUBLE_EQ(j->lista->larguraColuna(2), 60.5);
    EXPECT_DOUBLE_EQ(j->lista->larguraColuna(3), 70);
    EXPECT_EQ(j->lista->sortKey(), 0); // -1 is not set
    EXPECT_EQ(j->lista->sortOrder(), 1);
    EXPECT_EQ(j->lista->toolTip(), QStringLiteral("dica"));
}

// WinStat decides how a folder window opens: only "0" gives a normal window at its stored place,
// while "-1", the unreadable "abc" and "2" all maximise it.
TEST_F(CustomizaTeste, EstadoCompartilhadoDecideAJanelaDaPasta) {
    struct Caso {
        const char* winStat;
        bool maximizada;
    };
    for (const Caso& c : {Caso{"0", false}, Caso{"-1", true}, Caso{"abc", true}, Caso{"2", true}}) {
        // Drops the running program so the records planted next are what the new start reads.
        m_prog.reset();
        grava({Raiz + "WinStat"}, {QString::fromUtf8(c.winStat)});
        // Stored maximised (show command 3): the shared state wins all the same.
        grava({Raiz + "Pasta:Consultas Médicas", "PosicaoForm"},
              {"0", "3", "-1", "-1", "-1", "-1", "20", "30", "420", "330"});
        // The in-memory shared state is reset so only the planted WinStat can decide.
        estadoMirvale().iEstadoJanelas = -1;
        novoPrograma();
        clsPasta* p = definePasta();
        abrePasta(p, 1);
        EXPECT_EQ(p->janelaMDI()->isMaximized(), c.maximizada) << c.winStat;
        if (!c.maximizada) {
            // The last two position fields are right and bottom edges: 420 − 20 = 400 wide and 330
            // − 30 = 300 high.
            EXPECT_EQ(p->janelaMDI()->geometry(), QRect(20, 30, 400, 300)) << c.winStat;
        }
    }
}

// A clsKvInterface on a bare main window, apart from the program: with iEstadoJanelas at 5
// beforehand, Finaliza stores "-1" in WinStat. The user key is the root without its trailing
// backslash; the system key sits under HKEY_LOCAL_MACHINE.
TEST_F(CustomizaTeste, FinalizaGravaOEstadoCompartilhado) {
    m_prog.reset();
    estadoMirvale().iEstadoJanelas = 5;
    QMainWindow mw;
    mw.setCentralWidget(new QMdiArea);
    controles::Barra barra(&mw);
    clsKvInterface r;
    r.Inicializa(QStringLiteral("ZUB"), &mw, &barra, std::make_shared<Rotanel::Registry>());
    EXPECT_EQ(r.ChaveRegistryUsuario(), QStringLiteral("\\HKEY_CURRENT_USER\\Software\\CALDREV\\ZUB"));
    EXPECT_EQ(r.ChaveRegistrySistema(), QStringLiteral("\\HKEY_LOCAL_MACHINE\\SOFTWARE\\CALDREV\\ZUB"));
    r.Finaliza();
    EXPECT_EQ(le({Raiz + "WinStat"}), QStringList{"-1"});
}

// A repository of the other kind: paths of up to 20 parts, chunks of 255 characters.
class RepositorioMemoria : public Rotanel::RepositorioValores {
public:
    QString NomeTipo() const override { return QStringLiteral("RepositorioMemoria"); }
    // A path becomes one map key by joining its parts with '|'; the system variants use the same
    // map.
    void GravaValor(const QString& v, const QStringList& partes) override { dados[partes.join('|')] = v; }
    void GravaValorSistema(const QString& v, const QStringList& partes) override { GravaValor(v, partes); }
    QString BuscaValor(const QStringList& partes) override { return dados.value(partes.join('|')); }
    QString BuscaValorSistema(const QStringList& partes) override { return BuscaValor(partes); }
    QMap<QString, QString> dados;
};

// With no registry key set, values go to the repository under the value name with a "1" appended
// and the path padded with empty parts; WinStat's "-1" is followed by the character 2.
TEST_F(CustomizaTeste, OutroRepositorioGuardaSemChaveDoRegistro) {
    m_prog.reset();
    estadoMirvale().ChaveRegistryUsuario.clear();
    QMainWindow mw;
    mw.setObjectName(QStringLiteral("frmMDI"));
    mw.setCentralWidget(new QMdiArea);
    controles::Barra barra(&mw);
    auto repo = std::make_shared<RepositorioMemoria>();
    clsKvInterface r;
    r.Inicializa(QStringLiteral("ZUB"), &mw, &barra, repo);
    EXPECT_TRUE(r.ChaveRegistryUsuario().isEmpty());
    r.Finaliza();
    // WinStat1 plus 19 empty parts makes 20; the frmMDI record below has two named parts plus 18
    // empty ones.
    const QString vazio = QStringList(19, QString()).join('|');
    EXPECT_EQ(repo->dados.value(QStringLiteral("WinStat1|") + vazio), QStringLiteral("-1") + QChar(2));
    clsCustomizaForm c;
    c.Inicializa(&mw);
    c.CarregaCustomizacao();
    c.GravaCustomizacao();
    EXPECT_TRUE(
        repo->dados.contains(QStringLiteral("frmMDI|PosicaoForm1|") + QStringList(18, QString()).join('|')));
}

// One damaged record: a label for the test's name and output, the path and the values planted
// there.
struct Danificado {
    const char* nome;
    QStringList partes;
    QStringList valores;
};

// Lets the test framework print a case by its label.
void PrintTo(const Danificado& d, std::ostream* os) {
    *os << d.nome;
}

class RegistroDanificado : public CustomizaTeste, public ::testing::WithParamInterface<Danificado> {};

// The main window opens as the program built it, and closes leaving a sound record.
TEST_P(RegistroDanificado, JanelaPrincipalAbreComOPadrao) {
    m_prog.reset();
    // A sound position and a shown status bar are planted first, so the damaged record is the only
    // thing keeping the window from a readable layout.
    grava({Raiz + "frmMDI", "PosicaoForm"}, {"0", "1", "-1", "-1", "-1", "-1", "100", "80", "800", "580"});
    grava({Raiz + "frmMDI", "StatusBar"}, {"S"});
    grava(GetParam().partes, GetParam().valores);
    estadoMirvale().iEstadoJanelas = -1;
    ASSERT_NO_THROW(novoPrograma()) << GetParam().nome;
    EXPECT_FALSE(prog().status->isHidden());
    EXPECT_TRUE(barra().banda(QStringLiteral("BarraFerramentas"))->visivel());
    EXPECT_EQ(nomes(QStringLiteral("BarraFerramentas")).size(), 6);
    EXPECT_FALSE(barra().banda(QStringLiteral("Pastas"))->visivel());
    prog().encerra();
    // Written again from the window as it is.
    const QStringList depois = le(GetParam().partes);
    // The damaged values are gone after the close, and the record is written anew rather than left
    // empty.
    EXPECT_NE(depois, GetParam().valores) << GetParam().nome;
    EXPECT_FALSE(depois.isEmpty());
}

// Cases: a position of 2 fields; text where a coordinate goes; right and bottom before left and
// top; a single 40000-digit value; a status flag neither S nor N; a band whose third field is
// text; a band claiming 9 tools but naming one; a visibility flag neither T nor F.
INSTANTIATE_TEST_SUITE_P(
    Casos, RegistroDanificado,
    ::testing::Values(
        Danificado{"posicao curta", {Raiz + "frmMDI", "PosicaoForm"}, {"0", "1"}},
        Danificado{"posicao com texto",
                   {Raiz + "frmMDI", "PosicaoForm"},
                   {"0", "1", "-1", "-1", "-1", "-1", "a", "0", "800", "600"}},
        Danificado{"posicao invertida",
                   {Raiz + "frmMDI", "PosicaoForm"},
                   {"0", "1", "-1", "-1", "-1", "-1", "800", "600", "10", "10"}},
        Danificado{"posicao ilegivel", {Raiz + "frmMDI", "PosicaoForm"}, {QString(40000, QLatin1Char('9'))}},
        Danificado{"barra de status", {Raiz + "frmMDI", "StatusBar"}, {"talvez"}},
        Danificado{"banda com atributo",
                   {Raiz + "frmMDI", "ActiveBar"},
                   {"BarraFerramentas", "x", "abc", "0", "0", "0", "F", "0", "Pastas", "P", "4", "0", "0",
                    "0", "T", "0"}},
        Danificado{"banda com ferramentas demais",
                   {Raiz + "frmMDI", "ActiveBar"},
                   {"BarraFerramentas", "x", "4", "0", "0", "0", "F", "9", "Novo"}},
        Danificado{"banda com visivel estranho",
                   {Raiz + "frmMDI", "ActiveBar"},
                   {"BarraFerramentas", "x", "4", "0", "0", "0", "Z", "0"}}),
    [](const auto& info) {
        // Test names cannot hold spaces: "posicao curta" becomes "posicao_curta".
        QString n = QString::fromUtf8(info.param.nome);
        n.replace(QLatin1Char(' '), QLatin1Char('_'));
        return n.toStdString();
    });

// Damaged list records: view 9, text as sort key, sort key 7 past the columns, text as a width,
// sort order 2. Each time view and sort order stay 0, and the close rewrites the record with view
// "0".
TEST_F(CustomizaTeste, ListaDanificadaDaPastaFicaComOPadrao) {
    const QStringList casos[] = {
        {"9"}, {"3", "x"}, {"3", "7"}, {"3", "0", "0", "0", "", "", "abc"}, {"3", "0", "2"}};
    for (const QStringList& valores : casos) {
        m_prog.reset();
        grava({Raiz + "Pasta:Consultas Médicas", "PosicaoForm"},
              {"0", "1", "-1", "-1", "-1", "-1", "10", "10", "410", "310"});
        grava({Raiz + "Pasta:Consultas Médicas", "lvwSelecao"}, valores);
        novoPrograma();
        clsPasta* p = definePasta();
        JanelaLista* j = nullptr;
        ASSERT_NO_THROW(j = abrePasta(p, 1)) << valores.join(',').toStdString();
        EXPECT_EQ(j->lista->view(), 0) << valores.join(',').toStdString();
        EXPECT_EQ(j->lista->sortOrder(), 0);
        p->Unload();
        EXPECT_EQ(le({Raiz + "Pasta:Consultas Médicas", "lvwSelecao"}).value(0), QStringLiteral("0"));
    }
}

// A stored tool the catalogue no longer has ("Sumiu") is dropped, keeping Lista and Novo; a band
// the program never built ("Minha") is created from its record. Its third field "8" is Qt's
// BottomToolBarArea value and its fourth the creation attribute 1.
TEST_F(CustomizaTeste, BandaGuardadaComFerramentaQueSumiuEBandaNova) {
    m_prog.reset();
    grava({Raiz + "frmMDI", "PosicaoForm"}, {"0", "1", "-1", "-1", "-1", "-1", "100", "80", "800", "580"});
    grava(
        {Raiz + "frmMDI", "ActiveBar"},
        {"BarraFerramentas", "Padrão", "4", "0", "0", "0", "T", "3",       "Lista", "Sumiu", "Novo", "Minha",
         "Minha barra",      "8",      "1", "0", "0", "T", "1", "Detalhes"});
    novoPrograma();
    EXPECT_EQ(nomes(QStringLiteral("BarraFerramentas")), (QStringList{"Lista", "Novo"}));
    EXPECT_EQ(barra().banda(QStringLiteral("BarraFerramentas"))->legenda(), QStringLiteral("Padrão"));
    Banda* minha = barra().banda(QStringLiteral("Minha"));
    EXPECT_EQ(minha->atributoCriacao(), 1);
    EXPECT_EQ(minha->legenda(), QStringLiteral("Minha barra"));
    EXPECT_EQ(minha->areaDoca(), static_cast<int>(Qt::BottomToolBarArea));
    EXPECT_EQ(nomes(minha), QStringList{"Detalhes"});
    // The restored tools are the bar's: driving the catalogue tool reaches them.
    barra().ferramenta(QStringLiteral("Detalhes"))->defineHabilitada(false);
    EXPECT_FALSE(minha->ferramenta(0)->habilitada());
    // Every tool got an id of its own.
    for (controles::Ferramenta* f : barra().todasFerramentas())
        EXPECT_NE(f->id(), 0) << f->nome().toStdString();
}

TEST_F(CustomizaTeste, JanelaDeTamanhoFixoEComboMarcado) {
    // Builds the same form each time, so a fresh widget finds the records the previous one left
    // under the name frmOpcoes; only cboPastas carries the Tag holding "customiza".
    auto abre = [](QWidget& w, QComboBox*& c) {
        w.setObjectName(QStringLiteral("frmOpcoes"));
        w.setFixedSize(300, 200);
        c = new QComboBox(&w);
        c->setObjectName(QStringLiteral("cboPastas"));
        c->setEditable(true);
        c->setProperty("Tag", QStringLiteral("x customiza"));
        auto* outro = new QComboBox(&w);
        outro->setObjectName(QStringLiteral("cboOutro"));
        outro->setEditable(true);
    };
    {
        QWidget w;
        QComboBox* c = nullptr;
        abre(w, c);
        w.move(40, 30);
        clsCustomizaForm f;
        f.Inicializa(&w);
        f.CarregaCustomizacao();
        f.GravaCustomizacao();
    }
    // A fixed-size window stores only two position values: 450 and 600 are the y of 30 and the x
    // of 40, each times 15.
    EXPECT_EQ(le({Raiz + "frmOpcoes", "PosicaoForm"}), (QStringList{"450", "600"}));
    {
        QWidget w;
        QComboBox* c = nullptr;
        abre(w, c);
        clsCustomizaForm f;
        f.Inicializa(&w);
        f.CarregaCustomizacao();
        EXPECT_EQ(w.pos(), QPoint(40, 30));
        c->addItems({QStringLiteral("/dados/um"), QStringLiteral("/dados/dois")});
        f.GravaCustomizacao();
    }
    // The untagged combo gets no record, while the tagged one keeps both items for the next
    // opening.
    EXPECT_TRUE(le({Raiz + "frmOpcoes", "cboOutro"}).isEmpty());
    QWidget w;
    QComboBox* c = nullptr;
    abre(w, c);
    clsCustomizaForm f;
    f.Inicializa(&w);
    f.CarregaCustomizacao();
    EXPECT_EQ(c->count(), 2);
    EXPECT_EQ(c->itemText(1), QStringLiteral("/dados/dois"));
}

} // namespace
} // namespace zub::teste
