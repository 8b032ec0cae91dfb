// The actions of a folder: what the user can do to its items. The folder turns them into
// tools of its menu band, of its window's action bar and of the context menu, enables those
// tools by the selection and raises ExecutaAcao with the chosen action's name.
#pragma once

#include "Dlls/MDIdll/Mirvale.h"

#include <QIcon>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace zub {

class clsPasta;

class clsAcao {
public:
    explicit clsAcao(clsPasta* pasta) : m_pasta(pasta) {}

    QString Name() const { return m_name; }
    void defineName(const QString& v) { m_name = v; }
    bool VisivelnoMenu() const { return m_visivelMenu; }
    void defineVisivelnoMenu(bool v) { m_visivelMenu = v; }
    bool VisivelnaBarra() const { return m_visivelBarra; }
    void defineVisivelnaBarra(bool v) { m_visivelBarra = v; }
    QString Caption() const { return m_caption; }
    void defineCaption(const QString& v) { m_caption = v; }
    bool BeginGroup() const { return m_beginGroup; }
    void defineBeginGroup(bool v) { m_beginGroup = v; }
    // An empty picture means no tool on the action bar.
    QIcon Icon() const { return m_icon; }
    void defineIcon(const QIcon& v) { m_icon = v; }
    int OrdemMenu() const { return m_ordemMenu; }
    void defineOrdemMenu(int v) { m_ordemMenu = v; }
    // 0 keeps the action off the window's action bar.
    int OrdemBarra() const { return m_ordemBarra; }
    void defineOrdemBarra(int v) { m_ordemBarra = v; }
    // 0 keeps the action out of the context menu.
    int OrdemMenuContexto() const { return m_ordemContexto; }
    void defineOrdemMenuContexto(int v) { m_ordemContexto = v; }
    // The band of the main bar that holds the action's menu tool.
    QString MenuAcao() const { return m_menuAcao; }
    void defineMenuAcao(const QString& v) { m_menuAcao = v; }
    QString Description() const { return m_description; }
    void defineDescription(const QString& v) { m_description = v; }
    QString ToolTipText() const { return m_toolTip; }
    void defineToolTipText(const QString& v) { m_toolTip = v; }
    int Habilita() const { return m_habilita; }
    // 0 to 2; anything else raises 31008 and keeps the old value.
    void defineHabilita(int v);
    bool Default() const { return m_default; }
    // True makes this the folder's only default action.
    void defineDefault(bool v);
    int ShortcutKey() const { return m_shortcut; }
    // 0 to 79; anything else raises 31008 and keeps the old value.
    void defineShortcutKey(int v);

    clsPasta* Pasta() const { return m_pasta; }

private:
    clsPasta* m_pasta;
    QString m_name;
    bool m_visivelMenu = true;
    bool m_visivelBarra = true;
    QString m_caption;
    bool m_beginGroup = false;
    QIcon m_icon;
    int m_ordemMenu = 0;
    int m_ordemBarra = 0;
    int m_ordemContexto = 0;
    QString m_menuAcao;
    QString m_description;
    QString m_toolTip;
    int m_habilita = haSempre;
    bool m_default = false;
    int m_shortcut = 0;
};

// The actions of one folder, keyed by Name (compared without regard to case), in the order
// of addition.
class clsAcoes {
public:
    explicit clsAcoes(clsPasta* pasta) : m_pasta(pasta) {}

    int Count() const { return static_cast<int>(m_itens.size()); }
    // A name already present raises 457 and adds nothing.
    std::shared_ptr<clsAcao> Add(const QString& Name, std::optional<QString> Caption = std::nullopt,
                                 std::optional<QIcon> Icon = std::nullopt,
                                 std::optional<QString> MenuAcao = std::nullopt);
    std::shared_ptr<clsAcao> AddMultiple(const QString& Name, std::optional<QString> Caption = std::nullopt,
                                         std::optional<QIcon> Icon = std::nullopt,
                                         std::optional<QString> MenuAcao = std::nullopt);
    // By 1-based position (9 out of range) or by name (5 when none).
    std::shared_ptr<clsAcao> Item(int Index) const;
    std::shared_ptr<clsAcao> Item(const QString& Index) const;
    void Remove(int Index);
    void Remove(const QString& Index);

    clsPasta* Pasta() const { return m_pasta; }

private:
    int posicao(const QString& nome) const;
    clsPasta* m_pasta;
    QList<std::shared_ptr<clsAcao>> m_itens;
};

} // namespace zub
