/*
 * Holds the five billing folders as one list of DefPasta values, built once by Monta from small
 * helpers that make the shared column sets and the eight-action list. Every folder gets the same
 * action names except the relation action. The differing parts are passed in as arguments: the
 * relation action's name and caption, whether Pesquisar starts a group, and Novo's tooltip.
 * CatalogoPastas owns the list and AchaDefPasta looks folders up in it. PosicaoPorOrdem and
 * TextoTotalNotas are stand-alone rules that read or rewrite values for the main window.
 */
#include "program/shell/CatalogoPastas.h"

namespace zub {
namespace {

// The number columns sort as whole numbers (type 3), whatever their width.
QList<DefColuna> ColunasNota() {
    return {
        {QStringLiteral("Ano"), 3, 10}, {QStringLiteral("Mês"), 3, 10}, {QStringLiteral("Número"), 3, 10}};
}

// larguraGuiaCid sets the width of both the Guia de Atendimento and CID columns, for example 10
// for Conta Hospitalar and 6 for Conta Ambulatorial. The Dia column is numeric (type 3) with width
// 5.
QList<DefColuna> ColunasConta(int larguraGuiaCid) {
    return {
        {QStringLiteral("Período/Nota"), 8, 15},   {QStringLiteral("Dia"), 3, 5},
        {QStringLiteral("Data Final"), 7, 10},     {QStringLiteral("Matrícula"), 8, 14},
        {QStringLiteral("Nome"), 8, 30},           {QStringLiteral("Guia de Atendimento"), 8, larguraGuiaCid},
        {QStringLiteral("CID"), 8, larguraGuiaCid}};
}

// Fills only the three strings; every other field keeps the struct default (relatorio false,
// orders 0, habilita -1, no key).
DefAcao A(const QString& nome, const QString& legenda, const QString& icone) {
    DefAcao a;
    a.nome = nome;
    a.legenda = legenda;
    a.icone = icone;
    return a;
}

// The eight actions; what differs between the folders comes in as arguments.
QList<DefAcao> Acoes(const QString& relacao, const QString& legendaRelacao, bool grupoPesquisar,
                     const QString& dicaNovo) {
    QList<DefAcao> a;
    DefAcao pesquisar =
        A(QStringLiteral("Ação_Pesquisar"), QStringLiteral("Pesquisar"), QStringLiteral("Pesquisar"));
    // The six object actions take positions 1 to 6 in the menu, the bar and the context menu
    // alike.
    pesquisar.ordemMenu = pesquisar.ordemBarra = pesquisar.ordemContexto = 1;
    pesquisar.grupo = grupoPesquisar;
    pesquisar.dica = QStringLiteral("Pesquisar");
    a << pesquisar;

    DefAcao novo = A(QStringLiteral("Ação_Novo"), QStringLiteral("Novo"), QStringLiteral("Novo"));
    novo.ordemMenu = novo.ordemBarra = novo.ordemContexto = 2;
    novo.grupo = true;
    novo.dica = dicaNovo;
    a << novo;

    DefAcao editar = A(QStringLiteral("Ação_Editar"), QStringLiteral("Editar"), QStringLiteral("Editar"));
    editar.ordemMenu = editar.ordemBarra = editar.ordemContexto = 3;
    editar.dica = QStringLiteral("Editar");
    editar.habilita = 1;
    editar.padrao = true;
    a << editar;

    DefAcao excluir = A(QStringLiteral("Ação_Excluir"), QStringLiteral("Excluir"), QStringLiteral("Excluir"));
    excluir.ordemMenu = excluir.ordemBarra = excluir.ordemContexto = 4;
    excluir.dica = QStringLiteral("Excluir");
    excluir.habilita = 2;
    excluir.tecla = 73; // Del
    a << excluir;

    DefAcao gera =
        A(QStringLiteral("Ação_GeraArquivo"), QStringLiteral("Gerar Arquivo"), QStringLiteral("GeraArquivo"));
    gera.ordemMenu = gera.ordemBarra = gera.ordemContexto = 5;
    gera.grupo = true;
    gera.dica = QStringLiteral("Gerar arquivo de dados");
    gera.habilita = 2;
    a << gera;

    DefAcao copia =
        A(QStringLiteral("Ação_CopiaNota"), QStringLiteral("Copiar Nota"), QStringLiteral("CopiaNota"));
    copia.ordemMenu = copia.ordemBarra = copia.ordemContexto = 6;
    copia.grupo = true;
    copia.dica = QStringLiteral("Copiar nota");
    copia.habilita = 1;
    a << copia;

    // The relation action's name and caption vary per folder; its icon key is the same for all
    // five.
    DefAcao rel = A(relacao, legendaRelacao, QStringLiteral("RelacaoConsulta"));
    rel.relatorio = true;
    // The two report actions get only a menu order (1 and 2); their bar and context orders stay 0.
    rel.ordemMenu = 1;
    a << rel;

    DefAcao critica = A(QStringLiteral("Ação_RelatorioCritica"), QStringLiteral("Relatório de Crítica"),
                        QStringLiteral("RelatCritica"));
    critica.relatorio = true;
    critica.ordemMenu = 2;
    a << critica;
    return a;
}

// Folders 1 to 3 are note folders with the numeric Ano/Mês/Número columns. Folders 4 and 5 are
// account folders with the wider column set. The ordem values 1 to 5 follow the order of
// appending.
QList<DefPasta> Monta() {
    const QString notas = QStringLiteral("Relação de Notas");
    const QString incluir = QStringLiteral("Incluir");
    QList<DefPasta> p;
    p << DefPasta{1,
                  QStringLiteral("ConsultaMedica"),
                  QStringLiteral("Consulta Médica"),
                  QStringLiteral("Consultas Médicas"),
                  true,
                  ColunasNota(),
                  Acoes(QStringLiteral("Ação_RelacaoConsulta"), QStringLiteral("Relação de Consultas"), false,
                        incluir)};
    p << DefPasta{2,
                  QStringLiteral("ProntoAtendimento"),
                  QStringLiteral("Pronto Atendimento"),
                  QStringLiteral("Pronto Atendimentos"),
                  true,
                  ColunasNota(),
                  Acoes(QStringLiteral("Ação_RelacaoProntoAtendimento"), notas, false, incluir)};
    p << DefPasta{3,
                  QStringLiteral("AtendimentoComplementar"),
                  QStringLiteral("Atendimento Complementar"),
                  QStringLiteral("Atendimentos Complementares"),
                  true,
                  ColunasNota(),
                  Acoes(QStringLiteral("Ação_RelacaoAtendimentoComplementar"), notas, false, incluir)};
    p << DefPasta{4,
                  QStringLiteral("ContaHospitalar"),
                  QStringLiteral("Conta Hospitalar"),
                  QStringLiteral("Contas Hospitalares"),
                  false,
                  ColunasConta(10),
                  Acoes(QStringLiteral("Ação_RelacaoContaHospitalar"), notas, false, incluir)};
    // This is the only folder whose Pesquisar starts a group and whose Novo tooltip is "Novo"
    // rather than "Incluir".
    p << DefPasta{
        5,
        QStringLiteral("ContaAmbulatorial"),
        QStringLiteral("Conta Ambulatorial"),
        QStringLiteral("Contas Ambulatoriais"),
        false,
        ColunasConta(6),
        Acoes(QStringLiteral("Ação_RelacaoContaAmbulatorial"), notas, true, QStringLiteral("Novo"))};
    return p;
}

// One rule of the count text: the plural form when present, otherwise the singular.
QString Troca(QString t, const QString& plural, const QString& singular) {
    // The plural is tested first and the function returns after one replacement. A text holding
    // both forms therefore has only the plural replaced, though every occurrence of it.
    if (t.contains(plural))
        return t.replace(plural, QStringLiteral("Notas"));
    if (t.contains(singular))
        return t.replace(singular, QStringLiteral("Nota"));
    return t;
}

} // namespace

const QList<DefPasta>& CatalogoPastas() {
    // The function-local static is built on the first call only. Later calls return the same
    // unmodified list, so pointers handed out by AchaDefPasta stay valid for the rest of the run.
    static const QList<DefPasta> p = Monta();
    return p;
}

const DefPasta* AchaDefPasta(const QString& nome) {
    for (const DefPasta& d : CatalogoPastas()) {
        // The comparison is exact and case-sensitive. The first match wins and an empty or unknown
        // name gives nullptr.
        if (d.nome == nome)
            return &d;
    }
    return nullptr;
}

int PosicaoPorOrdem(const QList<int>& tags, int ordem) {
    for (qsizetype i = 0; i < tags.size(); ++i) {
        // Example: tags {1, 2, 0, 5} with ordem 2 returns 2, because the 0 at index 2 stops the
        // scan. Tags {1, 2} with ordem 3 return -1, and an empty list also returns -1.
        if (tags[i] == 0 || tags[i] > ordem)
            return static_cast<int>(i);
    }
    return -1;
}

QString TextoTotalNotas(const QString& texto) {
    // The three rules run in turn on the previous result. Example: "1 Pronto Atendimento
    // encontrada." becomes "1 Nota encontrada." Account-folder texts match none of the rules and
    // come back unchanged.
    QString t = Troca(texto, QStringLiteral("Consultas Médicas"), QStringLiteral("Consulta Médica"));
    t = Troca(t, QStringLiteral("Pronto Atendimentos"), QStringLiteral("Pronto Atendimento"));
    return Troca(t, QStringLiteral("Atendimentos Complementares"),
                 QStringLiteral("Atendimento Complementar"));
}

} // namespace zub
