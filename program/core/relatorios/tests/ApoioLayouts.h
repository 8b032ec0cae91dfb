// What the tests of the report layouts share: a temporary program folder with the layouts
// under test registered, a report produced as the report window does and written to a PDF,
// and the rows and named values the layouts read.
#pragma once

#include "program/core/Globais.h"
#include "program/core/relatorios/ControleRelatorio.h"
#include "program/core/relatorios/DescricaoRelatorio.h"
#include "program/core/relatorios/RegistroLayouts.h"
#include "program/core/relatorios/tests/Pdf.h"
#include "testsupport/AmbienteTeste.h"

#include <QList>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace zub::teste {

class AmbienteLayouts : public AmbienteTeste {
protected:
    using Linhas = QList<QVariantMap>;

    // The layouts under test, registered before each test.
    virtual void registra() = 0;

    void SetUp() override {
        AmbienteTeste::SetUp();
        registra();
        caminhoAplicacao = pasta();
    }
    void TearDown() override {
        ReiniciaGlobais();
        AmbienteTeste::TearDown();
    }

    // Produces the report as the report window does and writes it to a PDF.
    Documento produz(const QString& modelo, int iTipoRelat, const std::shared_ptr<DadosMemoria>& dados,
                     const QList<Formula>& formulas = {}, std::optional<int> tmp = {},
                     const QString& titulo = {}) {
        ControleRelatorio rpt;
        rpt.ArquivoRelatorio(CaminhoModelo(modelo, iTipoRelat));
        for (int i = 0; i < formulas.size(); ++i)
            rpt.FormulasRelatorio(i, formulas[i].nome, formulas[i].valor);
        if (tmp)
            rpt.FormulaSelecao(*tmp);
        rpt.Dados(dados);
        rpt.Titulo(titulo);
        rpt.ExecutaRelatorio();
        EXPECT_EQ(rpt.SituacaoRelatorio(), 1);
        return rpt.documento();
    }
    QString pdf(const Documento& d, const QString& nome = QStringLiteral("rel.pdf")) {
        const QString c = caminho(nome);
        EXPECT_TRUE(GravaPdf(d, c, QStringLiteral("teste")));
        return c;
    }
    // Checks that the texts occur in this order in the report's text.
    static void emOrdem(const QString& texto, const QStringList& trechos) {
        qsizetype pos = 0;
        for (const QString& t : trechos) {
            const qsizetype achou = texto.indexOf(t, pos);
            EXPECT_GE(achou, 0) << "não achei \"" << t.toStdString() << "\" depois da posição " << pos
                                << " em:\n"
                                << texto.toStdString();
            if (achou >= 0)
                pos = achou + t.size();
        }
    }

    static std::shared_ptr<DadosMemoria> dados(const QString& tabela, const Linhas& linhas) {
        auto d = std::make_shared<DadosMemoria>();
        d->define(tabela, Tabela::DeMapas(linhas));
        return d;
    }

    static QList<Formula> prestador(const QString& nomeCgc = QStringLiteral("CPFPrestador"),
                                    const QString& cgc = QStringLiteral("12.345.678/0001-95")) {
        return {{QStringLiteral("CodPrestador"), QStringLiteral("123456")},
                {QStringLiteral("NomePrestador"), QStringLiteral("CLÍNICA SÃO JOSÉ LTDA")},
                {nomeCgc, cgc},
                {QStringLiteral("TipoPrestador"), QStringLiteral("5")}};
    }

    static QVariantMap ocorrencia(const QString& arquivo, int tr, QVariant folha, QVariant inicial,
                                  QVariant final, QVariant referencia, const QString& texto) {
        return {{"Arquivo", arquivo},
                {"TR", tr},
                {"Folha", folha},
                {"Data", "2026-12-12"},
                {"Prestador", "CLÍNICA SÃO JOSÉ LTDA                 "},
                {"NotaInicial", inicial},
                {"NotaFinal", final},
                {"Referencia", referencia},
                {"Ocorrencia", texto}};
    }
};

} // namespace zub::teste
