/*
 * Carries out the folder actions for the main window. ExecutaAcaoPasta looks up the folder's
 * definition and its list control, then branches on the action name. Some branches open forms
 * through requests; others go to local helpers for deletion, note copy, and the relation and
 * critique reports. Each fallible step runs through Passo, and a false result stops the action.
 * AbreResumoDisquete hands the chosen file to the summary form through the globals
 * sArquivoDisquete and caminhoArquivoSMH.
 */
#include "program/shell/forms/AcoesPastaJanela.h"

#include "Dlls/MDIdll/clsItens.h"
#include "Dlls/MDIdll/clsPasta.h"
#include "plataforma/Dialogos.h"
#include "plataforma/Erro.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/core/progresso/Progresso.h"
#include "program/core/relatorios/FonteBanco.h"
#include "program/folders/AcoesPasta.h"
#include "program/folders/ResumoDisquete.h"
#include "program/shell/forms/RegistroFormularios.h"
#include "program/shell/forms/frmMDI.h"
#include "program/shell/forms/frmRelatorioNoVideo.h"

#include <QDir>

#include <memory>

namespace zub {
namespace {

const QString Rotina = QStringLiteral("ExecutaAcao");
const QString ListaDisquete = QStringLiteral("frmRelatorioResumoDireto");
const QString ResumoArquivo = QStringLiteral("ResumoArquivoSMH");

// Passes Tenta's result through; every caller treats false as a failed step and goes no further.
bool Passo(const std::function<void()>& f) {
    return Tenta(Rotina, f);
}

// Fills the fields every request shares; argumentos and legenda are left to the caller.
PedidoFormulario Pedido(QWidget* pai, const QString& nome, const QString& descricao, const QString& pasta) {
    PedidoFormulario p;
    p.nome = nome;
    p.descricao = descricao;
    p.pai = pai;
    p.pasta = pasta;
    return p;
}

// The tags of the selected items, in list order, with their 1-based positions.
QList<QPair<int, QString>> Selecionados(clsPasta* p) {
    QList<QPair<int, QString>> r;
    // A null folder or a null item list gives an empty result. Positions run from 1 to Count
    // because the item list is indexed from 1.
    const auto itens = p ? p->Itens() : nullptr;
    if (!itens)
        return r;
    for (int i = 1; i <= itens->Count(); ++i) {
        const clsItem it = itens->Item(i);
        if (it.Selected())
            r.append({i, it.Tag()});
    }
    return r;
}

// Gives nothing when the folder is null, not initialised, or has no selected item.
std::optional<QString> TagSelecionada(clsPasta* p) {
    if (!p || !p->Inicializada())
        return std::nullopt;
    const auto it = p->SelectedItem();
    if (!it)
        return std::nullopt;
    return it->Tag();
}

// Shows a report in the report window, modal.
void MostraRelatorio(frmMDI& m, const QString& titulo, const QString& modelo,
                     const QList<FormulaRelacao>& formulas, std::shared_ptr<const FonteDados> dados,
                     std::optional<int> selecao) {
    frmRelatorioNoVideo f(&m);
    f.setWindowTitle(titulo);
    f.RPT.Titulo(titulo);
    // The report model's path depends on the report type held in iTipoRelat.
    f.RPT.ArquivoRelatorio(CaminhoModelo(modelo, iTipoRelat));
    // Formulas are numbered by their position, 0 to n-1.
    for (int i = 0; i < formulas.size(); ++i)
        f.RPT.FormulasRelatorio(i, formulas[i].nome, formulas[i].valor);
    // A selection formula is set only when one is given; the relation report passes 0 for bills.
    if (selecao)
        f.RPT.FormulaSelecao(*selecao);
    f.RPT.Dados(std::move(dados));
    // The hourglass goes off just before the modal exec, which blocks until the report window
    // closes.
    Ampulheta(false);
    f.exec();
}

void Exclui(frmMDI& m, const DefAcoesPasta& d, clsPasta* p) {
    // The question comes first: any answer other than Sim leaves the folder untouched, even when
    // nothing is selected.
    if (MsgBox(QStringLiteral("Confirma a exclusão?"), Botoes::SimNao, Icone::Pergunta, d.tituloExclusao) !=
        Resposta::Sim)
        return;
    const auto selecionados = Selecionados(p);
    if (selecionados.isEmpty())
        return;
    QStringList tags;
    for (const auto& s : selecionados)
        tags << s.second;
    Ampulheta(true);
    // If the deletion step fails, the list is rebuilt rather than trusting its rows.
    if (!Passo([&] { ExcluiItens(d.pasta, tags); })) {
        // Nothing was deleted; the list is read again so that it shows what the database holds.
        m.MontaPasta(d.pasta);
        return;
    }
    // With two or more deleted items the whole list is rebuilt from the database. With one, only
    // its row is removed by its 1-based position (item 4 gives Remove(4)), and the actions are
    // enabled again for the new selection.
    if (selecionados.size() >= 2) {
        m.MontaPasta(d.pasta);
    } else {
        p->Itens()->Remove(selecionados.first().first);
        p->HabilitaAcoes();
    }
}

void CopiaNota(frmMDI& m, const DefAcoesPasta& d, clsPasta* p, const QString& tag) {
    // Bills are copied by the frmCopiaNota form, which gets the TR and the key; notes are copied
    // right here.
    if (d.conta) {
        PedidoFormulario pedido = Pedido(&m, FormularioCopiaConta, QStringLiteral("Copiar Nota"), d.pasta);
        pedido.argumentos = {{QStringLiteral("TR"), d.tr}, {QStringLiteral("chave"), tag}};
        AbreFormulario(pedido);
        return;
    }
    Passo([&] {
        const qint64 lote = LoteDaTag(tag);
        const auto origem = LeNotaOrigem(d.tr, lote);
        // A note that cannot be read stops the copy silently.
        if (!origem)
            return;
        // The hourglass goes off before the question so the cursor is normal while the user
        // answers.
        Ampulheta(false);
        if (MsgBox(PerguntaCopiaNota(*origem), Botoes::SimNao, Icone::Pergunta,
                   QStringLiteral("Copiar nota")) != Resposta::Sim)
            return;
        const NotaCopiada n = CopiaNotaNoBanco(d.tr, lote);
        // A non-empty refusal means no copy was made: it is shown and the list is left as it was.
        if (!n.recusa.isEmpty()) {
            MsgBox(n.recusa, Botoes::OK, Icone::Exclamacao, QStringLiteral("Copiar nota"));
            return;
        }
        // When the list is initialised, every row is deselected and the copy is added as the only
        // selected row. It goes in the "AEnviar" category, with the new lot as its tag and its
        // columns numbered from 1.
        if (p && p->Inicializada()) {
            const auto itens = p->Itens();
            for (int i = 1; i <= itens->Count(); ++i)
                itens->Item(i).defineSelected(false);
            clsItem it = itens->Add();
            it.defineSelected(true);
            it.defineCategoria(QStringLiteral("AEnviar"));
            it.defineTag(QString::number(n.lote));
            const QStringList colunas = ColunasNotaCopiada(d.tr, n);
            for (int c = 0; c < colunas.size(); ++c)
                it.defineColText(c + 1, colunas[c]);
            // The highlighted copy is the chosen row: its actions are ready at once.
            p->HabilitaAcoes();
        }
        // The confirmation is shown even when the list was not initialised and no row was added.
        MsgBox(MensagemNotaCopiada(n), Botoes::OK, Icone::Informacao);
    });
}

void Relacao(frmMDI& m, const DefAcoesPasta& d, clsPasta* p) {
    // The selected tags become bill keys or note lots, depending on whether the folder holds
    // bills, before the relation data is prepared.
    const auto selecionados = Selecionados(p);
    if (selecionados.isEmpty())
        return;
    Ampulheta(true);
    QList<FormulaRelacao> formulas;
    const bool ok = Passo([&] {
        if (d.conta) {
            QList<ChaveContaPasta> contas;
            for (const auto& s : selecionados)
                contas << ChaveContaDaTag(s.second);
            PreparaRelacaoContas(d.pasta, contas);
        } else {
            QList<qint64> lotes;
            for (const auto& s : selecionados)
                lotes << LoteDaTag(s.second);
            PreparaRelacaoNotas(d.tr, lotes);
        }
        // The formulas are read after the preparation, inside the same step; a failure there skips
        // the report.
        formulas = FormulasRelacao(d);
    });
    if (!ok)
        return;
    Passo([&] {
        // The report reads the provider database; only bills get the selection formula 0.
        MostraRelatorio(m, d.tituloRelacao, d.modeloRelacao, formulas,
                        std::make_shared<FonteBanco>(bdPrestador),
                        d.conta ? std::optional<int>(0) : std::nullopt);
    });
}

void Critica(frmMDI& m, const DefAcoesPasta& d) {
    Ampulheta(true);
    Passo([&] {
        // Reads the whole "Ocorrencia" table and copies, column by column, each row that
        // OcorrenciaDaPasta assigns to this folder by its TR and file name into a table with the
        // same columns.
        const Tabela todas = FonteBanco(bdPrestador).tabela(QStringLiteral("Ocorrencia"));
        Tabela daPasta(todas.colunas());
        const int cTr = todas.coluna(QStringLiteral("TR"));
        const int cArquivo = todas.coluna(QStringLiteral("Arquivo"));
        for (qsizetype i = 0; i < todas.tamanho(); ++i) {
            if (!OcorrenciaDaPasta(d, todas.valor(i, cTr), todas.valor(i, cArquivo).toString()))
                continue;
            QVariantList linha;
            for (int c = 0; c < todas.colunas().size(); ++c)
                linha << todas.valor(i, c);
            daPasta.acrescenta(linha);
        }
        // No occurrence for the folder: a message appears instead of an empty report.
        if (daPasta.vazia()) {
            Ampulheta(false);
            MsgBox(TextoSemOcorrencias(d), Botoes::OK, Icone::Informacao, d.legendaCritica);
            return;
        }
        // The filtered rows are handed to the report in memory under the same table name
        // "Ocorrencia".
        auto dados = std::make_shared<DadosMemoria>();
        dados->define(QStringLiteral("Ocorrencia"), daPasta);
        MostraRelatorio(m, d.legendaCritica, d.modeloCritica, {}, dados, std::nullopt);
    });
}

} // namespace

void ExecutaAcaoPasta(frmMDI& m, const QString& pasta, const QString& acao) {
    // An unknown folder does nothing.
    const DefAcoesPasta* d = AcoesDaPasta(pasta);
    if (!d)
        return;
    clsPasta* p = nullptr;
    // Finding the folder's list control is itself a step; if it fails, no action runs.
    if (!Passo([&] { p = m.oKvInterface().Pastas().Item(pasta); }))
        return;

    if (acao == AcaoPesquisar) {
        AbreFormulario(Pedido(&m, AcaoPesquisar, QStringLiteral("Pesquisar"), pasta));
    } else if (acao == AcaoNovo) {
        // Only bill folders turn the hourglass on before the entry form opens.
        if (d->conta)
            Ampulheta(true);
        PedidoFormulario pedido = Pedido(&m, d->formularioEntrada, QStringLiteral("Novo"), pasta);
        pedido.argumentos.insert(QStringLiteral("bInclusao"), true);
        if (d->conta) {
            pedido.argumentos.insert(QStringLiteral("sChave"), QString());
            pedido.argumentos.insert(QStringLiteral("iTipo"), d->iTipo);
        }
        AbreFormulario(pedido);
        // After the request, the actions are enabled again when the list is initialised.
        if (p->Inicializada())
            p->HabilitaAcoes();
    } else if (acao == AcaoEditar) {
        const auto tag = TagSelecionada(p);
        if (!tag)
            return;
        PedidoFormulario pedido = Pedido(&m, d->formularioEntrada, QStringLiteral("Editar"), pasta);
        pedido.argumentos.insert(QStringLiteral("bInclusao"), false);
        if (d->conta) {
            pedido.argumentos.insert(QStringLiteral("sChave"), *tag);
            pedido.argumentos.insert(QStringLiteral("iTipo"), d->iTipo);
            Ampulheta(true);
        } else {
            // Turning the tag into a lot can fail; then the entry form is not opened.
            if (!Passo([&] { pedido.argumentos.insert(QStringLiteral("lNrLote"), LoteDaTag(*tag)); }))
                return;
        }
        AbreFormulario(pedido);
    } else if (acao == AcaoExcluir) {
        Exclui(m, *d, p);
    } else if (acao == AcaoGeraArquivo) {
        // With provider number 0 no file is generated; a message says why instead.
        if (lNumeroPrestador == 0) {
            MsgBox(TextoSemPrestadorGeracao, Botoes::OK, Icone::Exclamacao);
            return;
        }
        // First: the generation forms read it when they load.
        progresso().bSomenteCritica = false;
        PedidoFormulario pedido = Pedido(&m, d->formularioGeracao, QStringLiteral("Gerar Arquivo"), pasta);
        if (d->conta) {
            pedido.argumentos.insert(QStringLiteral("iTipo"), d->iTipo);
            pedido.legenda = d->legendaGeracao;
        }
        AbreFormulario(pedido);
    } else if (acao == AcaoCopiaNota) {
        if (const auto tag = TagSelecionada(p))
            CopiaNota(m, *d, p, *tag);
    } else if (acao == AcaoRelatorioCritica) {
        Critica(m, *d);
    } else if (acao == d->acaoRelacao) {
        Relacao(m, *d, p);
    }
}

void AbreResumoDisquete(QWidget* pai) {
    const QString descricao = QStringLiteral("Resumo de Arquivo Externo");
    try {
        // Cleared first so that a list closed without a choice leaves it empty, and the summary is
        // skipped below.
        sArquivoDisquete.clear();
        const QString pasta = PastaDisquete();
        const QStringList nomes = ArquivosDisquete(pasta);
        if (nomes.isEmpty()) {
            MsgBox(TextoDisqueteVazio);
            return;
        }
        // A single file is taken without showing the list.
        if (nomes.size() == 1) {
            sArquivoDisquete = nomes.first();
        } else {
            PedidoFormulario lista = Pedido(pai, ListaDisquete, descricao, {});
            lista.argumentos.insert(QStringLiteral("lstArquivos"), nomes);
            AbreFormulario(lista);
        }
        if (sArquivoDisquete.isEmpty())
            return;
        // The summary form reads the full path from caminhoArquivoSMH, built here from the folder
        // and the chosen name.
        caminhoArquivoSMH = QDir(pasta).filePath(sArquivoDisquete);
        AbreFormulario(Pedido(pai, ResumoArquivo, descricao, {}));
    } catch (const Erro& e) {
        MsgBox(TextoFalhaDisquete(e.numero(), e.descricao()), Botoes::OK, Icone::Critico);
    }
}

QStringList FormulariosAcoesPasta() {
    QStringList r = {AcaoPesquisar, FormularioCopiaConta, ListaDisquete, ResumoArquivo};
    for (const DefAcoesPasta& d : AcoesPastas())
        r << d.formularioEntrada << d.formularioGeracao;
    // Folders share entry and generation forms, so duplicate names are dropped.
    r.removeDuplicates();
    return r;
}

} // namespace zub
