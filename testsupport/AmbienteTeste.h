// The base fixture of the program's tests: a fresh temporary program folder (ZUBWIN_HOME, where
// the paths of the files the transmission library sends stay within its limit, PastasTeste.h)
// and settings folder (XDG_CONFIG_HOME), scripted dialogs, a fixed clock and the Brazilian
// regional settings. A dialog that the test did not script fails the test.
#pragma once

#include "plataforma/Regional.h"
#include "plataforma/Relogio.h"
#include "testsupport/DialogosRoteiro.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace zub::teste {

// How far below the folder the fixture makes its own in the paths of a test run: its own folder
// ("/zub-XXXXXX"), the program folder ("/programa/") and a file the transmission client sends
// from it ("nubrixel/envio/" and a name of the library's, some 45 characters).
inline constexpr std::size_t AbaixoDoAmbiente = 11 + 10 + 15 + 45;

// The moment every test starts at unless it moves the clock.
QDateTime MomentoPadrao();

class AmbienteTeste : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The program folder, with a final "/".
    QString pasta() const { return m_pasta; }
    // A path inside the program folder.
    QString caminho(const QString& relativo) const { return m_pasta + relativo; }
    void gravaArquivo(const QString& relativo, const QByteArray& conteudo) const;
    QByteArray leArquivo(const QString& relativo) const;

    DialogosRoteiro& dialogos() { return *m_dialogos; }
    RelogioFixo& relogio() { return *m_relogio; }

    // Set when a test expects unscripted dialogs on purpose.
    bool m_aceitaNaoRoteirizadas = false;
    // Set before SetUp by a test that is given its program folder (the program a test starts in a
    // child): its own folder then holds only its settings, and is made in the temporary folder as it
    // is, however deep, never moved out of it for the length of paths it will not hold.
    bool m_programaDado = false;

private:
    std::unique_ptr<QTemporaryDir> m_tmp;
    QString m_pasta;
    std::shared_ptr<DialogosRoteiro> m_dialogos;
    std::shared_ptr<RelogioFixo> m_relogio;
};

} // namespace zub::teste
