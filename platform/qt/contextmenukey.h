#pragma once

// Shift+F10 opens the focused control's context menu, as the Menu key does
// and as in other programs (Qt 6.4 opens it on the Menu key only). The menu
// opens where the control's text cursor is, as for the Menu key; nothing
// happens for a disabled control, and while a RunHold drops the input.
namespace ContextMenuKey {

// Once, after the QApplication exists.
void install();

} // namespace ContextMenuKey
