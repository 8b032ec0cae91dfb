// The width a window needs for its title bar to show its whole title: the title in the bold
// face window frames use, its icon and its buttons beside it. Windows that size themselves to
// their contents take it as their least width, so a long title over narrow contents is never
// cut short by the frame.
#pragma once

class QWidget;

namespace zub {

int LarguraDoTitulo(const QWidget& janela);

} // namespace zub
