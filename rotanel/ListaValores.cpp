// The value list store of clsRotinas: a collection kept as one list text (items separated by
// character 1, the list ended by character 2), cut into chunks of 16,000 characters stored as
// the values "1", "2", ... of a registry key, or into chunks of 255 characters handed to
// another repository under the path's last part followed by the chunk number.
#include "rotanel/Rotanel.h"

#include "plataforma/Erro.h"
#include "plataforma/Texto.h"

#include <functional>

namespace Rotanel {

namespace {
constexpr QChar Separador(u'\x01');
constexpr QChar Fim(u'\x02');
constexpr qsizetype PedacoRegistro = 16000;
constexpr qsizetype PedacoOutro = 255;
constexpr qsizetype MaxPartes = 20;

QString TextoDaLista(const Colecao& col) {
    QString t;
    for (const QVariant& item : col) {
        t += TextoDoValor(item);
        t += Separador;
    }
    if (t.isEmpty())
        return QString(Fim);
    t[t.size() - 1] = Fim;
    return t;
}

// Character 2 ends the list; so does character 128 (the euro sign), which the list text in
// Windows-1252 cannot hold apart from its end mark. A text without an end loses the
// item after its last separator.
Colecao LeLista(const QString& texto) {
    Colecao col;
    QString item;
    for (QChar c : texto) {
        if (c == Separador) {
            col.append(item);
            item.clear();
        } else if (c == Fim || c == zub::Chr128()) {
            col.append(item);
            break;
        } else {
            item.append(c);
        }
    }
    return col;
}

QString JuntaCaminho(const QVariantList& partes) {
    QString caminho;
    for (const QVariant& p : partes) {
        if (!caminho.isEmpty() && !caminho.endsWith(QLatin1Char('\\')))
            caminho += QLatin1Char('\\');
        caminho += TextoDoValor(p);
    }
    return caminho;
}

// The 20 parts of the other kind, and the index of the last given one.
QStringList VinteParts(const QVariantList& partes, qsizetype& ultima) {
    if (partes.isEmpty() || partes.size() > MaxPartes)
        zub::LancaErro(zub::erros::ForaDoIntervalo,
                       QStringLiteral("%1 partes de caminho (de 1 a 20)").arg(partes.size()));
    QStringList v;
    for (const QVariant& p : partes)
        v.append(TextoDoValor(p));
    ultima = v.size() - 1;
    while (v.size() < MaxPartes)
        v.append(QString());
    return v;
}

void TrocaNumero(QString& parte, int anterior, int novo) {
    parte.chop(QString::number(anterior).size());
    parte += QString::number(novo);
}

RepositorioRegistro* ComoRegistro(Repositorio& r) {
    if (r.NomeTipo() != QLatin1String("Registry"))
        return nullptr;
    auto* reg = dynamic_cast<RepositorioRegistro*>(&r);
    if (!reg)
        zub::LancaErro(438, QStringLiteral("o repositório não é um registro"));
    return reg;
}

RepositorioValores& ComoOutro(Repositorio& r) {
    auto* outro = dynamic_cast<RepositorioValores*>(&r);
    if (!outro)
        zub::LancaErro(438, QStringLiteral("o repositório não oferece GravaValor e BuscaValor"));
    return *outro;
}

// Runs one statement of the registry store: while errors are ignored a failing statement is
// skipped and the next one runs.
void Passo(bool ignorar, const std::function<void()>& f) {
    if (!ignorar) {
        f();
        return;
    }
    try {
        f();
    } catch (const std::exception&) {
    }
}

class GravadorRegistro {
public:
    GravadorRegistro(RepositorioRegistro& reg, QString caminho) : m_reg(reg), m_caminho(std::move(caminho)) {
        // The root for creating missing keys: up to the first "\" after the first character.
        const qsizetype b = m_caminho.indexOf(QLatin1Char('\\'), 1);
        if (b < 0) {
            m_raiz = m_caminho;
        } else {
            m_raiz = m_caminho.left(b + 1);
            m_resto = m_caminho.mid(b + 1);
        }
        if (!m_raiz.startsWith(QLatin1Char('\\')))
            m_raiz.prepend(QLatin1Char('\\'));
    }

