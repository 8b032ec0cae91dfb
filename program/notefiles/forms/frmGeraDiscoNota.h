// The note generation window, one frame for the three note kinds on the generation window
// every billing file shares (program/arquivos/forms/JanelaGeracao.h): the notes of the month
// with their numbers and Lote, the note folder pre-marking them and refreshed after the run.
// Each kind gives its values (caption, record type, folder, titles) and its job.
#pragma once

#include "program/arquivos/forms/JanelaGeracao.h"
#include "program/notefiles/DiscoNota.h"

#include <memory>

namespace zub {

// What a kind's window changes of the frame.
struct ValoresGeracao {
    QString nomeForm;
    QString caption;
    int tr = 0;
    QString tipo;    // "025", "035", "055"
    QString pasta;   // the folder for pre-marking and refresh
    int digitos = 3; // of a note's number in the list
    // Title of the warning without marked notes and of the target boxes other than "Erro";
    // empty: none for the first, "Unidade Destino" for the others.
    QString tituloAvisos;
    // The path is completed with the file name before the target tests.
    bool completaCaminho = false;
    QString tituloResultado;
    QString captionRelatorio;
    // After the outcome box an outcome 3 keeps the window open and only a clean run refreshes
    // the folder (emergency care); otherwise the folder is refreshed and the window closes.
    bool ficaAbertaNaRecusa = false;
};

class frmGeraDiscoNota : public JanelaGeracao {
    Q_OBJECT
public:
    // `mdi` gives the active folder and refreshes the folder; may be null.
    frmGeraDiscoNota(frmMDI* mdi, std::unique_ptr<DiscoNota> disco, const ValoresGeracao& valores,
                     QWidget* pai = nullptr);
    ~frmGeraDiscoNota() override;

    // The writer's and critique's state, which the progress window runs.
    DiscoNota& trabalho() { return *m_disco; }

protected:
    TrabalhoDisco& job() override { return *m_disco; }
    void periodoDaPasta(const clsItem& item, QString& ano, QString& mes) const override;
    QString extensao() const override { return m_valores.tipo; }
    QStringList anosComItens() override;
    QList<ItemGeracao> itensDoPeriodo(int ano, int mes) override;
    QString pasta() const override { return m_valores.pasta; }
    void limpaItens() override { m_disco->itens.clear(); }
    void poeItem(const QString& texto, qint64 dado, bool marcado) override;
    bool algumMarcado() const override;
    void avisaSemItens() override;
    QString completaCaminho(const QString& caminho) const override;
    bool destinoAceito(const QString& caminho) override;
    Resposta mostraResultado(const ResultadoCritica& r) override;
    QString tituloRelatorio() const override { return m_valores.captionRelatorio; }
    QString modeloRelatorio() const override { return QStringLiteral("RelatorioCritica.Rpt"); }
    void depoisDoResultado(const ResultadoCritica& r) override;

private:
    std::unique_ptr<DiscoNota> m_disco;
    const ValoresGeracao& m_valores;
};

// The path of the billing file with its name: `nomArq` appended (after a "/" unless the path
// ends in one) when the path does not end with it already (compared without regard to case).
QString CompletaCaminho(const QString& caminho, const QString& nomArq);

} // namespace zub
