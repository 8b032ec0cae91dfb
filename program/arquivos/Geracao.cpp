#include "program/arquivos/Geracao.h"

#include "plataforma/Arquivos.h"
#include "plataforma/Erro.h"
#include "program/core/progresso/Progresso.h"

#include <QFile>
#include <QFileInfo>

namespace zub {

ResultadoCritica TrabalhoDisco::Critica(QString& caminho) {
    m_resultado = ResultadoCritica{};
    m_resultado = critica(caminho, !progresso().bSomenteCritica);
    return m_resultado;
}

int EscolheAno(const QStringList& anos, bool pastaComItens, const QString& anoDaPasta, int anoAtual) {
    if (anos.isEmpty())
        return -1;
    if (!pastaComItens) {
        const int i = int(anos.indexOf(QString::number(anoAtual)));
        return i < 0 ? 0 : i;
    }
    return int(anos.indexOf(anoDaPasta.trimmed()));
}

std::optional<FalhaDestino> TestaDestino(const QString& caminho) {
    const QString unidade = QStringLiteral("Unidade Destino");
    const QFileInfo pasta(QFileInfo(caminho).absolutePath());
    // Creating the file in a folder that is not there fails as "path not found" (76).
    if (!pasta.exists())
        return FalhaDestino{
            QStringLiteral("Caminho selecionado não existe ou você não tem direito de acesso."), unidade};
    if (!pasta.isDir())
        return FalhaDestino{QStringLiteral("A pasta selecionada não está disponível."),
                            QStringLiteral("Erro")};
    // The file is written beside its name and renamed over it: the folder must take a new
    // file, and an existing file is tested without emptying it (a run that fails keeps it).
    const auto protegidos = [&] {
        return FalhaDestino{QStringLiteral("A unidade ou o arquivo destino estão protegidos. \r"
                                           "Verifique sua permissão de acesso."),
                            unidade};
    };
    if (QFileInfo(caminho).isDir())
        return protegidos();
    QFile f(caminho);
    if (f.exists() && !f.open(QIODevice::WriteOnly | QIODevice::Append))
        return protegidos();
    f.close();
    try {
        EscritaAtomica teste(caminho, 0600);
        teste.abandona();
    } catch (const Erro& e) {
        if (e.numero() == erros::AcessoNegado || !pasta.isWritable())
            return protegidos();
        return FalhaDestino{QStringLiteral("A unidade destino selecionada não está disponível."), unidade};
    }
    return std::nullopt;
}

} // namespace zub
