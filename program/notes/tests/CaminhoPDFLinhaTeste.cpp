// The PDF of a complementary-care line is kept relative to the program folder, so a copied or
// moved program folder finds its own documents and never reaches into the folder it came from;
// a path stored whole by an older version still reads.
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/notes/NotaAtendComplementar.h"
#include "program/notes/tests/BancoNotas.h"

#include <QDir>

using namespace zub;
using namespace zub::teste;

namespace caminhopdflinhateste {

class CaminhoPDFLinha : public BancoNotas {
protected:
    void guardaLinha(const QString& arquivoPDF) {
        bdPrestador.executa("INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote, ValorTotal, CtrDatAlt) "
                            "VALUES (0, 35, 2026, 11, 7, 4, 10, 'c')");
        bdPrestador.executa("INSERT INTO NotaLan35 (Tmp, Lote, Sequencia, Nome, Matricula, TipoSolic, "
                            "CodigoSolic, Dia, CodigoAtend, Quantidade, arquivoPDF) VALUES (0, 4, 1, 'A', "
                            "1000000000017, 0, 5, 1, 40302016, 1, ?)",
                            {arquivoPDF});
    }
    QString lido() {
        NotaEmEdicao n(20);
        n.lote = 4;
        EXPECT_TRUE(CarregaNota(TipoAtendComplementar(), n));
        return n.linhas.tamanho() ? n.linhas.linha(0).colunas.value(coluna35::ArquivoPDF) : QString();
    }
    QString guardado() {
        const auto l = le("SELECT arquivoPDF FROM NotaLan35 WHERE Tmp = 0 AND Lote = 4");
        return l.isEmpty() ? QString() : l.first().value(0);
    }
};

} // namespace caminhopdflinhateste

using caminhopdflinhateste::CaminhoPDFLinha;

TEST_F(CaminhoPDFLinha, LidoNaPastaDoProgramaAtual) {
    struct Caso {
        QString guardado;
        QString lido;
    } casos[] = {
        {"arquivosPDF/exame.pdf", caminhoAplicacao + "arquivosPDF/exame.pdf"},
        {"arquivosPDF/", caminhoAplicacao + "arquivosPDF/"},
        {"/srv/laudos/exame.pdf", "/srv/laudos/exame.pdf"}, // older, or outside: as it is
        {"", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.guardado.toStdString());
        bdPrestador.executa("DELETE FROM NotaLan35");
        bdPrestador.executa("DELETE FROM NotaDes");
        guardaLinha(c.guardado);
        EXPECT_EQ(lido(), c.lido);
    }
}

TEST_F(CaminhoPDFLinha, PastaCopiadaUsaSeusProprioDocumentos) {
    // A line saved in this program folder, with its PDF in the folder's PDF folder.
    guardaLinha(caminhoAplicacao + "arquivosPDF/exame.pdf"); // as an older version wrote it
    NotaEmEdicao n(20);
    n.lote = 4;
    ASSERT_TRUE(CarregaNota(TipoAtendComplementar(), n));
    n.linhas.edita(0, n.linhas.linha(0).colunas);
    ASSERT_TRUE(GravaNota(TipoAtendComplementar(), n).isEmpty());
    EXPECT_EQ(guardado(), "arquivosPDF/exame.pdf");

    // The same database seen from a copy of the program folder.
    const QString original = caminhoAplicacao;
    caminhoAplicacao = original + "copia/";
    EXPECT_EQ(lido(), caminhoAplicacao + "arquivosPDF/exame.pdf");
    caminhoAplicacao = original;
}
