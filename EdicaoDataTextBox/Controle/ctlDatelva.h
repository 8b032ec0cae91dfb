// Datelva: the date box of the bill, line, bill copy and archive forms. A thin control around
// one line edit (txtEdicao): what the user types is resolved to a date when the box is left
// (Resolucao.h) and shown in the user's short date format. The holiday names it knows sit in a
// list shared by reference with whoever hands it over (the properties dialog, a host).
//
// The control's events are signals of the same name; arguments the handler may change
// (KeyAscii to 0 drops the key) are passed by reference, so connect them directly. Errors of
// the inner box and of the holiday list reach the caller as zub::Erro, as they did.
#pragma once

#include "EdicaoDataTextBox/Controle/Feriados.h"
#include "EdicaoDataTextBox/Controle/Resolucao.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QPixmap>
#include <QVariantMap>
#include <QWidget>

class QLineEdit;
class QMimeData;

namespace zub::datelva {

// One holiday handed to a host: a copy, not the item kept in the list.
class ListaFeriado {
public:
    QString Nome;
    QString Data;
};

// The keys a container stores for one control; a key that is missing reads as its default.
using PropriedadesSalvas = QVariantMap;

// Drag-and-drop effects, by their stored numbers.
namespace efeito {
inline constexpr int Nenhum = 0;
inline constexpr int Copiar = 1;
inline constexpr int Mover = 2;
} // namespace efeito

// What the control does to the boxes it owns and to those of its properties dialog.
// Focus that came by Tab, Backtab or an access key selects the whole text; a click does not.
bool TestaSelecao(QLineEdit* caixa, Qt::FocusReason motivo);
void SelecionaTextoInteiro(QLineEdit* caixa);
void HabilitaCaixa(QLineEdit* caixa);
void DesabilitaCaixa(QLineEdit* caixa);

class ctlDatelva : public QWidget {
    Q_OBJECT

public:
    // A new control: weekday shown, enabled, the default holidays of this year, today's date.
    explicit ctlDatelva(QWidget* parent = nullptr);
    ~ctlDatelva() override;

    bool DataValida() const { return m_bDataValida; }
    void setDataValida(bool v) { m_bDataValida = v; }
    // The control's own window, not the inner box's.
    WId hwnd() const { return winId(); }
    QString Text() const;

    bool DiadaSemana() const { return m_bDiadaSemana; }
    void setDiadaSemana(bool v);

    // Enabled False greys and disables the inner box only; the control's own window follows
    // when Enabled is next read or the control is loaded. Enabled True makes the box usable at
    // once, its window included. (Hides QWidget::setEnabled.)
    bool Enabled();
    void setEnabled(bool v);

    QColor BackColor() const;
    void setBackColor(const QColor& c);
    QColor ForeColor() const;
    void setForeColor(const QColor& c);
    QFont Font() const;
    void setFont(const QFont& f); // the inner box's font (hides QWidget::setFont)
    // The stored pointer numbers (0 default, 1 arrow, 3 I-beam, 11 hourglass...) on the
    // control's own window.
    short MousePointer() const { return m_iMousePointer; }
    void setMousePointer(int v);

    // Holidays. Feriados hands over a list that the control then shares; FeriadoInt is the
    // control's list itself.
    void setFeriados(const ColFeriados& lista);
    ColFeriados FeriadoInt();
    void AddFeriado(const QString& DataFeriado, const QString& NomeFeriado);
    short FeriadoCount();
    bool RemFeriado(const QString& sDado);
    QString FindFeriado(const QString& sDado);
    ListaFeriado Feriado(short Indice);
    bool UsarFeriado() const { return m_bUsarFeriado; }
    void setUsarFeriado(bool v);

    QDate Datevalue() const { return m_dlDatevalue; }
    void setDatevalue(const QDate& d);

    // Kept and stored with the control; applied to no window.
    QPixmap MouseIcon() const { return m_oMouseIcon; }
    void setMouseIcon(const QPixmap& p);

