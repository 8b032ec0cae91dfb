// Lines of the small tables a clerk meets whose only characters outside ASCII decide the file's
// encoding one way, and lines whose pairs both encodings read as table text: shared by the line
// reader's tests and the tests of the imports that read through it.
#pragma once

#include "plataforma/Texto.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>

namespace zub::teste::textos_de_tabelas {

// A line as the clerk sees it; `cp1252` whether Windows-1252 carries it; `utf8` whether UTF-8
// without its mark decides it (a Latin-1 letter of another language alone in a word's place
// does not: "Ø" is the bytes of "Ã˜"; glued inside a word it does: "MÖBIUS" is the bytes of
// "MÃ–BIUS", a sign glued inside a word that no word closing in "Ã" begins).
struct Texto {
    QString texto;
    bool cp1252 = true;
    bool utf8 = true;
};

// Lines read as written whichever encoding carries them, UTF-8 without its mark or
// Windows-1252: what UTF-8 reads as a sign, a symbol or a Greek letter after a blank; and an
// accented capital closing a Portuguese word before a sign, whose UTF-8 reading would glue a
// Cyrillic, phonetic, Greek or combining character to it (where that is a letter of another
// script, the word decides: these run with the spelling dictionary); a Latin-1 letter of another language
// inside a word whose Windows-1252 reading glues a sign there ("PEÑA" is "PEÃ‘A"). A Latin-1
// letter of another language reads in Windows-1252, and in UTF-8 without the mark is refused
// where its bytes are "Ã" and a letter of Windows-1252, or stand alone or after "S" ("Sæther" is
// "SÃ¦ther", "SÃ" a word).
inline QList<Texto> Legiveis() {
    QList<Texto> r = {
        {QStringLiteral("PARAFUSO Ø 3,5MM INOX"), true, false},
        {QStringLiteral("BROCA ⌀ 6MM INOX"), false},
        {QStringLiteral("CONFERIDO ✓ LOTE 12"), false},
        {QStringLiteral("CONFERIDO ✔ LOTE 12"), false},
        {QStringLiteral("■ GAZE ESTERIL 7,5CM"), false},
        {QStringLiteral("▪ COMPRESSA 10X10CM"), false},
        {QStringLiteral("★ ITEM PROMOCIONAL"), false},
        {QStringLiteral("▲ ESTOQUE EM ALTA"), false},
        {QStringLiteral("► VER TABELA ANEXA"), false},
        {QStringLiteral("① PRIMEIRA DOSE"), false},
        {QStringLiteral("RESISTOR 10 Ω 5W"), false},
        {QStringLiteral("INTERFERON β-1A 30MCG"), false},
        {QStringLiteral("CADEIA LEVE κ SORO"), false},
        {QStringLiteral("VITAMINA B12 500 ΜG"), false},
        {QStringLiteral("VIT. B12 500ΜG AMP"), false},
        {QStringLiteral("ALFA 2 β/γ MICROL"), false},
        {QStringLiteral("GROßE BANDAGE 10CM"), true, false},
        {QStringLiteral("SONDA Sæther 12FR"), true, false},
        {QStringLiteral("LAB. PEÑA ANALGESICO")},
        {QStringLiteral("CRÈME HIDRATANTE 50G")},
        {QStringLiteral("BJØRN MEDICAL SONDA")},
        {QStringLiteral("ÅLAND PHARMA XAROPE"), true, false},
        {QStringLiteral("FITA MÖBIUS 5CM")},
        {QStringLiteral("KIT INFANTIL 😀 10UN"), false},
    };
    // A word-final "Ó", "Í", "É", "Ê", "Ú" or "Ô" before each sign that follows a word (UTF-8
    // would read an Arabic, Armenian or Cyrillic letter glued to the word: "BAڔ", "CAPԠ"), beside
    // a byte that is no UTF-8 ("PEÇA") or not.
    const QString sinais[] = {QStringLiteral("\u00A0"), QStringLiteral("”"), QStringLiteral("’"),
                              QStringLiteral("–"),      QStringLiteral("—"), QStringLiteral("…"),
                              QStringLiteral("»"),      QStringLiteral("ª"), QStringLiteral("º"),
                              QStringLiteral("°")};
    const QString palavras[] = {QStringLiteral("TALCO EM PÓ"), QStringLiteral("FARINHA PIAUÍ"),
                                QStringLiteral("VALIDA ATÉ"),  QStringLiteral("FRALDA BEBÊ"),
                                QStringLiteral("ESTOJO BAÚ"),  QStringLiteral("PEÇA DO CAPÔ")};
    for (const QString& palavra : palavras)
        for (const QString& sinal : sinais)
            r.append({palavra + sinal + (sinal == QStringLiteral("\u00A0") ? "12/27" : " 12/27")});
    return r;
}

// The bytes of lines whose pairs both encodings read as table text and no word decides: "Ã"
// after a letter glued to a sign or a letter of Windows-1252 that UTF-8 reads as a Latin-1
// letter, a Latin-1 letter of another language whose Windows-1252 reading glues a letter ("ß" is
// "ÃŸ"), abbreviations no dictionary holds ("SÓD.",
// "TITÂN.", "SÉR.", "LÚM.") and brand names in UTF-8, one letter and "Ã" before a no-break
// space ("FIO DE LÃ", UTF-8's "Là" as much): a file of them is refused or asked about,
// never read changed, whatever plain accents stand in its other lines.
inline QList<QByteArray> Indecisos() {
    return {
        ParaCp1252(QStringLiteral("PLANTAO MANHÃ–TARDE")), ParaCp1252(QStringLiteral("IRMÃ’S")),
        QStringLiteral("GROßE BANDAGE 10CM").toUtf8(),     ParaCp1252(QStringLiteral("HORTELÃµG")),
        ParaCp1252(QStringLiteral("FIO DE LÃ® 100G")),     ParaCp1252(QStringLiteral("LEITE MANHÃ™ 1L")),
        QStringLiteral("DICLOFENACO SÓD. 50MG").toUtf8(),  QStringLiteral("PLACA TITÂN. 4F").toUtf8(),
        QStringLiteral("SORO SÉR. 10ML").toUtf8(),         QStringLiteral("CAT. DUPLO LÚM. 7FR").toUtf8(),
        QStringLiteral("GEL SÓLLUS 30G").toUtf8(),         QStringLiteral("LÔRA PHARMA 10UN").toUtf8(),
        ParaCp1252(QStringLiteral("FIO DE LÃ\u00A0100G")),
    };
}

// Whether a line of Indecisos() was written in UTF-8.
inline bool IndecisoEmUtf8(const QByteArray& linha) {
    return QString::fromUtf8(linha).contains(QRegularExpression(QStringLiteral("[ÖÓÂÉÚÔß]")));
}

// Lines whose pair both encodings read as table text, where the word holding it is a word of
// Portuguese in one reading only: read as written, in that reading's encoding.
struct DecididoPorPalavra {
    QByteArray bytes;
    bool utf8;
};
inline QList<DecididoPorPalavra> DecididosPorPalavra() {
    return {
        {ParaCp1252(QStringLiteral("SABONETE IRMÃ” 90G")), false},
        {QStringLiteral("CONSULTA DO AVÔ 1").toUtf8(), true},
        {ParaCp1252(QStringLiteral("SUCO DE ROMÃ\u00A01L")), false},
        {QStringLiteral("CLORETO DE SÓDIO 0,9%").toUtf8(), true},
        {QStringLiteral("PLACA DE TITÂNIO").toUtf8(), true},
        {QStringLiteral("SÃO PAULO").toUtf8(), true},
    };
}

// Accented names a clerk types in an expense, fee, units or medicine table, whose UTF-8 bytes
// Windows-1252 reads as a word closing in "Ã" and a sign or a letter glued inside the word
// ("SÓDIO" is "SÃ“DIO", "LÂMINA" "LÃ‚MINA", "MANHÃ" "MANHÃƒ"), and plain ones; `unidade` whether
// it fits the units' description (20 characters).
struct Nome {
    QString texto;
    bool unidade = false;
};
inline QList<Nome> NomesReais() {
    return {
        {QStringLiteral("DIPIRONA SÓDICA 500MG")},
        {QStringLiteral("CLORETO DE SÓDIO 0,9%")},
        {QStringLiteral("HEPARINA SÓDICA 5000UI")},
        {QStringLiteral("BICARBONATO DE SÓDIO")},
        {QStringLiteral("HORTELÃ-PIMENTA CHÁ"), true},
        {QStringLiteral("PLACA DE TITÂNIO 4F"), true},
        {QStringLiteral("PARAFUSO DE TITÂNIO 3,5MM")},
        {QStringLiteral("FERRO SÉRICO"), true},
        {QStringLiteral("SÉRUM FISIOLÓGICO"), true},
        {QStringLiteral("LÂMINA DE BISTURI 23"), true},
        {QStringLiteral("LÂMINA"), true},
        {QStringLiteral("TURNO MANHÃ"), true},
        {QStringLiteral("PLANTÃO MANHÃ"), true},
        {QStringLiteral("SÃO PAULO FARMA"), true},
        {QStringLiteral("SÃO PAULO"), true},
        {QStringLiteral("LÃ DE VIDRO"), true},
        {QStringLiteral("CHÁ DE CAMOMILA"), true},
        {QStringLiteral("SÓDIO"), true},
        {QStringLiteral("RÓTULO ADESIVO"), true},
        {QStringLiteral("VÁLVULA CARDÍACA")},
        {QStringLiteral("SOLUÇÃO INJETÁVEL"), true},
        {QStringLiteral("CONSULTA MÉDICA"), true},
        {QStringLiteral("GAZE ESTÉRIL 7,5CM"), true},
        {QStringLiteral("AVALIAÇÃO CLÍNICA"), true},
        {QStringLiteral("SONDA URETRAL Nº 12"), true},
    };
}

} // namespace zub::teste::textos_de_tabelas