    void grava(int n, const QString& pedaco) {
        bool ignorar = true;
        bool faltou = false;
        try {
            m_chave = m_reg.RegKeyFromString(m_caminho);
        } catch (const zub::Erro& e) {
            faltou = e.numero() == ErroChaveInexistente;
        } catch (const std::exception&) {
            // Ignored: the key opened for the chunk before stays in use.
        }
        if (faltou) {
            // From here on failures reach the caller.
            ignorar = false;
            m_reg.RegKeyFromString(m_raiz)->SubKeysAdd(m_resto);
            m_chave = m_reg.RegKeyFromString(m_caminho);
        }
        Passo(ignorar, [&] {
            if (chave().ValuesCount() < n)
                chave().ValuesAdd(QString::number(n), pedaco, 7);
        });
        Passo(ignorar, [&] { chave().SetValue(n, pedaco); });
    }

private:
    ChaveRegistro& chave() {
        if (!m_chave)
            zub::LancaErro(zub::erros::ObjetoNaoDefinido, QStringLiteral("chave não aberta"));
        return *m_chave;
    }

    RepositorioRegistro& m_reg;
    QString m_caminho, m_raiz, m_resto;
    std::unique_ptr<ChaveRegistro> m_chave;
};
} // namespace

void clsRotinas::GravaValores(Repositorio& oRepositorio, const Colecao& colValores, short bSistema,
                              const QVariantList& sArrayCaminho) {
    QString texto = TextoDaLista(colValores);
    if (RepositorioRegistro* reg = ComoRegistro(oRepositorio)) {
        GravadorRegistro gravador(*reg, JuntaCaminho(sArrayCaminho));
        int n = 1;
        for (; texto.size() > PedacoRegistro; ++n) {
            gravador.grava(n, texto.left(PedacoRegistro));
            texto.remove(0, PedacoRegistro);
        }
        gravador.grava(n, texto);
        return;
    }
    RepositorioValores& outro = ComoOutro(oRepositorio);
    qsizetype ultima = 0;
    QStringList partes = VinteParts(sArrayCaminho, ultima);
    partes[ultima] += QLatin1Char('1');
    const auto grava = [&](const QString& pedaco) {
        if (bSistema == -1)
            outro.GravaValorSistema(pedaco, partes);
        else
            outro.GravaValor(pedaco, partes);
    };
    int n = 1;
    for (; texto.size() > PedacoOutro; ++n) {
        grava(texto.left(PedacoOutro));
        texto.remove(0, PedacoOutro);
        TrocaNumero(partes[ultima], n, n + 1);
    }
    grava(texto);
}

void clsRotinas::BuscaValores(Repositorio& oRepositorio, Colecao& colValores, short bSistema,
                              const QVariantList& sArrayCaminho) {
    QString texto;
    if (RepositorioRegistro* reg = ComoRegistro(oRepositorio)) {
        // A missing key reads as nothing; any other failure ends the reading with what was read.
        try {
            const auto chave = reg->RegKeyFromString(JuntaCaminho(sArrayCaminho));
            const int total = chave->ValuesCount();
            for (int i = 1; i <= total; ++i)
                texto += chave->Value(i);
        } catch (const std::exception&) {
        }
    } else {
        RepositorioValores& outro = ComoOutro(oRepositorio);
        qsizetype ultima = 0;
        QStringList partes = VinteParts(sArrayCaminho, ultima);
        partes[ultima] += QLatin1Char('1');
        for (int n = 1;; ++n) {
            const QString pedaco =
                bSistema == -1 ? outro.BuscaValorSistema(partes) : outro.BuscaValor(partes);
            if (pedaco.isEmpty())
                break;
            texto += pedaco;
            TrocaNumero(partes[ultima], n, n + 1);
        }
    }
    colValores = LeLista(texto);
}

bool clsRotinas::ColecoesIguais(const Colecao& col1, const Colecao& col2) {
    if (col1.size() != col2.size())
        return false;
    for (qsizetype i = 0; i < col1.size(); ++i) {
        if (col1[i].typeId() != col2[i].typeId() || col1[i] != col2[i])
            return false;
    }
    return true;
}

} // namespace Rotanel
