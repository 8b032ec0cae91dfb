/*
 * Text helpers shared by forms and file checks. PegaString runs inside Tenta, so an error it
 * raises goes to the error window under its name and the value stays empty. ValidaCaracteres and
 * ValidaCodigoBrasindice report a refusal through MsgBox before answering false.
 * ValidaTeclaNumerica reads numbers with EhNumero under the given regional settings and may edit
 * the box itself on a paste, and TrocaCaracteresInvalidos changes its argument in place.
 */
#include "program/core/rotinas/FuncoesTexto.h"

#include "plataforma/Dialogos.h"
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"
#include "program/core/TrataErro.h"
#include "program/core/rotinas/FuncoesNumeros.h"

namespace zub {

QString PegaString(int n, const QString& sTexto) {
    QString valor;
    Tenta(QStringLiteral("PegaString"), [&] {
        QChar sep;
        // Character 128 wins over the comma whenever the text holds one, so commas inside values
        // are then kept.
        if (sTexto.contains(Chr128()))
            sep = Chr128();
        else if (sTexto.contains(QLatin1Char(',')))
            sep = QLatin1Char(',');
        if (sTexto.isEmpty()) {
            valor.clear();
            return;
        }
        // With no separator the whole text is value 1 and every other position is empty.
        if (sep.isNull()) {
            valor = n == 1 ? sTexto : QString();
            return;
        }
        if (n == 1) {
            valor = sTexto.left(sTexto.indexOf(sep));
            return;
        }
        if (n < 1)
            LancaErro(erros::ArgumentoInvalido, QStringLiteral("posição %1").arg(n));
        // Value n starts after separator n-1 and ends at separator n: in "a,b,c" with n = 2 it
        // starts at index 2 and stops at the comma at 3, giving "b".
        int contagem = 0;
        qsizetype inicio = 0;
        for (qsizetype i = 0; i < sTexto.size(); ++i) {
            if (sTexto.at(i) != sep)
                continue;
            ++contagem;
            if (contagem == n - 1) {
                inicio = i + 1;
            } else if (contagem == n) {
                valor = sTexto.mid(inicio, i - inicio);
                return;
            }
        }
        // When the loop ends, n = 3 on "a,b,c" takes the tail "c"; n = 4 finds fewer than 3
        // separators and gives the empty text.
        valor = contagem < n - 1 ? QString() : sTexto.mid(inicio);
    });
    return valor;
}

int ValidaTeclaNumerica(CaixaNumerica& caixa, int iTecla, bool& bDecimais, int& iMaximo,
                        const QString& sAreaTransferencia, const Regional& r) {
    const QChar d = r.decimal;
    const QChar t = r.milhar;
    // Once the text holds the decimal symbol no other separator may follow. (With the
    // Brazilian settings this is the ","; with a decimal point it is
    // the point, so "1.5." cannot be typed.)
    if (caixa.texto.contains(d))
        bDecimais = false;

    // The thousands symbol passes at most once, and only while bDecimais is true.
    if (iTecla == t.unicode())
        return bDecimais && !caixa.texto.contains(t) ? iTecla : 0;
    if (iTecla == d.unicode())
        return bDecimais ? iTecla : 0;
    switch (iTecla) {
    case tecla::Backspace:
    case tecla::CtrlC:
    case tecla::CtrlX:
    case tecla::CtrlZ:
        return iTecla;
    default:
        break;
    }
    // At the maximum length a digit passes only when there is a selection for it to replace.
    if (iTecla >= '0' && iTecla <= '9') {
        if (iMaximo == 0 || caixa.texto.size() != iMaximo)
            return iTecla;
        return caixa.selTamanho > 0 ? iTecla : 0;
    }
    if (iTecla == tecla::CtrlV) {
        const QString& clip = sAreaTransferencia;
        // Three tests: the clipboard is a number, it brings no decimal symbol unless decimals are
        // allowed, and the box text followed by it still reads as a number.
        if (EhNumero(clip, r) && (!clip.contains(d) || bDecimais) && EhNumero(caixa.texto + clip, r)) {
            bool cola = true;
            QString colar = clip;
            if (iMaximo != 0) {
                // The room is the maximum less the text length plus the selected length: maximum
                // 5, text "123" and one character selected give 3, so "4567" pastes as "456"; no
                // room means no paste.
                iMaximo = static_cast<int>(iMaximo - caixa.texto.size() + caixa.selTamanho);
                cola = iMaximo > 0;
                colar = clip.left(iMaximo);
            }
            if (cola) {
                caixa.texto.replace(caixa.selInicio, caixa.selTamanho, colar);
                caixa.selInicio += static_cast<int>(colar.size());
                caixa.selTamanho = 0;
            }
        }
        // The paste is done here, so the key itself is always dropped.
        return 0;
    }
    return 0;
}

int ValidaTeclaNumerica(CaixaNumerica& caixa, int iTecla, bool& bDecimais, const QString& sAreaTransferencia,
                        const Regional& r) {
    // A local zero means no maximum and keeps the room figure from reaching the caller.
    int semMaximo = 0;
    return ValidaTeclaNumerica(caixa, iTecla, bDecimais, semMaximo, sAreaTransferencia, r);
}

bool ValidaCaracteres(const QString& sTexto, QString& sCampo, const QString& sRotulo) {
    if (!sTexto.contains(QLatin1Char('|')) && !sTexto.contains(QLatin1Char('\'')))
        return true;
    // The name is built only when none was given; a label "&Nome:" yields "Nome ".
    if (sCampo.isEmpty() && !sRotulo.isEmpty())
        sCampo = RemoveCaracteres(sRotulo, QStringLiteral("&:")) + QLatin1Char(' ');
    // The trailing blank separates the name from "não" in the message.
    if (!sCampo.endsWith(QLatin1Char(' ')))
        sCampo += QLatin1Char(' ');
    MsgBox(QStringLiteral("O campo ") + sCampo + QStringLiteral("não pode conter os caracteres | ou '"),
           Botoes::OK, Icone::Exclamacao, QStringLiteral("Caracteres Inválidos"));
    return false;
}

QString TrocaCaracteresInvalidos(QString& sTexto) {
    if (sTexto.isEmpty())
        return QStringLiteral(" ");
    for (qsizetype i = 0; i < sTexto.size(); ++i) {
        const QChar c = sTexto.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('|'))
            sTexto[i] = QLatin1Char(' ');
    }
    return sTexto;
}

