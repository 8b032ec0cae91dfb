// The consultation critique's period check: a designativo whose month is not a month gets its
// row, and the date of its first line then stops the critique in the error window; the
// months at either end of the year pass.
#include "plataforma/Texto.h"
#include "program/notefiles/tests/ApoioDisco.h"

using namespace zub;
using namespace zub::teste;

namespace AchadosConsultaTeste {

// A consultation file of one note 001 of the given month of 2026 with one line of the 5th.
QByteArray Arquivo(const QByteArray& mes) {
    const QByteArray matricula = MatriculaValida(QStringLiteral("000000012345")).toLatin1();
    const QByteArray linhas[] = {
        "SMH"
        "11222333000181"
        "0001"
        "00001"
        "02"
        "000123" +
            QByteArray("CLINICA").leftJustified(46, ' '),
        "0025"
        "01"
        "11222333000181"
        "02" +
            mes +
            "26"
            "001" +
            QByteArray(51, ' '),
        "01" + matricula + "05" + QByteArray("ANA").leftJustified(63, ' '),
    };
    QByteArray b;
    for (const QByteArray& l : linhas)
        b += l + "\r\n";
    return b;
}

class AchadosConsulta : public AmbienteDisco {};

TEST_F(AchadosConsulta, PeriodoDaConsulta) {
    const struct {
        const char* mes;
        QList<QStringList> rows;
        bool janelaDeErro;
    } casos[] = {
        {"01", {{"1", "0", "", "Fechada."}}, false},
        {"12", {{"1", "0", "", "Fechada."}}, false},
        {"00", {{"1", "", "", "Período inválido."}}, true},
        {"13", {{"1", "", "", "Período inválido."}}, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mes);
        grava(caminhoArquivoSMH, Arquivo(c.mes));
        dialogos().limpa();
        if (c.janelaDeErro)
            dialogos().respondeErro(false);
        disco.Modo = 0;
        critica(caminhoArquivoSMH, true);
        EXPECT_EQ(ocorrencias(), c.rows);
        EXPECT_EQ(progresso().bCancel, c.janelaDeErro);
        if (c.janelaDeErro) {
            ASSERT_EQ(dialogos().exibidas().size(), 1);
            EXPECT_TRUE(dialogos().exibidas().first().erro.campo.startsWith(QStringLiteral("Data 16,2 ")));
            EXPECT_EQ(disco.Modo, 0);
        } else {
            EXPECT_TRUE(dialogos().exibidas().isEmpty());
            EXPECT_EQ(disco.Modo, 1);
        }
    }
}

} // namespace AchadosConsultaTeste
