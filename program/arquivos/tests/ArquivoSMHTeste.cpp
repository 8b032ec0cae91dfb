// The billing-file basics: file names, zero- and blank-filled fields that widen rather than
// cut, the header, cleaning a line, strict number reading with its field label, writing
// failures and the marker's place.
#include "plataforma/Erro.h"
#include "plataforma/Texto.h"
#include "program/arquivos/ArquivoSMH.h"
#include "program/arquivos/tests/ApoioArquivoSMH.h"
#include "program/core/Globais.h"
#include "program/core/rotinas/FuncoesDigitos.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/RegistroSMH.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <csignal>
#include <limits>
#include <optional>
#include <sys/resource.h>

using namespace zub;
using namespace zub::teste;

namespace {

using ArquivoSMHTeste = AmbienteTeste;

int ErroDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const Erro& e) {
        return e.numero();
    }
    return 0;
}

TEST(NomeArquivoSMH, CincoDigitosDoCodigo) {
    const struct {
        qint64 codigo;
        const char* tipo;
        const char* nome;
    } casos[] = {
        {1234, "025", "SMH01234.025"},
        {123456, "035", "SMH23456.035"},
        {12345, "085", "SMH12345.085"},
        {7, "055", "SMH00007.055"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NomeArquivoSMH(c.codigo, QString::fromLatin1(c.tipo)), QString::fromLatin1(c.nome))
            << c.codigo;
}

TEST(CamposSMH, NumerosETextosAlargamSemCortar) {
    QByteArray r;
    PoeNumero(r, 7, 3);
    PoeNumero(r, 12345, 2);
    PoeTexto(r, QStringLiteral("  Zé  "), 4);
    PoeTexto(r, QStringLiteral("ABCDEF"), 3);
    EXPECT_EQ(r, QByteArray("00712345Z\xe9  ABCDEF"));
    const struct {
        qint64 valor;
        int largura;
        const char* campo;
    } numeros[] = {
        {0, 3, "000"},
        {0, 0, "0"},
        {5, 1, "5"},
        {9, -2, "9"},
        {1000000, 7, "1000000"},
        {std::numeric_limits<qint64>::max(), 21, "009223372036854775807"},
        {std::numeric_limits<qint64>::max(), 4, "9223372036854775807"},
    };
    for (const auto& n : numeros) {
        QByteArray campo("x");
        PoeNumero(campo, n.valor, n.largura);
        EXPECT_EQ(campo, QByteArray("x") + n.campo) << n.valor << " " << n.largura;
    }
    EXPECT_EQ(ErroDe([] {
                  QByteArray x;
                  PoeNumero(x, -1, 2);
              }),
              erros::TipoIncompativel);
}

TEST(CabecalhoSMH, LargurasDoCabecalho) {
    const QString nome45 = QString(45, QLatin1Char('N'));
    const QByteArray c25 = CabecalhoSMH(QStringLiteral("12345678901"), 2, 4, 2, 123, nome45, 46);
    EXPECT_EQ(c25.size(), 80);
    EXPECT_TRUE(c25.endsWith("N "));
    {
        using namespace smh::Cabecalho;
        EXPECT_EQ(c25.left(CodigoPrest.fim()), teste::RegistroSMH({{Sistema, "SMH"},
                                                                   {CgcCpf, "00012345678901"},
                                                                   {QuantNotas, "0002"},
                                                                   {QuantLanc, "00004"},
                                                                   {TipoPrest, "02"},
                                                                   {CodigoPrest, "000123"}}));
    }
    EXPECT_EQ(CabecalhoSMH(QStringLiteral("12345678901"), 2, 4, 2, 123, nome45, 45).size(), 79);
    // 10000 notes take five digits and shift the rest by one.
    const QByteArray largo = CabecalhoSMH(QStringLiteral("11222333000181"), 10000, 4, 2, 123, nome45, 46);
    EXPECT_EQ(largo.mid(17, 5), QByteArray("10000"));
    EXPECT_EQ(largo.mid(22, 5), QByteArray("00004"));
    EXPECT_EQ(largo.size(), 81);
    // Accented names in Windows-1252, one byte a character.
    const QByteArray acento = CabecalhoSMH(QStringLiteral("1"), 0, 0, 0, 0, QStringLiteral("Ação"), 46);
    EXPECT_EQ(acento.mid(34, 5), QByteArray("A\xe7\xe3o "));
}

TEST(LimpaLinha, AspasEBarrasViramBrancos) {
    QByteArray l("D'AVILA \"JR\" |X");
    LimpaLinha(l);
    EXPECT_EQ(l, QByteArray("D AVILA  JR   X"));
}

TEST(LimpaLinha, TodaPosicaoDeLinhasLongasECurtas) {
    // Each of the three characters at every place of lines shorter and longer than the steps
    // the search takes, in both forms; the rest of the line stays as it was.
    for (const char c : {'"', '\'', '|'})
        for (qsizetype tamanho : {1, 7, 15, 16, 17, 31, 32, 33, 47, 48, 49, 63, 64, 65, 250})
            for (qsizetype pos = 0; pos < tamanho; ++pos) {
                QByteArray l(tamanho, 'A');
                l[pos] = c;
                l[tamanho - 1] = tamanho > 1 && pos != tamanho - 1 ? '\xe7' : l[tamanho - 1];
                QByteArray esperada = l;
                esperada[pos] = ' ';
                QByteArray noLugar = l;
                LimpaLinha(l);
                LimpaLinha(noLugar.data(), noLugar.size());
                ASSERT_EQ(l, esperada) << c << " " << tamanho << " " << pos;
                ASSERT_EQ(noLugar, esperada) << c << " " << tamanho << " " << pos;
            }
    // A clean line keeps its storage (no copy of a line shared with its reader).
    const QByteArray limpa(300, 'x');
    QByteArray copia = limpa;
    LimpaLinha(copia);
    EXPECT_EQ(copia.constData(), limpa.constData());
}

TEST(LeiturasDeDigitos, IguaisAsGerais) {
    // The quick readings of a line of digits against the general routines: the digit test at
    // every length and with a wrong byte at every place (the bytes either side of the digits,
    // a high byte, a blank), the values, and the two checks over random numbers and the edges.
    for (qsizetype n = 0; n <= 48; ++n)
        for (const char ruim : {'/', ':', ' ', '\xB0', '\xB9', '\0'})
            for (qsizetype pos = -1; pos < n; ++pos) {
                QByteArray l(n + 3, '7');
                if (pos >= 0)
                    l[pos] = ruim;
                EXPECT_EQ(arquivo_smh::DigitosNoInicio(l, n), pos < 0) << n << " " << pos << " " << int(ruim);
                EXPECT_FALSE(arquivo_smh::DigitosNoInicio(l.left(n), n + 1)) << n;
            }
    QRandomGenerator g(5);
    const auto digitos = [&g](int n) { return DigitosAleatorios(g, n); };
    for (int i = 0; i < 20000; ++i) {
        const QByteArray v = digitos(10);
        EXPECT_EQ(arquivo_smh::ValorDosDigitos<10>(v.constData()), v.toLongLong());
        EXPECT_EQ(arquivo_smh::ValorDosDigitos<5>(v.constData()), v.left(5).toLongLong());
        EXPECT_EQ(arquivo_smh::ValorDosDigitos<2>(v.constData()), v.left(2).toLongLong());
        // Read by the word that ends them, whatever the bytes before.
        const QByteArray antes = "\xFF ab\x80 7" + v;
        const char* fim = antes.constData() + antes.size();
        EXPECT_EQ(arquivo_smh::ValorDosDigitosAte<2>(fim), v.right(2).toLongLong());
        EXPECT_EQ(arquivo_smh::ValorDosDigitosAte<5>(fim), v.right(5).toLongLong());
        EXPECT_EQ(arquivo_smh::ValorDosDigitosAte<6>(fim), v.right(6).toLongLong());
        EXPECT_EQ(arquivo_smh::ValorDosDigitosAte<8>(fim), v.right(8).toLongLong());
    }
    QList<QByteArray> matriculas = {QByteArray(13, '0'), QByteArray(13, '9'), "0000000000001"};
    QList<QByteArray> codigos = {QByteArray(8, '0'), QByteArray(8, '9'), "00000001", "00000019"};
    for (int i = 0; i < 20000; ++i) {
        matriculas << digitos(13);
        codigos << digitos(8);
        // Numbers of valid check digits, which random ones seldom have.
        const QByteArray m = digitos(12);
        for (char c = '0'; c <= '9'; ++c)
            if (i % 50 == 0) {
                matriculas << m + c;
                codigos << m.left(7) + c;
            }
    }
    for (const QByteArray& m : matriculas) {
        QString t = QString::fromLatin1(m);
        const bool geral = ValidaMatricula(t);
        // As at the start of a line: two bytes of sequence, the number, one more byte.
        EXPECT_EQ(arquivo_smh::MatriculaDeDigitosValidaEm16(QByteArray("01" + m + "0").constData()), geral)
            << m.data();
        EXPECT_EQ(arquivo_smh::MatriculaDeDigitosValida(m.constData()), geral) << m.data();
    }
    for (const QByteArray& c : codigos) {
        const bool geral = ConfereDigitoMod11(QString::fromLatin1(c), true);
        EXPECT_EQ(arquivo_smh::CodigoDeOitoDigitosValidoEm16(QByteArray("12345678" + c).constData()), geral)
            << c.data();
    }
}

TEST(TextoDoNumero, DigitosIguaisAoNumeroComBrancos) {
    // Bare digits are read in place; with a blank in front the same field goes through the
    // general reading. Both must give the same text, up to and past fifteen digits.
    const char* casos[] = {"0",
                           "000",
                           "7",
                           "0000000000000001",
                           "00012345678901",
                           "12345678901234",
                           "999999999999999",
                           "9999999999999999",
                           "1234567890123456789",
                           "10"};
    for (const char* c : casos)
        EXPECT_EQ(TextoDoNumero(QByteArray(c)), TextoDoNumero(" " + QByteArray(c))) << c;
    EXPECT_EQ(TextoDoNumero("999999999999999"), QStringLiteral("999999999999999"));
    EXPECT_EQ(TextoDoNumero("000000000000042"), QStringLiteral("42"));
    EXPECT_EQ(TextoDoNumero("12a"), QStringLiteral("12"));
}

TEST(InteiroEstrito, SoDigitosComBrancosESinal) {
    const struct {
        const char* campo;
        qint64 valor; // -999: error 13
    } casos[] = {{"12", 12},   {" 7", 7},    {"07 ", 7},   {"-3", -3},    {"", -999},
                 {"  ", -999}, {"1a", -999}, {"a1", -999}, {"1 2", -999}, {"+", -999}};
    for (const auto& c : casos) {
        qint64 v = -999;
        const int e = ErroDe([&] { v = InteiroEstrito(QByteArray(c.campo)); });
        EXPECT_EQ(e ? -999 : v, c.valor) << c.campo;
    }
}

TEST(Corta, RotuloParaAJanelaDeErro) {
    campoArquivo.clear();
    const QByteArray l("SMH0001");
    EXPECT_EQ(Corta(l, 4, 2, QStringLiteral("QtNotas 18,4")), QByteArray("00"));
    EXPECT_EQ(campoArquivo, QStringLiteral("QtNotas 18,4"));
    EXPECT_EQ(Corta(l, 6, 5), QByteArray("01"));
    EXPECT_EQ(Corta(l, 20, 5), QByteArray());
    EXPECT_EQ(campoArquivo, QStringLiteral("QtNotas 18,4"));
    EXPECT_EQ(Direita(l, 46), l);
    EXPECT_EQ(TextoDoNumero("00012345678901"), QStringLiteral("12345678901"));
    EXPECT_EQ(TextoDoNumero("  "), QStringLiteral("0"));
    campoArquivo.clear();
}

TEST_F(ArquivoSMHTeste, FalhaDeEscritaApagaOArquivo) {
    // The file of an earlier run, which a failed run must leave as it was.
    const QByteArray anterior = "SMH anterior\r\n";
    gravaArquivo("cheio.025", anterior);
    // A file-size limit makes the writes past 64 KiB fail, as a full disk does.
    struct rlimit antes {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antes), 0);
    const auto sinal = signal(SIGXFSZ, SIG_IGN);
    struct rlimit limite = antes;
    limite.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
    int e = 0;
    QString texto;
    try {
        EscritaSMH w(caminho("cheio.025"));
        for (int i = 0; i < 20000; ++i)
            w.escreve(QByteArray(78, 'x'));
        w.fecha();
    } catch (const Erro& erro) {
        e = erro.numero();
        texto = erro.descricao();
    }
    setrlimit(RLIMIT_FSIZE, &antes);
    signal(SIGXFSZ, sinal);
    EXPECT_TRUE(e == erros::DiscoCheio || e == erros::AcessoNegado) << e;
    EXPECT_TRUE(texto.contains(QStringLiteral("apagado"))) << texto.toStdString();
    EXPECT_EQ(leArquivo("cheio.025"), anterior);
    EXPECT_EQ(QDir(pasta()).entryList({"*cheio.025*"}, QDir::Files | QDir::Hidden), QStringList{"cheio.025"})
        << "nenhum arquivo de trabalho fica na pasta";
}

