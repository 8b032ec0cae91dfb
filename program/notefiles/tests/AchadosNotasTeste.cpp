// The complementary-care and emergency-care critiques at the edges of their rules: the highest
// sequence of a line (20 passes, 21 gets its row) in both kinds; the requester types of a
// complementary-care line (00 and 02 pass, any other gets its row).
#include "program/notefiles/tests/ApoioNotas.h"

using namespace zub;
using namespace zub::teste;

namespace AchadosNotasTeste {

class AchadosNotas : public AmbienteNotas {};

TEST_F(AchadosNotas, SequenciaMaisAlta) {
    const QList<QStringList> limpo = {{"1", "0", "", "Fechada."}};
    const struct {
        QByteArray seq;
        QList<QStringList> rows;
    } casos[] = {
        {"20", limpo},
        {"21", {{"1", "", "21", "Referência inválida."}}},
    };
    for (const int tr : {35, 55}) {
        DiscoNota& j = tr == 35 ? static_cast<DiscoNota&>(complementar) : static_cast<DiscoNota&>(pronto);
        for (const auto& c : casos) {
            SCOPED_TRACE(std::to_string(tr) + " " + c.seq.toStdString());
            QByteArray designativo, linha;
            if (tr == 35) {
                Lan35 l;
                l.seq = c.seq;
                designativo = Des35{}();
                linha = l();
            } else {
                Lan55 l;
                l.seq = c.seq;
                designativo = Des55{}();
                linha = l();
            }
            grava(arquivo(j), Arq({Cab(), designativo, linha}));
            critica(j, arquivo(j), true);
            EXPECT_EQ(ocorrencias(), c.rows);
            EXPECT_EQ(j.modo(), c.rows == limpo ? 1 : 2);
        }
    }
}

TEST_F(AchadosNotas, TipoDeSolicitante) {
    const struct {
        QByteArray tipo;
        QList<QStringList> rows;
    } casos[] = {
        {"00", {{"1", "0", "", "Fechada."}}},
        {"02", {{"1", "0", "", "Fechada."}}},
        {"01", {{"1", "", "1", "Tipo de solicitante inválido."}}},
        {"03", {{"1", "", "1", "Tipo de solicitante inválido."}}},
        {"20", {{"1", "", "1", "Tipo de solicitante inválido."}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo.toStdString());
        Lan35 l;
        l.tipoSolic = c.tipo;
        grava(arquivo(complementar), Arq({Cab(), Des35{}(), l()}));
        critica(complementar, arquivo(complementar), true);
        EXPECT_EQ(ocorrencias(), c.rows);
    }
}

} // namespace AchadosNotasTeste
