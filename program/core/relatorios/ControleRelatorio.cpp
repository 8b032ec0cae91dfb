#include "program/core/relatorios/ControleRelatorio.h"

#include "plataforma/Erro.h"
#include "plataforma/Relogio.h"
#include "program/core/relatorios/RegistroLayouts.h"

namespace zub {

void ControleRelatorio::FormulasRelatorio(int i, const QString& nome, const QString& valor) {
    m_formulas.insert(i, Formula{nome.trimmed(), valor});
    m_situacao = 0;
}

bool ControleRelatorio::ehResumo() const {
    // Only the end of the name counts, so the "SL" look of the summary is a summary too.
    return m_arquivo.right(19).toUpper() == QLatin1String("RELATORIORESUMO.RPT");
}

DescricaoRelatorio ControleRelatorio::descricao() const {
    const auto modelo = ModeloDoArquivo(m_arquivo);
    if (!modelo)
        LancaErro(erros::ArquivoNaoEncontrado, QStringLiteral("modelo de relatório ") + m_arquivo);
    DescricaoRelatorio d;
    d.modelo = modelo->modelo;
    d.somenteDados = modelo->somenteDados;
    d.titulo = m_titulo;
    d.formulas = m_formulas.values();
    d.selecaoTmp = m_selecao;
    d.emissao = relogio().hoje();
    return d;
}

void ControleRelatorio::ExecutaRelatorio() {
    m_situacao = 0;
    const DescricaoRelatorio d = descricao();
    // Every report but the summary prints rows: without a source it would come out empty and
    // clean ("Nenhuma ocorrência registrada.") while the rows exist. The summary prints only the
    // named values its caller hands over.
    static const DadosMemoria semDados;
    if (!m_dados && !ehResumo())
        LancaErro(erros::ErroInterno, QStringLiteral("o relatório ") + m_titulo + QStringLiteral(" (") +
                                          m_arquivo +
                                          QStringLiteral(") não recebeu a origem dos seus dados"));
    m_documento = MontaRelatorio(d, m_dados ? *m_dados : semDados);
    m_situacao = 1;
}

} // namespace zub
