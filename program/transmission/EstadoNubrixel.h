// The document-exchange client's state beyond the start-up paths of the core: the folders and
// proxy values read from the parameter file, the passwords and tickets of the provider's
// sign-in, and the PDFs of the billing file picked. One thread owns it.
#pragma once

#include <QString>
#include <functional>

namespace zub {

// Folders from the parameter file, each ending in "/"; the library's log file.
extern QString ArqLog;
extern QString DirTrab;
extern QString DirProb;
extern QString DirOrig;
extern QString DirBackup;
extern QString DirDest;

// Proxy settings. SenhaUsuarioRede always holds the scrambled form, as stored in the file.
extern int Porta;
extern QString Maquina;
extern QString DominioUsuarioRede;
extern QString UsuarioRede;
extern QString SenhaUsuarioRede;

// The provider's password as typed followed by "00"; never written anywhere.
extern QString sSenhaDigitada;
// The password ticket of the last accepted validation (32 characters; blanks before).
extern QString sTicketSenhaNubrixel;

// What the logic asks of the windows: the provider maintenance form of another subsystem,
// shown modally (pastasNubrixel), or loaded for a change of the provider `numero` without
// being shown (CarregaUsuarioNubrixel); the desktop's file manager. Unset: nothing is shown.
struct GanchosTransmissao {
    std::function<void()> mostraManutencaoPrestador;
    std::function<void(const QString& numero)> preparaManutencaoPrestador;
    // Shows a folder in the desktop's file manager; false when nothing could show it.
    std::function<bool(const QString& pasta)> abrePasta;
    // Whether the desktop has a way to show a folder at all (unset: it has).
    std::function<bool()> haGerenciadorArquivos;
};
void defineGanchosTransmissao(GanchosTransmissao g);
const GanchosTransmissao& ganchosTransmissao();

// Back to the start values (tests).
void ReiniciaEstadoNubrixel();

} // namespace zub
