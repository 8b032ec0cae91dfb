// A bill whose stay crosses New Year: each line's day and month are read in the start date's
// year and, when that is no date there or falls outside the stay, in the end date's year. Both
// years of a crossing stay are covered: the leap day of the end's year, and the January lines
// of a stay that starts in December.
#include "program/billfiles/tests/ApoioConta.h"

#include <QFileInfo>

using namespace zub;
using namespace zub::teste;

namespace ContaNaViradaDoAnoTeste {

namespace Des = smh::DesignativoConta;
namespace Fol = smh::DesignativoFolha;
namespace Lan = smh::LancamentoConta;

QStringList Linha(const char* tr, const char* folha, const char* ref, const char* texto) {
    return {QString::fromLatin1(tr),  QString::fromLatin1(folha), QStringLiteral("12"), QString(),
            QString::fromLatin1(ref), QString::fromUtf8(texto)};
}
const QList<QStringList> Limpo = {{"77", "", "12", "0", "", "Fechada."}};

// The stay from `inicio` to `fim` (ddmmyy) on the bill and its sheets, and the day and month
// (mmdd) of each line: 2, 3 fees; 5, 6 expenses; 8 the service.
struct Caso {
    const char* nome;
    const char* inicio;
    const char* fim;
    const char* periodos[5];
    QList<QStringList> rows;
};

class ContaNaViradaDoAno : public ContaSemeada {
protected:
    void SetUp() override {
        ContaSemeada::SetUp();
        semeia();
        ASSERT_TRUE(disco.Seleciona(caminhoArquivoSMH));
        m_bom = linhas();
        ASSERT_EQ(m_bom.size(), 9);
    }
    void confere(const QList<Caso>& casos) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            QList<Troca> trocas = {{1, Des::DataInicio, c.inicio},
                                   {1, Des::DataFim, c.fim},
                                   {4, Fol::DataInicio, c.inicio},
                                   {7, Fol::DataInicio, c.inicio}};
            const int linhasDoGrupo[] = {2, 3, 5, 6, 8};
            for (int i = 0; i < 5; ++i)
                trocas << Troca{linhasDoGrupo[i], Lan::PeriodoInicio, c.periodos[i]};
            regrava(Planta(m_bom, trocas));
            critica(caminhoArquivoSMH, true);
            EXPECT_FALSE(progresso().bCancel);
            EXPECT_EQ(ocorrencias(), c.rows);
            EXPECT_EQ(ultimaCritica.modo, c.rows == Limpo ? 1 : 2);
            QFile::remove(pastaSMH + QStringLiteral("CriticOK.075"));
        }
    }

    QList<QByteArray> m_bom;
};

// The leap day of the end's year: no date in 2023, a date of the stay in 2024 — on a fee line
// (the bill's own group) and on a sheet's line. A day that is a date in neither year, and the
// leap day of a stay that does not cross New Year or whose end's year has none, keep their row.
TEST_F(ContaNaViradaDoAno, DiaBissextoDoAnoDoFim) {
    confere({
        {"29/02/2024 numa estada de dez/2023 a mar/2024",
         "201223",
         "100324",
         {"0229", "1220", "0229", "0310", "0229"},
         Limpo},
        {"30/02 em nenhum dos dois anos",
         "201223",
         "100324",
         {"0230", "1220", "1231", "0101", "0230"},
         {Linha("75", "0", "1", "Período inválido."), Linha("77", "1", "1", "Período inválido.")}},
        {"29/02 numa estada de dez/2022 a mar/2023",
         "201222",
         "100323",
         {"1220", "0229", "0228", "0301", "0310"},
         {Linha("75", "0", "2", "Período inválido.")}},
        {"29/02 numa estada dentro de 2023",
         "010123",
         "310323",
         {"0101", "0229", "0301", "0331", "0228"},
         {Linha("75", "0", "2", "Período inválido.")}},
        {"29/02/2024 depois do fim da estada",
         "201223",
         "280224",
         {"0229", "1220", "1220", "1220", "1220"},
         {Linha("75", "0", "1", "Período fora do intervalo.")}},
    });
}

// Every January line of a stay from 20/12/2025 to 10/01/2026 lies in the end's year; the days
// of December in the start's. Past either end a line is out of the stay.
TEST_F(ContaNaViradaDoAno, LinhasDeJaneiroNoAnoDoFim) {
    confere({
        {"janeiro e dezembro", "201225", "100126", {"0101", "0110", "1220", "0105", "1231"}, Limpo},
        {"todas em janeiro", "201225", "100126", {"0102", "0103", "0104", "0109", "0110"}, Limpo},
        {"um dia depois do fim e um antes do início",
         "201225",
         "100126",
         {"0111", "0110", "1219", "0105", "1220"},
         {Linha("75", "0", "1", "Período fora do intervalo."),
          Linha("76", "1", "1", "Período fora do intervalo.")}},
    });
}

// The answer for a line's day and month is kept while the lines repeat them: a line whose day
// is no date right after one that is, in the same month of the same stay, gets its row.
TEST_F(ContaNaViradaDoAno, DiaQueNaoExisteDepoisDeUmQueExiste) {
    confere({
        {"32 de outubro depois de 5 de outubro",
         "031026",
         "091126",
         {"1005", "1032", "1005", "1006", "1007"},
         {Linha("75", "0", "2", "Período inválido.")}},
        {"31 de novembro depois de 30 de novembro",
         "031026",
         "091126",
         {"1008", "1009", "1008", "1130", "1131"},
         {Linha("76", "1", "2", "Período fora do intervalo."), Linha("77", "1", "1", "Período inválido.")}},
    });
}

} // namespace ContaNaViradaDoAnoTeste
