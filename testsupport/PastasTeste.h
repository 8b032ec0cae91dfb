// Where a test makes its folders: ctest gives each shard a temporary folder (TMPDIR) under the
// build's folder, which lies wherever the checkout lies, however deep and behind whatever
// permissions. Two things depend on that place:
//   - the length of the paths below it: the transmission library refuses a file it sends or
//     receives whose full name passes 150 characters (and folders a little shorter);
//   - who can reach it: a test that acts as another user (a child that gives root up, or the whole
//     process as that user, SemLeitura.h and FilhoOutroUsuario.h) reaches only folders whose every
//     ancestor that user may pass through, and a checkout inside a folder only its owner can enter
//     (as `mktemp -d` makes it, or a home folder) is not one. That user reaches more than the
//     program folder: the short transfer folders, the fake servers' folders (a server thread runs
//     as that user too while the whole process does).
// So every folder a test makes lies under RaizDasPastasDoTeste(), which answers the temporary
// folder while it does both, else the process's open folder (PastaAberta, under /tmp), and a new
// fixture never picks the temporary folder by itself. The test then makes its own folder there
// (a QTemporaryDir or mkdtemp with a template under it). Plain C++: the transmission library's own
// tests, which link no Qt, use it too.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace zub::teste {

// The longest full name of a file the transmission library sends or receives.
inline constexpr std::size_t LimiteCaminhoTransferencia = 150;

// The characters a test usually puts below the root it is given: a folder of its own
// ("/ztrXXXXXX"), a transfer folder in it ("/recebimento/") and a file name of the library's
// (some 45).
inline constexpr std::size_t AbaixoPastaCurta = 70;

// The temporary folder as the tests see it (TMPDIR, else /tmp), without a final "/".
inline std::string PastaTemporariaDoSistema() {
    const char* t = std::getenv("TMPDIR");
    std::string r = t && *t ? t : "/tmp";
    while (r.size() > 1 && r.back() == '/')
        r.pop_back();
    return r;
}

// Whether the user `usuario` of the group `grupo` (and of no other group, as a test's child that
// gave root up) may pass through the folder `pasta` and every folder above it.
inline bool AlcancavelPor(const std::string& pasta, uid_t usuario, gid_t grupo) {
    if (pasta.empty() || pasta.front() != '/')
        return false;
    if (usuario == 0)
        return true;
    std::string::size_type fim = 0;
    for (;;) {
        const std::string trecho = fim == 0 ? std::string("/") : pasta.substr(0, fim);
        struct stat st {};
        if (::stat(trecho.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return false;
        const mode_t bit = st.st_uid == usuario ? S_IXUSR : st.st_gid == grupo ? S_IXGRP : S_IXOTH;
        if ((st.st_mode & bit) == 0)
            return false;
        if (fim == std::string::npos)
            return true;
        fim = pasta.find('/', fim + 1);
        if (fim == pasta.size() - 1)
            fim = std::string::npos; // a final "/"
    }
}

// The user and group a test's child becomes when it gives root up (nobody, nogroup).
inline constexpr uid_t OutroUsuario = 65534;
inline constexpr gid_t OutroGrupo = 65534;

// A folder every user may pass through and none but its owner may list (0711), made under /tmp,
// whose every ancestor is open to all; removed with everything in it when the object goes, by the
// process that made it only (a child that forked from it and ends through exit() leaves it be).
class PastaAberta {
public:
    PastaAberta() {
        char modelo[] = "/tmp/zub-XXXXXX";
        if (::mkdtemp(modelo) && ::chmod(modelo, 0711) == 0)
            m_caminho = modelo;
    }
    ~PastaAberta() {
        std::error_code erro;
        if (!m_caminho.empty() && ::getpid() == m_dono)
            std::filesystem::remove_all(m_caminho, erro);
    }
    PastaAberta(const PastaAberta&) = delete;
    PastaAberta& operator=(const PastaAberta&) = delete;

    // The folder, without a final "/"; "/tmp" itself when it could not be made.
    std::string caminho() const { return m_caminho.empty() ? std::string("/tmp") : m_caminho; }

private:
    std::string m_caminho;
    pid_t m_dono = ::getpid();
};

// The process's open folder: made at the first need, removed when the process ends.
inline std::string PastaAbertaDoProcesso() {
    static const PastaAberta aberta;
    return aberta.caminho();
}

// The folder under which a test makes one of its own that the user `usuario` of the group `grupo`
// must reach and whose paths run `abaixo` characters below it: the temporary folder when that user
// may pass through it and every folder above it and it leaves room below, else the process's open
// folder. The test's own folder is then opened to that user by the test itself.
inline std::string RaizAlcancavelPor(uid_t usuario = OutroUsuario, gid_t grupo = OutroGrupo,
                                     std::size_t abaixo = AbaixoPastaCurta) {
    const std::string temporaria = PastaTemporariaDoSistema();
    return temporaria.size() + abaixo <= LimiteCaminhoTransferencia &&
                   AlcancavelPor(temporaria, usuario, grupo)
               ? temporaria
               : PastaAbertaDoProcesso();
}

// The folder under which a test makes every folder of its own (the base fixture's, AmbienteTeste.h,
// the short transfer folders, the fake servers'): paths running `abaixo` characters below it stay
// within the library's limit, and the user the test acts as reaches it. As root that is the other
// user, whom a test becomes to meet the permissions root passes through; anyone else meets them as
// themselves, and only the length counts.
inline std::string RaizDasPastasDoTeste(std::size_t abaixo = AbaixoPastaCurta) {
    if (::geteuid() == 0)
        return RaizAlcancavelPor(OutroUsuario, OutroGrupo, abaixo);
    const std::string temporaria = PastaTemporariaDoSistema();
    return temporaria.size() + abaixo <= LimiteCaminhoTransferencia ? temporaria : PastaAbertaDoProcesso();
}

} // namespace zub::teste
