// The critique engine with a small kind of its own: the rows in the order of the rule tables,
// the runs of clean items closed before a finding, the three ways a header refusal ends, a
// generated file with findings deleted or kept, the error window's context, and Cancel.
#include "program/arquivos/MensagensCritica.h"
#include "program/arquivos/MotorCritica.h"
#include "program/arquivos/tests/ApoioArquivoSMH.h"
#include "program/core/bd/Bancos.h"

#include "plataforma/Dialogos.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace zub::teste {
namespace {

// The test kind's records: a designativo "D" + five-digit number + the count of its lines (one
// digit); a line "L" + its value in three digits.
struct EstadoTeste {
    qint64 numero = 0;
    int declaradas = 0;
    int linhas = 0;
    qint64 valor = 0;
};

constexpr auto DesignativoTeste = std::tuple{
    Regra{u"Número acima de 500.", [](const EstadoTeste& e) { return e.numero > 500; }},
    Regra{u"Número múltiplo de 7.", [](const EstadoTeste& e) { return e.numero % 7 == 0; }},
};
constexpr auto LinhaTeste = std::tuple{
    Regra{u"Valor zero.", [](const EstadoTeste& e) { return e.valor == 0; }},
    Regra{u"Valor %1 acima de 9.", [](const EstadoTeste& e) { return e.valor > 9; },
          [](const EstadoTeste& e) { return QString::number(e.valor); }},
};
constexpr auto FimTeste = std::tuple{
    Regra{u"Linhas a menos.", [](const EstadoTeste& e) { return e.linhas < e.declaradas; }},
};

QString SeguinteTeste(const QString& n) {
    return QString::number(n.toLongLong() + 1).rightJustified(5, QLatin1Char('0'));
}

class EspecieTeste : public EspecieCritica {
public:
    FormaRecusa forma = FormaRecusa::Resultado3;
    ProtocoloCritica prot;

