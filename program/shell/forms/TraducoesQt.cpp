/*
 * Holds at most one translator for Qt's own texts in a function-local static pointer.
 * InstalaTraducoesQt loads and installs it only while none is held, and RemoveTraducoesQt
 * uninstalls and deletes it.
 */
#include "program/shell/forms/TraducoesQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace zub {

namespace TraducoesQt {

std::unique_ptr<QTranslator>& Tradutor() {
    static std::unique_ptr<QTranslator> t;
    return t;
}

} // namespace TraducoesQt

QString PastaTraducoesQt() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool InstalaTraducoesQt() {
    auto& t = TraducoesQt::Tradutor();
    if (t)
        return true;
    auto novo = std::make_unique<QTranslator>();
    // "qtbase" holds the widgets' texts: dialogs, buttons, the print dialog.
    if (!novo->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                    QStringLiteral("_"), PastaTraducoesQt()))
        return false;
    if (!QCoreApplication::installTranslator(novo.get()))
        return false;
    // The pointer is kept only after loading and installing both succeed, so a failed attempt
    // holds nothing and a later call tries again.
    t = std::move(novo);
    return true;
}

void RemoveTraducoesQt() {
    auto& t = TraducoesQt::Tradutor();
    if (!t)
        return;
    // It is taken off the application before it is deleted, so the application never keeps a
    // deleted translator.
    QCoreApplication::removeTranslator(t.get());
    t.reset();
}

} // namespace zub
