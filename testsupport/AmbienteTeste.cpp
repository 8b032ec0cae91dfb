#include "testsupport/AmbienteTeste.h"
#include "testsupport/PastasTeste.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <cstring>

namespace zub::teste {

QDateTime MomentoPadrao() {
    return QDateTime(QDate(2026, 12, 12), QTime(10, 30, 0));
}

void AmbienteTeste::SetUp() {
    // The program folder holds the transmission client's folders ("nubrixel/envio/", its files
    // named by the library, some 45 characters): made where their paths stay within the library's
    // limit, however deep the checkout and its temporary folders lie, and where the user a test
    // acts as reaches it, whoever may enter the folders above the checkout.
    const QString teste = QStringLiteral("/zub-XXXXXX"), programa = QStringLiteral("/programa/");
    static_assert(AbaixoDoAmbiente ==
                  std::char_traits<char>::length("/zub-XXXXXX/programa/nubrixel/envio/") + 45);
    // A program given its folder keeps its own (its settings only) in the temporary folder it was
    // given, however deep: it acts as no other user and sends nothing from there.
    const std::string raiz =
        m_programaDado ? PastaTemporariaDoSistema() : RaizDasPastasDoTeste(AbaixoDoAmbiente);
    m_tmp = std::make_unique<QTemporaryDir>(QFile::decodeName(raiz.c_str()) + teste);
    ASSERT_TRUE(m_tmp->isValid());
    m_pasta = m_tmp->path() + programa;
    QDir().mkpath(m_pasta);
    QDir().mkpath(m_tmp->path() + QStringLiteral("/config"));
    qputenv("ZUBWIN_HOME", QFile::encodeName(m_pasta));
    // The tests' own delivery (testsupport/entrega): each test seeds the parameters it needs.
    qputenv("ZUBWIN_ENTREGA", ZUB_ENTREGA_TESTE);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_tmp->path() + QStringLiteral("/config")));
    // QSettings reads XDG_CONFIG_HOME once per process: point it at this test's folder too.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_tmp->path() + QStringLiteral("/config"));
    m_dialogos = std::make_shared<DialogosRoteiro>();
    zub::defineDialogos(m_dialogos);
    m_relogio = std::make_shared<RelogioFixo>(MomentoPadrao());
    zub::defineRelogio(m_relogio);
    zub::defineRegional(RegionalBrasil());
}

void AmbienteTeste::TearDown() {
    if (!m_aceitaNaoRoteirizadas) {
        EXPECT_TRUE(m_dialogos->naoRoteirizadas().isEmpty())
            << "diálogos sem resposta no roteiro: "
            << m_dialogos->naoRoteirizadas().join(" | ").toStdString();
    }
    zub::defineDialogos(nullptr);
    zub::defineRelogio(nullptr);
    zub::defineRegional(RegionalBrasil());
    qunsetenv("ZUBWIN_HOME");
    qunsetenv("ZUBWIN_ENTREGA");
    m_tmp.reset();
}

void AmbienteTeste::gravaArquivo(const QString& relativo, const QByteArray& conteudo) const {
    QFile f(caminho(relativo));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << relativo.toStdString();
    f.write(conteudo);
}

QByteArray AmbienteTeste::leArquivo(const QString& relativo) const {
    QFile f(caminho(relativo));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace zub::teste