TEST_F(ArquivoSMHTeste, ArquivoSoTomaONomeQuandoCompleto) {
    gravaArquivo("c.025", "anterior\r\n");
    {
        EscritaSMH w(caminho("c.025"));
        w.escreve("novo");
        EXPECT_EQ(leArquivo("c.025"), QByteArray("anterior\r\n")) << "antes de fechar, o anterior fica";
        w.interrompe(); // a cancelled run
    }
    EXPECT_EQ(leArquivo("c.025"), QByteArray("anterior\r\n"));
    {
        EscritaSMH w(caminho("c.025"));
        w.escreve("novo");
        w.fecha();
    }
    EXPECT_EQ(leArquivo("c.025"), QByteArray("novo\r\n"));
    EXPECT_EQ(QDir(pasta()).entryList({"*c.025*"}, QDir::Files | QDir::Hidden), QStringList{"c.025"});
}

TEST_F(ArquivoSMHTeste, EscreveRegistrosComCrLf) {
    {
        EscritaSMH w(caminho("c.025"));
        w.escreve("A");
        w.escreve("");
        w.escreve("B\xe9");
        w.fecha();
    }
    EXPECT_EQ(leArquivo("c.025"), QByteArray("A\r\n\r\nB\xe9\r\n"));
}

TEST_F(ArquivoSMHTeste, ArquivoGrandeSaiInteiroENaOrdem) {
    // About 20 MiB of numbered records: many blocks of the writer and several stretches
    // handed to the disk before the end.
    constexpr int kRegistros = 250000;
    QByteArray esperado;
    esperado.reserve(qsizetype(kRegistros) * 84);
    {
        EscritaSMH w(caminho("grande.025"));
        for (int i = 0; i < kRegistros; ++i) {
            const QByteArray r = QByteArray::number(i).rightJustified(8, '0') + QByteArray(72 + i % 3, 'x');
            w.escreve(r);
            esperado += r + "\r\n";
        }
        w.fecha();
    }
    const QByteArray lido = leArquivo("grande.025");
    EXPECT_EQ(lido.size(), esperado.size());
    EXPECT_TRUE(lido == esperado);
}

