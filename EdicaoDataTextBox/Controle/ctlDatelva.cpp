/*
 * Wraps a QLineEdit (txtEdicao) in a date-entry widget that forwards focus to the box and filters
 * the box's events, turning Qt key, mouse and drag events into signals that carry numeric codes:
 * virtual key numbers, bit masks for buttons and modifiers, and drop-effect values. Text becomes a
 * date through ResolveData, which runs when the box loses focus and whenever the date or the
 * weekday flag is set. resolve copies the control's fields into an EstadoData and writes them back
 * afterwards. The holiday list lives in the shared pointer m_colFeriados, which colFeriados
 * creates on demand and poeDatado swaps for a dated copy. LeProperties and GravaProperties map the
 * properties to and from a key/value store, and values equal to their defaults are not written.
 */
#include "EdicaoDataTextBox/Controle/ctlDatelva.h"

#include "plataforma/Erro.h"
#include "plataforma/Relogio.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>

namespace zub::datelva {
namespace {

// The error numbers the control's members answer with.
constexpr int ValorInvalido = 380;
// Thrown by setFeriados when it is given a null list.
constexpr int ObjetoNaoDefinido = 91;
// Thrown by every member that would open a DDE conversation, through ErroDDE.
constexpr int SemRespostaDDE = 282;
// Thrown by LinkSend.
constexpr int SemMetodo = 438;

// Used by the SelLength, SelStart and BorderStyle setters for values outside their range; the
// message names the property.
[[noreturn]] void ErroValor(const char* propriedade) {
    throw Erro(ValorInvalido,
               QStringLiteral("Valor de propriedade inválido: %1").arg(QLatin1String(propriedade)));
}

// Never returns, so a DDE member always ends its caller with this error.
[[noreturn]] void ErroDDE() {
    throw Erro(SemRespostaDDE,
               QStringLiteral(
                   "Nenhum aplicativo respondeu ao pedido de conversação DDE (não há DDE neste sistema)"));
}

// These read the Active group of the application palette and serve as defaults when properties are
// read and written, so a box left at the system colour stores no colour.
QColor CorSistemaFundo() {
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}
QColor CorSistemaBotao() {
    return QApplication::palette().color(QPalette::Active, QPalette::Button);
}
QColor CorSistemaTextoBotao() {
    return QApplication::palette().color(QPalette::Active, QPalette::ButtonText);
}

// Sets the role in all three colour groups, so the colour does not change when the window goes
// inactive or the box is disabled, and the Active colour the getters read matches the others.
void PoeCor(QWidget* w, QPalette::ColorRole papel, const QColor& c) {
    QPalette p = w->palette();
    for (auto grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(grupo, papel, c);
    w->setPalette(p);
}

// Packs the modifiers as Shift = 1, Ctrl = 2, Alt = 4; for example, Ctrl+Shift gives 3. Any other
// modifier adds nothing.
short ShiftDe(Qt::KeyboardModifiers m) {
    short s = 0;
    if (m & Qt::ShiftModifier)
        s |= 1;
    if (m & Qt::ControlModifier)
        s |= 2;
    if (m & Qt::AltModifier)
        s |= 4;
    return s;
}

// Packs the buttons as left = 1, right = 2, middle = 4; any other button gives 0.
short BotoesDe(Qt::MouseButtons b) {
    short r = 0;
    if (b & Qt::LeftButton)
        r |= 1;
    if (b & Qt::RightButton)
        r |= 2;
    if (b & Qt::MiddleButton)
        r |= 4;
    return r;
}

// The key codes the control's key events carry (virtual key numbers) for Qt's keys.
short CodigoTecla(int k) {
    // Qt's codes for digits, uppercase letters and space equal their ASCII values, so they pass
    // through unchanged.
    if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z) || k == Qt::Key_Space)
        return static_cast<short>(k);
    // The function keys count up from 112, so F5 (Key_F1 + 4) gives 116.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return static_cast<short>(112 + (k - Qt::Key_F1));
    switch (k) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Minus:
        return 189;
    case Qt::Key_Period:
        return 190;
    case Qt::Key_Slash:
        return 191;
    default:
        // Other codes below 256 pass through; Qt's special keys lie far above that range and give
        // 0, which teclado reads as a key with no code.
        return k > 0 && k < 256 ? static_cast<short>(k) : 0;
    }
}

