/*
 * Builds the printed error sheet as a list of lines, each with a left margin in centimetres, a
 * font size, a bold flag and its text. LinhasFolhaErro lays the sheet out top to bottom: the
 * heading, the error's form, routine and code, then four labelled text blocks cut by BlocoFolha.
 * Twenty blank lines follow, then two foot lines at 11 cm. TelefoneSuporte supplies the number for
 * the foot.
 */
#include "program/shell/FolhaErro.h"

#include "plataforma/Configuracoes.h"

namespace zub {

QStringList BlocoFolha(const QString& texto) {
    QStringList linhas;
    // Text that is empty or only blanks gives no lines at all, not even the closing blank piece.
    if (texto.trimmed().isEmpty())
        return linhas;
    const QString margem(25, QLatin1Char(' '));
    // A 130-character text gives pieces at 0, 60 and 120 (10 characters), then an empty piece at
    // 180, which is appended and ends the loop: four lines. A piece made only of blanks in
    // mid-text ends the block early.
    for (qsizetype pos = 0;; pos += 60) {
        const QString pedaco = texto.mid(pos, 60);
        linhas.append(margem + pedaco + QLatin1Char('_'));
        if (pedaco.trimmed().isEmpty())
            break;
    }
    return linhas;
}

QList<LinhaFolha> LinhasFolhaErro(const DadosErro& d, const QString& data, const QString& telefone) {
    QList<LinhaFolha> l;
    // Lines default to a 1.5 cm margin; only the foot passes another one.
    auto linha = [&](int tam, bool negrito, const QString& t, double x = 1.5) {
        l.append({x, tam, negrito, t});
    };
    auto vazias = [&](int tam, int n) {
        for (int i = 0; i < n; ++i)
            linha(tam, false, {});
    };
    auto bloco = [&](const QString& rotulo, const QString& texto) {
        linha(10, false, rotulo);
        vazias(10, 1);
        for (const QString& b : BlocoFolha(texto))
            linha(10, false, b);
    };
    linha(24, true, QStringLiteral("Módulo de Segurança"));
    linha(16, true, QStringLiteral("Sistema: ZUB"));
    linha(12, false, QStringLiteral("Data: ") + data);
    vazias(12, 2);
    linha(10, false, QStringLiteral("Nome do Form: ") + d.form);
    linha(10, false, QStringLiteral("Nome da Rotina: ") + d.rotina);
    linha(10, false, QStringLiteral("Código do Erro: ") + d.codigo);
    vazias(10, 2);
    bloco(QStringLiteral("Descrição: "), d.descricao);
    vazias(10, 2);
    bloco(QStringLiteral("SQL: "), d.sql);
    vazias(10, 1);
    bloco(QStringLiteral("Linha arquivo: "), d.linha);
    vazias(10, 1);
    bloco(QStringLiteral("Campo arquivo: "), d.campo);
    vazias(10, 20);
    linha(8, false, QStringLiteral("CALDREV"), 11.0);
    linha(8, false, QStringLiteral("Atendimento ao Sistema ZubWin: ") + telefone, 11.0);
    return l;
}

QString TelefoneSuporte() {
    auto cfg = AbreConfiguracoes();
    // When the key is missing, the foot shows the fallback text instead of a number.
    return cfg->value(QStringLiteral("Suporte/Telefone"), QStringLiteral("(telefone não configurado)"))
        .toString();
}

} // namespace zub
