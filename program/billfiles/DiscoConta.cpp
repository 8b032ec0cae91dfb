#include "program/billfiles/DiscoConta.h"

#include "plataforma/Dialogos.h"
#include "plataforma/Texto.h"
#include "program/arquivos/ArquivoSMH.h"
#include "program/core/Centavos.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/BancoDados.h"
#include "program/core/bd/Bancos.h"
#include "program/core/bd/Ocorrencias.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <optional>

namespace zub {

namespace {

// The user gave up on a step in the error window, or the destination is full: the writer
// ends without a file to validate.
struct Desiste {};

// The marked numbers as one JSON array, bound as one parameter however many they are.
QString NumerosJson(const QList<qint64>& numeros) {
    QJsonArray a;
    for (qint64 n : numeros)
        a.append(n);
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

// A text column zero-filled on the left to `largura` (trimmed; an empty or null column gives
// zeros; a longer text is written whole).
void PoeZeros(QByteArray& r, QByteArrayView b, int largura) {
    PoeRepetido(r, largura - b.size(), '0');
    PoeBytes(r, b);
}
void PoeZeros(QByteArray& r, const Linha& l, int coluna, int largura) {
    QByteArray apoio;
    PoeZeros(r, TextoColunaCp1252(l, coluna, apoio), largura);
}

// The texts of three columns joined and trimmed, in Windows-1252 (Null columns empty), as
// ParaCp1252((l.texto(a) + l.texto(b) + l.texto(c)).trimmed()) gives them, into `apoio`.
QByteArrayView TextosJuntos(const Linha& l, const int (&colunas)[3], QByteArray& apoio) {
    apoio.clear();
    bool textos = true;
    for (int c : colunas) {
        if (const std::optional<QByteArrayView> u = l.textoUtf8(c))
            apoio.append(*u);
        else if (!l.nulo(c))
            textos = false;
    }
    QByteArrayView aparado;
    if (textos && AsciiAparado(apoio, aparado))
        return aparado;
    apoio = ParaCp1252(
        (l.texto(colunas[0], QString()) + l.texto(colunas[1], QString()) + l.texto(colunas[2], QString()))
            .trimmed());
    return apoio;
}

void PoeBrancos(QByteArray& r, int n) {
    PoeRepetido(r, n, ' ');
}

// A number column read as a whole number (a REAL is rounded); null gives 0.
qint64 Inteiro(const Linha& l, int c) {
    return std::llround(l.real(c, 0));
}

// A column that holds a number (CPF/CNPJ, beneficiary number): its digits.
void PoeNumeroColuna(QByteArray& r, const Linha& l, int c, int largura) {
    PoeNumero(r, std::max<qint64>(0, Inteiro(l, c)), largura);
}

// The month and day of a stored date, as strftime('%m%d') gives them (zeros for Null). A plain
// "yyyy-MM-dd" of a real day, the form dates are stored in, is cut here; any other value (a
// time, a zone, a day past the month's end, a number) is left to the database's own reading.
void PoeMesDia(QByteArray& r, const Linha& l, int c) {
    if (const std::optional<QByteArrayView> u = l.textoUtf8(c); u && u->size() == 10) {
        const QByteArrayView d = *u;
        const auto numero = [&](int de, int ate) {
            int v = 0;
            for (int i = de; i < ate; ++i) {
                if (d[i] < '0' || d[i] > '9')
                    return -1;
                v = v * 10 + (d[i] - '0');
            }
            return v;
        };
        const int ano = numero(0, 4), mes = numero(5, 7), dia = numero(8, 10);
        if (d[4] == '-' && d[7] == '-' && ano > 0 && mes > 0 && dia > 0 && QDate::isValid(ano, mes, dia)) {
            PoeBytes(r, d.sliced(5, 2));
            PoeBytes(r, d.sliced(8, 2));
            return;
        }
    }
    if (l.nulo(c)) {
        PoeZeros(r, QByteArrayView(), smh::LancamentoConta::PeriodoInicio.largura);
        return;
    }
    const QVariant v = l.valor(c);
    const Valor dado = v.typeId() == QMetaType::LongLong ? Valor(qint64(v.toLongLong()))
                       : v.typeId() == QMetaType::Double ? Valor(v.toDouble())
                                                         : Valor(v.toString());
    const QByteArray mesDia = bdPrestador.escalar(QStringLiteral("SELECT strftime('%m%d', ?)"), {dado})
                                  .toString()
                                  .toLatin1()
                                  .trimmed();
    PoeZeros(r, mesDia, smh::LancamentoConta::PeriodoInicio.largura);
}

// One line of a bill as the file carries it, with its amount for the sums: its record is the
// bytes from `inicio` of the bill's one buffer of records.
struct LinhaArquivo {
    int folha = 0;
    qsizetype inicio = 0;
    qsizetype tamanho = 0;
    Centavos valor;
    bool matMed = false;
};

// The common part of every LancamentoConta up to its value (positions 1-69), appended to `r`.
void InicioLancamento(QByteArray& r, const Linha& l, int seq, int tr, int folha, int colData, int colCgc,
                      int colCodigo, int colDias, int colOcorr, std::optional<int> colAux,
                      std::optional<int> colVias, int colUrg, bool cgcTexto, Centavos valor) {
    namespace Lan = smh::LancamentoConta;
    PoeBrancos(r, Lan::Espacos.largura);
    PoeNumero(r, seq, Lan::Ref);
    PoeNumero(r, tr, Lan::TR);
    PoeNumero(r, folha, Lan::Folha);
    PoeMesDia(r, l, colData);
    if (cgcTexto)
        PoeZeros(r, l, colCgc, Lan::CGCCPF.largura);
    else
        PoeNumeroColuna(r, l, colCgc, Lan::CGCCPF.largura);
    PoeZeros(r, l, colCodigo, Lan::Codigo.largura);
    PoeNumeroColuna(r, l, colDias, Lan::Dias.largura);
    PoeNumeroColuna(r, l, colOcorr, Lan::OcorrDias.largura);
    // Expense and service lines carry no assistants and no access routes.
    if (colAux)
        PoeNumeroColuna(r, l, *colAux, Lan::Aux.largura);
    else
        PoeNumero(r, 0, Lan::Aux);
    if (colVias)
        PoeNumeroColuna(r, l, *colVias, Lan::ViasAcesso.largura);
    else
        PoeNumero(r, 0, Lan::ViasAcesso);
    PoeNumeroColuna(r, l, colUrg, Lan::Urgencia.largura);
    PoeNumero(r, std::max<qint64>(0, valor.valor()), Lan::Valor);
}

// The material and medicine codes of the writer.
// Each takes the trimmed code of the column in Windows-1252 (TextoColunaCp1252).
bool MatMedDespesa(QByteArrayView codigo) {
    return !codigo.isEmpty() && QByteArrayView("00000701,00008001,00009997").contains(codigo);
}
bool MatMedServico(QByteArrayView codigo) {
    return codigo == QByteArrayView("32200005");
}

// The sheets of one kind of a bill, in sheet order: their lines, total and count.
struct Folha {
    int numero = 0;
    QList<const LinhaArquivo*> linhas;
    Centavos total;
    Centavos matMed;
};
QList<Folha> Folhas(const QList<LinhaArquivo>& linhas) {
    QList<Folha> r;
    for (const LinhaArquivo& l : linhas) {
        if (r.isEmpty() || r.last().numero != l.folha)
            r.append(Folha{l.folha, {}, {}, {}});
        r.last().linhas << &l;
        r.last().total += l.valor;
        if (l.matMed)
            r.last().matMed += l.valor;
    }
    return r;
}

Centavos Soma(const QList<LinhaArquivo>& linhas) {
    Centavos s;
    for (const LinhaArquivo& l : linhas)
        s += l.valor;
    return s;
}

} // namespace

QString DiscoConta::extensao() const {
    return QStringLiteral("0") + QString::number(tipo().tr);
}

// ---------------------------------------------------------------------------------------
// The writer

bool DiscoConta::Seleciona(const QString& caminho) {
    namespace Des = smh::DesignativoConta;
    namespace Fol = smh::DesignativoFolha;
    namespace Lan = smh::LancamentoConta;
    // What follows the value of a line without a Brasíndice code: blanks to the end.
    constexpr int BrancosSemCodigo = smh::Ate(Lan::Brasindice, Lan::Filler, "Brancos").largura;
    Progresso& p = progresso();
    const QString rotina = QStringLiteral("Seleciona");
    const TipoConta& t = tipo();
    const auto Passo = [](const QString& r, auto&& f) {
        if (!Tenta(r, f))
            throw Desiste{};
    };
    std::optional<EscritaSMH> arquivo;
    carimbosEscritos.clear();
    QHash<qint64, Carimbo> escritas;
    // A record that cannot be written (the destination full, the medium gone): the writer has
    // deleted the partial file; the user is told so and the run ends.
    bool semEspaco = false;
    const auto escreve = [&](const QByteArray& registro) {
        const bool ok = Tenta(
            rotina, [&] { arquivo->escreve(registro); },
            [&](const Erro&) {
                semEspaco = true;
                return true;
            });
        if (!ok)
            throw Desiste{};
    };
    try {
        // The selection: the marked items, in list order.
        QList<qint64> numeros;
        qint64 notas = 0;
        for (const ItemConta& it : itens)
            if (it.marcado) {
                numeros << it.numero;
                ++notas;
            }
        const qint64 anoSel = qint64(std::trunc(Val(ano)));
        const QString json = NumerosJson(numeros);
        const Parametros sel{anoSel, mes, json};
        const QString onde = QStringLiteral(" WHERE c.Tmp = 0 AND c.Ano = ? AND c.Mes = ? AND c.Numero IN "
                                            "(SELECT value FROM json_each(?))");
        // The lines of the marked numbers, in key order. A line whose bill is not stored is
        // read but never written: the walk below takes only the lines of the bills read.
        const auto junta = [](const QString& tabela) {
            return QStringLiteral(" FROM ") + tabela +
                   QStringLiteral(
                       " l WHERE l.Tmp = 0 AND l.Ano = ? AND l.Mes = ? AND l.Numero IN (SELECT value "
                       "FROM json_each(?))");
        };
        // The counts of the header, then the ordered reads walked together bill by bill.
        qint64 lancamentos = 0;
        std::optional<Consulta> contas, honorarios, despesas, servicos;
        Passo(rotina, [&] {
            // The selection is walked once, each bill's lines counted on the line tables' keys.
            const auto conta = [](const QString& tabela, const char* mais) {
                return QStringLiteral("(SELECT COUNT(*) FROM ") + tabela +
                       QStringLiteral(" l WHERE l.Tmp = 0 AND l.Ano = c.Ano AND l.Mes = c.Mes AND "
                                      "l.Numero = c.Numero") +
                       QLatin1String(mais) + QLatin1Char(')');
            };
            QString sql = QStringLiteral("SELECT SUM(") + conta(t.tabelaHonorarios, " AND l.Sequencia > 0") +
                          QStringLiteral(" + ") + conta(t.tabelaDespesas, "") + QStringLiteral(" + ") +
                          conta(t.tabelaServicos, "") + QStringLiteral(") FROM ") + t.tabelaConta +
                          QStringLiteral(" c") + onde;
            lancamentos = bdPrestador.escalar(sql, sel).toLongLong();
            sql = QStringLiteral("SELECT c.Numero, c.Dia, strftime('%d%m', c.DataFim) || "
                                 "substr(strftime('%Y', c.DataFim), 3, 2), c.Matricula, c.MotivoCobranca, "
                                 "c.GuiaAtendimento, c.CID, c.CtrDatAlt FROM ") +
                  t.tabelaConta + QStringLiteral(" c") + onde +
                  QStringLiteral(" ORDER BY c.Ano, c.Mes, c.Numero");
            contas.emplace(bdPrestador.consulta(sql, sel));
            sql = QStringLiteral("SELECT l.Numero, l.Sequencia, l.DataInicio, l.CGCCPF, "
                                 "l.CodigoHonorario, "
                                 "l.Dias, l.OcorrDia, l.Auxiliar, l.ViasAcesso, l.Urgencia, l.Valor") +
                  junta(t.tabelaHonorarios) +
                  QStringLiteral(" AND l.Sequencia > 0 ORDER BY l.Ano, l.Mes, l.Numero, l.Sequencia");
            honorarios.emplace(bdPrestador.consulta(sql, sel));
            sql = QStringLiteral("SELECT l.Numero, l.Sequencia, l.DataInicio, l.CGCCPF, "
                                 "l.CodigoDespesa, "
                                 "l.Dias, l.OcorrDia, l.Urgencia, l.Valor, l.Folha, l.BI_Labo, l.BI_Medi, "
                                 "l.BI_Apre, l.unidadeMedida") +
                  junta(t.tabelaDespesas) +
                  QStringLiteral(" ORDER BY l.Ano, l.Mes, l.Numero, l.Folha, l.Sequencia");
            despesas.emplace(bdPrestador.consulta(sql, sel));
            sql = QStringLiteral("SELECT l.Numero, l.Sequencia, l.DataInicio, l.CGCCPF, "
                                 "l.CodigoServico, "
                                 "l.Dias, l.OcorrDia, l.Urgencia, l.Valor, l.Folha") +
                  junta(t.tabelaServicos) +
                  QStringLiteral(" ORDER BY l.Ano, l.Mes, l.Numero, l.Folha, l.Sequencia");
            servicos.emplace(bdPrestador.consulta(sql, sel));
        });

        p.defineMinimo(0);
        if (lancamentos > 0)
            p.defineMaximo(double(lancamentos));
        p.defineValor(0);

        const auto cancelou = [&] {
            p.Atualiza(1);
            if (!p.bCancel)
                return false;
            FechaRecordSet();
            arquivo->interrompe();
            return true;
        };

        // A marker of this folder no longer vouches for anything once the file is rewritten.
        Passo(rotina, [&] {
            RemoveMarcador(caminho, extensao());
            arquivo.reset();
            arquivo.emplace(caminho);
        });
        escreve(CabecalhoSMH(sCGCPrestador, notas, lancamentos, iTipoPrestador, lNumeroPrestador,
                             sNomePrestador, smh::Cabecalho::NomePrestConta.largura));
        if (cancelou())
            return false;

        // The lines of the bill `numero` of one read, made into records.
        const auto linhasDe = [&](Consulta& c, qint64 numero, auto&& faz) {
            QList<LinhaArquivo> r;
            Passo(rotina, [&] {
                r.clear();
                while (!c.fim() && c.inteiro(0) < numero)
                    c.proxima();
                for (; !c.fim() && c.inteiro(0) == numero; c.proxima())
                    r << faz(static_cast<const Linha&>(c));
            });
            return r;
        };

        // The records of the lines of one bill, one after the other; a line's record is a view
        // into it, valid until the next bill is read.
        QByteArray registros;
        const auto registro = [&](const LinhaArquivo& l) {
            return QByteArray::fromRawData(registros.constData() + l.inicio, l.tamanho);
        };
        while (true) {
            bool fim = false;
            qint64 numero = 0;
            QByteArray des;
            QList<LinhaArquivo> hon, desp, serv;
            Passo(rotina, [&] {
                fim = contas->fim();
                if (fim)
                    return;
                const Linha& c = *contas;
                numero = c.inteiro(0);
                escritas.insert(numero, LeCarimbo(c));
                registros.resize(0);
                hon = linhasDe(*honorarios, numero, [&](const Linha& l) {
                    const Centavos v = Centavos::DeReais(l.real(10, 0));
                    QByteArray& r = registros;
                    const qsizetype inicio = r.size();
                    InicioLancamento(r, l, int(Inteiro(l, 1)), t.tr, 0, 2, 3, 4, 5, 6, 7, 8, 9, false, v);
                    PoeBrancos(r, BrancosSemCodigo);
                    return LinhaArquivo{0, inicio, r.size() - inicio, v, false};
                });
                desp = linhasDe(*despesas, numero, [&](const Linha& l) {
                    const Centavos v = Centavos::DeReais(l.real(8, 0));
                    const int folha = int(Inteiro(l, 9));
                    QByteArray& r = registros;
                    const qsizetype inicio = r.size();
                    InicioLancamento(r, l, int(Inteiro(l, 1)), t.trDespesas, folha, 2, 3, 4, 5, 6,
                                     std::nullopt, std::nullopt, 7, true, v);
                    QByteArray apoio;
                    PoeZeros(r, TextosJuntos(l, {10, 11, 12}, apoio), Lan::Brasindice.largura);
                    PoeZeros(r, l, 13, Lan::UnidadeMedida.largura);
                    PoeBrancos(r, Lan::Filler.largura);
                    return LinhaArquivo{folha, inicio, r.size() - inicio, v,
                                        MatMedDespesa(TextoColunaCp1252(l, 4, apoio))};
                });
                serv = linhasDe(*servicos, numero, [&](const Linha& l) {
                    const Centavos v = Centavos::DeReais(l.real(8, 0));
                    const int folha = int(Inteiro(l, 9));
                    QByteArray& r = registros;
                    const qsizetype inicio = r.size();
                    InicioLancamento(r, l, int(Inteiro(l, 1)), t.trServicos, folha, 2, 3, 4, 5, 6,
                                     std::nullopt, std::nullopt, 7, false, v);
                    PoeBrancos(r, BrancosSemCodigo);
                    QByteArray apoio;
                    return LinhaArquivo{folha, inicio, r.size() - inicio, v,
                                        MatMedServico(TextoColunaCp1252(l, 4, apoio))};
                });

                const Centavos totalHon = Soma(hon), totalDesp = Soma(desp), totalServ = Soma(serv);
                const int fimDesp = desp.isEmpty() ? 0 : desp.last().folha;
                const int fimServ = serv.isEmpty() ? 0 : serv.last().folha;
                des.clear();
                des.reserve(164);
                PoeBrancos(des, Des::Espacos.largura);
                PoeNumero(des, 0, Des::Ref);
                PoeNumero(des, t.tr, Des::TR);
                PoeNumero(des, 0, Des::Folha);
                PoeNumeroColuna(des, c, 3, Des::Matricula.largura);
                PoeTextoColuna(des, c, 6, Des::CID.largura);
                PoeNumero(des, hon.size(), Des::QuantLanc);
                PoeNumero(des, lNumeroPrestador, Des::CodigoPrest);
                PoeNumero(des, iTipoPrestador, Des::TP);
                PoeZeros(des, c, 4, Des::MC.largura);
                PoeNumero(des, Inteiro(c, 1), smh::DiaDe(Des::DataInicio));
                PoeNumero(des, mes, smh::MesDe(Des::DataInicio));
                PoeNumero(des, anoSel % 100, smh::AnoDe(Des::DataInicio));
                PoeZeros(des, c, 2, Des::DataFim.largura); // ddmmyy, as the query gives it
                PoeNumeroColuna(des, c, 5, Des::NroGA.largura);
                PoeNumero(des, numero, Des::NroNota);
                PoeNumero(des, std::max<qint64>(0, (totalHon + totalDesp + totalServ).valor()),
                          Des::ValorTotal);
                PoeNumero(des, desp.isEmpty() ? 0 : 1, Des::FolDespIni);
                PoeNumero(des, fimDesp, Des::FolDespFim);
                PoeNumero(des, std::max<qint64>(0, totalDesp.valor()), Des::TotalDespesas);
                PoeNumero(des, serv.isEmpty() ? 0 : 1, Des::FolServIni);
                PoeNumero(des, fimServ, Des::FolServFim);
                PoeNumero(des, std::max<qint64>(0, totalServ.valor()), Des::TotalServicos);
                PoeNumero(des, std::max<qint64>(0, totalHon.valor()), Des::ValorHonorarios);
                PoeBrancos(des, Des::Filler.largura);
                contas->proxima();
            });
            if (fim)
                break;
            escreve(des);
            if (cancelou())
                return false;
            for (const LinhaArquivo& l : hon)
                escreve(registro(l));

            // The sheets: their designativo (positions 20-72 shared with the bill's), then
            // their lines.
            const QByteArray matricula = des.mid(Des::Matricula.inicio - 1, Des::Matricula.largura);
            const QByteArray dataInicio = des.mid(Des::DataInicio.inicio - 1, Des::DataInicio.largura);
            const QByteArray nroNota = des.mid(Des::NroNota.inicio - 1, Des::NroNota.largura);
            for (const auto& [linhas, tr] :
                 {std::pair{&desp, t.trDespesas}, std::pair{&serv, t.trServicos}}) {
                for (const Folha& f : Folhas(*linhas)) {
                    QByteArray fd;
                    fd.reserve(164);
                    PoeBrancos(fd, Fol::Espacos.largura);
                    PoeNumero(fd, 0, Fol::Ref);
                    PoeNumero(fd, tr, Fol::TR);
                    PoeNumero(fd, f.numero, Fol::Folha);
                    fd.append(matricula);
                    PoeBrancos(fd, Fol::Brancos33.largura);
                    PoeNumero(fd, f.linhas.size(), Fol::QuantLanc);
                    PoeNumero(fd, lNumeroPrestador, Fol::CodigoPrest);
                    PoeNumero(fd, iTipoPrestador, Fol::TP);
                    PoeBrancos(fd, Fol::Brancos49.largura);
                    fd.append(dataInicio);
                    PoeBrancos(fd, Fol::Brancos56.largura);
                    fd.append(nroNota);
                    PoeBrancos(fd, Fol::Brancos73.largura);
                    PoeNumero(fd, std::max<qint64>(0, f.total.valor()), Fol::ValorFolha);
                    PoeNumero(fd, std::max<qint64>(0, f.matMed.valor()), Fol::ValorMatMed);
                    PoeBrancos(fd, Fol::Filler.largura);
                    escreve(fd);
                    if (cancelou())
                        return false;
                    for (const LinhaArquivo* l : f.linhas) {
                        escreve(registro(*l));
                        if (cancelou())
                            return false;
                    }
                }
            }
        }

        contas->fecha();
        honorarios->fecha();
        despesas->fecha();
        servicos->fecha();
        const bool ok = Tenta(
            rotina, [&] { arquivo->fecha(); },
            [&](const Erro&) {
                semEspaco = true;
                return true;
            });
        if (!ok)
            throw Desiste{};
        carimbosEscritos = escritas;
        p.defineValor(p.maximo());
        p.Atualiza(0);
        if (p.bCancel)
            return false;
        return true;
    } catch (const Desiste&) {
        FechaRecordSet();
        // The work file goes with what it held; a file of this name from an earlier run stays.
        if (arquivo)
            arquivo->interrompe();
        if (semEspaco) {
            MsgBox(QStringLiteral("A unidade selecionada não comporta o arquivo gerado.\r\n"
                                  "Use outra unidade ou selecion menos notas."),
                   Botoes::OK, Icone::Critico, QStringLiteral("Unidade Destino"));
        }
        p.bCancel = true;
        return false;
    }
}

// ---------------------------------------------------------------------------------------
// What the window loads

QStringList AnosComContas(int iTipo) {
    QStringList anos;
    QString sql = QStringLiteral("SELECT DISTINCT Ano FROM ") + TipoDeConta(iTipo).tabelaConta +
                  QStringLiteral(" WHERE Tmp = 0 ORDER BY Ano");
    for (const Linha& l : bdPrestador.instantaneo(sql))
        anos << QString::number(l.inteiro(0, 0));
    return anos;
}

QList<ItemConta> ContasDoMes(int iTipo, int ano, int mes) {
    QList<ItemConta> r;
    QString sql = QStringLiteral("SELECT Numero FROM ") + TipoDeConta(iTipo).tabelaConta +
                  QStringLiteral(" WHERE Tmp = 0 AND Ano = ? AND Mes = ?");
    for (const Linha& l : bdPrestador.instantaneo(sql, {ano, mes}))
        r << ItemConta{l.inteiro(0, 0), false};
    return r;
}

std::optional<FalhaDestino> TestaDestinoConta(const QString& caminho) {
    std::optional<FalhaDestino> f = TestaDestino(caminho);
    // A folder that is not there is a path that does not exist.
    if (f && f->titulo == QLatin1String("Unidade Destino") &&
        !QFileInfo(QFileInfo(caminho).absolutePath()).exists())
        f->texto = QStringLiteral("Caminho selecionado não existe.");
    return f;
}

QString TextoPastaConta(int ano, int mes, qint64 numero) {
    return QString::number(ano).rightJustified(4, QLatin1Char('0')) +
           QString::number(mes).rightJustified(2, QLatin1Char('0')) + QStringLiteral(" - ") +
           QString::number(numero).rightJustified(5, QLatin1Char('0'));
}

} // namespace zub
