/*
 * Holds the parametrization screen's data: a fixed tree of code-list nodes (groups, and leaves
 * tied to a record type and a data name), the validity and sequence values, the provider types and
 * the report and appeal flags. CarregaParametrizacao and CarregaCodigos read bdPrestador and
 * bdCustomiza into a Parametrizacao whose leaf lists are keyed by node key. The form edits it
 * through ConfereTipo, GravaTipo, RemoveTipo and ConfereCodigo, with each type marked 'I' for
 * insert or 'X' for update and removed codes queued in tiposRemovidos. GravaParametrizacao refuses
 * unless every leaf list was loaded, writes all of it in one transaction, and only then updates
 * the globals.
 */
#include "program/providers/Parametrizacao.h"

#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/ServicosAbertura.h"

namespace zub {

namespace {

const QString LegendaMatMed = QStringLiteral("Honorário Mat/Med.");

// A group carries no record type, data name, width or include flag.
NoCodigos Grupo(const char* chave, const char* pai, const char* legenda) {
    return {QString::fromUtf8(chave), QString::fromUtf8(pai), QString::fromUtf8(legenda), 0, {}, 0, false};
}
NoCodigos Folha(const char* chave, const char* pai, const char* legenda, int tr, const char* dado) {
    const QString l = QString::fromUtf8(legenda);
    // The width that PreencheCodigo zero-fills codes to: 8 for the Mat/Med leaves, 1 for the
    // billing-reason leaves, 2 for the others.
    const int largura = l == LegendaMatMed ? 8 : l == QStringLiteral("Motivo Cobrança") ? 1 : 2;
    // Only the "Auxiliar" leaves allow entries to be marked as included.
    return {QString::fromUtf8(chave),       QString::fromUtf8(pai), l, tr, QString::fromUtf8(dado), largura,
            l == QStringLiteral("Auxiliar")};
}

// The bill tables the in-use test searches, by record type.
QString TabelaUso(const NoCodigos& no) {
    // Only record type 75 counts as hospital, so the billing-reason leaf of 85 searches
    // ContaAmbulatorial.
    const bool hosp = no.tr == 75;
    if (no.descrDado == QStringLiteral("MotCobr"))
        return hosp ? QStringLiteral("ContaHospitalar") : QStringLiteral("ContaAmbulatorial");
    // Each urgency leaf searches the table of its own record type; an unlisted type gives no
    // table.
    if (no.descrDado == QStringLiteral("Urgencia")) {
        switch (no.tr) {
        case 75:
            return QStringLiteral("HonorariosHosp");
        case 76:
            return QStringLiteral("DespesasHosp");
        case 77:
            return QStringLiteral("ServicosHosp");
        case 85:
            return QStringLiteral("HonorariosAmbu");
        case 86:
            return QStringLiteral("DespesasAmbu");
        case 87:
            return QStringLiteral("ServicosAmbu");
        default:
            return {};
        }
    }
    if (no.descrDado == QStringLiteral("Auxiliar") || no.descrDado == QStringLiteral("ViasAcesso"))
        return hosp ? QStringLiteral("HonorariosHosp") : QStringLiteral("HonorariosAmbu");
    // The Mat/Med leaves have no table, so CodigoEmUso never finds their codes in use.
    return {};
}

QString ColunaUso(const NoCodigos& no) {
    // The billing-reason data is stored in column MotivoCobranca; the other searched data names
    // double as column names.
    if (no.descrDado == QStringLiteral("MotCobr"))
        return QStringLiteral("MotivoCobranca");
    if (no.descrDado == QStringLiteral("Auxiliar") || no.descrDado == QStringLiteral("ViasAcesso") ||
        no.descrDado == QStringLiteral("Urgencia"))
        return no.descrDado;
    return {};
}

// The index into TipoPrestadorItem::flags; the INSERT and UPDATE in GravaParametrizacao bind flags
// in this same order.
const char* const ColunasTipo[7] = {"CGC", "CPF", "TR25", "TR35", "TR55", "TR75", "TR85"};

} // namespace

const QList<NoCodigos>& NosCodigos() {
    // Built once and kept for the program's life, so pointers from NoPorChave stay valid; each
    // group precedes its children.
    static const QList<NoCodigos> nos = {
        Grupo("*3", "", "Atendimento Complementar"),
        Folha("*35", "*3", "Honorário Mat/Med.", 35, "HonMtMd"),
        Grupo("*5", "", "Pronto Atendimento"),
        Folha("*55", "*5", "Honorário Mat/Med.", 55, "HonMtMd"),
        Grupo("*7", "", "Conta Hospitalar"),
        Grupo("*75", "*7", "Honorários"),
        Folha("*751", "*75", "Auxiliar", 75, "Auxiliar"),
        Folha("*752", "*75", "Motivo Cobrança", 75, "MotCobr"),
        Folha("*753", "*75", "Urgência", 75, "Urgencia"),
        Folha("*754", "*75", "Vias Acesso", 75, "ViasAcesso"),
        Grupo("*76", "*7", "Despesas"),
        Folha("*761", "*76", "Honorário Mat/Med.", 76, "HonMtMd"),
        Folha("*762", "*76", "Urgência", 76, "Urgencia"),
        Grupo("*77", "*7", "Serviços"),
        Folha("*771", "*77", "Honorário Mat/Med.", 77, "HonMtMd"),
        Folha("*772", "*77", "Urgência", 77, "Urgencia"),
        Grupo("*8", "", "Conta Ambulatorial"),
        Grupo("*85", "*8", "Honorário"),
        Folha("*851", "*85", "Auxiliar", 85, "Auxiliar"),
        Folha("*852", "*85", "Motivo Cobrança", 85, "MotCobr"),
        Folha("*853", "*85", "Urgência", 85, "Urgencia"),
        Folha("*854", "*85", "Vias Acesso", 85, "ViasAcesso"),
        Grupo("*86", "*8", "Despesas"),
        Folha("*861", "*86", "Honorário Mat/Med.", 86, "HonMtMd"),
        Folha("*862", "*86", "Urgência", 86, "Urgencia"),
        Grupo("*87", "*8", "Serviços"),
        Folha("*871", "*87", "Honorário Mat/Med.", 87, "HonMtMd"),
        Folha("*872", "*87", "Urgência", 87, "Urgencia"),
    };
    return nos;
}

// Linear search; nullptr for a key not in the tree.
const NoCodigos* NoPorChave(const QString& chave) {
    for (const NoCodigos& n : NosCodigos())
        if (n.chave == chave)
            return &n;
    return nullptr;
}

// For example "12 - Urgent", or just "12" when the description is blank.
QString LinhaCodigo(const EntradaCodigo& e) {
    const QString d = e.descricao.trimmed();
    return d.isEmpty() ? e.codigo : e.codigo + QStringLiteral(" - ") + d;
}

int NumeroCaixa(const QString& texto) {
    // The leading "0" means Val is given "0" for an empty box, and "07" as "007".
    return static_cast<int>(Val(QStringLiteral("0") + texto));
}

Parametrizacao CarregaParametrizacao() {
    Parametrizacao p;
    // Without a provider database, tipoRelat and fazRecurso keep their initial values.
    if (bdPrestador.aberto()) {
        for (const Linha& l : bdPrestador.instantaneo(QStringLiteral("SELECT TipoRelat, fazRecursoEletronico "
                                                                     "FROM Prestador"))) {
            // Any TipoRelat other than 1 is taken as 0.
            p.tipoRelat = static_cast<int>(l.inteiro("TipoRelat", 0)) == 1 ? 1 : 0;
            p.fazRecurso = l.texto("fazRecursoEletronico", QString()) == QLatin1String("1");
            break;
        }
    }
    // Validade is kept for types 25, 35 and 55 and Sequencia for 75 and 85; other pairs are
    // ignored, and a repeated pair keeps its last row.
    for (const Linha& l : bdCustomiza.instantaneo(QStringLiteral("SELECT TR, Campo, Valor FROM Geral"))) {
        const int tr = static_cast<int>(l.inteiro("TR", 0));
        const QString campo = l.texto("Campo", QString());
        const int v = static_cast<int>(l.inteiro("Valor", 0));
        if (campo == QStringLiteral("Validade")) {
            if (tr == 25)
                p.validConsulta = v;
            else if (tr == 55)
                p.validPronto = v;
            else if (tr == 35)
                p.validAtend = v;
        } else if (campo == QStringLiteral("Sequencia")) {
            if (tr == 75)
                p.seqHosp = v;
            else if (tr == 85)
                p.seqAmbu = v;
        }
    }
    for (const Linha& l :
         bdCustomiza.instantaneo(QStringLiteral("SELECT * FROM TipoPrestador ORDER BY Codigo"))) {
        TipoPrestadorItem t;
        // Codes are normalized to at least two digits, e.g. "7" becomes "07".
        t.codigo =
            QStringLiteral("%1").arg(NumeroCaixa(l.texto("Codigo", QString())), 2, 10, QLatin1Char('0'));
        t.descricao = l.texto("Descricao", QString());
        for (int i = 0; i < 7; ++i)
            t.flags[i] = l.booleano(QString::fromLatin1(ColunasTipo[i]), false);
        p.tipos << t;
    }
    return p;
}

ListaCodigos CarregaCodigos(const NoCodigos& no) {
    ListaCodigos r;
    for (const Linha& l :
         bdCustomiza.instantaneo(QStringLiteral("SELECT Valor, Descricao, Flag FROM ConfigDados "
                                                "WHERE TR = ? AND DescrDado = ? ORDER BY Valor"),
                                 {no.tr, no.descrDado})) {
        EntradaCodigo e;
        e.codigo = l.texto("Valor", QString());
        e.descricao = l.texto("Descricao", QString());
        // An entry counts as included only in a node that allows it and with Flag set.
        e.inclui = no.inclui && l.booleano("Flag", false);
        r.entradas << e;
    }
    // Set only after the whole query was read; a failure raises before r is returned, and
    // GravaParametrizacao refuses a list never loaded.
    r.carregada = true;
    return r;
}

Recusas ConfereTipo(const Parametrizacao& p, bool inclusao, const QString& codigo, bool cgc, bool cpf) {
    const QString titulo = QStringLiteral("Parametrização");
    // The duplicate test runs only on inclusion and compares numbers, so "7" is refused when "07"
    // exists.
    if (inclusao) {
        if (codigo.trimmed().isEmpty())
            return {
                Recusa::Campo(QStringLiteral("txtCodigo"), QStringLiteral("Código não informado."), titulo)};
        const int n = NumeroCaixa(codigo);
        for (const TipoPrestadorItem& t : p.tipos)
            if (NumeroCaixa(t.codigo) == n)
                return {Recusa::Campo(
                    QStringLiteral("txtCodigo"),
                    QStringLiteral("Não é possível incluir, pois este código já foi cadastrado."), titulo)};
    }
    // At least one of the two document types must be checked, whether adding or changing.
    if (!cgc && !cpf)
        return {
            Recusa::Campo(QStringLiteral("chkCGC"), QStringLiteral("Deve ser marcado um tipo de documento."))
                .semSelecao()};
    return {};
}

int GravaTipo(Parametrizacao& p, bool inclusao, int indice, const QString& codigo, const QString& descricao,
              const std::array<bool, 7>& flags) {
    if (inclusao) {
        // A new type is appended, marked 'I', and the index becomes the last position.
        TipoPrestadorItem t;
        t.codigo = QStringLiteral("%1").arg(NumeroCaixa(codigo), 2, 10, QLatin1Char('0'));
        t.marca = QLatin1Char('I');
        p.tipos << t;
        indice = static_cast<int>(p.tipos.size()) - 1;
    } else if (p.tipos[indice].marca != QLatin1Char('I')) {
        p.tipos[indice].marca = QLatin1Char('X');
    }
    p.tipos[indice].descricao = descricao;
    p.tipos[indice].flags = flags;
    return indice;
}

bool TipoEmUso(const QString& codigo) {
    // Without a provider database no type counts as in use.
    if (!bdPrestador.aberto())
        return false;
    Consulta c = bdPrestador.consulta(
        QStringLiteral("SELECT 1 FROM Prestador WHERE CAST(Tipo AS INTEGER) = ?"), {NumeroCaixa(codigo)});
    const bool achou = !c.fim();
    c.fecha();
    return achou;
}

void RemoveTipo(Parametrizacao& p, int indice) {
    const TipoPrestadorItem t = p.tipos.takeAt(indice);
    // Only types already in the database are queued for DELETE, each code once; a type added in
    // this session simply disappears.
    if (t.marca != QLatin1Char('I') && !p.tiposRemovidos.contains(t.codigo))
        p.tiposRemovidos << t.codigo;
}

QString PreencheCodigo(const QString& codigo, int largura) {
    // Empty stays empty; otherwise "5" becomes "05" at width 2 and "00000005" at width 8.
    if (codigo.isEmpty())
        return codigo;
    return QStringLiteral("%1").arg(static_cast<qint64>(Val(codigo)), largura, 10, QLatin1Char('0'));
}

Recusas ConfereCodigo(const ListaCodigos& l, const NoCodigos& no, QString& codigo) {
    if (codigo.isEmpty())
        return {Recusa::Campo(QStringLiteral("txtCodigo"), QStringLiteral("Código é um campo obrigatório."))};
    // Numeric comparison, so "5" collides with an existing "05".
    const qint64 n = static_cast<qint64>(Val(codigo));
    for (const EntradaCodigo& e : l.entradas)
        if (static_cast<qint64>(Val(e.codigo)) == n)
            return {Recusa::Campo(QStringLiteral("txtCodigo"), QStringLiteral("Código já cadastrado."))};
    // The box's text is rewritten, zero-filled, only when the code is accepted.
    codigo = PreencheCodigo(codigo, no.largura);
    return {};
}

bool CodigoEmUso(const NoCodigos& no, const QString& codigo) {
    const QString tabela = TabelaUso(no);
    const QString coluna = ColunaUso(no);
    // Leaves with no searched table or column, and a closed provider database, answer false.
    if (tabela.isEmpty() || coluna.isEmpty() || !bdPrestador.aberto())
        return false;
    // Table and column come from the fixed lists above; the code is bound.
    Consulta c = bdPrestador.consulta(
        QStringLiteral("SELECT 1 FROM %1 WHERE Tmp=0 AND CAST(%2 AS INTEGER) = ?").arg(tabela, coluna),
        {static_cast<qint64>(Val(codigo))});
    const bool achou = !c.fim();
    c.fecha();
    return achou;
}

std::optional<Recusa> GravaParametrizacao(const Parametrizacao& p,
                                          const std::function<void(bool)>& mostraRecurso) {
    // Checked before any write: ConfigDados is emptied and rebuilt from these lists, so a list
    // never loaded would be written as empty.
    for (const NoCodigos& no : NosCodigos()) {
        if (!no.folha())
            continue;
        const auto it = p.listas.constFind(no.chave);
        if (it == p.listas.constEnd() || !it->carregada)
            return Recusa::Aviso(
                QStringLiteral("A lista de códigos \"%1\" (%2) não pôde ser carregada e não será "
                               "gravada. Feche a janela e abra-a novamente.")
                    .arg(no.legenda)
                    .arg(no.tr),
                QStringLiteral("Parametrização"));
    }
    const QString recurso = p.fazRecurso ? QStringLiteral("1") : QStringLiteral("0");
    {
        // Every statement below runs inside this Transacao, committed only by confirma after the
        // last one.
        Transacao t(wsPadrao);
        const QString geral = QStringLiteral("UPDATE Geral SET Valor = ? WHERE TR = ? AND Campo = ?");
        bdCustomiza.executa(geral, {p.validConsulta, 25, QStringLiteral("Validade")});
        bdCustomiza.executa(geral, {p.validAtend, 35, QStringLiteral("Validade")});
        bdCustomiza.executa(geral, {p.validPronto, 55, QStringLiteral("Validade")});
        bdCustomiza.executa(geral, {p.seqHosp, 75, QStringLiteral("Sequencia")});
        bdCustomiza.executa(geral, {p.seqAmbu, 85, QStringLiteral("Sequencia")});
        // These UPDATEs have no WHERE and apply to every Prestador row; they are skipped without a
        // provider database.
        if (bdPrestador.aberto()) {
            bdPrestador.executa(QStringLiteral("UPDATE Prestador SET TipoRelat = ?"), {p.tipoRelat});
            bdPrestador.executa(QStringLiteral("UPDATE Prestador SET fazRecursoEletronico = ?"), {recurso});
        }
        // Removals run before insertions, so a type removed and added again with the same code in
        // one session does not collide with its old row.
        for (const QString& c : p.tiposRemovidos)
            bdCustomiza.executa(QStringLiteral("DELETE FROM TipoPrestador WHERE CAST(Codigo AS INTEGER) = ?"),
                                {NumeroCaixa(c)});
        // Types with neither mark are not written.
        for (const TipoPrestadorItem& t : p.tipos) {
            const auto& f = t.flags;
            if (t.marca == QLatin1Char('I'))
                bdCustomiza.executa(
                    QStringLiteral("INSERT INTO TipoPrestador (Codigo, Descricao, CGC, CPF, TR25, "
                                   "TR35, TR55, TR75, TR85) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {t.codigo, t.descricao, f[0], f[1], f[2], f[3], f[4], f[5], f[6]});
            else if (t.marca == QLatin1Char('X'))
                bdCustomiza.executa(
                    QStringLiteral("UPDATE TipoPrestador SET Descricao = ?, CGC = ?, CPF = ?, "
                                   "TR25 = ?, TR35 = ?, TR55 = ?, TR75 = ?, TR85 = ? "
                                   "WHERE Codigo = ?"),
                    {t.descricao, f[0], f[1], f[2], f[3], f[4], f[5], f[6], t.codigo});
        }
        // The whole table is replaced by the lists held in memory.
        bdCustomiza.executa(QStringLiteral("DELETE FROM ConfigDados"));
        for (const NoCodigos& no : NosCodigos()) {
            if (!no.folha())
                continue;
            for (const EntradaCodigo& e : p.listas.value(no.chave).entradas)
                bdCustomiza.executa(
                    QStringLiteral("INSERT INTO ConfigDados (TR, DescrDado, Valor, Descricao, Flag) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {no.tr, no.descrDado, e.codigo, e.descricao, no.inclui && e.inclui});
        }
        t.confirma();
    }
    // The globals change only after the commit; a failure raises before reaching here.
    iTipoRelat = p.tipoRelat;
    sFazRecursoEletronico = recurso;
    // Folder access is worked out again for the current provider type.
    servicosAbertura().ControlaAcessoPastas(iTipoPrestador);
    // The callback is optional and is told whether the appeal is now on.
    if (mostraRecurso)
        mostraRecurso(p.fazRecurso);
    // nullopt means the save went through.
    return std::nullopt;
}

} // namespace zub
