/*
 * Presents a settings store as a registry: a key below the top key is the settings group of its
 * levels, and it exists when that group holds the EntradaValores entry. RegKeyFromString checks
 * that a path exists and returns a ChaveConfiguracoes sharing the store's QSettings and the top's
 * levels. On such a key, SubKeysAdd marks the missing levels, ValuesAdd appends a name to the
 * marker's list and writes the data beside it, and Value and SetValue find a value by its 1-based
 * place in that list. Each write syncs the store at once.
 */
#include "rotanel/Registry.h"

#include "plataforma/Configuracoes.h"
#include "plataforma/Erro.h"

namespace Rotanel {

Repositorio::~Repositorio() = default;
ChaveRegistro::~ChaveRegistro() = default;
QString RepositorioRegistro::NomeTipo() const {
    return QStringLiteral("Registry");
}

namespace {
// The names of a key's values, in the order they were added, are kept in this entry of the
// key's group; its presence is what makes the key exist. Value names are escaped (see
// Escapa) and never hold a bare "%", so they cannot meet it.
const QString EntradaValores = QStringLiteral("%valores");

// Splits on backslashes and drops empty levels, so a leading, doubled or trailing "\" changes
// nothing. A first level of HKCU, in any case, becomes HKEY_CURRENT_USER: "\hkcu\Software\" gives
// ["HKEY_CURRENT_USER", "Software"].
QStringList Partes(const QString& caminho) {
    QStringList p = caminho.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (!p.isEmpty() && p.first().compare(QLatin1String("HKCU"), Qt::CaseInsensitive) == 0)
        p.first() = QStringLiteral("HKEY_CURRENT_USER");
    return p;
}

// Registry key names are compared without regard to case at the top.
bool Comeca(const QStringList& caminho, const QStringList& prefixo) {
    // Every level of the prefix is compared, and an empty prefix matches any path.
    if (caminho.size() < prefixo.size())
        return false;
    for (qsizetype i = 0; i < prefixo.size(); ++i) {
        if (caminho[i].compare(prefixo[i], Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

// A key or value name as one level of a settings key: "/" would start a new level.
QString Escapa(const QString& nome) {
    // "%" is escaped before "/", so the %2F written for a slash is not escaped again: "a/b%"
    // becomes "a%2Fb%25".
    QString s = nome;
    s.replace(QLatin1Char('%'), QLatin1String("%25"));
    s.replace(QLatin1Char('/'), QLatin1String("%2F"));
    return s;
}

class ChaveConfiguracoes : public ChaveRegistro {
public:
    ChaveConfiguracoes(std::shared_ptr<QSettings> cfg, QStringList raiz, QStringList caminho)
        : m_cfg(std::move(cfg)), m_raiz(std::move(raiz)), m_caminho(std::move(caminho)) {}

    void SubKeysAdd(const QString& resto) override {
        const QStringList novo = m_caminho + Partes(resto);
        if (!Comeca(novo, m_raiz))
            throw zub::Erro(zub::erros::ArgumentoInvalido,
                            QStringLiteral("A chave \\%1 fica fora do registro do ZUB").arg(novo.join('\\')));
        // Marks each level from the one just under the top down to the new key, and a level
        // already marked keeps its value list. With the top as this key and resto
        // "frmMDI\PosicaoForm", it writes "frmMDI/%valores" and "frmMDI/PosicaoForm/%valores".
        for (qsizetype n = m_raiz.size() + 1; n <= novo.size(); ++n) {
            const QString marca = Entrada(novo.mid(m_raiz.size(), n - m_raiz.size()), EntradaValores);
            if (!m_cfg->contains(marca))
                m_cfg->setValue(marca, QString());
        }
        Sincroniza();
    }

    int ValuesCount() const override { return static_cast<int>(Nomes().size()); }

    // The third argument, the value kind, is ignored. A name already in the list keeps its place,
    // and only its data is replaced.
    void ValuesAdd(const QString& nome, const QString& dado, int) override {
        if (AcimaDaRaiz())
            throw zub::Erro(zub::erros::ArgumentoInvalido,
                            QStringLiteral("A chave \\%1 não guarda valores").arg(m_caminho.join('\\')));
        QStringList nomes = Nomes();
        const QString n = Escapa(nome);
        if (!nomes.contains(n)) {
            nomes.append(n);
            // Escaped names hold no "/", so joining with "/" here and splitting in Nomes gives the
            // same list back.
            m_cfg->setValue(Entrada(Relativo(), EntradaValores), nomes.join(QLatin1Char('/')));
        }
        m_cfg->setValue(Entrada(Relativo(), n), dado);
        Sincroniza();
    }

    QString Value(int n) const override { return m_cfg->value(Entrada(Relativo(), NomeDe(n))).toString(); }

    void SetValue(int n, const QString& dado) override {
        m_cfg->setValue(Entrada(Relativo(), NomeDe(n)), dado);
        Sincroniza();
    }

private:
    // True for the top's ancestors, which hold no values: Nomes gives nothing and ValuesAdd
    // refuses.
    bool AcimaDaRaiz() const { return m_caminho.size() < m_raiz.size(); }
    QStringList Relativo() const { return m_caminho.mid(m_raiz.size()); }

    static QString Entrada(const QStringList& relativo, const QString& nome) {
        QStringList g;
        for (const QString& p : relativo)
            g.append(Escapa(p));
        g.append(nome);
        return g.join(QLatin1Char('/'));
    }

    QStringList Nomes() const {
        if (AcimaDaRaiz())
            return {};
        return m_cfg->value(Entrada(Relativo(), EntradaValores))
            .toString()
            .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    }

    // n counts from 1 in the order of the value list. Any n outside 1 to the count goes to
    // zub::LancaErro with ForaDoIntervalo.
    QString NomeDe(int n) const {
        const QStringList nomes = Nomes();
        if (n < 1 || n > nomes.size())
            zub::LancaErro(zub::erros::ForaDoIntervalo,
                           QStringLiteral("valor %1 da chave \\%2").arg(n).arg(m_caminho.join('\\')));
        return nomes.at(n - 1);
    }

    void Sincroniza() {
        m_cfg->sync();
        if (m_cfg->status() != QSettings::NoError)
            zub::LancaErro(zub::erros::AcessoNegado, m_cfg->fileName());
    }

    std::shared_ptr<QSettings> m_cfg;
    QStringList m_raiz;
    QStringList m_caminho;
};
} // namespace

QString Registry::RaizPadrao() {
    return QStringLiteral("\\HKEY_CURRENT_USER\\Software\\CALDREV\\ZUB");
}

Registry::Registry() : Registry(std::shared_ptr<QSettings>(zub::AbreConfiguracoes()), RaizPadrao()) {}

Registry::Registry(std::shared_ptr<QSettings> cfg, const QString& raiz)
    : m_cfg(std::move(cfg)), m_raiz(Partes(raiz)) {}

std::unique_ptr<ChaveRegistro> Registry::RegKeyFromString(const QString& caminho) {
    const QStringList p = Partes(caminho);
    bool existe = false;
    // A path that is a prefix of the top, including the empty path and the top itself, always
    // exists. A path below the top exists only when its group holds EntradaValores, and any other
    // path fails with ErroChaveInexistente.
    if (Comeca(m_raiz, p)) {
        existe = true; // the top of the store or a key above it
    } else if (Comeca(p, m_raiz)) {
        QStringList g;
        for (const QString& parte : p.mid(m_raiz.size()))
            g.append(Escapa(parte));
        g.append(EntradaValores);
        existe = m_cfg->contains(g.join(QLatin1Char('/')));
    }
    if (!existe)
        throw zub::Erro(ErroChaveInexistente, QStringLiteral("A chave %1 não existe").arg(caminho));
    return std::make_unique<ChaveConfiguracoes>(m_cfg, m_raiz, p);
}

} // namespace Rotanel
