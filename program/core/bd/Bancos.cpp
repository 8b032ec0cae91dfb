#include "program/core/bd/Bancos.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Dialogos.h"
#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "program/core/LugarBancoPrestador.h"
#include "program/core/Nubrixel.h"
#include "program/core/TrataErro.h"
#include "program/core/bd/ArquivosBanco.h"
#include "program/core/bd/Atualizacoes.h"
#include "program/core/bd/Entrega.h"
#include "program/core/bd/Esquema.h"
#include "program/core/bd/ServicosAbertura.h"
#include "program/core/bd/ValidacaoInicio.h"
#include "program/core/bd/Versao.h"

#include <QFileInfo>
#include <cmath>
#include <optional>

namespace zub {

// The workspace first: the two databases below refer to it.
Espaco wsPadrao;
Banco bdCustomiza(wsPadrao, QStringLiteral("main"));
Banco bdPrestador(wsPadrao, QStringLiteral("prestador"));

int lNumeroPrestador = 0;
QString sNomePrestador;
int iTipoPrestador = 0;
QString sCGCPrestador;
QString sRespInfoPrestador;
QString sEnderecoPrestador;
QString sTelefonePrestador;
QString sCidadePrestador;
QString sCodigoNubrixel;
QString sCodigoNubrixelGravado;
QString sSenhaNubrixel;
int iTipoRelat = 0;
bool bFormataNome = false;
QStringList colPreposicoes;
QString arquivoReanaliseXML;
QString arquivoAuditoriaXML;

namespace {

const QString kRotina = QStringLiteral("AbreBD");
const QString kTituloSelecao = QStringLiteral("Seleção de Banco de Dados");

// The published CNPJ check digits (weights 5 to 2 and 9 to 2, then 6 to 2 and 9 to 2).
bool CNPJValido(const QString& d) {
    if (d.size() != 14)
        return false;
    auto digito = [&](int n) {
        int soma = 0, peso = n - 7;
        for (int i = 0; i < n; ++i) {
            soma += d[i].digitValue() * peso;
            peso = peso == 2 ? 9 : peso - 1;
        }
        const int r = soma % 11;
        return r < 2 ? 0 : 11 - r;
    };
    return digito(12) == d[12].digitValue() && digito(13) == d[13].digitValue();
}

// The provider's CPF or CNPJ as digits: 14 for a valid CNPJ, else 11 (the number as stored
// gives them without its leading zeros).
QString DigitosCPFCGC(double valor) {
    const qint64 n = std::llround(std::fabs(valor));
    if (n == 0)
        return {};
    const QString t = QString::number(n);
    const QString cnpj = t.rightJustified(14, QLatin1Char('0'));
    return CNPJValido(cnpj) ? cnpj : t.rightJustified(11, QLatin1Char('0'));
}

QString Dois(int v) {
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// The last validation made while a ValidacaoUnicaNoInicio lives: the provider (user code and
// password) and what its validation left. Only the last one: the password ticket that the
// transfers use is that of the last validation.
struct ValidacaoFeita {
    QString codigo, senha;
    bool valido = false;
    QString ticket;
};
struct ValidacoesDoInicio {
    int escopos = 0;
    std::optional<ValidacaoFeita> ultima;
};
ValidacoesDoInicio& validacoesDoInicio() {
    static ValidacoesDoInicio v;
    return v;
}

// The outcome of this provider's validation put back, when it was the last one made meanwhile.
bool RetomaValidacaoDoInicio() {
    const ValidacoesDoInicio& v = validacoesDoInicio();
    if (v.escopos == 0 || !v.ultima || v.ultima->codigo != sCodigoNubrixel ||
        v.ultima->senha != sSenhaNubrixel)
        return false;
    bUsuarioNubrixelValido = v.ultima->valido;
    sTicketRequisicao = v.ultima->ticket;
    return true;
}

void GuardaValidacaoDoInicio() {
    ValidacoesDoInicio& v = validacoesDoInicio();
    if (v.escopos > 0)
        v.ultima = ValidacaoFeita{sCodigoNubrixel, sSenhaNubrixel, bUsuarioNubrixelValido, sTicketRequisicao};
}

// One opening of the databases, step by step. Each step that fails is answered by its error
// number: the expected ones with their messages, a damaged file with the offer of one
// repair, the rest through the error window, where "Repetir" runs the same step again.
class Abertura {
public:
    explicit Abertura(bool reparoPermitido) : m_reparoPermitido(reparoPermitido) {}

    bool executa();
    bool pedeReparo() const { return m_pedeReparo; }
    const QString& arquivoDanificado() const { return m_danificado; }

private:
    template <class F> bool passo(const QString& arquivo, F&& f);
    // Between the upgrades: the words, the provider's row and its user code.
    bool lePrestador(const QString& prov);
    // The errors of the opening that have a message of their own; false for the others.
    bool trataAntes(const QString& arquivo, const Erro& e);

    bool m_reparoPermitido;
    bool m_pedeReparo = false;
    QString m_danificado;
};

template <class F> bool Abertura::passo(const QString& arquivo, F&& f) {
    // A step that ended the program (another copy holds the library's lock) stops the opening
    // where it stands: the databases are closed and nothing more may be shown.
    const bool encerrado = EncerramentoPedido();
    return Tenta(kRotina, std::forward<F>(f), [&](const Erro& e) { return trataAntes(arquivo, e); }) &&
           (encerrado || !EncerramentoPedido());
}

bool Abertura::trataAntes(const QString& arquivo, const Erro& e) {
    QString mensagem;
    switch (e.numero()) {
    case erros::BancoDanificado:
        if (!m_reparoPermitido)
            return false;
        if (MsgBox(QStringLiteral("O arquivo de banco de dados está corrompido. Deseja repará-lo?"),
                   Botoes::SimNao, Icone::Pergunta) == Resposta::Sim) {
            m_pedeReparo = true;
            m_danificado = arquivo;
        }
        return true;
    case erros::BancoNaoEncontrado:
        mensagem = QStringLiteral("O arquivo do Banco de Dados não foi encontrado.");
        break;
    case erros::BancoNaoAbre:
    case erros::BancoExclusivo:
        mensagem = QStringLiteral(
            "Não foi possível abrir o Banco de Dados, porque já está aberto em modo exclusivo.");
        break;
    case erros::TabelaInexistente:
        mensagem = QStringLiteral("Uma ou mais tabelas não existem no banco de dados selecionado.");
        break;
    default:
        return false;
    }
    MsgBox(mensagem, Botoes::OK, Icone::Exclamacao, kTituloSelecao);
    return true;
}

bool Abertura::executa() {
    const QString& cfg = caminhoBD;
    if (!passo(cfg, [] { FechaBancos(); }) || !passo(cfg, [&] { bdCustomiza.abre(caminhoBD); }))
        return false;

    // The provider whose row is marked current; with rows but none marked, no provider
    // database is opened (never the one of an earlier call).
    if (!passo(cfg, [&] {
            iQtdPrestadores = 0;
            QString numero;
            bool achou = false;
            for (const Linha& l : bdCustomiza.instantaneo(QStringLiteral("SELECT * FROM Prestadores"))) {
                ++iQtdPrestadores;
                if (l.booleano("Atual", false)) {
                    numero = l.texto("Numero", QString()).trimmed();
                    achou = true;
                }
            }
            if (iQtdPrestadores > 0 && !achou) {
                caminhoBDPrestador.clear();
                return;
            }
            if (!achou)
                return;
            // The folder name comes from the database: it must stay a folder of the data folder.
            caminhoBDPrestador = ArquivoLidoNaPasta(PastaPrestador(numero));
        }))
        return false;
    if (iQtdPrestadores == 0)
        return false;

    const QString& prov = caminhoBDPrestador;
    if (!passo(prov, [&] { bdPrestador.abre(caminhoBDPrestador); }))
        return false;

    // The version: a database without one, or newer than the program, is refused.
    std::optional<qint64> versao;
    if (!passo(prov, [&] {
            Consulta c = bdPrestador.consulta(QStringLiteral("SELECT Numero FROM Versao"));
            versao = c.fim() ? std::nullopt : std::optional<qint64>(c.inteiro("Numero"));
            c.fecha();
        }))
        return false;
    if (!versao) {
        bdPrestador.fecha();
        MsgBox(QStringLiteral(
                   "Banco de dados não pode ser aberto, pois não encontrou a identificação de versão."),
               Botoes::OK, Icone::Exclamacao);
        return false;
    }
    if (*versao > NumeroVersao(versaoPrograma())) {
        bdPrestador.fecha();
        MsgBox(QStringLiteral("O Banco de Dados corresponde à versão ") + TextoVersaoBanco(*versao) +
                   QStringLiteral(" do Zub Windows. ") +
                   QStringLiteral("A versão instalada atualmente em seu computador é a ") +
                   TextoVersao(versaoPrograma()) + QStringLiteral(". ") +
                   QStringLiteral("Para utilizar este Banco de Dados, atualize a versão do sistema."),
               Botoes::OK, Icone::Exclamacao);
        return false;
    }

    RoteiroAtualizacoes roteiro;
    roteiro.executa = [&](const std::function<void()>& f) { return passo(prov, f); };
    roteiro.entre = [&](EntreAtualizacoes ponto) {
        switch (ponto) {
        case EntreAtualizacoes::LeituraDoPrestador:
            return lePrestador(prov);
        case EntreAtualizacoes::TrocaDeDocumentos:
            // A provider never inherits the sign-in of the one opened before.
            bUsuarioNubrixelValido = false;
            sTicketRequisicao.clear();
            if (!RetomaValidacaoDoInicio()) {
                if (!passo(prov, [] { servicosAbertura().RegistraParametrosNubrixel(); }) ||
                    !passo(prov, [] { servicosAbertura().ValidaPrestadorNubrixel(); }))
                    return false;
                GuardaValidacaoDoInicio();
            }
            arquivoReanaliseXML = caminhoAplicacao + QStringLiteral("reanalisexml.txt");
            return true;
        case EntreAtualizacoes::ListasEntregues:
            if (!passo(prov, [] { CarregaCIDEntrega(bdPrestador); }))
                return false;
            arquivoAuditoriaXML = caminhoAplicacao + QStringLiteral("auditoriaxml.txt");
            return true;
        }
        return false;
    };
    return AtualizaBancoPrestador(bdPrestador, roteiro);
}

bool Abertura::lePrestador(const QString& prov) {
    bFormataNome = true;
    if (!passo(prov, CarregaPreposicoes))
        return false;
    // The current provider.
    std::optional<Consulta> prestador;
    if (!passo(prov, [&] {
            prestador.emplace(bdPrestador.instantaneo(QStringLiteral("SELECT * FROM Prestador")));
        }))
        return false;
    if (!prestador->fim()) {
        const Linha& l = *prestador;
        if (!passo(prov, [&] {
                lNumeroPrestador = int(l.inteiro("Numero"));
                sNomePrestador = l.texto("Nome");
                iTipoPrestador = int(l.inteiro("Tipo"));
                sRespInfoPrestador = l.texto("RespInfo", QString());
                sEnderecoPrestador = l.texto("Endereco", QString());
                sTelefonePrestador = l.texto("Telefone", QString());
                sCidadePrestador = l.texto("Cidade", QString());
                sCGCPrestador = DigitosCPFCGC(l.real("CGC"));
                sCodigoNubrixel = l.texto("codigoNubrixel", QString());
                sCodigoNubrixelGravado = sCodigoNubrixel;
                sSenhaNubrixel = l.texto("senhaNubrixel", QString());
            }))
            return false;
        if (!passo(prov, [] {
                servicosAbertura().gravaStringXML(caminhoNubrixel + nomeArquivoParametros,
                                                  QStringLiteral("Controle"), sSenhaNubrixel);
            }))
            return false;
        if (!passo(prov, [&] { iTipoRelat = int(l.inteiro("TipoRelat")); }) ||
            !passo(prov, [] { servicosAbertura().ControlaAcessoPastas(iTipoPrestador); }))
            return false;
    } else {
        iTipoRelat = 0;
        if (!passo(prov, [] { servicosAbertura().ControlaAcessoPastas(-1); }))
            return false;
    }
    prestador->fecha();

    // The default user code of the document exchange; it is not stored.
    if (sCodigoNubrixel.isEmpty())
        sCodigoNubrixel = Dois(iTipoPrestador) +
                          QStringLiteral("%1").arg(lNumeroPrestador, 6, 10, QLatin1Char('0')) +
                          QStringLiteral("0001");

    if (!passo(prov, [] { servicosAbertura().pastasNubrixel(); }) ||
        !passo(prov, [] { criaConfiguracaoLaudosOnline(); }))
        return false;

    // A user code typed into the client's parameter file is taken into the provider's row.
    if (sCodigoNubrixelGravado.isEmpty()) {
        QString codigo;
        if (!passo(prov, [&] {
                codigo = servicosAbertura().pegaStringXML(arquivoParametrosNubrixel,
                                                          QStringLiteral("CodUsuario"), 0, 0);
            }))
            return false;
        codigo = codigo.trimmed();
        if (!codigo.isEmpty() && codigo != NaoEncontradoXML &&
            codigo.left(10).toUpper() != QLatin1String("XXXXXXXXXX")) {
            if (!passo(prov, [&] {
                    bdPrestador.executa(QStringLiteral("UPDATE Prestador SET codigoNubrixel = ?"), {codigo});
                }))
                return false;
            sCodigoNubrixel = codigo;
        }
    }
    return true;
}

} // namespace

QString PastaDadosBD() {
    return ComBarra(QFileInfo(caminhoBD).absolutePath());
}

QString PastaPrestador(const QString& numero) {
    const QString n = numero.trimmed();
    if (n.isEmpty() || n.contains(QLatin1Char('/')) || n.contains(QLatin1Char('\\')) ||
        n == QLatin1String(".") || n == QLatin1String(".."))
        throw Erro(erros::NomeArquivoInvalido,
                   TextoErroPadrao(erros::NomeArquivoInvalido) + QStringLiteral(": Cod") + n);
    return PastaDadosBD() + PastaDoNumero(n) + QLatin1Char('/');
}

bool AbreBD() {
    if (caminhoBD.isEmpty())
        return false;
    bool reparoPermitido = true;
    for (;;) {
        Abertura a(reparoPermitido);
        const bool ok = a.executa();
        if (!ok)
            bdPrestador.fecha(); // a refused provider database is never left open
        if (!a.pedeReparo())
            return ok;
        // One repair per call: the damaged file alone, with both databases closed, through
        // a checked copy; then the opening starts again.
        reparoPermitido = false;
        FechaBancos();
        const QString arquivo = a.arquivoDanificado();
        if (!Tenta(kRotina, [&] { ReparaBanco(arquivo); }))
            return false;
    }
}

ValidacaoUnicaNoInicio::ValidacaoUnicaNoInicio() {
    ++validacoesDoInicio().escopos;
}

ValidacaoUnicaNoInicio::~ValidacaoUnicaNoInicio() {
    ValidacoesDoInicio& v = validacoesDoInicio();
    if (--v.escopos == 0)
        v.ultima.reset();
}

void FechaBancos() {
    bdPrestador.fecha();
    bdCustomiza.fecha();
    wsPadrao.fecha();
}

QStringList LePreposicoes(Banco& bd) {
    QStringList r;
    for (const Linha& l : bd.instantaneo(QStringLiteral("SELECT * FROM Preposicoes")))
        r << l.texto("NmOriginal") << l.texto("NmCorreto");
    return r;
}

void CarregaPreposicoes() {
    colPreposicoes.clear();
    colPreposicoes = LePreposicoes();
}

QString TextoCadastrarPrestador() {
    return QStringLiteral("É necessário cadastrar um prestador de serviços.") + QStringLiteral("\r\n") +
           QStringLiteral("Deseja cadastrar agora?") + QStringLiteral("\r\n") +
           QStringLiteral("Para selecionar outro Banco de Dados pressione Não, ") +
           QStringLiteral("para sair do sistema pressione Cancelar.");
}

bool AbreBancosInicio(const AcoesPrestador& acoes) {
    // A new installation gets its empty databases before anything looks for them.
    if (!caminhoAplicacao.isEmpty())
        Tenta(QStringLiteral("CriaBancosIniciais"), [] { CriaBancosIniciais(); });

    if (ExisteGerenciador()) {
        const bool encerrado = EncerramentoPedido();
        if (!AbreBD())
            iQtdPrestadores = 0;
        // The opening ended the program (another copy is running): it ends, asking nothing.
        if (!encerrado && EncerramentoPedido())
            return true;
    } else {
        caminhoBD.clear();
        caminhoBDPrestador.clear();
    }
    if (iQtdPrestadores != 0)
        return false;

    const Resposta r = MsgBox(TextoCadastrarPrestador(), Botoes::SimNaoCancelar, Icone::Exclamacao,
                              TituloControlePrestadores);
    if (r == Resposta::Sim) {
        if (acoes.cadastraPrestador)
            acoes.cadastraPrestador();
        else
            MsgBox(QStringLiteral(
                       "O cadastro de prestadores ainda não está disponível nesta versão do sistema."),
                   Botoes::OK, Icone::Informacao, TituloControlePrestadores);
        return false;
    }
    if (r == Resposta::Nao) {
        if (acoes.escolheBanco)
            acoes.escolheBanco();
        else
            MsgBox(
                QStringLiteral(
                    "A escolha de outro Banco de Dados ainda não está disponível nesta versão do sistema."),
                Botoes::OK, Icone::Informacao, TituloControlePrestadores);
        if (iQtdPrestadores == 0) {
            MsgBox(QStringLiteral("Não existem prestadores cadastrados. O sistema será encerrado."),
                   Botoes::OK, Icone::Critico, TituloControlePrestadores);
            return true;
        }
        return false;
    }
    return true;
}

void ReiniciaBancos() {
    FechaBancos();
    lNumeroPrestador = 0;
    iTipoPrestador = 0;
    iTipoRelat = 0;
    for (QString* s : {&sNomePrestador, &sCGCPrestador, &sRespInfoPrestador, &sEnderecoPrestador,
                       &sTelefonePrestador, &sCidadePrestador, &sCodigoNubrixel, &sCodigoNubrixelGravado,
                       &sSenhaNubrixel, &arquivoReanaliseXML, &arquivoAuditoriaXML})
        s->clear();
    colPreposicoes.clear();
    bFormataNome = false;
}

} // namespace zub
