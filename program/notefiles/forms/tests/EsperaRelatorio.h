// Waits for the progress window of a run and then for the critique report window it leads to:
// the report's caption is kept once its data are read, and the report window is closed.
#pragma once

#include "program/shell/forms/frmRelatorioNoVideo.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace zub::teste {

class EsperaRelatorio {
public:
    EsperaRelatorio()
        : m_progresso(NaProximaModal([this](QDialog* d) {
              EXPECT_EQ(d->objectName(), "frmProgressBarr");
              m_relatorio.emplace(NaProximaModal([this](QDialog* r) {
                  auto* janela = qobject_cast<frmRelatorioNoVideo*>(r);
                  ASSERT_TRUE(janela);
                  EXPECT_TRUE(QTest::qWaitFor([&] { return janela->RPT.SituacaoRelatorio() == 1; }));
                  legenda = janela->windowTitle();
                  r->reject();
              }));
          })) {}
    EsperaRelatorio(const EsperaRelatorio&) = delete;
    EsperaRelatorio& operator=(const EsperaRelatorio&) = delete;
    // After the click that ran it: the report window's wait ends.
    void termina() { m_relatorio.reset(); }

    QString legenda;

private:
    std::optional<EsperaModal> m_relatorio;
    EsperaModal m_progresso;
};

} // namespace zub::teste