// The key that types a character the handler put in place of another.
int TeclaDoCaractere(short c) {
    // Backspace, return and escape map to their keys; any other character is uppercased because
    // Qt's letter keys carry uppercase ASCII, so 'a' (97) gives Key_A (65). Non-ASCII characters
    // give Key_unknown, and the event's text still carries the character.
    switch (c) {
    case 8:
        return Qt::Key_Backspace;
    case 13:
        return Qt::Key_Return;
    case 27:
        return Qt::Key_Escape;
    default:
        break;
    }
    const QChar q(static_cast<char16_t>(c));
    const char16_t u = q.toUpper().unicode();
    return u < 0x7f ? static_cast<int>(u) : static_cast<int>(Qt::Key_unknown);
}

// Move is tested before Copy, so a value with both bits reads as a move.
int EfeitoDe(Qt::DropAction a) {
    if (a & Qt::MoveAction)
        return efeito::Mover;
    if (a & Qt::CopyAction)
        return efeito::Copiar;
    return efeito::Nenhum;
}

// Bits other than copy and move are dropped; with neither bit set the result is empty, which
// permits no drop.
Qt::DropActions AcoesDe(int efeitos) {
    Qt::DropActions a;
    if (efeitos & efeito::Copiar)
        a |= Qt::CopyAction;
    if (efeitos & efeito::Mover)
        a |= Qt::MoveAction;
    return a;
}

