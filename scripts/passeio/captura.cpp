// Grabs the X screen of $DISPLAY into a PNG: the screenshots of a manual tour of the program
// under a virtual X server (not built by CMake, not a test). Build by hand:
//   g++ -std=c++20 -fPIC scripts/passeio/captura.cpp -o /tmp/captura $(pkg-config --cflags --libs Qt6Gui)
// Use: DISPLAY=:99 /tmp/captura saida.png
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "use: captura <file.png>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    QScreen* tela = QGuiApplication::primaryScreen();
    if (!tela)
        return 1;
    const QPixmap foto = tela->grabWindow(0);
    return foto.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
