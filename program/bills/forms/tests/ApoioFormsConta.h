// What the bill form tests share: a seeded program with its main window open and the bill
// windows registered, and the opening of the bill form as the folder actions do.
#pragma once

#include "program/bills/forms/RegistraBills.h"
#include "program/bills/forms/frmConta.h"
#include "program/core/bd/Bancos.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "program/shell/forms/frmMDI.h"
#include "testsupport/programa/ui/JanelaPrincipalSemeada.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QTest>

namespace zub::teste {

class ContaComJanela : public JanelaPrincipalSemeada {
protected:
    void SetUp() override {
        JanelaPrincipalSemeada::SetUp();
        RegistraBills();
        abreJanelaPrincipal();
        ASSERT_TRUE(bdPrestador.aberto());
        bdPrestador.executa("INSERT INTO CodCID (CodCID) VALUES ('J18')");
    }
    void TearDown() override {
        for (const char* n : {"frmHonorarios", "frmDespesas", "frmServicos", "frmConta", "frmCopiaNota"})
            RegistraFormulario(n, {});
        JanelaPrincipalSemeada::TearDown();
    }

    using JanelaPrincipalSemeada::pasta;
    // The hospital bills' folder.
    clsPasta* pasta() const { return pasta("ContaHospitalar"); }

    // Opens the bill form as the folder actions do, and runs `acao` on it once it has read
    // its bill.
    void abre(bool inclusao, const QString& chave, const std::function<void(frmConta*)>& acao) {
        auto modal = NaProximaModal([&](QDialog* d) {
            auto* f = qobject_cast<frmConta*>(d);
            ASSERT_NE(f, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return f->carregado() || !f->isVisible(); }));
            acao(f);
        });
        PedidoFormulario p;
        p.nome = "frmConta";
        p.pasta = "ContaHospitalar";
        p.pai = m_mdi;
        p.argumentos = {{"bInclusao", inclusao}, {"sChave", chave}, {"iTipo", 0}};
        EXPECT_TRUE(AbreFormulario(p));
    }
};

} // namespace zub::teste
