/*
 * Implements the provider field rules without showing anything. LeTiposPrestador turns the
 * TipoPrestador rows into options that carry a document rule and a check-digit flag, and
 * ValidaFichaPrestador later judges a typed record against those options. FormataTelefone and
 * CodigoSeisDigitos shape single fields. Each checking function stops at the first failing test
 * and answers one refusal, or none, so the order of the tests decides which message the user sees.
 */
#include "program/providers/RegrasPrestador.h"

#include "program/core/Globais.h"
#include "program/core/TextoTransportavel.h"
#include "program/core/bd/Bancos.h"
#include "program/core/rotinas/FuncoesDigitos.h"

namespace zub {

// Both flags are tested first, so a type with CGC and CPF accepts either document rather than
// falling into the CNPJ-only case.
RegraDocumento RegraDocumentoDe(bool cgc, bool cpf) {
    if (cgc && cpf)
        return RegraDocumento::CPFouCNPJ;
    if (cgc)
        return RegraDocumento::SoCNPJ;
    if (cpf)
        return RegraDocumento::SoCPF;
    return RegraDocumento::Nenhuma;
}

QList<TipoPrestadorOpcao> LeTiposPrestador() {
    QList<TipoPrestadorOpcao> r;
    // Types that allow none of the five record types are never offered.
    Consulta c = bdCustomiza.consulta(QStringLiteral(
        "SELECT * FROM TipoPrestador WHERE (TR25 or TR35 or TR55 or TR75 or TR85) ORDER BY Codigo"));
    for (const Linha& l : c) {
        TipoPrestadorOpcao t;
        // toInt gives 0 when the kept text is empty or not a number.
        t.codigo = SoNumeros(l.texto("Codigo", QString())).toInt();
        // The label pads the number to two digits: code 5 with description "Clínica" gives "05 -
        // Clínica".
        t.texto = QStringLiteral("%1").arg(t.codigo, 2, 10, QLatin1Char('0')) + QStringLiteral(" - ") +
                  l.texto("Descricao", QString());
        t.documento = RegraDocumentoDe(l.booleano("CGC", false), l.booleano("CPF", false));
        // Only TR55, TR75 and TR85 hold a provider to the check digit. A type allowing just TR25
        // or TR35 gets false here, whatever the struct's default.
        t.codigoComDigito =
            l.booleano("TR55", false) || l.booleano("TR75", false) || l.booleano("TR85", false);
        r << t;
    }
    c.fecha();
    return r;
}

QString FormataTelefone(const QString& texto) {
    // Every mask below has exactly as many '@' as its case's digit count, so d[i++] never runs
    // past the digits. For example, "11 3333-4444" keeps 10 digits and becomes "(11)3333-4444".
    const QString d = SoNumeros(texto);
    // Text without digits comes back unchanged, spaces or letters included.
    if (d.isEmpty())
        return texto;
    auto mascara = [&](const char* m) {
        QString r;
        int i = 0;
        for (const char* p = m; *p; ++p)
            r += *p == '@' ? d[i++] : QLatin1Char(*p);
        return r;
    };
    switch (d.size()) {
    case 6:
        return mascara("@@-@@@@");
    case 7:
        return mascara("@@@-@@@@");
    case 8:
        return mascara("@@@@-@@@@");
    case 9:
        return mascara("(@@)@@@-@@@@");
    case 10:
        return mascara("(@@)@@@@-@@@@");
    default:
        // Other counts give the bare digits padded with leading spaces to 10 characters. Longer
        // numbers are not cut: 12 digits stay 12.
        return d.rightJustified(10, QLatin1Char(' '));
    }
}

QString CodigoSeisDigitos(const QString& numero) {
    const QString t = numero.trimmed();
    // A blank code stays empty rather than becoming "000000", so the empty-code refusal below can
    // still fire.
    if (t.isEmpty())
        return {};
    return CompletaZeros(t, 6);
}

Recusas ValidaFichaPrestador(const FichaPrestador& f, const QList<TipoPrestadorOpcao>& tipos,
                             bool codigoNovo) {
    const QString nome = f.nome.trimmed();
    const QString numero = CodigoSeisDigitos(f.numero);
    const QString& t = TituloManutencaoDo;
    // The tests run in the header's order, and only the first failure is returned.
    if (nome.isEmpty())
        return {Recusa::Campo(QStringLiteral("txtNome"), QStringLiteral("Informe o nome."), t)};
    if (nome.contains(QLatin1Char('|')) || nome.contains(QLatin1Char('\'')))
        return {Recusa::Campo(QStringLiteral("txtNome"),
                              QStringLiteral("O campo Nome não pode conter os caracteres | ou '"),
                              QStringLiteral("Caracteres Inválidos"))};
    // This test runs on the untrimmed name.
    if (const auto r = RecusaTextoIntransportavel(QStringLiteral("txtNome"), QStringLiteral("Nome"), f.nome))
        return {*r};
    if (numero.isEmpty())
        return {Recusa::Campo(QStringLiteral("txtNumero"), QStringLiteral("Informe o código."), t)};
    // The check digit the emergency-care and bill critiques test: a code that fails it would make
    // each such file of the provider fail. A type that bills none of those kinds is not held to
    // it (with no type chosen yet, the type's own refusal comes first).
    const TipoPrestadorOpcao* tipo = nullptr;
    // tipo stays null when no type is chosen or the chosen code is not among the offered types.
    for (const TipoPrestadorOpcao& o : tipos) {
        if (f.tipo && o.codigo == *f.tipo)
            tipo = &o;
    }
    // This test comes before the missing-type refusal and is skipped when tipo is null. A record
    // with no type therefore gets "Selecione o tipo" rather than a check-digit message.
    if (codigoNovo && tipo && tipo->codigoComDigito && !ConfereDigitoMod10(numero))
        return {Recusa::Campo(QStringLiteral("txtNumero"),
                              QStringLiteral("Código do Prestador de Serviços inválido."), t)};
    if (!f.tipo)
        return {Recusa::Campo(QStringLiteral("cboTipoPrest"),
                              QStringLiteral("Selecione o tipo de Prestador."), t)};
    if (f.cgc.trimmed().isEmpty())
        return {Recusa::Campo(QStringLiteral("txtCGC"), QStringLiteral("Informe o CNPJ ou CPF do Prestador."),
                              t)};
    // A chosen code absent from `tipos` applies no document rule, so any non-blank document
    // passes.
    const RegraDocumento regra = tipo ? tipo->documento : RegraDocumento::Nenhuma;
    const QString digitos = SoNumeros(f.cgc);
    // ValidaCPFCGC gets a copy of the typed text, so the FichaPrestador is never altered. The two
    // single-document rules test only the digits.
    QString copia = f.cgc;
    switch (regra) {
    case RegraDocumento::CPFouCNPJ:
        if (!ValidaCPFCGC(copia))
            return {Recusa::Campo(QStringLiteral("txtCGC"), QStringLiteral("CNPJ ou CPF não é válido."), t)};
        break;
    case RegraDocumento::SoCNPJ:
        if (!ConfereCGC(digitos))
            return {Recusa::Campo(QStringLiteral("txtCGC"), QStringLiteral("CNPJ não é válido."), t)};
        break;
    case RegraDocumento::SoCPF:
        if (!ConfereCPF(digitos))
            return {Recusa::Campo(QStringLiteral("txtCGC"), QStringLiteral("CPF não é válido."), t)};
        break;
    case RegraDocumento::Nenhuma:
        break;
    }
    return {};
}

VerificacaoCodigoUsuario ValidaCodigoUsuario(const QString& codUsuario, int tipo, const QString& numero) {
    VerificacaoCodigoUsuario v;
    const QString c = codUsuario.trimmed();
    // Each refusal is a title-less warning that leaves the text unselected. Returning v from here
    // ends the checks at the first failure.
    auto recusa = [&](const QString& m, Icone i) {
        Recusa r = Recusa::Aviso(m, {}, i);
        r.selecionaTexto = false;
        v.recusas << r;
        return v;
    };
    if (c.isEmpty())
        return recusa(QStringLiteral("Informe o seu código de usuário do Nubrixel."), Icone::Nenhum);
    // The length is counted on the trimmed code.
    if (c.size() != 12)
        return recusa(QStringLiteral("O código do usuário deve ter 12 dígitos."), Icone::Nenhum);
    for (QChar ch : codUsuario) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return recusa(QStringLiteral("O código do usuário não pode ter letras."), Icone::Nenhum);
    }
    // The type is padded to two digits: type 5 must start the code with "05".
    const QString tipo2 = QStringLiteral("%1").arg(tipo, 2, 10, QLatin1Char('0'));
    const QString prefixo =
        QStringLiteral("O código de usuário do Nubrixel, não fecha com o formato esperado. ");
    if (c.left(2) != tipo2)
        return recusa(
            prefixo + QStringLiteral("Os dois primeiros dígitos do código devem ser o tipo do prestador: ") +
                tipo2 + QStringLiteral(" ."),
            Icone::Exclamacao);
    const QString codigo = CodigoSeisDigitos(numero);
    // Characters 3 to 8 must equal the zero-filled provider code. For number "123", "050001230001"
    // passes, since mid(2,6) is "000123".
    if (c.mid(2, 6) != codigo)
        return recusa(prefixo +
                          QStringLiteral("Os dígitos nas posições 3 a 8 devem ser o código do prestador: ") +
                          codigo + QStringLiteral(" , mas estão preenchidos com: ") + c.mid(2, 6) +
                          QStringLiteral(" . "),
                      Icone::Exclamacao);
    // A wrong suffix is not a refusal: recusas stays empty and the form asks the question.
    // "050001230002" yields a pergunta.
    if (c.right(4) != QLatin1String("0001"))
        v.pergunta =
            prefixo +
            QStringLiteral("Os últimos 4 dígitos deveriam estar preenchidos com 0001 , mas estão "
                           "preenchidos com: ") +
            c.right(4) +
            QStringLiteral(" . Isto pode acontecer se você trabalha com mais de um código de usuário. "
                           "Deseja gravar mesmo assim?");
    return v;
}

} // namespace zub

namespace zub {

Recusas ConfereInfoPrestador(const QString& cidade, const QString& endereco, const QString& respInfo,
                             const QString& telefone) {
    const QString titulo = QStringLiteral("Relatório Resumo");
    // campos and mensagens are parallel arrays, with index i pairing a field with its message.
    const std::pair<const QString*, const char*> campos[] = {{&cidade, "txtCidade"},
                                                             {&endereco, "txtEndereco"},
                                                             {&respInfo, "txtRespInfo"},
                                                             {&telefone, "txtTelefone"}};
    const char* const mensagens[] = {"O nome da cidade do prestador deve ser informado.",
                                     "O endereço do prestador deve ser informado.",
                                     "O nome do responsável pela informação deve ser informado.",
                                     "O número do telefone para contato deve ser informado."};
    // isEmpty lets a field holding only blanks pass. Only the first empty field in window order is
    // reported, and the refusal moves no selection.
    for (int i = 0; i < 4; ++i)
        if (campos[i].first->isEmpty())
            return {
                Recusa::Campo(QString::fromLatin1(campos[i].second), QString::fromUtf8(mensagens[i]), titulo)
                    .semSelecao()};
    return {};
}

} // namespace zub
