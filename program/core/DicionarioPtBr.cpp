#include "program/core/DicionarioPtBr.h"

#include <QChar>
#include <QFile>
#include <QFileInfo>

#include <hunspell.hxx>

#include <algorithm>
#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace zub::leitor_linhas {
namespace {

// A letter of Portuguese with an accent or a cedilla, of either case.
bool AcentuadaPortuguesa(QChar c) {
    return QStringView(u"ÀÁÂÃÇÉÊÍÓÔÕÚÜàáâãçéêíóôõúü").contains(c);
}

// The dictionary at `base`, loaded; none where its files are missing, unreadable or make no
// dictionary of Portuguese.
std::shared_ptr<Hunspell> Carrega(const QString& base) {
    const QString aff = base + QStringLiteral(".aff"), dic = base + QStringLiteral(".dic");
    for (const QString& f : {aff, dic}) {
        QFile arquivo(f);
        if (!QFileInfo(f).isFile() || !arquivo.open(QIODevice::ReadOnly) || arquivo.read(1).isEmpty())
            return nullptr;
    }
    auto h =
        std::make_shared<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
    // Words of its list, of its rules (a plural) and accented: what a damaged file loses.
    for (const char* p : {"casa", "casas", "saúde", "água", "sódio"})
        if (!h->spell(std::string(p)))
            return nullptr;
    return h;
}

struct Estado {
    std::mutex trava;
    QString base = QStringLiteral(ZUB_DICIONARIO_PT_BR);
    // The dictionary at `base`, loading or loaded; not valid before it is first needed.
    std::shared_future<std::shared_ptr<Hunspell>> carga;
    // Hunspell's look-ups change its state: one at a time.
    std::mutex consulta;
    // Changes with `base`: the answers kept for another are dropped.
    std::atomic<unsigned> geracao{0};
    std::atomic<std::uint64_t> consultadas{0};
    // Whether `carga` is valid, read without the lock.
    std::atomic<bool> pedida{false};
};
Estado& Dados() {
    static Estado e;
    return e;
}

std::shared_future<std::shared_ptr<Hunspell>> Carga(std::launch como) {
    Estado& e = Dados();
    const std::lock_guard trava(e.trava);
    if (!e.carga.valid()) {
        e.carga = std::async(como, [base = e.base] { return Carrega(base); }).share();
        e.pedida.store(true, std::memory_order_relaxed);
    }
    return e.carga;
}

bool Pergunta(const QString& palavra) {
    const std::shared_ptr<Hunspell> h = Carga(std::launch::deferred).get();
    if (!h)
        return false;
    Dados().consultadas.fetch_add(1, std::memory_order_relaxed);
    // Hunspell looks a word in capitals up in small letters and with a capital too, and one with
    // a capital in small letters; one in small letters only as written ("anápolis" is its
    // "Anápolis").
    const QString minusculas = palavra.toLower();
    const QString titulo =
        palavra == minusculas ? minusculas.left(1).toUpper() + minusculas.mid(1) : QString();
    const std::lock_guard trava(Dados().consulta);
    return h->spell(palavra.toStdString()) || (!titulo.isEmpty() && h->spell(titulo.toStdString()));
}

// Whether the word is one the dictionary is asked about: of letters of Portuguese and one case (see
// PalavraPortuguesa).
bool Consultavel(const QString& palavra) {
    qsizetype maiusculas = 0;
    for (const QChar c : palavra) {
        const bool letra = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || AcentuadaPortuguesa(c);
        if (!letra)
            return false;
        maiusculas += c.isUpper();
    }
    return maiusculas == palavra.size() || maiusculas == 0 || (maiusculas == 1 && palavra.front().isUpper());
}

// The words asked on this thread while a SemPalavras lives on it.
struct SemPalavrasDaThread {
    int vivas = 0;
    std::uint64_t pedidas = 0;
};
thread_local SemPalavrasDaThread semPalavras;

struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view v) const { return std::hash<std::string_view>{}(v); }
};
struct Respostas {
    unsigned geracao = ~0u;
    std::unordered_map<std::string, bool, Hash, std::equal_to<>> mapa;
};

} // namespace

bool PalavraPortuguesaUtf8(std::string_view utf8) {
    if (semPalavras.vivas > 0) {
        if (Consultavel(QString::fromUtf8(utf8.data(), qsizetype(utf8.size()))))
            ++semPalavras.pedidas;
        return false;
    }
    thread_local Respostas respostas;
    const unsigned geracao = Dados().geracao.load(std::memory_order_acquire);
    if (respostas.geracao != geracao || respostas.mapa.size() >= RespostasGuardadas) {
        respostas.mapa.clear();
        respostas.geracao = geracao;
    }
    if (const auto i = respostas.mapa.find(utf8); i != respostas.mapa.end())
        return i->second;
    const QString palavra = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    const bool sim = Consultavel(palavra) && Pergunta(palavra);
    respostas.mapa.emplace(utf8, sim);
    return sim;
}

bool PalavraPortuguesa(QStringView palavra) {
    const QByteArray utf8 = palavra.toUtf8();
    return PalavraPortuguesaUtf8(std::string_view(utf8.constData(), size_t(utf8.size())));
}

QString DicionarioPtBr() {
    Estado& e = Dados();
    const std::lock_guard trava(e.trava);
    return e.base;
}

void UsaDicionarioPtBr(const QString& base) {
    Estado& e = Dados();
    std::shared_future<std::shared_ptr<Hunspell>> antiga;
    {
        const std::lock_guard trava(e.trava);
        e.base = base;
        antiga = std::exchange(e.carga, {});
        e.pedida.store(false, std::memory_order_relaxed);
        e.geracao.fetch_add(1, std::memory_order_release);
    }
    // A load under way ends here, outside the lock.
}

std::uint64_t PalavrasConsultadas() {
    return Dados().consultadas.load(std::memory_order_relaxed);
}

bool DicionarioInstalado() {
    return Carga(std::launch::deferred).get() != nullptr;
}

bool DicionarioPedido() {
    return Dados().pedida.load(std::memory_order_relaxed);
}

void ComecaACarregarDicionario() {
    if (semPalavras.vivas == 0 && !Dados().pedida.load(std::memory_order_relaxed))
        Carga(std::launch::async);
}

QString TextoSemDicionario() {
    return DicionarioInstalado()
               ? QString()
               : QStringLiteral(" O dicionário de ortografia do português (hunspell-pt-br), pelo qual as "
                                "palavras decidem, não está instalado.");
}

SemPalavras::SemPalavras() : m_antes(semPalavras.pedidas) {
    ++semPalavras.vivas;
}

SemPalavras::~SemPalavras() {
    --semPalavras.vivas;
}

std::uint64_t SemPalavras::pedidas() const {
    return semPalavras.pedidas - m_antes;
}

} // namespace zub::leitor_linhas