TEST_F(ArquivoSMHTeste, MarcadorNaPastaDoArquivo) {
    QDir().mkpath(caminho("sub/"));
    const QString arq = caminho("sub/um nome bem comprido de arquivo.025");
    EXPECT_EQ(CaminhoMarcador(arq, QStringLiteral("025")), caminho("sub/CriticOK.025"));
    gravaArquivo("sub/CriticOK.025", "lixo");
    gravaArquivo("sub/um nome bem comprido de arquivo.025", "SMH\r\n");
    LeituraSMH lida(arq);
    CriaMarcador(arq, QStringLiteral("025"), lida.identidade());
    EXPECT_EQ(leArquivo("sub/CriticOK.025"),
              ConteudoMarcador(QStringLiteral("um nome bem comprido de arquivo.025"), IdentidadeDe(arq)));
    EXPECT_TRUE(MarcadorValeParaArquivo(caminho("sub"), QStringLiteral("025"), arq));
    RemoveMarcador(arq, QStringLiteral("025"));
    EXPECT_FALSE(QFile::exists(caminho("sub/CriticOK.025")));
}

} // namespace

namespace {

TEST(MatriculaValida, ByteQuaseDigitoEmCadaPosicao) {
    // A byte next to the digits, or one whose low half is a digit's, at each place of a valid
    // number: the number is not 13 digits, and the answer is the general one.
    const QByteArray valida = "1000000000017";
    const char quase[] = {'/', ':', '?', '\0', '\x13', 'p', '\xb5', '\xf9', ' ', '\xb0'};
    for (qsizetype pos = 0; pos < valida.size(); ++pos)
        for (const char b : quase) {
            QByteArray c = valida;
            c[pos] = b;
            QString esperado = QString::fromLatin1(c);
            const bool ok = ValidaMatricula(esperado);
            QString texto;
            ASSERT_EQ(MatriculaValida(c, texto), ok) << pos << " " << int(quint8(b));
            EXPECT_EQ(texto, QString::fromLatin1(c)) << pos << " " << int(quint8(b));
        }
    QString texto;
    EXPECT_TRUE(MatriculaValida(valida, texto));
}

TEST(MatriculaValida, IgualAValidaMatricula) {
    // Every 13-digit number of a spread, and texts that are not 13 digits.
    QList<QByteArray> casos{"0000000000000",
                            "0000000000001",
                            "1234567890123",
                            " 123456789012",
                            "12345678901 ",
                            "ABCDEFGHIJKLM",
                            "",
                            "12345678901234",
                            "000000001234-",
                            "0000000001.00",
                            "10000000000A9",
                            "1-00000000009"};
    quint64 v = 1;
    for (int i = 0; i < 20000; ++i) {
        v = v * 6364136223846793005ULL + 1442695040888963407ULL;
        casos << QByteArray::number(qulonglong(v % 10000000000000ULL)).rightJustified(13, '0');
    }
    int validas = 0;
    for (const QByteArray& c : casos) {
        QString esperado = QString::fromLatin1(c);
        const bool ok = ValidaMatricula(esperado);
        QString texto;
        ASSERT_EQ(MatriculaValida(c, texto), ok) << c.constData();
        if (!ok && c.size() == 13 && !c.contains(' ')) {
            EXPECT_EQ(texto, esperado) << c.constData();
        }
        validas += ok;
    }
    EXPECT_GT(validas, 1000); // about one in ten passes its check
}

TEST(CopiaBytes, ComoToByteArraySemTocarCopias) {
    // The copy equals v.toByteArray() (null for an empty view) whatever `destino` held; an
    // array sharing its storage with another is never written through.
    const QByteArray longo("0123456789");
    for (const QByteArray& v : {QByteArray("ab"), QByteArray("abcdefghijklmnop"), QByteArray()}) {
        QByteArray vazio, proprio = longo, compartilhado = longo, mesmoTamanho("xy");
        proprio.detach();
        const QByteArray outro = compartilhado;
        for (QByteArray* d : {&vazio, &proprio, &compartilhado, &mesmoTamanho}) {
            CopiaBytes(*d, v);
            EXPECT_EQ(*d, v);
            EXPECT_EQ(d->isNull(), QByteArrayView(v).toByteArray().isNull()) << v.constData();
        }
        EXPECT_EQ(outro, longo);
    }
}

TEST(CampoEmBranco, BrancosComoTrimmed) {
    for (const QByteArray& c : {QByteArray(), QByteArray("   "), QByteArray(" \t\xa0 "), QByteArray(" a "),
                                QByteArray("\x85"), QByteArray("a"), QByteArray("\x1f"), QByteArray("\xa0"),
                                QByteArray("\xa0x"), QByteArray("\r\n\v\f"), QByteArray("!  ")})
        EXPECT_EQ(CampoEmBranco(c), DeCp1252(c).trimmed().isEmpty()) << c.toHex().constData();
}

} // namespace
