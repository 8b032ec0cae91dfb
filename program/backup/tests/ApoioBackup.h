// Shared by the backup and archiving tests: a provider database with notes and bills of June
// 2019 (and a few outside it), and the rows of every note and bill table as texts.
#pragma once

#include "testsupport/programa/AmbientePrograma.h"

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

namespace zub::teste {

class AmbienteBackup : public AmbientePrograma {
protected:
    // Registers the provider, seeds it and opens the databases.
    void abreComDados();
    // The attachments' folder of provider 123 with its one file, "laudo.txt" ("laudo").
    void gravaLaudo();
    // Every row (Tmp included) of every note and bill table, by table, in a fixed order.
    QMap<QString, QStringList> tabelas(const QString& arquivo);
    QMap<QString, QStringList> tabelas() { return tabelas(arquivoPrestador()); }
};

// Inserts the seed rows into a provider database file.
void SemeiaJunho2019(AmbientePrograma& a, const QString& arquivo);

// The statistics message of the archiving of the seed's June: every note and bill of it.
QString EstatisticaJunho2019();

// The record lines (archive form) of every row with Tmp = 0 of the open provider database.
QSet<QString> RegistrosDoBanco();

// The record lines of an archive file, in its order.
QStringList LinhasDoArquivo(const QString& caminho);

// The marks that archiving runs keep beside the provider database `banco` (hidden files, of
// that database or of another in its folder), by full path.
QStringList MarcasArquivamento(const QString& banco);

// Runs `trabalho` in a child process whose files cannot grow past `limite` bytes (a write past
// it fails as on a full disk). True when the child answered true.
bool EmDiscoLimitado(qint64 limite, const std::function<bool()>& trabalho);

// One archive line as the file holds it: the fields in Windows-1252 joined by 0x80, CR LF.
QByteArray LinhaArquivo(std::initializer_list<const char*> campos);

} // namespace zub::teste