    // Dynamic data exchange links do not exist on this platform: the settings are kept and
    // stored, a link cannot be opened and the link methods fail with their error numbers.
    void LinkExecute(const QString& Command);
    void LinkPoke();
    void LinkRequest();
    void LinkSend();
    QString LinkItem() const { return m_sLinkItem; }
    void setLinkItem(const QString& v);
    short LinkMode() const { return 0; }
    void setLinkMode(int v);
    short LinkTimeout() const { return m_iLinkTimeout; }
    void setLinkTimeout(int v);
    QString LinkTopic() const { return m_sLinkTopic; }
    void setLinkTopic(const QString& v);

    // Starts dragging the selected text out of the box.
    void OLEDrag();

    bool Locked() const;
    void setLocked(bool v);
    int SelLength() const;
    void setSelLength(int v);
    int SelStart() const;
    void setSelStart(int v);
    QString SelText() const;
    void setSelText(const QString& v);
    // Empties the box (raising Change); Datevalue and DataValida keep their values.
    void Clear();
    short BorderStyle() const;
    void setBorderStyle(int v);
    QString AutoPreenche(const QString& sExpressao);

    // What the container stores and hands back. Loading throws the holiday list's error for
    // a malformed "Feriados" text, leaving the list, the window's enabled state and the border
    // style unloaded.
    void LeProperties(const PropriedadesSalvas& chaves);
    PropriedadesSalvas GravaProperties();

    QLineEdit* caixa() const { return txtEdicao; }
    QSize sizeHint() const override;

signals:
    void Change();
    void TextClick();
    void TextDblClick();
    void KeyDown(short& KeyCode, short& Shift);
    void KeyUp(short& KeyCode, short& Shift);
    void KeyPress(short& KeyAscii);
    void MouseDown(short& Button, short& Shift, float& X, float& Y);
    void MouseMove(short& Button, short& Shift, float& X, float& Y);
    void MouseUp(short& Button, short& Shift, float& X, float& Y);
    void OLECompleteDrag(int& Effect);
    void OLEDragDrop(const QMimeData* Data, int& Effect, short& Button, short& Shift, float& X, float& Y);
    void OLEDragOver(const QMimeData* Data, int& Effect, short& Button, short& Shift, float& X, float& Y,
                     short& State);
    void OLEGiveFeedback(int& Effect, bool& DefaultCursors);
    void OLESetData(QMimeData* Data, QString& DataFormat);
    void OLEStartDrag(QMimeData* Data, int& AllowedEffects);
    // The container's focus events: focus came into the box, and left it (after the text was
    // resolved).
    void GotFocus();
    void LostFocus();
    // A property was set through its setter (what design tools store).
    void PropriedadeAlterada(const QString& nome);

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void resizeEvent(QResizeEvent* ev) override;

private:
    QString resolve(const QString& texto);
    void mostraData();
    void atualizaHabilitacao();
    ColFeriados& colFeriados();
    void poeDatado();
    void notifica(const char* nome) { emit PropriedadeAlterada(QString::fromLatin1(nome)); }
    bool teclado(QEvent* ev);
    bool mouse(QEvent* ev);
    bool arrasto(QEvent* ev);

    QLineEdit* txtEdicao;
    bool m_bDataValida = false;
    bool m_bDiadaSemana = true;
    bool m_bEnabled = true;
    QString m_sFeriados;
    ColFeriados m_colFeriados;
    QString m_sDica;
    bool m_bUsarFeriado = true;
    QDate m_dlDatevalue;
    QPixmap m_oMouseIcon;
    short m_iMousePointer = 0;
    QString m_sLinkItem;
    QString m_sLinkTopic;
    short m_iLinkTimeout = 50;
    bool m_bDuploClique = false;
    bool m_bReenviando = false;
};

} // namespace zub::datelva
