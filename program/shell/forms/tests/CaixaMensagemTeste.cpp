// The program's message boxes, shown for real: a box whose title is longer than its text and
// buttons is still wide enough for the frame to show the whole title (the removal questions of
// the folders are the longest over the shortest text).
#include "program/folders/AcoesPasta.h"
#include "program/shell/forms/DialogosPrograma.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>

namespace zub::teste {
namespace {

using CaixaMensagem = AmbienteTeste;

TEST_F(CaixaMensagem, TituloInteiroNaCaixaDaPerguntaDeExclusao) {
    QStringList titulos;
    for (const DefAcoesPasta& d : AcoesPastas())
        titulos << d.tituloExclusao;
    ASSERT_TRUE(titulos.contains("Exclusão de Consulta Médica"));
    titulos << QString() << "Copiar nota";
    DialogosPrograma caixas;
    for (const QString& titulo : titulos) {
        SCOPED_TRACE(titulo.toStdString());
        bool vista = false;
        auto modal = NaProximaModal([&](QDialog* d) {
            auto* caixa = qobject_cast<QMessageBox*>(d);
            ASSERT_NE(caixa, nullptr);
            vista = true;
            EXPECT_EQ(caixa->windowTitle(), titulo.isEmpty() ? QString("ZUB") : titulo);
            // The title in the frame's bold face, beside the icon and the buttons of the frame.
            QFont negrito = caixa->font();
            negrito.setBold(true);
            EXPECT_GE(caixa->width(), QFontMetrics(negrito).horizontalAdvance(caixa->windowTitle()) + 100);
            QPushButton* nao = nullptr;
            for (QAbstractButton* b : caixa->buttons()) {
                if (b->text() == "&Não")
                    nao = qobject_cast<QPushButton*>(b);
            }
            ASSERT_NE(nao, nullptr);
            nao->click();
        });
        Mensagem m;
        m.texto = "Confirma a exclusão?";
        m.titulo = titulo;
        m.botoes = Botoes::SimNao;
        m.icone = Icone::Pergunta;
        EXPECT_EQ(caixas.mensagem(m), Resposta::Nao);
        EXPECT_TRUE(vista);
    }
}

} // namespace
} // namespace zub::teste