Qt::CursorShape Cursor(int ponteiro) {
    // Pointer numbers that are not listed, 4 among them, fall back to the arrow; setMousePointer
    // handles 0 and 99 before this is reached.
    switch (ponteiro) {
    case 1:
        return Qt::ArrowCursor;
    case 2:
        return Qt::CrossCursor;
    case 3:
        return Qt::IBeamCursor;
    case 5:
    case 15:
        return Qt::SizeAllCursor;
    case 6:
        return Qt::SizeBDiagCursor;
    case 7:
        return Qt::SizeVerCursor;
    case 8:
        return Qt::SizeFDiagCursor;
    case 9:
        return Qt::SizeHorCursor;
    case 10:
        return Qt::UpArrowCursor;
    case 11:
        return Qt::WaitCursor;
    case 12:
        return Qt::ForbiddenCursor;
    case 13:
        return Qt::BusyCursor;
    case 14:
        return Qt::WhatsThisCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// Data dragged out of the box. A format declared empty in OLEStartDrag is asked of the
// handler (OLESetData) when a drop target wants it.
class DadosArrasto : public QMimeData {
public:
    // The owner is not owned here; once the data is handed to a QDrag, the drag owns it.
    explicit DadosArrasto(ctlDatelva* dono) : m_dono(dono) {}

protected:
    // The handler is asked only for a format that is listed in formats() and whose stored bytes
    // are empty; the second retrieveData then returns whatever the handler put in. The const_cast
    // is needed because this override is const while the signal hands out a changeable pointer.
    QVariant retrieveData(const QString& formato, QMetaType tipo) const override {
        auto* eu = const_cast<DadosArrasto*>(this);
        const bool vazio =
            QMimeData::retrieveData(formato, QMetaType::fromType<QByteArray>()).toByteArray().isEmpty();
        if (m_dono && formats().contains(formato) && vazio) {
            QString f = formato;
            emit m_dono->OLESetData(eu, f);
        }
        return QMimeData::retrieveData(formato, tipo);
    }

private:
    ctlDatelva* m_dono;
};

} // namespace

// Selects all the text only when focus arrives by Tab, Backtab or a shortcut, so a mouse click
// keeps the cursor where it was clicked. Returns whether it selected.
bool TestaSelecao(QLineEdit* caixa, Qt::FocusReason motivo) {
    if (motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason ||
        motivo == Qt::ShortcutFocusReason) {
        SelecionaTextoInteiro(caixa);
        return true;
    }
    return false;
}

void SelecionaTextoInteiro(QLineEdit* caixa) {
    caixa->setSelection(0, static_cast<int>(caixa->text().size()));
}

// The box's face shows the system base colour when it is enabled and the button colour when it is
// disabled.
void HabilitaCaixa(QLineEdit* caixa) {
    PoeCor(caixa, QPalette::Base, CorSistemaFundo());
    caixa->setEnabled(true);
}

void DesabilitaCaixa(QLineEdit* caixa) {
    PoeCor(caixa, QPalette::Base, CorSistemaBotao());
    caixa->setEnabled(false);
}

// The order of steps matters: today's month and year are recorded before FeriadosPadrao so the
// default holidays fall in the current year, and setDatevalue runs last so the first text shown is
// today resolved through ResolveData. The box geometry is set right after resize instead of
// waiting for resizeEvent.
ctlDatelva::ctlDatelva(QWidget* parent) : QWidget(parent), txtEdicao(new QLineEdit(this)) {
    txtEdicao->setObjectName(QStringLiteral("txtEdicao"));
    txtEdicao->setGeometry(rect());
    setFocusProxy(txtEdicao);
    setFocusPolicy(Qt::StrongFocus);
    txtEdicao->installEventFilter(this);
    // Fires for text typed by the user and for text set by code such as mostraData, so every
    // resolution that changes the text also emits Change.
    connect(txtEdicao, &QLineEdit::textChanged, this, [this] { emit Change(); });

    // Numbers typed without month or year are completed with the month and year of the
    // day the latest box was made.
    GuardaDataAtual(dataGuardada(), relogio().hoje());

    setDiadaSemana(true);
    setEnabled(true);
    m_colFeriados = FeriadosPadrao(dataGuardada().iAnoHoje);
    resize(81, 22);
    txtEdicao->setGeometry(rect());
    setDatevalue(relogio().hoje());
    setUsarFeriado(true);
    m_oMouseIcon = QPixmap();
}

ctlDatelva::~ctlDatelva() = default;

QString ctlDatelva::Text() const {
    return txtEdicao->text();
}

QSize ctlDatelva::sizeHint() const {
    const QFontMetrics fm(txtEdicao->font());
    // Width is the widest expected display, the weekday and a full date, plus 16 pixels for frame
    // and margins.
    return QSize(fm.horizontalAdvance(QStringLiteral("sáb 00/00/0000")) + 16, txtEdicao->sizeHint().height());
}

// colFeriados() guarantees a non-null list before the copy. ResolveData only reads the weekday
// flag, so that flag is the one field not copied back. The caller decides whether to show the
// returned text.
QString ctlDatelva::resolve(const QString& texto) {
    EstadoData e{m_dlDatevalue, m_bDataValida, m_bDiadaSemana, colFeriados()};
    const QString r = ResolveData(texto, e, AmbienteAtual(), dataGuardada());
    m_dlDatevalue = e.dlDatevalue;
    m_bDataValida = e.DataValida;
    m_colFeriados = e.colFeriados;
    return r;
}

void ctlDatelva::mostraData() {
    // Formats the stored date and feeds it back through resolve, so the text shown has the same
    // form as a typed date, with the weekday in front when it is enabled.
    txtEdicao->setText(resolve(DataParaTexto(m_dlDatevalue, AmbienteAtual())));
}

void ctlDatelva::setDiadaSemana(bool v) {
    // The field is stored first because mostraData reads it.
    m_bDiadaSemana = v;
    mostraData();
    notifica("DiadaSemana");
}

// Reading this has a side effect: m_bEnabled is pushed into both the box and the widget.
bool ctlDatelva::Enabled() {
    atualizaHabilitacao();
    return m_bEnabled;
}

void ctlDatelva::setEnabled(bool v) {
    // Setting false disables only the box and leaves the widget itself enabled;
    // atualizaHabilitacao is what disables both.
    m_bEnabled = v;
    if (v) {
        HabilitaCaixa(txtEdicao);
        // A window that an earlier read disabled would keep the box dead under a white face.
        if (!isEnabled())
            QWidget::setEnabled(true);
    } else {
        DesabilitaCaixa(txtEdicao);
    }
    notifica("Enabled");
}

void ctlDatelva::atualizaHabilitacao() {
    txtEdicao->setEnabled(m_bEnabled);
    QWidget::setEnabled(m_bEnabled);
}

QColor ctlDatelva::BackColor() const {
    return txtEdicao->palette().color(QPalette::Active, QPalette::Base);
}
// Only the box palette changes; BackColor reads it back from the Active group.
void ctlDatelva::setBackColor(const QColor& c) {
    PoeCor(txtEdicao, QPalette::Base, c);
    notifica("BackColor");
}
QColor ctlDatelva::ForeColor() const {
    return txtEdicao->palette().color(QPalette::Active, QPalette::Text);
}
void ctlDatelva::setForeColor(const QColor& c) {
    PoeCor(txtEdicao, QPalette::Text, c);
    notifica("ForeColor");
}
QFont ctlDatelva::Font() const {
    return txtEdicao->font();
}
void ctlDatelva::setFont(const QFont& f) {
    txtEdicao->setFont(f);
    txtEdicao->update();
    notifica("Font");
}

// Checked before narrowing to short, so 40000 throws Estouro instead of wrapping. Both 0 and 99
// clear the cursor, so the parent's cursor shows; the stored MouseIcon is not applied here.
void ctlDatelva::setMousePointer(int v) {
    if (v < -32768 || v > 32767)
        throw Erro(errosColecao::Estouro, QStringLiteral("Estouro"));
    m_iMousePointer = static_cast<short>(v);
    if (m_iMousePointer == 0 || m_iMousePointer == 99)
        unsetCursor();
    else
        setCursor(Cursor(m_iMousePointer));
    notifica("MousePointer");
}

// Returns a reference to the member, so whatever is assigned through it replaces the control's
// list.
ColFeriados& ctlDatelva::colFeriados() {
    if (!m_colFeriados)
        m_colFeriados = std::make_shared<ColecaoFeriados>();
    return m_colFeriados;
}

// The pointer is shared, not copied, so later changes made by the caller show in the control. The
// text form is kept for saving.
void ctlDatelva::setFeriados(const ColFeriados& lista) {
    if (!lista)
        throw Erro(ObjetoNaoDefinido, QStringLiteral("Variável de objeto não definida"));
    m_sFeriados = FeriadosParaTexto(*lista);
    m_colFeriados = lista;
    notifica("Feriados");
}

ColFeriados ctlDatelva::FeriadoInt() {
    return colFeriados();
}

void ctlDatelva::AddFeriado(const QString& DataFeriado, const QString& NomeFeriado) {
    // Entries are keyed by ChaveData under the current AmbienteData, not by the text as typed, so
    // the lookup uses the same form as the stored keys.
    const QString chave = ChaveData(DataFeriado, AmbienteAtual());
    ColecaoFeriados& col = *colFeriados();
    // A date already listed is replaced, with the name exactly as given, at the end.
    if (!col.contem(chave)) {
        col.adiciona(chave, {chave, NomeFeriado.trimmed()});
        return;
    }
    col.remove(chave);
    col.adiciona(chave, {chave, NomeFeriado});
}

// A count beyond the short range throws instead of wrapping.
short ctlDatelva::FeriadoCount() {
    const int n = colFeriados()->Count();
    if (n > 32767)
        throw Erro(errosColecao::Estouro, QStringLiteral("Estouro"));
    return static_cast<short>(n);
}

// Swaps the list for the one FeriadosDoAno dates in the recorded year, so the searches below
// compare dated entries.
void ctlDatelva::poeDatado() {
    m_colFeriados = FeriadosDoAno(dataGuardada().iAnoHoje, *colFeriados(), false, AmbienteAtual());
}

// Matches by date key or by name ignoring case, and removes only the first entry that matches. Any
// std::exception thrown along the way gives false.
bool ctlDatelva::RemFeriado(const QString& sDado) {
    try {
        poeDatado();
        const AmbienteData amb = AmbienteAtual();
        const QString chave = ChaveData(sDado, amb);
        const QString nome = sDado.toUpper();
        ColecaoFeriados& col = *m_colFeriados;
        for (int i = 0; i < col.Count(); ++i) {
            const ItemFeriado& f = col.item(i);
            if (ChaveData(f.Data, amb) == chave || f.Nome.toUpper() == nome) {
                col.remove(f.Data);
                return true;
            }
        }
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

// A date match returns the holiday's name. A name match returns the resolved date text, and
// because it goes through resolve it also sets the control's date and validity. No match returns
// an empty string.
QString ctlDatelva::FindFeriado(const QString& sDado) {
    poeDatado();
    const AmbienteData amb = AmbienteAtual();
    const QString chave = ChaveData(sDado, amb);
    const QString nome = sDado.toUpper();
    const ColFeriados col = m_colFeriados; // the resolution below may replace the control's list
    for (const ItemFeriado& f : *col) {
        if (ChaveData(f.Data, amb) == chave)
            return f.Nome;
        if (f.Nome.toUpper() == nome)
            return resolve(sDado);
    }
    return {};
}

// 32767 is rejected. When UsarFeriado is off, an empty ListaFeriado is returned without reading
// the list.
ListaFeriado ctlDatelva::Feriado(short Indice) {
    if (Indice == 32767)
        throw Erro(errosColecao::Estouro, QStringLiteral("Estouro"));
    ListaFeriado r;
    if (m_bUsarFeriado) {
        const ItemFeriado& f = colFeriados()->item(Indice);
        r.Nome = f.Nome;
        r.Data = f.Data;
    }
    return r;
}

void ctlDatelva::setUsarFeriado(bool v) {
    m_bUsarFeriado = v;
    notifica("UsarFeriado");
}

void ctlDatelva::setDatevalue(const QDate& d) {
    // The text is shown only after the field is stored; the resolution also sets m_bDataValida.
    m_dlDatevalue = d;
    mostraData();
    notifica("Datevalue");
}

void ctlDatelva::setMouseIcon(const QPixmap& p) {
    m_oMouseIcon = p;
    notifica("MouseIcon");
}

void ctlDatelva::LinkExecute(const QString&) {
    ErroDDE();
}
void ctlDatelva::LinkPoke() {
    ErroDDE();
}
void ctlDatelva::LinkRequest() {
    ErroDDE();
}
void ctlDatelva::LinkSend() {
    throw Erro(SemMetodo, QStringLiteral("O objeto não aceita esta propriedade ou método"));
}
void ctlDatelva::setLinkItem(const QString& v) {
    m_sLinkItem = v;
    notifica("LinkItem");
}
void ctlDatelva::setLinkMode(int v) {
    // Any mode but "none" opens a link, which nobody can answer here.
    if (v != 0)
        ErroDDE();
    notifica("LinkMode");
}
// Range-checked before narrowing to short, as MousePointer is.
void ctlDatelva::setLinkTimeout(int v) {
    if (v < -32768 || v > 32767)
        throw Erro(errosColecao::Estouro, QStringLiteral("Estouro"));
    m_iLinkTimeout = static_cast<short>(v);
    notifica("LinkTimeout");
}
void ctlDatelva::setLinkTopic(const QString& v) {
    m_sLinkTopic = v;
    notifica("LinkTopic");
}

// The OLEStartDrag handler can add formats and narrow the permitted effects. If it sets Nenhum,
// nothing is dragged, and the data is deleted here because no QDrag owns it yet. exec blocks until
// the drop ends, and its result is reported through OLECompleteDrag.
void ctlDatelva::OLEDrag() {
    auto* dados = new DadosArrasto(this);
    if (txtEdicao->hasSelectedText())
        dados->setText(txtEdicao->selectedText());
    int permitidos = efeito::Copiar | efeito::Mover;
    emit OLEStartDrag(dados, permitidos);
    if (permitidos == efeito::Nenhum) {
        delete dados;
        return;
    }
    auto* arrasto = new QDrag(txtEdicao);
    arrasto->setMimeData(dados);
    connect(arrasto, &QDrag::actionChanged, this, [this](Qt::DropAction a) {
        int e = EfeitoDe(a);
        bool padrao = true;
        emit OLEGiveFeedback(e, padrao);
    });
    int feito = EfeitoDe(arrasto->exec(AcoesDe(permitidos)));
    emit OLECompleteDrag(feito);
}

bool ctlDatelva::Locked() const {
    return txtEdicao->isReadOnly();
}
void ctlDatelva::setLocked(bool v) {
    txtEdicao->setReadOnly(v);
    notifica("Locked");
}

int ctlDatelva::SelLength() const {
    return static_cast<int>(txtEdicao->selectedText().size());
}
// The length is clamped to the characters after SelStart: with a 10-character text, start 6 and v
// = 10, four characters are selected.
void ctlDatelva::setSelLength(int v) {
    if (v < 0)
        ErroValor("SelLength");
    const int inicio = SelStart();
    const int n = qMin(v, static_cast<int>(txtEdicao->text().size()) - inicio);
    txtEdicao->setSelection(inicio, n);
    notifica("SelLength");
}
// When nothing is selected, the cursor position stands in as the start.
int ctlDatelva::SelStart() const {
    return txtEdicao->hasSelectedText() ? txtEdicao->selectionStart() : txtEdicao->cursorPosition();
}
// Clamped to the text length; moving the cursor also drops any selection.
void ctlDatelva::setSelStart(int v) {
    if (v < 0)
        ErroValor("SelStart");
    txtEdicao->setCursorPosition(qMin(v, static_cast<int>(txtEdicao->text().size())));
    notifica("SelStart");
}
QString ctlDatelva::SelText() const {
    return txtEdicao->selectedText();
}
// Replaces the selection, or inserts at the cursor when nothing is selected; the text is not
// resolved until focus leaves the box.
void ctlDatelva::setSelText(const QString& v) {
    txtEdicao->insert(v);
    notifica("SelText");
}

// Only the text is cleared; the stored date and validity stay as they are until the next
// resolution, and Change still fires.
void ctlDatelva::Clear() {
    txtEdicao->clear();
}

short ctlDatelva::BorderStyle() const {
    return txtEdicao->hasFrame() ? 1 : 0;
}
// Only 0 (no frame) or 1 (frame) is accepted.
void ctlDatelva::setBorderStyle(int v) {
    if (v != 0 && v != 1)
        ErroValor("BorderStyle");
    txtEdicao->setFrame(v == 1);
    notifica("BorderStyle");
}

QString ctlDatelva::AutoPreenche(const QString& sExpressao) {
    // colFeriados() ensures the pointer handed over is never null.
    return zub::datelva::AutoPreenche(sExpressao, colFeriados().get());
}

// Many of these setters emit notifications while loading, and the date is shown only after every
// field is in place. MaxLength is applied before SelText is inserted, so the inserted text obeys
// the limit.
void ctlDatelva::LeProperties(const PropriedadesSalvas& c) {
    auto v = [&](const char* chave, const QVariant& padrao) {
        return c.value(QString::fromLatin1(chave), padrao);
    };
    // The default font is the parent's, or the application font when there is no parent;
    // GravaProperties compares against the same font.
    const QFont ambiente = parentWidget() ? parentWidget()->font() : QApplication::font();

    setDiadaSemana(v("DiadaSemana", true).toBool());
    setEnabled(v("Enabled", true).toBool());
    PoeCor(txtEdicao, QPalette::Base, v("BackColor", CorSistemaFundo()).value<QColor>());
    PoeCor(txtEdicao, QPalette::Text, v("ForeColor", CorSistemaTextoBotao()).value<QColor>());
    setFont(v("Font", ambiente).value<QFont>());
    setMouseIcon(v("MouseIcon", QPixmap()).value<QPixmap>());
    setMousePointer(v("MousePointer", 0).toInt());
    m_sFeriados = v("Feriados", QString()).toString();
    // Stored without a notification; mostraData shows it further down.
    m_dlDatevalue = v("Datevalue", relogio().hoje()).toDate();
    m_oMouseIcon = v("MouseIcon", QPixmap()).value<QPixmap>();
    m_sLinkItem = v("LinkItem", QString()).toString();
    setLinkMode(v("LinkMode", 0).toInt());
    m_iLinkTimeout = static_cast<short>(v("LinkTimeout", 50).toInt());
    m_sLinkTopic = v("LinkTopic", QString()).toString();
    txtEdicao->setReadOnly(v("Locked", false).toBool());
    const int maximo = v("MaxLength", 0).toInt();
    // Zero or less means no limit, stored as 32767; GravaProperties writes 32767 or more back as
    // 0.
    txtEdicao->setMaxLength(maximo <= 0 ? 32767 : maximo);
    txtEdicao->setSelection(0, 0);
    setSelLength(v("SelLength", 0).toInt());
    setSelStart(v("SelStart", 0).toInt());
    txtEdicao->insert(v("SelText", QString()).toString());
    m_bUsarFeriado = v("UsarFeriado", true).toBool();
    // When no Dica is stored, the tooltip shows the literal default text.
    m_sDica = v("Dica", QStringLiteral("ERRO")).toString();
    txtEdicao->setToolTip(m_sDica);
    setToolTip(m_sDica);

    mostraData();
    // TextoParaFeriados may return null; an empty list takes its place so setFeriados does not
    // throw. The saved list replaces whatever the resolution in mostraData left in m_colFeriados.
    ColFeriados lista = TextoParaFeriados(m_sFeriados);
    if (!lista)
        lista = std::make_shared<ColecaoFeriados>();
    m_colFeriados = lista;
    setFeriados(m_colFeriados);
    // Needed for a saved Enabled of false, because setEnabled(false) leaves the widget itself
    // enabled.
    atualizaHabilitacao();
    // Checked last, so an invalid style throws only after all the other properties have been
    // applied.
    const int borda = v("BorderStyle", 1).toInt();
    if (borda != 0 && borda != 1)
        ErroValor("BorderStyle");
    txtEdicao->setFrame(borda == 1);
}

PropriedadesSalvas ctlDatelva::GravaProperties() {
    PropriedadesSalvas c;
    // A value equal to its default is left out of the property store.
    auto grava = [&](const char* chave, const QVariant& valor, const QVariant& padrao) {
        if (!padrao.isValid() || valor != padrao)
            c.insert(QString::fromLatin1(chave), valor);
    };
    const QFont ambiente = parentWidget() ? parentWidget()->font() : QApplication::font();
    const int maximo = txtEdicao->maxLength() >= 32767 ? 0 : txtEdicao->maxLength();

    grava("Text", txtEdicao->text(), {});
    grava("Enabled", m_bEnabled, true);
    grava("BackColor", BackColor(), CorSistemaFundo());
    grava("ForeColor", ForeColor(), CorSistemaTextoBotao());
    grava("DiadaSemana", m_bDiadaSemana, {});
    grava("Font", Font(), ambiente);
    // No picture is stored as nothing at all.
    const QVariant icone = m_oMouseIcon.isNull() ? QVariant() : QVariant(m_oMouseIcon);
    grava("MouseIcon", icone, {});
    grava("MousePointer", static_cast<int>(m_iMousePointer), 0);
    grava("Feriados", FeriadosParaTexto(*colFeriados()), {});
    // The default is today at save time, so a box showing today saves nothing and, when loaded,
    // shows the day of loading.
    grava("Datevalue", m_dlDatevalue, relogio().hoje());
    // Both are written with their own default, so neither ever reaches the store.
    grava("HideSelection", true, true);
    // Written as "*" only in password echo mode; otherwise the empty string equals the default and
    // is left out.
    grava("PasswordChar", txtEdicao->echoMode() == QLineEdit::Password ? QStringLiteral("*") : QString(),
          QString());
    grava("LinkItem", m_sLinkItem, QString());
    grava("LinkMode", 0, 0);
    grava("LinkTimeout", static_cast<int>(m_iLinkTimeout), 50);
    grava("LinkTopic", m_sLinkTopic, QString());
    grava("Locked", txtEdicao->isReadOnly(), false);
    grava("MaxLength", maximo, 0);
    grava("SelLength", SelLength(), 0);
    grava("SelStart", SelStart(), 0);
    grava("SelText", SelText(), QString());
    grava("Dica", toolTip(), {});
    grava("UsarFeriado", m_bUsarFeriado, true);
    grava("BorderStyle", static_cast<int>(BorderStyle()), 1);
    return c;
}

void ctlDatelva::resizeEvent(QResizeEvent* ev) {
    QWidget::resizeEvent(ev);
    // Keeps the box filling the whole widget.
    txtEdicao->setGeometry(rect());
}

// Only the box's events are handled here. Returning true swallows an event; false lets the box
// handle it as usual.
bool ctlDatelva::eventFilter(QObject* obj, QEvent* ev) {
    if (obj != txtEdicao)
        return QWidget::eventFilter(obj, ev);
    switch (ev->type()) {
    case QEvent::FocusIn: {
        const auto motivo = static_cast<QFocusEvent*>(ev)->reason();
        // Coming back from another window or a menu is not entering the box.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            TestaSelecao(txtEdicao, motivo);
            emit GotFocus();
        }
        return false;
    }
    case QEvent::FocusOut: {
        const auto motivo = static_cast<QFocusEvent*>(ev)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            // On a valid entry the box shows the formatted date and the stored date changes;
            // otherwise the text stays as typed and the date is kept. LostFocus fires only after
            // the text has been replaced.
            txtEdicao->setText(resolve(txtEdicao->text()));
            emit LostFocus();
        }
        return false;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return teclado(ev);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return mouse(ev);
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        return arrasto(ev);
    default:
        return false;
    }
}

bool ctlDatelva::teclado(QEvent* ev) {
    // The substituted event sent below passes through this same filter; the flag lets it reach the
    // box without raising the key signals a second time.
    if (m_bReenviando)
        return false;
    auto* ke = static_cast<QKeyEvent*>(ev);
    const short original = CodigoTecla(ke->key());
    short codigo = original;
    short shift = ShiftDe(ke->modifiers());
    if (ev->type() == QEvent::KeyRelease) {
        emit KeyUp(codigo, shift);
        // codigo is tested after the signal, so a handler that sets it to 0 swallows the key; a
        // key that had no code to begin with is never swallowed this way.
        return codigo == 0 && original != 0;
    }
    emit KeyDown(codigo, shift);
    if (codigo == 0 && original != 0)
        return true;
    const QString t = ke->text();
    // Only events that carry exactly one character reach KeyPress; arrows and function keys carry
    // no text and go to the box right after KeyDown.
    if (t.size() != 1)
        return false;
    const short ascii = static_cast<short>(t[0].unicode());
    short novo = ascii;
    emit KeyPress(novo);
    // An unchanged character lets the box handle the original event. A 0 from the handler swallows
    // it, so nothing is typed.
    if (novo == ascii)
        return false;
    if (novo != 0) {
        // The handler typed another character: the box gets that one instead.
        QKeyEvent troca(QEvent::KeyPress, TeclaDoCaractere(novo), ke->modifiers(),
                        QString(QChar(static_cast<char16_t>(novo))));
        m_bReenviando = true;
        QCoreApplication::sendEvent(txtEdicao, &troca);
        m_bReenviando = false;
    }
    return true;
}

bool ctlDatelva::mouse(QEvent* ev) {
    auto* me = static_cast<QMouseEvent*>(ev);
    // A move reports all the buttons held; a press or release reports only the button that
    // changed.
    short botao = ev->type() == QEvent::MouseMove ? BotoesDe(me->buttons()) : BotoesDe(me->button());
    short shift = ShiftDe(me->modifiers());
    float x = static_cast<float>(me->position().x());
    float y = static_cast<float>(me->position().y());
    switch (ev->type()) {
    case QEvent::MouseButtonPress:
        m_bDuploClique = false;
        emit MouseDown(botao, shift, x, y);
        break;
    case QEvent::MouseButtonRelease:
        emit MouseUp(botao, shift, x, y);
        // The release after a double click is not a click of its own.
        if (!m_bDuploClique && txtEdicao->rect().contains(me->position().toPoint()))
            emit TextClick();
        m_bDuploClique = false;
        break;
    case QEvent::MouseButtonDblClick:
        m_bDuploClique = true;
        emit TextDblClick();
        break;
    default:
        emit MouseMove(botao, shift, x, y);
        break;
    }
    // Always false, so the box still moves the cursor and selects text itself.
    return false;
}

bool ctlDatelva::arrasto(QEvent* ev) {
    // A leave carries no data or position and uses state 1; an enter uses 0 and a move uses 2.
    if (ev->type() == QEvent::DragLeave) {
        int e = efeito::Nenhum;
        short botao = 0, shift = 0, estado = 1;
        float x = 0, y = 0;
        emit OLEDragOver(nullptr, e, botao, shift, x, y, estado);
        return false;
    }
    auto* de = static_cast<QDropEvent*>(ev);
    // A proposed action that is neither a move nor a copy already gives Nenhum, so such a drop is
    // refused even if no handler is connected.
    int e = EfeitoDe(de->proposedAction());
    short botao = BotoesDe(de->buttons());
    short shift = ShiftDe(de->modifiers());
    float x = static_cast<float>(de->position().x());
    float y = static_cast<float>(de->position().y());
    if (ev->type() == QEvent::Drop)
        emit OLEDragDrop(de->mimeData(), e, botao, shift, x, y);
    else {
        short estado = ev->type() == QEvent::DragEnter ? 0 : 2;
        emit OLEDragOver(de->mimeData(), e, botao, shift, x, y, estado);
    }
    if (e == efeito::Nenhum) {
        // The handler refused: the box takes nothing.
        de->ignore();
        return true;
    }
    return false;
}

} // namespace zub::datelva
