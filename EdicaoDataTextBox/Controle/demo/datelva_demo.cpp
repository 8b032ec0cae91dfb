// A window with one date box, as a bill form places it.
//   datelva_demo                          shows the window
//   datelva_demo --grava janela.png [--digita texto]
//                                         types the text (default "amanhã") into the box,
//                                         leaves it with Tab and saves the window as a picture
#include "EdicaoDataTextBox/Controle/ctlDatelva.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <cstdio>

using zub::datelva::ctlDatelva;

// Types text as the keyboard would, accented letters included (each key carries its character).
static void Digita(QWidget* alvo, const QString& texto) {
    // Each character becomes one press and one release, both carrying the character as text.
    for (QChar c : texto) {
        const char16_t u = c.toUpper().unicode();
        // A character whose uppercase code is below 0x7f is sent with that code as its key ('a'
        // becomes 0x41, Qt::Key_A); any other, such as 'ã', is sent as Qt::Key_unknown and the box
        // gets it only through the text.
        const int tecla = u < 0x7f ? static_cast<int>(u) : static_cast<int>(Qt::Key_unknown);
        QTest::sendKeyEvent(QTest::Press, alvo, static_cast<Qt::Key>(tecla), QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, alvo, static_cast<Qt::Key>(tecla), QString(c), Qt::NoModifier);
    }
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString arquivo;
    QString texto = QStringLiteral("amanhã");
    const QStringList args = app.arguments();
    // An unknown argument, or --grava or --digita with no value after it, prints the usage and
    // ends with status 2.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--grava") && i + 1 < args.size())
            arquivo = args[++i];
        else if (args[i] == QStringLiteral("--digita") && i + 1 < args.size())
            texto = args[++i];
        else {
            std::fprintf(stderr, "uso: datelva_demo [--grava arquivo.png] [--digita texto]\n");
            return 2;
        }
    }

    QWidget janela;
    janela.setWindowTitle(QStringLiteral("Datelva"));
    auto* form = new QFormLayout(&janela);
    auto* data = new ctlDatelva(&janela);
    data->setObjectName(QStringLiteral("ctlData"));
    auto* obs = new QLineEdit(&janela);
    auto* resultado = new QLabel(&janela);
    form->addRow(QStringLiteral("Data da conta:"), data);
    form->addRow(QStringLiteral("Observação:"), obs);
    form->addRow(QStringLiteral("Datevalue:"), resultado);
    // The label shows Datevalue as yyyy-MM-dd only while DataValida is set; it is filled once now
    // and again each time the box loses focus.
    auto mostra = [&] {
        resultado->setText(data->DataValida() ? data->Datevalue().toString(QStringLiteral("yyyy-MM-dd"))
                                              : QStringLiteral("(data inválida)"));
    };
    QObject::connect(data, &ctlDatelva::LostFocus, &janela, mostra);
    mostra();
    janela.resize(320, 110);
    janela.show();

    // Without --grava the window stays open and the event loop runs until it is closed.
    if (arquivo.isEmpty())
        return app.exec();

    janela.activateWindow();
    // If the window is not shown in time, nothing is typed and the program ends with status 1.
    if (!QTest::qWaitForWindowExposed(&janela)) {
        std::fprintf(stderr, "a janela não apareceu\n");
        return 1;
    }
    // Mouse focus does not select the whole text; Clear then empties the box so the typed text
    // replaces nothing.
    data->setFocus(Qt::MouseFocusReason);
    data->Clear();
    Digita(data->caixa(), texto);
    // Tab leaves the box, which resolves the typed text and raises LostFocus, so the label is
    // updated before the picture.
    QTest::keyClick(data->caixa(), Qt::Key_Tab);
    // Pending events are handled first so the grabbed picture shows the resolved text and the
    // updated label.
    QCoreApplication::processEvents();
    if (!janela.grab().save(arquivo)) {
        std::fprintf(stderr, "não foi possível gravar %s\n", qPrintable(arquivo));
        return 1;
    }
    // Prints the typed text, what the box shows after resolving it, DataValida and Datevalue in
    // ISO form.
    std::printf("%s -> \"%s\" DataValida=%s Datevalue=%s\n", qPrintable(texto), qPrintable(data->Text()),
                data->DataValida() ? "True" : "False", qPrintable(data->Datevalue().toString(Qt::ISODate)));
    return 0;
}
