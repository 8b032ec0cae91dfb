// What the bill form tests share: a seeded program with its main window open and the bill
// windows registered, and the opening of the bill form as the folder actions do.
#pragma once

#include "Dlls/MDIdll/Mirvale.h"
#include "Dlls/MDIdll/clsKvInterface.h"
#include "Dlls/MDIdll/clsPasta.h"
#include "Dlls/MDIdll/clsPastas.h"
#include "program/bills/forms/RegistraBills.h"
#include "program/bills/forms/frmConta.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/Nubrixel.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Versao.h"
#include "program/shell/forms/RegistraShell.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "program/shell/forms/ServicosPrograma.h"
#include "program/shell/forms/frmMDI.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/programa/SementePrograma.h"
#include "testsupport/ui/DriverFormulario.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

namespace zub::teste {

class ContaComJanela : public AmbienteTeste {
protected:
    void SetUp() override {
        AmbienteTeste::SetUp();
        ReiniciaGlobais();
        ReiniciaBancos();
        defineVersaoPrograma({});
        IniciaCaminhosNubrixel();
        CarregaCaminhos();
        defineServicosAbertura(std::make_shared<ServicosPrograma>());
        RegistraShell();
        RegistraBills();
        estadoMirvale().iEstadoJanelas = -1;
        SemeiaPrograma();
        m_mdi = new frmMDI();
        m_mdi->show();
        QApplication::processEvents();
        ASSERT_TRUE(bdPrestador.aberto());
        bdPrestador.executa("INSERT INTO CodCID (CodCID) VALUES ('J18')");
    }
    void TearDown() override {
        for (const char* n : {"frmHonorarios", "frmDespesas", "frmServicos", "frmConta", "frmCopiaNota"})
            RegistraFormulario(n, {});
        delete m_mdi.data();
        QApplication::processEvents();
        ReiniciaBancos();
        defineServicosAbertura(nullptr);
        ReiniciaGlobais();
        AmbienteTeste::TearDown();
    }

    clsPasta* pasta() { return m_mdi->oKvInterface().Pastas().Item("ContaHospitalar"); }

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

    QPointer<frmMDI> m_mdi;
};

} // namespace zub::teste
