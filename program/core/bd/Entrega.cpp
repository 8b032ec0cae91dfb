#include "program/core/bd/Entrega.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Dialogos.h"
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/core/bd/Banco.h"
#include "program/core/bd/ConexaoAvulsa.h"
#include "program/core/bd/Esquema.h"
#include "program/core/bd/Instrucao.h"
#include "program/core/bd/Transacao.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

namespace zub {
namespace entrega {

// Error 321, "bad file format": a delivered file that cannot be read as its table.
constexpr int FormatoInvalido = 321;

QStringList Linhas(const QString& texto) {
    QStringList r = texto.split(QLatin1Char('\n'));
    for (QString& l : r)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return r;
}

bool Verdadeiro(const QString& t) {
    const QString v = t.trimmed().toLower();
    return v == QLatin1String("1") || v == QLatin1String("-1") || v == QLatin1String("true") ||
           v == QLatin1String("sim");
}

} // namespace entrega

QString PastaEntregaPrograma() {
    return ComBarra(caminhoAplicacao.isEmpty() ? PastaPrograma() : caminhoAplicacao) +
           QStringLiteral("entrega/");
}

QString PastaEntregaInstalada() {
    const QString env = qEnvironmentVariable("ZUBWIN_ENTREGA");
    if (!env.isEmpty())
        return ComBarra(env);
    const QString exe = ComBarra(QCoreApplication::applicationDirPath());
    if (ExistePasta(exe + QStringLiteral("entrega")))
        return exe + QStringLiteral("entrega/");
    return ComBarra(QDir::cleanPath(exe + QStringLiteral("../share/zubwin/entrega")));
}

QString ArquivoEntrega(const QString& nome) {
    for (const QString& pasta : {PastaEntregaPrograma(), PastaEntregaInstalada()}) {
        if (!ExistePasta(pasta))
            continue;
        const QString achado = AchaArquivo(pasta, nome);
        if (!achado.isEmpty() && ExisteArquivo(achado))
            return achado;
    }
    return {};
}

QString TextoDeArquivo(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString t = utf8.decode(bytes);
    if (utf8.hasError())
        return DeCp1252(bytes);
    if (t.startsWith(QChar(0xFEFF)))
        t.remove(0, 1);
    return t;
}

QList<QStringList> LeTabelaEntrega(const QString& nome, const QStringList& colunas) {
    const QString caminho = ArquivoEntrega(nome);
    if (caminho.isEmpty())
        return {};
    const QStringList linhas = entrega::Linhas(TextoDeArquivo(LeArquivo(caminho)));
    QList<QStringList> r;
    bool cabecalho = true;
    for (int i = 0; i < linhas.size(); ++i) {
        const QString& l = linhas[i];
        if (l.trimmed().isEmpty() || l.trimmed().startsWith(QLatin1Char('#')))
            continue;
        QStringList campos = l.split(QLatin1Char(';'));
        for (QString& c : campos)
            c = c.trimmed();
        const QString onde = caminho + QStringLiteral(", linha %1: ").arg(i + 1);
        if (cabecalho) {
            cabecalho = false;
            if (campos.join(QLatin1Char(';')).compare(colunas.join(QLatin1Char(';')), Qt::CaseInsensitive) !=
                0)
                throw Erro(entrega::FormatoInvalido, onde + QStringLiteral("as colunas devem ser ") +
                                                         colunas.join(QLatin1Char(';')) + QLatin1Char('.'));
            continue;
        }
        if (campos.size() != colunas.size())
            throw Erro(entrega::FormatoInvalido,
                       onde +
                           QStringLiteral("%1 campos em vez de %2.").arg(campos.size()).arg(colunas.size()));
        r << campos;
    }
    return r;
}

bool CodigoCIDValido(const QString& codigo) {
    static const QRegularExpression re(QStringLiteral("^[A-Z][0-9]{2}(\\.?[0-9A-Z]{1,3})?$"));
    return codigo.size() <= 6 && re.match(codigo).hasMatch();
}

ListaCID LeListaCID(const QString& texto) {
    ListaCID r;
    QSet<QString> vistos;
    const QStringList linhas = entrega::Linhas(texto);
    bool primeira = true;
    for (int i = 0; i < linhas.size(); ++i) {
        const QString l = linhas[i].trimmed();
        if (l.isEmpty())
            continue;
        ++r.linhasLidas;
        QString codigo = l.section(QLatin1Char(';'), 0, 0).trimmed();
        if (codigo.size() >= 2 && codigo.startsWith(QLatin1Char('"')) && codigo.endsWith(QLatin1Char('"')))
            codigo = codigo.mid(1, codigo.size() - 2).trimmed();
        codigo = codigo.toUpper();
        // A heading ("CodCID;Descricao", "SUBCAT;CLASSIF;...") names its columns without digits.
        const bool cabecalho = primeira && !codigo.contains(QRegularExpression(QStringLiteral("[0-9]")));
        primeira = false;
        if (cabecalho) {
            --r.linhasLidas;
            continue;
        }
        if (!CodigoCIDValido(codigo)) {
            r.erros
                << QStringLiteral("Linha %1: \"%2\" não é um código de CID.").arg(i + 1).arg(codigo.left(20));
            continue;
        }
        if (!vistos.contains(codigo)) {
            vistos.insert(codigo);
            r.codigos << codigo;
        }
    }
    return r;
}

QString TextoCIDNaoInstalado() {
    return QStringLiteral("A tabela de CID não está instalada. Importe a lista de códigos em Ferramentas > "
                          "Importação de Tabelas > Atualiza Tabela de CID.");
}

void AvisaEntregaAusente() {
    QStringList faltam;
    for (const char* nome : {"TipoPrestador.csv", "Geral.csv", "ConfigDados.csv"})
        if (ArquivoEntrega(QString::fromLatin1(nome)).isEmpty())
            faltam << QString::fromLatin1(nome);
    if (faltam.isEmpty())
        return;
    MsgBox(QStringLiteral("Os dados entregues pela operadora não foram encontrados (") +
               faltam.join(QStringLiteral(", ")) + QStringLiteral(") nem em ") + PastaEntregaPrograma() +
               QStringLiteral(" nem em ") + PastaEntregaInstalada() +
               QStringLiteral(". O banco de configuração foi criado sem eles: sem tipos de prestador não é "
                              "possível cadastrar um prestador, e sem as listas de códigos as contas são "
                              "recusadas. Coloque os arquivos da operadora numa dessas pastas, apague ") +
               ModeloConfiguracao() + QStringLiteral(" e inicie o sistema de novo."),
           Botoes::OK, Icone::Exclamacao, QStringLiteral("Dados da operadora"));
}

void CarregaEntregaConfiguracao(ConexaoAvulsa& c) {
    for (const QStringList& t :
         LeTabelaEntrega(QStringLiteral("TipoPrestador.csv"),
                         {QStringLiteral("Codigo"), QStringLiteral("Descricao"), QStringLiteral("CGC"),
                          QStringLiteral("CPF"), QStringLiteral("TR25"), QStringLiteral("TR35"),
                          QStringLiteral("TR55"), QStringLiteral("TR75"), QStringLiteral("TR85")})) {
        Parametros p{t[0], t[1]};
        for (int i = 2; i < 9; ++i)
            p << entrega::Verdadeiro(t[i]);
        c.executa(QStringLiteral("INSERT INTO TipoPrestador (Codigo, Descricao, CGC, CPF, TR25, TR35, TR55, "
                                 "TR75, TR85) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  p);
    }
    for (const QStringList& g :
         LeTabelaEntrega(QStringLiteral("Geral.csv"),
                         {QStringLiteral("TR"), QStringLiteral("Campo"), QStringLiteral("Valor")}))
        c.executa(QStringLiteral("INSERT INTO Geral (TR, Campo, Valor) VALUES (?, ?, ?)"),
                  {g[0].toInt(), g[1], g[2].toInt()});
    for (const QStringList& d :
         LeTabelaEntrega(QStringLiteral("ConfigDados.csv"),
                         {QStringLiteral("TR"), QStringLiteral("DescrDado"), QStringLiteral("Valor"),
                          QStringLiteral("Descricao"), QStringLiteral("Flag")}))
        c.executa(QStringLiteral("INSERT INTO ConfigDados (TR, DescrDado, Valor, Descricao, Flag) "
                                 "VALUES (?, ?, ?, ?, ?)"),
                  {d[0].toInt(), d[1], d[2], d[3], entrega::Verdadeiro(d[4])});
}

void CarregaEntregaPrestador(ConexaoAvulsa& c) {
    for (const QStringList& p : LeTabelaEntrega(QStringLiteral("Preposicoes.csv"),
                                                {QStringLiteral("NmOriginal"), QStringLiteral("NmCorreto")}))
        c.executa(QStringLiteral("INSERT INTO Preposicoes (NmOriginal, NmCorreto) VALUES (?, ?)"),
                  {p[0], p[1]});
    const QString cid = ArquivoEntrega(ArquivoListaCID);
    if (cid.isEmpty())
        return;
    const ListaCID lista = LeListaCID(TextoDeArquivo(LeArquivo(cid)));
    if (!lista.erros.isEmpty())
        throw Erro(entrega::FormatoInvalido, cid + QStringLiteral(": ") + lista.erros.first());
    for (const QString& codigo : lista.codigos)
        c.executa(QStringLiteral("INSERT INTO CodCID (CodCID) VALUES (?)"), {codigo});
}

void CarregaCIDEntrega(Banco& bd) {
    const QString cid = ArquivoEntrega(ArquivoListaCID);
    if (cid.isEmpty())
        return;
    const QString tabela = QLatin1Char('"') + bd.esquema() + QStringLiteral("\".CodCID");
    if (!bd.consulta(QStringLiteral("SELECT 1 FROM ") + tabela + QStringLiteral(" LIMIT 1")).fim())
        return;
    const ListaCID lista = LeListaCID(TextoDeArquivo(LeArquivo(cid)));
    if (!lista.erros.isEmpty())
        throw Erro(entrega::FormatoInvalido, cid + QStringLiteral(": ") + lista.erros.first());
    Transacao t(bd.espaco());
    {
        Instrucao insere(bd,
                         QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (CodCID) VALUES (?)"));
        for (const QString& codigo : lista.codigos)
            insere.executa({codigo});
    }
    t.confirma();
}

void CarregaUnidadesEntrega(Banco& bd) {
    for (const QStringList& u :
         LeTabelaEntrega(QStringLiteral("UnidadeMedida.csv"),
                         {QStringLiteral("codigoUnidade"), QStringLiteral("descricaoUnidade"),
                          QStringLiteral("abreviacaoUnidade")}))
        bd.executa(QStringLiteral("INSERT INTO ") + QLatin1Char('"') + bd.esquema() +
                       QStringLiteral("\".UnidadeMedida (codigoUnidade, descricaoUnidade, abreviacaoUnidade) "
                                      "VALUES (?, ?, ?)"),
                   {u[0], u[1], u[2]});
}

} // namespace zub
