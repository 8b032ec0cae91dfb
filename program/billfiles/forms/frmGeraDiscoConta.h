// The bill generation window, hospital or ambulatory by its iTipo, on the generation window
// every billing file shares (program/arquivos/forms/JanelaGeracao.h): the bills of the period
// by number, the bill folder pre-marking them, the outcome asked as a question, and the sent
// bills' folder items moved to "Enviado".
#pragma once

#include "program/arquivos/forms/JanelaGeracao.h"
#include "program/billfiles/DiscoConta.h"

#include <QSet>

namespace zub {

class frmGeraDiscoConta : public JanelaGeracao {
    Q_OBJECT
public:
    // `mdi` gives the active folder and the bill folders; may be null. An empty caption gives
    // the kind's own.
    frmGeraDiscoConta(frmMDI* mdi, int iTipo, const QString& legenda = {}, QWidget* pai = nullptr);

    // The folder action "Gerar Arquivo": loads the window and shows it modally.
    static void Mostra(frmMDI* mdi, QWidget* pai, int iTipo, const QString& legenda);

    // The writer's and critique's state, which the progress window runs.
    DiscoConta disco;

    // "Geração de Arquivo de Hospitalar" / "... Ambulatorial": the title of its messages.
    QString tituloGeracao() const;

    // The bill list (the frame's list, under the name the bill window has always given it).
    QTreeWidget* const& lvwGeraDiscoCons = lvwGeraDisco;

protected:
    TrabalhoDisco& job() override { return disco; }
    void periodoDaPasta(const clsItem& item, QString& ano, QString& mes) const override;
    bool fechaSePastaFalha() const override { return true; }
    bool ativaSoParaCritica() const override { return true; }
    QString extensao() const override { return disco.extensao(); }
    QStringList anosComItens() override;
    QList<ItemGeracao> itensDoPeriodo(int ano, int mes) override;
    QString pasta() const override;
    void limpaItens() override { disco.itens.clear(); }
    void poeItem(const QString& texto, qint64 dado, bool marcado) override;
    bool algumMarcado() const override;
    void avisaSemItens() override;
    QString completaCaminho(const QString& caminho) const override;
    bool destinoAceito(const QString& caminho) override;
    Resposta mostraResultado(const ResultadoCritica& r) override;
    QString tituloRelatorio() const override;
    QString modeloRelatorio() const override { return QStringLiteral("RelatorioCriticaConta.Rpt"); }
    void depoisDoResultado(const ResultadoCritica&) override { accept(); }

private:
    void MarcaEnviadas(const QSet<QString>& textos);
};

} // namespace zub
