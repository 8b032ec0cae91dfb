// The program's version, as the databases know it: major, minor and revision joined as
// "6" + "12" + "0000" = 6120000. A provider database newer than the program is refused.
#pragma once

#include <QString>

namespace zub {

struct VersaoPrograma {
    int maior = 6;
    int menor = 12;
    int revisao = 0;
};

const VersaoPrograma& versaoPrograma();
// Tests move the program's version; nothing else does.
void defineVersaoPrograma(const VersaoPrograma& v);

// The number stored in table Versao: 1.0.3 is 1000003.
qint64 NumeroVersao(const VersaoPrograma& v);
// As shown to the user: 1.00.0003.
QString TextoVersao(const VersaoPrograma& v);
// A stored version number as shown: its first character, its second and third, its last
// four (1000003 is "1.00.0003").
QString TextoVersaoBanco(qint64 numero);

} // namespace zub
