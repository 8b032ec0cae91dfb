// What the tests of the paths file and of the counter it holds share: a program folder with the
// program's globals reset before and after each test, a folder that started before, and a text as an
// editor saves it in UTF-16.
#pragma once

#include "program/core/Caminhos.h"
#include "program/core/Globais.h"
#include "testsupport/AmbienteTeste.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace {

class AmbienteCaminhos : public zub::teste::AmbienteTeste {
protected:
    void SetUp() override {
        AmbienteTeste::SetUp();
        zub::ReiniciaGlobais();
    }
    void TearDown() override {
        zub::ReiniciaGlobais();
        AmbienteTeste::TearDown();
    }
    // A folder that started before: no file put aside, its paths file made afresh by a start and the
    // program's own, its counter sure.
    void iniciouAntes() {
        for (const QString& n : QDir(pasta()).entryList({"gerenciador.danificado*"}, QDir::Files))
            QFile::remove(caminho(n));
        QFile::remove(caminho("gerenciador.txt"));
        zub::ReiniciaGlobais();
        zub::CarregaCaminhos();
        zub::ConfirmaContador();
    }
};

// A text as an editor saves it in UTF-16 (Windows' "Unicode"), byte by byte, with or without the
// byte-order mark.
QByteArray Utf16(const QByteArray& utf8, bool bigEndian, bool marca) {
    const QString t = QString::fromUtf8(utf8);
    QByteArray b;
    if (marca)
        b += bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (const QChar c : t) {
        const char alto = char(c.unicode() >> 8), baixo = char(c.unicode() & 0xff);
        b += bigEndian ? QByteArray{&alto, 1} + QByteArray{&baixo, 1}
                       : QByteArray{&baixo, 1} + QByteArray{&alto, 1};
    }
    return b;
}

} // namespace
