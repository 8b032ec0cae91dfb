/*
 * Reads the list file left by the web-gateway query, merges its records into the list's table and
 * builds the rows the window shows. LeListaNaTela checks the file's header (the service's message,
 * data_ibm, hora_ibm) before it touches the table. Then, in one transaction, it sets every stored
 * row to importado = '0', merges each record that passes the filters (which sets it to '1'), and
 * deletes the rows still at '0' only for an unfiltered, complete reading. PreencheLinhas then
 * reads the table in a fixed order and turns each row into the twelve shown columns. With no list
 * file, the stored table is shown as it stands. The tag lists, column lists and IndiceChave must
 * stay aligned position by position.
 */
#include "program/audit/ListaDocumentacao.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Dialogos.h"
#include "plataforma/Texto.h"
#include "program/core/bd/Bancos.h"
#include "program/transmission/ArquivoTags.h"
#include "program/transmission/ServicoWeb.h"

#include <QFileInfo>

#include <array>
#include <functional>

namespace zub {

namespace {

// The record tags in list order; the last one closes a record.
const QStringList& TagsRegistro(TipoLista t) {
    // PassaFiltros reads these positions directly: 2 is the report number, 5 the date and 6 the
    // note number.
    static const QStringList auditoria = {"tipo_recepcao",
                                          "qtd_notas_relatorio_auditoria",
                                          "nro_relatorio_auditoria",
                                          "nro_lote_nota",
                                          "tipo_nota",
                                          "data_nota",
                                          "nro_nota",
                                          "vlr_inf_nota",
                                          "data_transmissao",
                                          "nro_ga",
                                          "matricbenef",
                                          "nomebenef"};
    // Positions used by PassaFiltros: 1 is the date, 2 the note number and 6 the matrícula. The
    // last tag is also the table key.
    static const QStringList reanalise = {"tipo_nota",  "data_nota",     "nro_nota",      "ref_nota",
                                          "folha_nota", "sub_nota",      "matricbenef",   "nomebenef",
                                          "glosa_nota", "justificativa", "cheve_not_refs"};
    return t == TipoLista::Auditoria ? auditoria : reanalise;
}

// The table columns of the record tags, in the same order.
const QStringList& ColunasRegistro(TipoLista t) {
    // This list differs from the audit tags only at position 3: the record's "nro_lote_nota" value
    // is stored in "chave_nota", the table key. The appeal's tags already are its column names.
    static const QStringList auditoria = {"tipo_recepcao",
                                          "qtd_notas_relatorio_auditoria",
                                          "nro_relatorio_auditoria",
                                          "chave_nota",
                                          "tipo_nota",
                                          "data_nota",
                                          "nro_nota",
                                          "vlr_inf_nota",
                                          "data_transmissao",
                                          "nro_ga",
                                          "matricbenef",
                                          "nomebenef"};
    return t == TipoLista::Auditoria ? auditoria : TagsRegistro(t);
}

// Position of the key in a record: 3 for the audit ("nro_lote_nota" stored as chave_nota) and 10
// for the appeal (the last tag). It must match TagsRegistro.
int IndiceChave(TipoLista t) {
    return t == TipoLista::Auditoria ? 3 : 10;
}

// Reads every record of the list file in one pass: a "<tag>" of a record tag takes the text up
// to the next "<" of its line (or the line's end), trimmed. The record's last tag completes it;
// every record starts with empty values.
QList<QStringList> LeRegistros(TipoLista t, const QString& arquivo) {
    const QStringList& tags = TagsRegistro(t);
    QList<QStringList> registros;
    // Values of the record being built. A tag seen twice before the closing tag keeps its last
    // value, and a tag never seen stays empty.
    QStringList atual(tags.size());
    const QString texto = DeCp1252(LeArquivo(arquivo));
    // Splitting on '\n' leaves the '\r' of CR LF lines, which is removed from each value below.
    for (const QString& linha : texto.split(QLatin1Char('\n'))) {
        qsizetype i = linha.indexOf(QLatin1Char('<'));
        while (i >= 0) {
            const qsizetype fim = linha.indexOf(QLatin1Char('>'), i + 1);
            if (fim < 0)
                break;
            const qsizetype outro = linha.indexOf(QLatin1Char('<'), i + 1);
            // A '<' before the '>' means the earlier '<' opens no tag, so the scan restarts at the
            // later one. For example, "a<b<nro_nota>" is read as the tag "nro_nota".
            if (outro >= 0 && outro < fim) {
                i = outro;
                continue;
            }
            // The name must match exactly. Closing tags such as "</nro_nota>" are not in the list
            // and are skipped by the branch below.
            const int k = tags.indexOf(linha.mid(i + 1, fim - i - 1));
            if (k < 0) {
                i = linha.indexOf(QLatin1Char('<'), fim + 1);
                continue;
            }
            const qsizetype proximo = linha.indexOf(QLatin1Char('<'), fim + 1);
            // The value runs up to the next '<' on the line. For example, "<nro_nota> 123
            // </nro_nota>" gives "123" after trimming. With no '<' left, length -1 takes the rest
            // of the line.
            QString valor = linha.mid(fim + 1, proximo < 0 ? -1 : proximo - fim - 1);
            valor.remove(QLatin1Char('\r'));
            atual[k] = valor.trimmed();
            // The closing tag completes the record even when earlier tags were missing. Tags read
            // after the last closing tag are discarded with `atual`.
            if (k == tags.size() - 1) {
                registros << atual;
                atual = QStringList(tags.size());
            }
            // The "<" that ends a value never opens a tag.
            i = proximo < 0 ? -1 : linha.indexOf(QLatin1Char('<'), proximo + 1);
        }
    }
    return registros;
}

// `r` is in TagsRegistro order, and an empty filter always passes. Only the audit's note and
// report filters use lookup mode.
bool PassaFiltros(TipoLista t, const QStringList& r, const FiltrosLista& f, bool modoBusca) {
    if (t == TipoLista::Auditoria) {
        if (!f.nota.isEmpty()) {
            // In lookup mode the note number is compared by ValorNumerico; otherwise the text must
            // be equal.
            if (modoBusca ? ValorNumerico(f.nota) != ValorNumerico(r[6]) : f.nota != r[6])
                return false;
        }
        if (!f.mesAno.isEmpty() && f.mesAno != r[5])
            return false;
        if (!f.terceiro.isEmpty()) {
            qint64 digitado = 0;
            qint64 lido = 0;
            if (modoBusca) {
                if (ValorNumerico(f.terceiro) != ValorNumerico(r[2]))
                    return false;
            } else if (!NumeroRelatorio(f.terceiro, digitado) || !NumeroRelatorio(r[2], lido) ||
                       digitado != lido) {
                return false;
            }
        }
        return true;
    }
    // The appeal always compares exact text, whatever `modoBusca` says.
    return (f.nota.isEmpty() || f.nota == r[2]) && (f.mesAno.isEmpty() || f.mesAno == r[1]) &&
           (f.terceiro.isEmpty() || f.terceiro == r[6]);
}

// The key is looked up first. A stored row is only marked importado = '1', and its other columns
// keep their stored values; only a new key inserts the whole record.
void Mescla(TipoLista t, const QStringList& r) {
    const QString tabela = TabelaLista(t);
    const QString chave = ChaveLista(t);
    const QString valorChave = r[IndiceChave(t)];
    const QVariant existe =
        bdPrestador.escalar("SELECT " + chave + " FROM " + tabela + " WHERE " + chave + " = ?", {valorChave});
    if (existe.isValid()) {
        bdPrestador.executa("UPDATE " + tabela + " SET importado = '1' WHERE " + chave + " = ?",
                            {valorChave});
        return;
    }
    const QStringList& colunas = ColunasRegistro(t);
    Parametros p;
    for (const QString& v : r)
        p << v;
    // One "?" per column, then the literal '1' for importado. The parameter count is therefore the
    // record's size, which equals the number of columns.
    QString marcas;
    for (int i = 0; i < colunas.size(); ++i)
        marcas += QStringLiteral("?, ");
    bdPrestador.executa("INSERT INTO " + tabela + " (" + colunas.join(QStringLiteral(", ")) +
                            ", importado) VALUES (" + marcas + "'1')",
                        p);
}

// Takes the first two and the last four characters: "032024" becomes "03/2024".
QString MesAno(const QString& v) {
    return v.left(2) + QLatin1Char('/') + v.right(4);
}

// A value that ValorNumerico reads as 0 is shown empty.
QString SemZero(const QString& v) {
    return ValorNumerico(v) == 0 ? QString() : v;
}

QString TextoTotal(TipoLista t, qint64 n) {
    return (t == TipoLista::Auditoria ? QStringLiteral("Total de notas:")
                                      : QStringLiteral("Total de referências:")) +
           QLatin1Char(' ') + NumeroComSinal(n);
}

// What the pending label says of a list that could not be brought up to date.
QString TextoDesatualizada(TipoLista t, const QString& motivo) {
    return t == TipoLista::Auditoria
               ? QStringLiteral("Notas pendentes de documentação: lista não atualizada (") + motivo +
                     QStringLiteral("). Nenhuma nota nova foi recebida; são mostradas as notas já guardadas.")
               : QStringLiteral("Referências pendentes de documentação: lista não atualizada (") + motivo +
                     QStringLiteral("). Nenhuma referência nova foi recebida; são mostradas as referências "
                                    "já guardadas.");
}

// Builds the twelve columns in the order of TitulosColunas. A column absent from the row reads as
// empty.
QStringList ColunasMostradas(TipoLista t, const Linha& l) {
    auto c = [&](const char* nome) { return l.texto(Coluna(QString::fromLatin1(nome)), QString()); };
    QStringList r{c("arquivoPDF"), c("enviado")};
    if (t == TipoLista::Auditoria) {
        qint64 rel = 0;
        const QString relatorio = c("nro_relatorio_auditoria");
        const QString dt = c("data_transmissao");
        // The report number is shown without leading zeros when it parses ("000123" becomes
        // "123"); otherwise it is shown raw. The transmission date "ddmmyy" becomes "dd/mm/20yy",
        // so "050324" becomes "05/03/2024".
        r << (NumeroRelatorio(relatorio, rel) ? QString::number(rel) : relatorio) << c("nro_nota")
          << MesAno(c("data_nota")) << c("tipo_nota") << c("vlr_inf_nota")
          << dt.left(2) + QLatin1Char('/') + dt.mid(2, 2) + QStringLiteral("/20") + dt.right(2)
          << SemZero(c("nro_ga")) << SemZero(c("matricbenef")) << c("nomebenef") << c("tipo_recepcao");
    } else {
        r << c("tipo_nota") << MesAno(c("data_nota")) << c("nro_nota") << c("sub_nota") << c("folha_nota")
          << c("ref_nota") << c("matricbenef") << c("nomebenef") << c("glosa_nota") << c("justificativa");
    }
    return r;
}

// The window's rows from the table, those `mostra` takes, with their counts.
void PreencheLinhas(TipoLista t, LeituraLista& r, const std::function<bool(const Linha&)>& mostra) {
    // Fixed order, so the window's rows come out the same on every reading.
    const QString ordem =
        t == TipoLista::Auditoria
            ? QStringLiteral(" ORDER BY nro_relatorio_auditoria, nro_nota")
            : QStringLiteral(" ORDER BY tipo_nota, data_nota, nro_nota, sub_nota, folha_nota, ref_nota");
    for (const Linha& l : bdPrestador.instantaneo("SELECT * FROM " + TabelaLista(t) + ordem)) {
        if (!mostra(l))
            continue;
        LinhaLista linha{l.texto(Coluna(ChaveLista(t)), QString()), ColunasMostradas(t, l)};
        // Only rows with a PDF name count toward the "with PDF" total.
        if (!linha.pdf().isEmpty())
            ++r.contaAssociados;
        r.linhas << linha;
    }
    r.total = TextoTotal(t, r.linhas.size());
    r.totalPDF = TextoTotalPDF(t) + NumeroComSinal(r.contaAssociados);
}

} // namespace

// Checked in order: a cancel, then a service address that is not https, then a partial download,
// then any other failure. For example, three pages with no cancel gives "...; 3 páginas
// recebidas".
QString MotivoListaDesatualizada(const ConsultaLista& c) {
    if (!c.feita || c.completa)
        return {};
    if (c.cancelada)
        return c.paginas > 0 ? QStringLiteral("a consulta foi cancelada antes do fim da lista")
                             : QStringLiteral("a consulta foi cancelada");
    if (!EnderecoServicoWeb().startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return QStringLiteral("o endereço do serviço Web não está configurado");
    if (c.paginas > 0)
        return QStringLiteral("o serviço Web não enviou a lista inteira; ") + QString::number(c.paginas) +
               (c.paginas == 1 ? QStringLiteral(" página recebida") : QStringLiteral(" páginas recebidas"));
    return QStringLiteral("não foi possível obter a lista do serviço Web; veja a mensagem de erro");
}

QString TabelaLista(TipoLista t) {
    return t == TipoLista::Auditoria ? QStringLiteral("Auditoria") : QStringLiteral("Reanalise");
}
QString ChaveLista(TipoLista t) {
    return t == TipoLista::Auditoria ? QStringLiteral("chave_nota") : QStringLiteral("cheve_not_refs");
}
QString ArquivoLista(TipoLista t) {
    return t == TipoLista::Auditoria ? arquivoAuditoriaXML : arquivoReanaliseXML;
}

QStringList TitulosColunas(TipoLista t) {
    if (t == TipoLista::Auditoria)
        return {"Arquivo PDF",
                "Enviado",
                "Nro Relatório Auditoria",
                "Nro nota",
                "Data nota",
                "Tipo nota",
                "Valor nota",
                "Data transmissão nota",
                "Nro GA",
                "Matrícula",
                "Beneficiário",
                "R-relatório normal   D-nota em diligência"};
    return {"Arquivo PDF", "Enviado",    "Tipo nota", "Data nota",    "Nro nota", "Subnota",
            "Folha",       "Referência", "Matrícula", "Beneficiário", "Glosa",    "Justificativa"};
}

QString TextoPendencias(TipoLista t) {
    return t == TipoLista::Auditoria ? QStringLiteral("Notas pendentes de documentação em")
                                     : QStringLiteral("Referências pendentes de documentação em");
}

QString TextoTotalPDF(TipoLista t) {
    return t == TipoLista::Auditoria ? QStringLiteral("Total de notas com PDF associado: ")
                                     : QStringLiteral("Total de referências com PDF associado: ");
}

// Gives a leading blank where a sign would go, so 5 becomes " 5".
QString NumeroComSinal(qint64 n) {
    return QLatin1Char(' ') + QString::number(n);
}

// At most 18 ASCII digits are read, so the value always fits in qint64. Reading stops at the first
// other character: " 12a3" gives 12. On false, `numero` is left unchanged.
bool NumeroRelatorio(const QString& texto, qint64& numero) {
    const QString t = texto.trimmed();
    qsizetype n = 0;
    while (n < t.size() && n < 18 && t[n].isDigit() && t[n].unicode() < 128)
        ++n;
    if (n == 0)
        return false;
    numero = t.left(n).toLongLong();
    return true;
}

LeituraLista LeListaNaTela(TipoLista t, const FiltrosLista& f, bool listaCompleta) {
    // No query was made, so the reason is empty and no incomplete-list note is added.
    return LeListaNaTela(t, f, ConsultaLista{.completa = listaCompleta});
}

LeituraLista LeListaNaTela(TipoLista t, const FiltrosLista& f, const ConsultaLista& c) {
    const bool listaCompleta = c.completa;
    const QString motivo = MotivoListaDesatualizada(c);
    LeituraLista r;
    const QString arquivo = ArquivoLista(t);
    // With no list file, the table is not written: an empty list, or the stored rows with the
    // reason.
    if (!QFileInfo::exists(arquivo)) {
        r.lida = true;
        r.chegouAoFim = true;
        // No list fetched yet (a first use): an empty list.
        if (motivo.isEmpty()) {
            r.pendencias = TextoPendencias(t);
            r.total = TextoTotal(t, 0);
            r.totalPDF = TextoTotalPDF(t) + NumeroComSinal(0);
            return r;
        }
        // The query brought nothing: the rows kept from the readings before, as they stand.
        r.pendencias = TextoDesatualizada(t, motivo);
        const QStringList& colunas = ColunasRegistro(t);
        // Rebuilds each stored row as a record in column order so PassaFiltros's positions still
        // apply. The audit's key at position 3 is not read by the filters. The comparison is
        // always exact text.
        PreencheLinhas(t, r, [&](const Linha& l) {
            if (!f.filtrado)
                return true;
            QStringList registro;
            for (const QString& coluna : colunas)
                registro << l.texto(Coluna(coluna), QString());
            return PassaFiltros(t, registro, f, false);
        });
        return r;
    }
    const int linhas = ContaLinhasArquivo(arquivo);
    // An empty file stops here with `lida` false and the table untouched.
    if (linhas == 0) {
        MsgBox("Erro: o arquivo " + arquivo + " está vazio.", Botoes::OK, Icone::Critico);
        return r;
    }
    const int p = iQtdPaginasLista;
    // Lookup mode applies when iQtdPaginasLista is set and the line count is neither 1 nor within
    // one of it. With p = 20, a 20-line file is read normally, but a 45-line file is read as a
    // lookup with numeric filters and the 500-record cap.
    const bool modoBusca = !(p == 0 || linhas == 1 || linhas == p || linhas == p + 1 || linhas == p - 1);
    const int modo = modoBusca ? 0 : 1;

    // The service's error tag is checked first and ends the reading without touching the table. A
    // message beginning with "1002" is shown as information, without its first six characters.
    const QString msg = pegaStringXML(arquivo, QStringLiteral("msgerrosaida"), 0, modo);
    if (msg != NaoEncontradoXML) {
        const QString m = msg.trimmed();
        if (m.startsWith(QLatin1String("1002")))
            MsgBox(m.mid(6), Botoes::OK, Icone::Informacao);
        else
            MsgBox("Ocorreu o erro: " + m, Botoes::OK, Icone::Critico);
        return r;
    }
    const QString data = pegaStringXML(arquivo, QStringLiteral("data_ibm"), 0, modo);
    if (data == NaoEncontradoXML) {
        MsgBox(t == TipoLista::Auditoria
                   ? QStringLiteral(
                         "Serviço fora do ar. A recepção da lista atualizada das notas em auditoria não "
                         "foi realizada.")
                   : QStringLiteral("Tag <data_ibm> não encontrada."),
               Botoes::OK, Icone::Critico);
        return r;
    }
    const QString hora = pegaStringXML(arquivo, QStringLiteral("hora_ibm"), 0, modo);
    if (hora == NaoEncontradoXML) {
        MsgBox(QStringLiteral("Tag <hora_ibm> não encontrada."), Botoes::OK, Icone::Critico);
        return r;
    }
    r.lida = true;
    // "15032024" and "0930" become "15/03/2024 - 09:30".
    r.pendencias = TextoPendencias(t) + QLatin1Char(' ') + data.left(2) + QLatin1Char('/') + data.mid(2, 2) +
                   QLatin1Char('/') + data.right(4) + QStringLiteral(" - ") + hora.left(2) +
                   QLatin1Char(':') + hora.right(2);
    if (!motivo.isEmpty())
        r.pendencias += QStringLiteral(" (lista incompleta: ") + motivo + QLatin1Char(')');

    const QString tabela = TabelaLista(t);
    const QList<QStringList> registros = LeRegistros(t, arquivo);
    {
        // Resetting, merging and deleting happen in one transaction, so a failure leaves the table
        // as it was.
        Transacao tr(wsPadrao);
        // Every row is set to '0' first so that only the rows merged in this reading end up at
        // '1'.
        bdPrestador.executa("UPDATE " + tabela + " SET importado = '0'");
        int mesclados = 0;
        r.chegouAoFim = true;
        for (const QStringList& reg : registros) {
            if (!PassaFiltros(t, reg, f, modoBusca))
                continue;
            // Stops before the 501st passing record and records that the end was not reached.
            if (modoBusca && mesclados == LimiteRegistrosLista) {
                r.chegouAoFim = false;
                break;
            }
            Mescla(t, reg);
            ++mesclados;
        }
        // An incomplete list says nothing of the rows it lacks.
        if (!f.filtrado && listaCompleta && r.chegouAoFim)
            bdPrestador.executa("DELETE FROM " + tabela + " WHERE importado = '0'");
        tr.confirma();
    }
    if (!r.chegouAoFim)
        MsgBox(QStringLiteral(
                   "Foram listadas as primeiras 500 referências. Existem mais referências. É possível "
                   "selecionar uma nota específica informando o Número e o Mês/Ano da Nota."),
               Botoes::OK, Icone::Informacao);

    // A filtered reading shows only the rows merged now; an unfiltered one shows the whole table.
    PreencheLinhas(t, r, [&](const Linha& l) {
        return !f.filtrado || l.texto(Coluna(QStringLiteral("importado")), QString()) == QLatin1String("1");
    });
    return r;
}

} // namespace zub
