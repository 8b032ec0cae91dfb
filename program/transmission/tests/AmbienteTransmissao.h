// Fixture of the transmission tests: a program folder with a registered provider and its
// databases open, the transmission library's settings pointing at a fake document-exchange
// server on 127.0.0.1 whose catalogue knows this provider, and the client's state reset.
#pragma once

#include "qnt500/tests/ServidorFalso.h"
#include "testsupport/programa/AmbientePrograma.h"

#include <QFile>
#include <memory>
#include <sys/stat.h>

namespace zub::teste {

// The permission bits of a file or folder (-1 when it does not exist).
inline int ModoArquivo(const QString& caminho) {
    struct stat st {};
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}

// The entry names of a zip, in its order ("<não abre>" when it does not open), and the bytes of
// one entry (empty when missing).
QStringList NomesNoZip(const std::string& caminho);
QByteArray ConteudoNoZip(const std::string& caminho, const QString& nome);

class AmbienteTransmissao : public AmbientePrograma {
protected:
    void SetUp() override;
    void TearDown() override;

    // The provider registered and opened (the defaults of DadosPrestador unless changed).
    DadosPrestador dadosPrestador;

    // The password the server knows, as typed, and encoded.
    static QString SenhaCerta() { return QStringLiteral("654321"); }
    QString senhaCertaCodificada;

    // A parameter file with the provider's code and password, prepared by pastasNubrixel, and the
    // library registered with it.
    void preparaCliente(bool registra = true);
    // preparaCliente, then the provider validated by the server, the catalogue restored and the
    // dialogs shown so far forgotten; with the billing-file, PDF and PDF work folders made.
    void preparaClienteValidado();
    // Names of the requests the server received, in order.
    QStringList pedidos() const;

    std::unique_ptr<qnt500::teste::ServidorFalso> servidor;
};

} // namespace zub::teste
