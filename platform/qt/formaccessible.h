#pragma once

#include <QAccessibleWidget>

// What accessibility clients see of a window (QtForm) that stands on its own:
// a frame named by its title, as other programs' main windows are. Qt presents
// a scroll area as a plain client area (AT-SPI's "filler"), where a screen
// reader finds no title to say. Only the role changes; the window's look and
// its children are as before. Its description is the window's accessible
// description (the program keeps the last thing it announced there).
class FormAccessible : public QAccessibleWidget
{
public:
    explicit FormAccessible(QWidget *form);

    // Installs the factory that gives every top-level QtForm this interface;
    // once, before the first window is made.
    static void install();
};
