// The fixture of the note tests that need a provider database: a registered provider with its
// databases open, stored consultation notes made by hand, and the rows read back through a
// connection of their own (every value as text, Null as "NULL").
#pragma once

#include "program/core/bd/Bancos.h"
#include "testsupport/programa/AmbientePrograma.h"

namespace zub::teste {

class BancoNotas : public AmbientePrograma {
protected:
    void SetUp() override {
        AmbientePrograma::SetUp();
        m_arquivo = criaPrestador();
        ASSERT_TRUE(AbreBD());
        dialogos().limpa();
    }

    QList<QStringList> le(const QString& consulta, const Parametros& p = {}) {
        return linhas(m_arquivo, consulta, p);
    }
    // Sequencia, Dia, Matricula, Nome of the lines of a consultation note.
    QList<QStringList> linhas25(qint64 lote) {
        return le("SELECT Sequencia, ifnull(Dia, 'NULL'), ifnull(CAST(Matricula AS INTEGER), 'NULL'), "
                  "ifnull(Nome, 'NULL') FROM NotaLan25 WHERE Tmp = 0 AND Lote = ? ORDER BY Sequencia",
                  {lote});
    }
    // Ano, Mes, Numero, Transmitido, CtrDatAlt of a consultation note.
    QList<QStringList> cabecalho(qint64 lote) {
        return le(
            "SELECT Ano, Mes, Numero, ifnull(Transmitido, 'NULL'), ifnull(CtrDatAlt, 'NULL') FROM NotaDes "
            "WHERE Tmp = 0 AND TR = 25 AND Lote = ?",
            {lote});
    }

    // A stored consultation note with the lines 1..n (day n, name "Nome n", one valid number).
    void guarda(qint64 lote, int linhas, const QString& carimbo = "2026-01-01T00:00:00.000", int numero = 7,
                int mes = 11, int ano = 2026, bool transmitido = true) {
        bdPrestador.executa("INSERT INTO NotaDes (Tmp, TR, Ano, Mes, Numero, Lote, Transmitido, CtrDatAlt) "
                            "VALUES (0, 25, ?, ?, ?, ?, ?, ?)",
                            {ano, mes, numero, lote, transmitido, carimbo});
        for (int i = 1; i <= linhas; ++i)
            bdPrestador.executa("INSERT INTO NotaLan25 (Tmp, Lote, Sequencia, Matricula, Nome, Dia) VALUES "
                                "(0, ?, ?, ?, ?, ?)",
                                {lote, i, 1000000000017.0, QStringLiteral("Nome %1").arg(i), i});
    }

    QString m_arquivo;
};

} // namespace zub::teste
