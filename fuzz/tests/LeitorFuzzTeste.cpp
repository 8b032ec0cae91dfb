// The seeds of the line reader's and the text imports' fuzz targets (fuzz/sementes/leitor-texto,
// leitor-bytes, unidades-texto, importa-<import>/) and the inputs that once found a fault in them
// (fuzz/regressao/, the same folders), each through its target's check.
#include "fuzz/BancadaLeitor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <gtest/gtest.h>

namespace {

using namespace zub::bancada_leitor;

// The files of a target's folder among the seeds and the stored inputs.
QList<QPair<QString, QByteArray>> Entradas(const QString& alvo) {
    QList<QPair<QString, QByteArray>> r;
    for (const char* pasta : {ZUB_REGRESSAO, ZUB_SEMENTES}) {
        const QDir dir(QString::fromUtf8(pasta) + QLatin1Char('/') + alvo);
        for (const QString& nome : dir.entryList(QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(nome));
            if (f.open(QIODevice::ReadOnly))
                r << qMakePair(dir.filePath(nome), f.readAll());
        }
    }
    return r;
}

// The texts of the tables' characters, written one way: read as written or refused.
TEST(LeitorFuzz, cada_texto_guardado_lido_como_escrito_ou_recusado) {
    const auto entradas = Entradas(QStringLiteral("leitor-texto"));
    int lidos = 0;
    for (const auto& [nome, bytes] : entradas) {
        bool lido = false;
        EXPECT_EQ(ConfereTexto(bytes, &lido).toStdString(), "") << qPrintable(nome);
        lidos += lido;
    }
    // Most of the seeds are read: those of UTF-8 and those whose signs decide Windows-1252.
    EXPECT_GE(entradas.size(), 10);
    EXPECT_GT(lidos, entradas.size() / 2);
}

// The stored texts of the reader whose names match `filtros`, each a Windows-1252 text the oracle
// looks at (not UTF-8 shown in Windows-1252) read as written or refused: whether each was read.
QMap<QString, bool> LidosDosGuardados(const QStringList& filtros) {
    const QDir pasta(QStringLiteral(ZUB_REGRESSAO "/leitor-texto"));
    QMap<QString, bool> r;
    for (const QString& nome : pasta.entryList(filtros, QDir::Files)) {
        QFile f(pasta.filePath(nome));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(nome);
        const QByteArray bytes = f.readAll();
        const TextoEscrito t = EscreveTexto(bytes);
        EXPECT_FALSE(t.utf8) << qPrintable(nome);
        EXPECT_FALSE(PareceUtf8(t)) << qPrintable(nome);
        bool lido = false;
        EXPECT_EQ(ConfereTexto(bytes, &lido).toStdString(), "") << qPrintable(nome);
        r[nome] = lido;
    }
    return r;
}

// The oracle looks at a Windows-1252 text whose "Ã" before a sign UTF-8 would read as a letter of
// another language ("MANHÃ–TARDE" is "MANHÖTARDE"): such a text is no UTF-8 shown in
// Windows-1252, and reading it as UTF-8 is a fault. The stored inputs of the kind are looked at:
// refused (asked about) alone and beside plain Windows-1252 accents alike.
TEST(LeitorFuzz, texto_windows_1252_com_letra_latina_de_outra_lingua_e_conferido) {
    const QMap<QString, bool> lidos =
        LidosDosGuardados({QStringLiteral("*manha-tarde*"), QStringLiteral("fio-de-la*")});
    // Beside plain accents too the pair decides nothing.
    for (auto i = lidos.cbegin(); i != lidos.cend(); ++i)
        EXPECT_FALSE(i.value()) << qPrintable(i.key());
    EXPECT_EQ(lidos.size(), 4);
}

// So does it look at a Windows-1252 text whose "Ã" closes a word of Portuguese before any sign or
// letter ("PLANTAO MANHÃ´S" is "MANHôS" in UTF-8): the stored inputs of the kind are looked at,
// refused alone and beside a plain Windows-1252 accent in another line, read as written where the
// line itself holds one ("MAÇÃ·" holds one in its word).
TEST(LeitorFuzz, texto_windows_1252_com_palavra_em_a_til_e_conferido) {
    const QMap<QString, bool> lidos = LidosDosGuardados({QStringLiteral("palavra-em-a-*")});
    for (auto i = lidos.cbegin(); i != lidos.cend(); ++i)
        EXPECT_EQ(i.value(), i.key().contains(QLatin1String("maca"))) << qPrintable(i.key());
    EXPECT_EQ(lidos.size(), 4);
}

// The oracle leaves out a UTF-8 text only where the rule of words makes it Windows-1252: a pair
// Windows-1252 reads as a word of Portuguese closing in "Ã" of more than one letter before it,
// closed by a sign, where UTF-8 reads no word ("MANHú" is "MANHÃº"). It looks at every other
// one: one letter and "Ã" ("Là"), a UTF-8 word ("SOLUÇÃO", "MANHÃ"), a sign that closes nothing,
// a Windows-1252 text; and at every one where the dictionary is not installed.
TEST(LeitorFuzz, texto_utf8_que_as_palavras_fazem_windows_1252_e_o_unico_deixado_de_fora) {
    const struct {
        QString linha;
        bool utf8;
        bool deFora;
    } casos[] = {
        {QStringLiteral("LEITE MANHú 1L"), true, true},
        {QStringLiteral("AA IRMàdH"), true, true},
        {QStringLiteral("SUCO DE ROMÔ"), true, true},
        {QStringLiteral("FIO DE Là 100G"), true, false},
        {QStringLiteral("R× 2"), true, false},
        {QStringLiteral("PLANTAO MANHÃ"), true, false},
        {QStringLiteral("SOLUÇÃO"), true, false},
        {QStringLiteral("LEITE MANHúS"), true, false},
        {QStringLiteral("LEITE MANHú 1L"), false, false},
    };
    const QString instalado = zub::leitor_linhas::DicionarioPtBr();
    for (const bool comDicionario : {true, false}) {
        zub::leitor_linhas::UsaDicionarioPtBr(comDicionario ? instalado : QStringLiteral("/nenhum/pt_BR"));
        for (const auto& c : casos) {
            TextoEscrito t;
            t.linhas = {c.linha};
            t.utf8 = c.utf8;
            t.escolha = c.utf8 ? 1 : 0;
            t.escreve();
            EXPECT_EQ(PareceCp1252(t), c.deFora && comDicionario)
                << qPrintable(c.linha) << (comDicionario ? " com" : " sem") << " dicionário";
        }
    }
    zub::leitor_linhas::UsaDicionarioPtBr(instalado);
}

// Files of any bytes: each line as the file has it, or the file refused; with junk, refused.
TEST(LeitorFuzz, cada_arquivo_guardado_lido_como_esta_ou_recusado_e_com_lixo_recusado) {
    const auto entradas = Entradas(QStringLiteral("leitor-bytes"));
    for (const auto& [nome, bytes] : entradas)
        EXPECT_EQ(ConfereBytes(bytes).toStdString(), "") << qPrintable(nome);
    EXPECT_GE(entradas.size(), 10);
}

// The texts written as units files: stored as written or refused; many of them stored, and those
// named "grava-" all.
TEST(LeitorFuzz, cada_texto_guardado_como_unidades_gravado_como_escrito_ou_recusado) {
    BancadaImportacao bancada;
    QString erro;
    ASSERT_TRUE(bancada.instala(erro)) << qPrintable(erro);
    const auto entradas =
        Entradas(QStringLiteral("leitor-texto")) + Entradas(QStringLiteral("unidades-texto"));
    int gravadas = 0;
    for (const auto& [nome, bytes] : entradas) {
        bool gravada = false;
        EXPECT_EQ(bancada.confereUnidades(bytes, &gravada).toStdString(), "") << qPrintable(nome);
        // A full description ending in "Ã" beside an abbreviation starting with "°", the file's
        // other accents Windows-1252 or none: stored as written.
        if (QFileInfo(nome).fileName().startsWith(QLatin1String("grava-"))) {
            EXPECT_TRUE(gravada) << qPrintable(nome);
        }
        gravadas += gravada;
    }
    EXPECT_GT(gravadas, entradas.size() / 3);
}

// Each import's seeds hold files it imports: with a control character planted in them, none is.
TEST(LeitorFuzz, cada_importacao_com_lixo_recusada) {
    BancadaImportacao bancada;
    QString erro;
    ASSERT_TRUE(bancada.instala(erro)) << qPrintable(erro);
    for (const QString& importacao : Importacoes) {
        const auto entradas = Entradas(QStringLiteral("importa-") + importacao);
        int importados = 0;
        for (const auto& [nome, bytes] : entradas) {
            importados += bancada.importa(importacao, bytes);
            EXPECT_EQ(bancada.confere(importacao, bytes).toStdString(), "") << qPrintable(nome);
        }
        EXPECT_GT(importados, 0) << qPrintable(importacao);
    }
}

// Every seed and stored input of every target through the check its fuzz target makes (the
// same entry point), and every folder of seeds or stored inputs one that a replay knows: the
// reader's targets here, the critiques' kinds in RegressaoFuzzTeste.cpp.
TEST(LeitorFuzzAlvos, cada_entrada_de_cada_alvo_passa_na_conferencia_do_alvo) {
    BancadaImportacao* bancada = nullptr;
    const auto importacao = [&]() -> BancadaImportacao& {
        if (!bancada) {
            bancada = new BancadaImportacao;
            QString erro;
            EXPECT_TRUE(bancada->instala(erro)) << qPrintable(erro);
        }
        return *bancada;
    };
    // The targets whose faults found are kept: their folder of stored inputs may not be emptied
    // (a folder git keeps no longer once empty), as no target's folder of seeds may.
    const QStringList comRegressao = {QStringLiteral("leitor-texto"), QStringLiteral("unidades-texto")};
    for (const QString& alvo : Alvos) {
        const auto entradas = Entradas(alvo);
        EXPECT_FALSE(QDir(QStringLiteral(ZUB_SEMENTES "/") + alvo).entryList(QDir::Files).isEmpty())
            << "sementes/" << qPrintable(alvo);
        if (comRegressao.contains(alvo)) {
            EXPECT_FALSE(QDir(QStringLiteral(ZUB_REGRESSAO "/") + alvo).entryList(QDir::Files).isEmpty())
                << "regressao/" << qPrintable(alvo);
        }
        for (const auto& [nome, bytes] : entradas)
            EXPECT_EQ(ConfereAlvo(alvo, bytes, importacao).toStdString(), "") << qPrintable(nome);
    }
    delete bancada;
    for (const char* pasta : {ZUB_REGRESSAO, ZUB_SEMENTES})
        for (const QString& alvo :
             QDir(QString::fromUtf8(pasta)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            EXPECT_TRUE(Alvos.contains(alvo) || zub::bancada_critica::Tipos.contains(alvo))
                << pasta << "/" << qPrintable(alvo) << " não é de alvo nenhum";
}

} // namespace