    QString tipo() const override { return QStringLiteral("tst"); }
    int tr() const override { return 99; }
    ProtocoloCritica protocolo() const override { return prot; }
    QString arquivoDasOcorrencias(const QString& c) const override { return QFileInfo(c).fileName(); }
    std::optional<RecusaCritica> confereCabecalho(MotorCritica&, const CabecalhoLido& c) override {
        if (c.notas < 1)
            return RecusaCritica{QStringLiteral("Sem itens."), forma};
        return std::nullopt;
    }
    bool ehDesignativo(QByteArrayView l) override { return l.startsWith('D'); }
    void designativo(MotorCritica& m, QByteArrayView l) override {
        m.passo([&] {
            m.rotulo() = "Numero 2,5";
            e.numero = InteiroEstrito(Fatia(l, 2, 5));
            m.rotulo() = "Linhas 7,1";
            e.declaradas = int(InteiroEstrito(Fatia(l, 7, 1)));
        });
        numero = QString::fromLatin1(Fatia(l, 2, 5).toByteArray());
        e.linhas = 0;
        ++itens;
        AchadosCritica& a = m.achados();
        a.onde = OndeOcorrencia{};
        a.onde.nota = e.numero;
        a.novoItem();
        AplicaRegras(DesignativoTeste, a, e);
    }
    void linha(MotorCritica& m, QByteArrayView l) override {
        m.passo([&] {
            m.rotulo() = "Valor 2,3";
            e.valor = InteiroEstrito(Fatia(l, 2, 3));
        });
        m.achados().onde.referencia = ++e.linhas;
        AplicaRegras(LinhaTeste, m.achados(), e);
    }
    void fimItem(MotorCritica& m) override {
        AchadosCritica& a = m.achados();
        a.onde.referencia.reset();
        AplicaRegras(FimTeste, a, e);
        m.poeNaFaixa(a.houve, numero, SeguinteTeste);
    }
    void fimArquivo(MotorCritica& m, const CabecalhoLido& c) override {
        if (itens != c.notas)
            m.grava(OndeOcorrencia{}, QStringLiteral("Itens diferem do cabeçalho."), false);
    }
    QString marcaEnviadas(MotorCritica& m, ResultadoCritica&, const CabecalhoLido&) override {
        if (marcaNoBanco) {
            marcadorAoMarcar =
                MarcadorValeParaArquivo(QFileInfo(m.caminho()).absolutePath(), tipo(), m.caminho());
            m.passo([&] { bdPrestador.executa(QStringLiteral("UPDATE Prestador SET Cidade = 'ENVIADAS'")); });
        }
        return QString::number(itens) + QStringLiteral(" itens.");
    }
    bool marcaNoBanco = false;
    bool marcadorAoMarcar = false;

private:
    EstadoTeste e;
    QString numero;
    qint64 itens = 0;
};

// A header of the note layout announcing `itens` items.
QByteArray Cabecalho(int itens) {
    QByteArray c = "SMH11222333000181" + QByteArray::number(itens).rightJustified(4, '0') + "00001";
    return c.leftJustified(34, ' ') + QByteArray("CLINICA TESTE").leftJustified(45, ' ');
}

// A provider with its databases open and the billing-file folder.
class MotorCriticaTeste : public AmbienteArquivoSMH {
protected:
    void SetUp() override {
        AmbienteArquivoSMH::SetUp();
        DadosPrestador d;
        d.nome = QStringLiteral("Clínica São João");
        abrePrograma(d);
        preparaArquivos();
    }
    QString arquivo() const { return pastaSMH + QStringLiteral("SMH00001.tst"); }
    void gravaLinhas(const QList<QByteArray>& linhas) { grava(arquivo(), linhas.join("\r\n") + "\r\n"); }
    ResultadoCritica roda(EspecieTeste& k, bool geracao) {
        progresso().bCancel = false;
        return MotorCritica(k, arquivo(), geracao).executa();
    }
    bool marcador() { return MarcadorValeParaArquivo(pastaSMH, QStringLiteral("tst"), arquivo()); }
};

TEST_F(MotorCriticaTeste, LinhasNaOrdemDasTabelasEFaixasFechadasAntesDoAchado) {
    gravaLinhas({Cabecalho(9), "D000011", "L005", "D000021", "L003", "D000032", "L000", "L012", "D000041",
                 "L001", "D000051", "L001", "D007001", "L001", "D000151", "L001", "D000092", "L001"});
    EspecieTeste k;
    const ResultadoCritica r = roda(k, false);
    EXPECT_EQ(r.modo, 2);
    EXPECT_EQ(r.mensagem, MensagemInconsistencias(arquivo()));
    EXPECT_EQ(ocorrencias(), (QList<QStringList>{
                                 {"1", "2", "", "Fechadas."},
                                 {"3", "", "1", "Valor zero."},
                                 {"3", "", "2", "Valor 12 acima de 9."},
                                 {"4", "5", "", "Fechadas."},
                                 {"700", "", "", "Número acima de 500."},
                                 {"700", "", "", "Número múltiplo de 7."},
                                 {"15", "0", "", "Fechada."},
                                 {"9", "", "", "Linhas a menos."},
                                 {"", "", "", "Itens diferem do cabeçalho."},
                             }));
    EXPECT_FALSE(marcador());
}

TEST_F(MotorCriticaTeste, ArquivoLimpoDeixaMarcadorEMensagemDoModo) {
    gravaLinhas({Cabecalho(2), "D000011", "L005", "D000021", "L003"});
    EspecieTeste k;
    ResultadoCritica r = roda(k, false);
    EXPECT_EQ(r.modo, 1);
    EXPECT_EQ(r.notas, 2);
    EXPECT_EQ(r.mensagem, MensagemSemInconsistencias(arquivo()));
    EXPECT_EQ(ocorrencias(), (QList<QStringList>{{"1", "2", "", "Fechadas."}}));
    EXPECT_TRUE(marcador());

    EspecieTeste g;
    r = roda(g, true);
    EXPECT_EQ(r.modo, 1);
    EXPECT_EQ(r.mensagem, MensagemGerado(arquivo(), QStringLiteral("2 itens.")));
    EXPECT_TRUE(marcador());
}

// A clean generation marks its records sent and commits them before it writes the marker: a
// kill between the two leaves the file without its marker, never a vouched file whose records
// are unmarked.
TEST_F(MotorCriticaTeste, RegistrosMarcadosEConfirmadosAntesDoMarcador) {
    gravaLinhas({Cabecalho(2), "D000011", "L005", "D000021", "L003"});
    EspecieTeste k;
    k.marcaNoBanco = true;
    bool chamado = false;
    QString cidadeNoMeio;
    bool marcadorNoMeio = true;
    MotorCritica::AntesDoMarcador() = [&] {
        chamado = true;
        // What another program (or the next run after a kill here) sees.
        cidadeNoMeio =
            linhas(arquivoPrestador(), QStringLiteral("SELECT Cidade FROM Prestador")).value(0).value(0);
        marcadorNoMeio = marcador();
    };
    const ResultadoCritica r = roda(k, true);
    MotorCritica::AntesDoMarcador() = {};
    EXPECT_EQ(r.modo, 1);
    EXPECT_TRUE(chamado);
    EXPECT_FALSE(k.marcadorAoMarcar);
    EXPECT_EQ(cidadeNoMeio, QStringLiteral("ENVIADAS"));
    EXPECT_FALSE(marcadorNoMeio);
    EXPECT_TRUE(marcador());
}

TEST_F(MotorCriticaTeste, FormasDaRecusaDoCabecalho) {
    const struct {
        const char* nome;
        FormaRecusa forma;
        int modo;
        bool cancelado;
        bool mensagemPropria;
        QList<QStringList> linhas;
        bool arquivoFica;
    } casos[] = {
        {"resultado 3", FormaRecusa::Resultado3, 3, false, true, {}, false},
        {"linha e cancela", FormaRecusa::LinhaCancela, 2, true, false, {{"", "", "", "Sem itens."}}, true},
        {"linha e resultado 2",
         FormaRecusa::LinhaResultado2,
         2,
         false,
         false,
         {{"", "", "", "Sem itens."}},
         true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        gravaLinhas({Cabecalho(0), "D000011", "L005"});
        EspecieTeste k;
        k.forma = c.forma;
        const ResultadoCritica r = roda(k, true);
        EXPECT_EQ(r.modo, c.modo);
        EXPECT_EQ(r.cancelado, c.cancelado);
        EXPECT_EQ(progresso().bCancel, c.cancelado);
        if (c.mensagemPropria) {
            EXPECT_EQ(r.mensagem, QStringLiteral("Sem itens."));
        } else if (!c.cancelado) {
            EXPECT_EQ(r.mensagem, MensagemInconsistencias(arquivo()));
        }
        EXPECT_EQ(ocorrencias(), c.linhas);
        EXPECT_EQ(QFile::exists(arquivo()), c.arquivoFica);
        EXPECT_FALSE(marcador());
    }
}

TEST_F(MotorCriticaTeste, ArquivoGeradoComAchadosApagadoOuMantido) {
    for (const bool apaga : {true, false}) {
        SCOPED_TRACE(apaga);
        gravaLinhas({Cabecalho(1), "D000011", "L000"});
        EspecieTeste k;
        k.prot.apagaComAchados = apaga;
        EXPECT_EQ(roda(k, true).modo, 2);
        EXPECT_EQ(QFile::exists(arquivo()), !apaga);
        // Only a generation deletes its file.
        gravaLinhas({Cabecalho(1), "D000011", "L000"});
        EspecieTeste v;
        EXPECT_EQ(roda(v, false).modo, 2);
        EXPECT_TRUE(QFile::exists(arquivo()));
    }
}

TEST_F(MotorCriticaTeste, PassoQueFalhaMostraLinhaECampoEDesistirCancela) {
    for (const bool comLinha : {true, false}) {
        SCOPED_TRACE(comLinha);
        dialogos().limpa();
        gravaLinhas({Cabecalho(1), "D000011", "LX05"});
        dialogos().respondeErro(false);
        EspecieTeste k;
        k.prot.linhaNoContexto = comLinha;
        linhaArquivo.clear();
        const ResultadoCritica r = roda(k, false);
        EXPECT_TRUE(r.cancelado);
        EXPECT_EQ(r.modo, 0);
        EXPECT_TRUE(progresso().bCancel);
        ASSERT_EQ(dialogos().exibidas().size(), 1);
        EXPECT_TRUE(dialogos().exibidas().first().erro.campo.contains(QStringLiteral("Valor 2,3")));
        EXPECT_EQ(dialogos().exibidas().first().erro.linha, comLinha ? QStringLiteral("LX05") : QString());
        EXPECT_FALSE(marcador());
    }
}

// A finding whose row cannot be written (the disk refuses it): the error window shows it, and
// "Repetir" tries again; when the user gives up, the run ends without an outcome. It never ends
// clean, with a marker vouching for a file whose finding was lost.
TEST_F(MotorCriticaTeste, AchadoQueNaoSeGravaNuncaTerminaLimpo) {
    bdPrestador.executa(QStringLiteral("CREATE TRIGGER \"") + bdPrestador.esquema() +
                        QStringLiteral("\".RecusaAchado BEFORE INSERT ON Ocorrencia WHEN NEW.Ocorrencia "
                                       "= 'Valor zero.' BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"));
    // The row written with the error context of the file's line, or without it.
    for (const bool comContexto : {false, true}) {
        SCOPED_TRACE(comContexto);
        dialogos().limpa();
        gravaLinhas({Cabecalho(2), "D000011", "L005", "D000021", "L000"});
        dialogos().respondeErro(true).respondeErro(false);
        EspecieTeste k;
        k.prot.ocorrenciaComContexto = comContexto;
        const ResultadoCritica r = roda(k, true);
        EXPECT_TRUE(r.cancelado);
        EXPECT_EQ(r.modo, 0);
        EXPECT_TRUE(r.mensagem.isEmpty()) << r.mensagem.toStdString();
        ASSERT_EQ(dialogos().exibidas().size(), 2);
        for (const Exibicao& e : dialogos().exibidas()) {
            EXPECT_EQ(e.tipo, Exibicao::Erro);
            EXPECT_TRUE(e.erro.descricao.contains(QStringLiteral("disco cheio")))
                << e.erro.descricao.toStdString();
        }
        EXPECT_EQ(dialogos().pendentes(), 0u);
        EXPECT_FALSE(marcador());
    }
}

TEST_F(MotorCriticaTeste, CancelarParaSemResultadoNemMarcador) {
    gravaLinhas({Cabecalho(2), "D000011", "L005", "D000021", "L003"});
    VistaCancela vista;
    vista.n = 3; // the header, the first designativo, its line
    progresso().defineVista(&vista);
    EspecieTeste k;
    const ResultadoCritica r = roda(k, true);
    progresso().defineVista(nullptr);
    EXPECT_TRUE(r.cancelado);
    EXPECT_EQ(r.modo, 0);
    EXPECT_TRUE(r.mensagem.isEmpty());
    EXPECT_TRUE(QFile::exists(arquivo()));
    EXPECT_FALSE(marcador());
}

// Cancel looked at when the progress reaches its end: the file's count rows are kept when the
// kind writes them before that point, and missing when after.
TEST_F(MotorCriticaTeste, CancelarNoFimDoProgressoDepoisOuAntesDasContagens) {
    for (const bool antes : {false, true}) {
        SCOPED_TRACE(antes);
        gravaLinhas({Cabecalho(2), "D000011", "L005"});
        VistaCancela vista;
        vista.n = 4; // the header, the designativo, its line, the end of the progress
        progresso().defineVista(&vista);
        EspecieTeste k;
        k.prot.cancelaNoFim = true;
        k.prot.contagensAntesDoFimDoProgresso = antes;
        const ResultadoCritica r = roda(k, false);
        progresso().defineVista(nullptr);
        EXPECT_TRUE(r.cancelado);
        const QList<QStringList> esperadas =
            antes ? QList<QStringList>{{"", "", "", "Itens diferem do cabeçalho."}} : QList<QStringList>{};
        EXPECT_EQ(ocorrencias(), esperadas);
        EXPECT_FALSE(marcador());
    }
}

} // namespace
} // namespace zub::teste
