#include "program/tables/ImportaBrasindiceTexto.h"

#include "plataforma/Dialogos.h"
#include "plataforma/Texto.h"
#include "program/core/Globais.h"
#include "program/core/LeitorLinhas.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/Bancos.h"
#include "program/core/rotinas/FuncoesTexto.h"
#include "program/tables/PerguntaCodificacao.h"
#include "program/tables/TextoDos.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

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

namespace brasindice_texto {

// The first `n` characters of `campo` (counted as a QString counts them), in the file's encoding.
std::string_view Primeiros(std::string_view campo, std::size_t n, bool utf8) {
    if (!utf8)
        return campo.substr(0, n);
    std::size_t caracteres = 0;
    for (std::size_t i = 0; i < campo.size(); ++i) {
        const auto b = static_cast<unsigned char>(campo[i]);
        if ((b & 0xC0) == 0x80)
            continue; // inside a character
        caracteres += b >= 0xF0 ? 2 : 1;
        if (caracteres > n)
            return campo.substr(0, i);
    }
    return campo;
}

// The fields of a line as CortaLinhaBrasindice cuts them, in place.
struct Campos {
    std::string_view laboratorio, medicamento, nomeMedicamento, apresentacao, descricaoApresentacao;
};

std::optional<Campos> Corta(std::string_view linha, bool utf8) {
    constexpr std::string_view separador = "\",\"";
    std::size_t pos[6];
    std::size_t de = 0;
    for (std::size_t& p : pos) {
        p = linha.find(separador, de);
        if (p == std::string_view::npos)
            return std::nullopt;
        de = p + 3;
    }
    const auto campo = [&](std::size_t inicio, std::size_t fim) {
        return linha.substr(inicio, fim - inicio);
    };
    return Campos{campo(std::min<std::size_t>(1, pos[0]), pos[0]), campo(pos[1] + 3, pos[2]),
                  Primeiros(campo(pos[2] + 3, pos[3]), 40, utf8), campo(pos[3] + 3, pos[4]),
                  Primeiros(campo(pos[4] + 3, pos[5]), 60, utf8)};
}

// Codes that ValidaCodigoBrasindice surely takes: digits only, the medicine's five, the
// presentation's four characters. Anything else goes to it, for its messages.
bool CodigoValido(const Campos& c) {
    const auto digitos = [](std::string_view t) {
        return !t.empty() && std::all_of(t.begin(), t.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    };
    return digitos(c.laboratorio) && digitos(c.medicamento) && c.medicamento.size() == 5 &&
           c.apresentacao.size() == 4;
}

QString Texto(std::string_view bytes, bool utf8) {
    const QByteArrayView v(bytes.data(), qsizetype(bytes.size()));
    return utf8 ? TextoDeUtf8(v) : DeCp1252(v.toByteArray());
}

// A name as stored: its double quotes become single ones.
void SemAspas(std::string_view campo, std::string& destino) {
    destino.assign(campo);
    std::replace(destino.begin(), destino.end(), '"', '\'');
}

} // namespace brasindice_texto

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

QString ImportacaoBrasindiceTexto::titulo() {
    return QStringLiteral("Atualização do BrasIndice");
}

bool ImportacaoBrasindiceTexto::importaArquivo(const QString& caminho) {
    if (const QFileInfo info(caminho); !info.exists() || !info.isReadable()) {
        Aviso(kSemAcesso, Icone::Exclamacao);
        return false;
    }
    try {
        // Of an undecided file only a reading without junk is offered.
        // DOS text taken for Windows-1252 is refused, never stored changed: the fields stored
        // of all the lines weighed together, each alone.
        LeitorLinhas leitor(
            caminho, PerguntaCodificacao(titulo()),
            [](const QString& linha) { return leitor_linhas::LixoNoTexto(linha, false); }, {},
            texto_dos::PesoDasLinhas([](QByteArrayView l, std::vector<QByteArrayView>& campos) {
                const std::optional<brasindice_texto::Campos> c =
                    brasindice_texto::Corta(std::string_view(l.data(), std::size_t(l.size())), false);
                if (!c) {
                    campos.push_back(l);
                    return;
                }
                const auto v = [](std::string_view s) {
                    return QByteArrayView(s.data(), qsizetype(s.size()));
                };
                campos.insert(campos.end(), {v(c->laboratorio), v(c->medicamento), v(c->nomeMedicamento),
                                             v(c->apresentacao), v(c->descricaoApresentacao)});
            }));
        // A code or a name holding junk is refused as the other imports refuse it.
        leitor.recusaLixo({});
        return importaLinhas(leitor);
    } catch (const Erro& e) {
        // The user chose not to import the file: nothing is wrong with it.
        // Told once, under the window's title as the question was, and no error; the run ends.
        if (e.numero() == LeitorLinhas::Cancelado) {
            m_textoCancelada = TextoImportacaoCancelada(caminho);
            MsgBox(m_textoCancelada, Botoes::OK, Icone::Informacao, titulo());
            m_cancelada = true;
            return false;
        }
        // The reader's refusal (a folder, a FIFO, a file in UTF-16 or in two encodings, a line
        // holding junk...) names the file and says what is wrong; the run is then undone, as after a
        // bad line.
        if (e.numero() != LeitorLinhas::Recusado)
            throw;
        Aviso(e.descricao() + QStringLiteral(" A importação do arquivo foi cancelada."), Icone::Exclamacao);
        return false;
    }
}

bool ImportacaoBrasindiceTexto::importaLinhas(LeitorLinhas& leitor) {
    const QString& caminho = leitor.caminho();
    const bool utf8 = leitor.utf8();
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
    std::string nome, descricao, validada;
    bool temValidada = false;
    // The error window shows the line being imported; made text only when it is needed.
    const auto mostraLinha = [&] {
        if (temValidada)
            linhaArquivo = brasindice_texto::Texto(validada, utf8);
    };
    const auto comLinha = [&](const Erro&) {
        mostraLinha();
        return false;
    };
    // The fields are stored as the file's bytes, in its encoding.
    const auto grava = [&](const brasindice_texto::Campos& l, auto texto) {
        // A key met before in this run is stored already: its insert would write nothing.
        const std::string medicamento(l.medicamento), apresentacao(l.apresentacao);
        if (!m_medicamentosVistos.contains(medicamento)) {
            brasindice_texto::SemAspas(l.nomeMedicamento, nome);
            medi->executaCom(std::tuple{texto(l.medicamento), texto(nome)});
            m_medicamentosVistos.insert(medicamento);
        }
        if (!m_apresentacoesVistas.contains(apresentacao)) {
            brasindice_texto::SemAspas(l.descricaoApresentacao, descricao);
            apre->executaCom(std::tuple{texto(l.apresentacao), texto(descricao)});
            m_apresentacoesVistas.insert(apresentacao);
        }
        m_novos +=
            prec->executaCom(std::tuple{texto(l.laboratorio), texto(l.medicamento), texto(l.apresentacao)});
    };
    QByteArrayView linha;
    while (leitor.proximaBruta(linha)) {
        const std::string_view bytes(linha.data(), std::size_t(linha.size()));
        algumaLinha = true;
        const std::optional<brasindice_texto::Campos> l = brasindice_texto::Corta(bytes, utf8);
        if (!l) {
            mostraLinha();
            Aviso(QStringLiteral("Não foi localizado o separador de campos, o arquivo ") + caminho +
                  QStringLiteral(" não é válido. A importação do arquivo foi cancelada."));
            return false;
        }
        if (!brasindice_texto::CodigoValido(*l) &&
            !ValidaCodigoBrasindice(brasindice_texto::Texto(l->laboratorio, utf8),
                                    brasindice_texto::Texto(l->medicamento, utf8),
                                    brasindice_texto::Texto(l->apresentacao, utf8))) {
            mostraLinha();
            return false;
        }
        validada.assign(bytes);
        temValidada = true;
        if (!Tenta(
                kRotina,
                [&] {
                    if (utf8)
                        grava(*l, [](std::string_view b) { return TextoUtf8{b}; });
                    else
                        grava(*l, [](std::string_view b) { return TextoCp1252{b}; });
                },
                comLinha)) {
            m_textoFalha = QStringLiteral("Não foi possível importar os dados. \rProcesso foi cancelado.");
            return false;
        }
    }
    mostraLinha();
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
    m_cancelada = false;
    m_textoFalha.clear();
    m_medicamentosVistos.clear();
    m_apresentacoesVistas.clear();
    bool falhou = false;
    {
        const CacheGrande cache;
        // One transaction, all or nothing: a failed file does not stop the next one (each tells
        // its own refusal), but any failure undoes the whole run.
        std::optional<Transacao> t;
        if (!Tenta(kRotina, [&] { t.emplace(wsPadrao); }))
            falhou = true;
        else {
            for (const QString& arquivo : {medicamentos, solucoes, materiais})
                if (!m_cancelada && !importaArquivo(arquivo))
                    falhou = true;
            if (falhou)
                Tenta(kRotina, [&] { t->desfaz(); });
            else if (!Tenta(kRotina, [&] { t->confirma(); }))
                falhou = true;
        }
        if (falhou)
            m_novos = 0;
    }
    // A "Cancelar" was told by its own box: one box for one choice.
    const QString final =
        m_cancelada ? m_textoCancelada
        : falhou    ? QStringLiteral("A importação não foi efetuada corretamente.")
                 : QStringLiteral("A importação foi concluída com sucesso.\r\rForam importados:  \r\r") +
                       TextoNovosCodigos(m_novos);
    if (!m_cancelada)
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
