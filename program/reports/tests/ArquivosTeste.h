// Billing files written for the reports' tests: fixed-width lines put together field by field
// at their positions, Windows-1252 bytes with CR LF, and a program folder with a provider whose
// databases are open.
#pragma once

#include "program/core/Globais.h"
#include "program/core/bd/Bancos.h"
#include "testsupport/programa/AmbientePrograma.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <initializer_list>
#include <utility>

namespace zub::teste {

// A line built from fields: each one placed at its 1-based position, blanks between.
inline QByteArray Campos(std::initializer_list<std::pair<int, QByteArray>> campos) {
    QByteArray l;
    for (const auto& [pos, valor] : campos) {
        if (l.size() < pos - 1 + valor.size())
            l.resize(pos - 1 + valor.size(), ' ');
        l.replace(pos - 1, valor.size(), valor);
    }
    return l;
}

// The header of every kind: CPF/CNPJ (14), notes (4), lines (5), provider type, code, name.
inline QByteArray Cabecalho(const QByteArray& cgc = "11222333000181", const QByteArray& notas = "0002",
                            const QByteArray& linhas = "00005",
                            const QByteArray& nome = "CLINICA DO ARQUIVO") {
    return Campos({{1, "SMH"},
                   {4, cgc},
                   {18, notas},
                   {22, linhas},
                   {27, "05"},
                   {29, "654321"},
                   {35, nome.leftJustified(45, ' ')}});
}

inline QByteArray Arquivo(const QList<QByteArray>& linhas) {
    QByteArray b;
    for (const QByteArray& l : linhas)
        b += l + "\r\n";
    return b;
}

// Records of each kind, with the fields the tests vary as arguments.
inline const QByteArray Nome45 = QByteArray("JOAO D'AVILA \"JUNIOR\"").leftJustified(45, ' ');

inline QByteArray Des25(const QByteArray& numero, const QByteArray& mes = "11",
                        const QByteArray& ano = "26") {
    return Campos(
        {{1, "0025"}, {5, "02"}, {7, "11222333000181"}, {21, "05"}, {23, mes}, {25, ano}, {27, numero}});
}
inline QByteArray Lan25(const QByteArray& seq, const QByteArray& mat, const QByteArray& nome = Nome45) {
    return Campos({{1, seq}, {3, mat}, {16, "05"}, {18, nome}});
}
inline QByteArray Des35(const QByteArray& numero, const QByteArray& total = "0000000012345",
                        const QByteArray& ano = "26") {
    return Campos({{1, "0035"},
                   {5, "02"},
                   {7, "11222333000181"},
                   {21, total},
                   {34, "000000678"},
                   {43, "05"},
                   {45, "11"},
                   {47, ano},
                   {49, numero}});
}
inline QByteArray Lan35(const QByteArray& seq, const QByteArray& mat) {
    return Campos({{1, seq},
                   {3, mat},
                   {16, "01"},
                   {18, "123456"},
                   {24, "05"},
                   {26, "00101012"},
                   {34, "00002"},
                   {39, QByteArray("MARIA").leftJustified(43, ' ')},
                   {82, "exame.pdf"}});
}
inline QByteArray Des55(const QByteArray& numero, const QByteArray& total = "0000000010000") {
    return Campos({{1, "0055"},
                   {5, "02"},
                   {7, "01"},
                   {9, "654321"},
                   {15, "05"},
                   {17, total},
                   {30, "0000000000500"},
                   {43, "11"},
                   {45, "26"},
                   {47, numero}});
}
inline QByteArray Lan55(const QByteArray& seq, const QByteArray& mat,
                        const QByteArray& matmed = "0000000250") {
    return Campos({{1, seq},
                   {3, mat},
                   {16, "05"},
                   {18, "00101012"},
                   {26, "00001"},
                   {31, matmed},
                   {41, "00012345678901"},
                   {55, QByteArray("PEDRO").leftJustified(45, ' ')}});
}

// Bill records: 13 blanks, reference, record type, sheet; 160 characters.
inline QByteArray Conta(std::initializer_list<std::pair<int, QByteArray>> campos) {
    QByteArray l = Campos(campos);
    l.resize(160, ' ');
    return l;
}
inline QByteArray DesConta(const QByteArray& tr, const QByteArray& numero,
                           const QByteArray& inicio = "051126", const QByteArray& fim = "101126",
                           const QByteArray& guia = "000777") {
    return Conta({{14, "00"},
                  {16, tr},
                  {18, "00"},
                  {20, "0001234567890"},
                  {33, "A01   "},
                  {39, "02"},
                  {41, "123456"},
                  {47, "07"},
                  {49, "1"},
                  {50, inicio},
                  {56, fim},
                  {62, guia},
                  {68, numero},
                  {73, "0000000015000"}});
}
inline QByteArray Hon(const QByteArray& tr, const QByteArray& seq, const QByteArray& mmdd = "1105") {
    return Conta({{14, seq},
                  {16, tr},
                  {18, "00"},
                  {20, mmdd},
                  {24, "00012345678901"},
                  {38, "10101012"},
                  {46, "01"},
                  {48, "00001"},
                  {53, "01"},
                  {55, "01"},
                  {57, "00"},
                  {59, "00000010000"}});
}
inline QByteArray Folha(const QByteArray& tr) {
    return Conta({{14, "00"}, {16, tr}, {18, "01"}, {20, "0001234567890"}, {39, "01"}});
}
inline QByteArray Desp(const QByteArray& tr, const QByteArray& seq, const QByteArray& codigo,
                       const QByteArray& unidade, int posUnidade = 83, bool curta = false) {
    QByteArray l = Campos({{14, seq},
                           {16, tr},
                           {18, "01"},
                           {20, "1106"},
                           {24, "00012345678901"},
                           {38, "00000123"},
                           {46, "01"},
                           {48, "00002"},
                           {57, "00"},
                           {59, "00000002500"},
                           {70, codigo},
                           {posUnidade, unidade}});
    if (!curta)
        l.resize(160, ' ');
    return l;
}
inline QByteArray Serv(const QByteArray& tr, const QByteArray& seq) {
    return Conta({{14, seq},
                  {16, tr},
                  {18, "01"},
                  {20, "1107"},
                  {24, "00000000000123"},
                  {38, "20202020"},
                  {46, "01"},
                  {48, "00001"},
                  {57, "00"},
                  {59, "00000005000"}});
}

class AmbienteRelatorios : public AmbientePrograma {
protected:
    void SetUp() override {
        AmbientePrograma::SetUp();
        abrePrograma();
        pastaSMH = caminho("SMH/");
        QDir().mkpath(pastaSMH);
    }
    // Writes the file into the billing-file folder; its full path.
    QString grava(const QString& nome, const QList<QByteArray>& linhas) {
        const QString c = pastaSMH + nome;
        QFile f(c);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Arquivo(linhas));
        return c;
    }
    // Rows of the provider database, each as its columns' texts.
    QList<QStringList> rows(const QString& consulta, const Parametros& p = {}) {
        QList<QStringList> r;
        for (const auto& l : bdPrestador.consulta(consulta, p)) {
            QStringList c;
            for (int i = 0; i < l.colunas(); ++i)
                c << l.valor(i).toString();
            r << c;
        }
        return r;
    }
    void exec(const QString& sql, const Parametros& p = {}) { bdPrestador.executa(sql, p); }
};

} // namespace zub::teste
