// What every part of Mirvale shares: the enumerations of its interface, its error numbers
// and texts, and the state kept once per process (the routines objects, the repository of
// the layouts, the window state shared by the folder windows, the system name and the key
// paths of the layouts).
#pragma once

#include <QString>

#include <memory>

namespace Rotanel {
class Repositorio;
class _clsRotinas;
} // namespace Rotanel

namespace zub::controles {
class RotinasSorvane;
}

namespace zub {

// The style of a folder; only this one binds a window.
enum ConstantesEstiloPasta : int { epSelecaoComListView = 1 };

// The grammatical gender of a folder's item name (the item-count text).
enum ConstantesGeneroPasta : int { gpMasculino = 1, gpFeminino = 2 };

// When an action's tools are enabled; any other value behaves as haComVariosItensSelec for
// enabling, and only 2 itself asks for a list with multiple selection.
enum ConstantesHabilitaAcao : int { haSempre = 0, haCom1ItemSelec = 1, haComVariosItensSelec = 2 };

// The shortcut key of an action's tools, handed unchanged to the bar.
enum ConstantesShortcutKeys : int {
    skCtrl_A = 1,
    skCtrl_B = 2,
    skCtrl_C = 3,
    skCtrl_D = 4,
    skCtrl_E = 5,
    skCtrl_F = 6,
    skCtrl_G = 7,
    skCtrl_H = 8,
    skCtrl_I = 9,
    skCtrl_J = 10,
    skCtrl_K = 11,
    skCtrl_L = 12,
    skCtrl_M = 13,
    skCtrl_N = 14,
    skCtrl_O = 15,
    skCtrl_P = 16,
    skCtrl_Q = 17,
    skCtrl_R = 18,
    skCtrl_S = 19,
    skCtrl_T = 20,
    skCtrl_U = 21,
    skCtrl_V = 22,
    skCtrl_W = 23,
    skCtrl_X = 24,
    skCtrl_Y = 25,
    skCtrl_Z = 26,
    skF1 = 27,
    skF2 = 28,
    skF3 = 29,
    skF4 = 30,
    skF5 = 31,
    skF6 = 32,
    skF7 = 33,
    skF8 = 34,
    skF9 = 35,
    skF11 = 36,
    skF12 = 37,
    skCtrl_F1 = 38,
    skCtrl_F2 = 39,
    skCtrl_F3 = 40,
    skCtrl_F4 = 41,
    skCtrl_F5 = 42,
    skCtrl_F6 = 43,
    skCtrl_F7 = 44,
    skCtrl_F8 = 45,
    skCtrl_F9 = 46,
    skCtrl_F11 = 47,
    skCtrl_F12 = 48,
    skShift_F1 = 49,
    skShift_F2 = 50,
    skShift_F3 = 51,
    skShift_F4 = 52,
    skShift_F5 = 53,
    skShift_F6 = 54,
    skShift_F7 = 55,
    skShift_F8 = 56,
    skShift_F9 = 57,
    skShift_F11 = 58,
    skShift_F12 = 59,
    skShift_Ctrl_F1 = 60,
    skShift_Ctrl_F2 = 61,
    skShift_Ctrl_F3 = 62,
    skShift_Ctrl_F4 = 63,
    skShift_Ctrl_F5 = 64,
    skShift_Ctrl_F6 = 65,
    skShift_Ctrl_F7 = 66,
    skShift_Ctrl_F8 = 67,
    skShift_Ctrl_F9 = 68,
    skShift_Ctrl_F11 = 69,
    skShift_Ctrl_F12 = 70,
    skCtrl_Ins = 71,
    skShift_Ins = 72,
    skDel = 73,
    skShift_Del = 74,
    skAlt_Bksp = 75
};

// The errors Mirvale raises itself (zub::Erro with these numbers).
namespace errosMirvale {
inline constexpr int ChamadaInvalida = 5; // a key that the collection does not hold
inline constexpr int Estouro = 6;
inline constexpr int Subscrito = 9; // a position out of range
inline constexpr int TipoIncompativel = 13;
inline constexpr int ObjetoNaoDefinido = 91; // a member used before its controls were given
inline constexpr int SomenteLeitura = 383;
inline constexpr int ChaveDuplicada = 457;
inline constexpr int ValorInvalido = 31008; // Habilita or ShortcutKey out of range
} // namespace errosMirvale

QString TextoErroMirvale(int numero);
// Raises zub::Erro with the number, its text and, when given, what it concerns.
[[noreturn]] void ErroMirvale(int numero, const QString& detalhe = {});

// The state of the component, one per process. A second root object replaces it.
struct EstadoMirvale {
    std::shared_ptr<controles::RotinasSorvane> rotinasSorvane;
    std::shared_ptr<Rotanel::_clsRotinas> rotinasRotanel;
    std::shared_ptr<Rotanel::Repositorio> repositorio;
    // -1 not yet read from the store during this run, 0 normal, 2 maximised.
    short iEstadoJanelas = -1;
    QString Sistema;
    QString ChaveRegistryUsuario;
    QString ChaveRegistrySistema;
};
EstadoMirvale& estadoMirvale();

} // namespace zub