QString RemoveCaracteres(const QString& sTexto, const QString& sCaracteres) {
    QString s;
    s.reserve(sTexto.size());
    for (QChar c : sTexto) {
        if (!sCaracteres.contains(c))
            s.append(c);
    }
    return s;
}

bool ValidaCodigoBrasindice(const QString& sLaboratorio, const QString& sMedicamento,
                            const QString& sApresentacao) {
    // Each check shows its message and returns false through this, so only the first failing part
    // is reported.
    const auto recusa = [](const QString& texto) {
        MsgBox(texto);
        return false;
    };
    if (sLaboratorio.isEmpty())
        return recusa(QStringLiteral("Código de laboratório incorreto. O código não pode ser vazio."));
    if (!EhNumero(sLaboratorio))
        return recusa(QStringLiteral("Código de laboratório incorreto: ") + sLaboratorio +
                      QStringLiteral(" . O código do laboratório deve ter apenas números."));
    if (sMedicamento.isEmpty())
        return recusa(QStringLiteral("Código de medicamento incorreto. O código não pode ser vazio."));
    if (!EhNumero(sMedicamento))
        return recusa(QStringLiteral("Código de medicamento incorreto: ") + sMedicamento +
                      QStringLiteral(" . O código do medicamento deve ter apenas números."));
    if (sMedicamento.size() != 5)
        return recusa(QStringLiteral("Código de medicamento incorreto: ") + sMedicamento +
                      QStringLiteral(" . O código do medicamento deve ser composto de 5 números."));
    if (sApresentacao.isEmpty())
        return recusa(
            QStringLiteral("Código de apresentação incorreto. O código de apresentação não pode ser vazio."));
    // The presentation code is tested for its length only, not for its content.
    if (sApresentacao.size() != 4)
        return recusa(QStringLiteral("Código de apresentação incorreto: ") + sApresentacao +
                      QStringLiteral(" . O código da apresentação deve ser composto de 4 letras."));
    return true;
}

} // namespace zub
