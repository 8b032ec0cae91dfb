#include "program/tables/ImportaBrasindiceTexto.h"

#include "plataforma/Dialogos.h"
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/rotinas/FuncoesTexto.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

namespace zub {

namespace {

const QString kSeparador = QStringLiteral("\",\"");
const QString kRotina = QStringLiteral("atualizaBrasindiceWindows");
const QString kSemAcesso = QStringLiteral(
    "Caminho para os arquivos do Sistema BrasIndice não existe ou você não tem permissão de acesso.");
const QString kArquivoUltimaPasta = QStringLiteral("ultimapastaBrasindice.txt");

void Aviso(const QString& texto, Icone icone = Icone::Nenhum) {
    MsgBox(texto, Botoes::OK, icone);
}

// The folder of a path, up to and including its last separator.
QString PastaDe(const QString& caminho) {
    const int i = std::max(caminho.lastIndexOf(QLatin1Char('/')), caminho.lastIndexOf(QLatin1Char('\\')));
    return caminho.left(i + 1);
}

} // namespace

CacheGrande::CacheGrande() : m_pragma(bdPrestador, "cache_size", QStringLiteral("-65536")) {}

bool CortaLinhaBrasindice(const QString& linha, LinhaBrasindice& l) {
    int pos[6];
    int de = 0;
    for (int& p : pos) {
        p = linha.indexOf(kSeparador, de);
        if (p < 0)
            return false;
        de = p + 3;
    }
    const auto campo = [&](int inicio, int fim) { return linha.mid(inicio, fim - inicio); };
    l.laboratorio = campo(std::min<int>(1, pos[0]), pos[0]);
    l.medicamento = campo(pos[1] + 3, pos[2]);
    l.nomeMedicamento = campo(pos[2] + 3, pos[3]).left(40);
    l.apresentacao = campo(pos[3] + 3, pos[4]);
    l.descricaoApresentacao = campo(pos[4] + 3, pos[5]).left(60);
    return true;
}

QString TextoNovosCodigos(qint64 novos) {
    if (novos == 0)
        return QStringLiteral("- nenhum novo código de Brasíndice");
    if (novos == 1)
        return QStringLiteral("- 1 novo código de Brasíndice");
    return QStringLiteral("-%1 novos códigos de Brasíndice").arg(novos);
}

bool ImportacaoBrasindiceTexto::importaArquivo(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        Aviso(kSemAcesso, Icone::Exclamacao);
        return false;
    }
    // Prepared once for the file; a stored key makes the insert write nothing.
    std::optional<Instrucao> medi, apre, prec;
    if (!Tenta(kRotina, [&] {
            medi.emplace(bdPrestador, QStringLiteral("INSERT OR IGNORE INTO AbaMedi VALUES (?, ?)"));
            apre.emplace(bdPrestador, QStringLiteral("INSERT OR IGNORE INTO AbaApre VALUES (?, ?)"));
            prec.emplace(bdPrestador, QStringLiteral("INSERT OR IGNORE INTO AbaPrecSol (CodLabo, CodMedi, "
                                                     "CodApre) VALUES (?, ?, ?)"));
        })) {
        m_textoFalha = QStringLiteral("Não foi possível importar os dados. \rProcesso foi cancelado.");
        return false;
    }
    bool algumaLinha = false;
    LinhaBrasindice l;
    while (!f.atEnd()) {
        QByteArray bytes = f.readLine();
        if (bytes.endsWith('\n'))
            bytes.chop(1);
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        algumaLinha = true;
        const QString linha = DeCp1252(bytes);
        if (!CortaLinhaBrasindice(linha, l)) {
            Aviso(QStringLiteral("Não foi localizado o separador de campos, o arquivo ") + caminho +
                  QStringLiteral(" não é válido. A importação do arquivo foi cancelada."));
            return false;
        }
        if (!ValidaCodigoBrasindice(l.laboratorio, l.medicamento, l.apresentacao))
            return false;
        linhaArquivo = linha;
        const QString nome = QString(l.nomeMedicamento).replace(QLatin1Char('"'), QLatin1Char('\''));
        const QString descricao =
            QString(l.descricaoApresentacao).replace(QLatin1Char('"'), QLatin1Char('\''));
        if (!Tenta(kRotina, [&] {
                // A key met before in this run is stored already: its insert would write nothing.
                if (!m_medicamentosVistos.contains(l.medicamento)) {
                    medi->executa({l.medicamento, nome});
                    m_medicamentosVistos.insert(l.medicamento);
                }
                if (!m_apresentacoesVistas.contains(l.apresentacao)) {
                    apre->executa({l.apresentacao, descricao});
                    m_apresentacoesVistas.insert(l.apresentacao);
                }
                m_novos += prec->executa({l.laboratorio, l.medicamento, l.apresentacao});
            })) {
            m_textoFalha = QStringLiteral("Não foi possível importar os dados. \rProcesso foi cancelado.");
            return false;
        }
    }
    if (!algumaLinha) {
        Aviso(QStringLiteral("O arquivo ") + caminho +
              QStringLiteral(" está vazio. A importação desse arquivo não foi efetuada."));
        return false;
    }
    return true;
}

QString ImportacaoBrasindiceTexto::executa(const QString& medicamentos, const QString& solucoes,
                                           const QString& materiais) {
    const struct {
        bool falha;
        const char* texto;
    } checagens[] = {
        {medicamentos.isEmpty(), "Selecione o arquivo de medicamentos."},
        {solucoes.isEmpty(), "Selecione o arquivo de soluções."},
        {materiais.isEmpty(), "Selecione o arquivo de materiais."},
        {medicamentos == solucoes, "O arquivo de medicamentos não pode ser o mesmo arquivo de soluções."},
        {medicamentos == materiais, "O arquivo de medicamentos não pode ser o mesmo arquivo de materiais."},
        {solucoes == materiais, "O arquivo de soluções não pode ser o mesmo arquivo de materiais."},
    };
    for (const auto& c : checagens)
        if (c.falha) {
            Aviso(QString::fromUtf8(c.texto));
            return {};
        }
    m_novos = 0;
    m_textoFalha.clear();
    m_medicamentosVistos.clear();
    m_apresentacoesVistas.clear();
    bool falhou = false;
    {
        const CacheGrande cache;
        // One transaction for the speed of the load; what each file imported before its failure
        // stays, as the per-file rule wants.
        std::optional<Transacao> t;
        if (!Tenta(kRotina, [&] { t.emplace(wsPadrao); }))
            falhou = true;
        else {
            for (const QString& arquivo : {medicamentos, solucoes, materiais})
                if (!importaArquivo(arquivo))
                    falhou = true;
            if (!Tenta(kRotina, [&] { t->confirma(); })) {
                falhou = true;
                m_novos = 0;
            }
        }
    }
    const QString final =
        falhou ? QStringLiteral("A importação não foi efetuada corretamente.")
               : QStringLiteral("A importação foi concluída com sucesso.\r\rForam importados:  \r\r") +
                     TextoNovosCodigos(m_novos);
    Aviso(final);
    const QString ultima = caminhoAplicacao + kArquivoUltimaPasta;
    if (QFileInfo::exists(ultima)) {
        QFile f(ultima);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(PastaDe(medicamentos).toUtf8() + "\r\n"); // a local path file: UTF-8
    }
    return final;
}

} // namespace zub
