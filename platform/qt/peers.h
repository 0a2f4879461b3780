#pragma once

// The Qt objects that stand for the class library's window and controls, for
// the Qt code above the platform that works with them as widgets (the program's
// start-up, its tools and tests): qtOf(window) is the window's QtForm,
// qtOf(window.startknop) its QtButton, qtOf(FindComponent(...)) the QObject
// of any control. A control made by the Qt platform is always one of these.

#include "platform/qt/button.h"
#include "platform/qt/checkbox.h"
#include "platform/qt/edit.h"
#include "platform/qt/form.h"
#include "platform/qt/label.h"

#include "classlib/componentname.h"

#include "platform/qt/qtypes.h"

inline QtForm &qtOf(const TForm &form)
{
    return static_cast<QtForm &>(form.Peer());
}
inline QtEdit *qtOf(TEdit *edit)
{
    return static_cast<QtEdit *>(edit);
}
inline QtButton *qtOf(TButton *button)
{
    return static_cast<QtButton *>(button);
}
inline QtCheckBox *qtOf(TCheckBox *box)
{
    return static_cast<QtCheckBox *>(box);
}
inline QtLabel *qtOf(TLabel *label)
{
    return static_cast<QtLabel *>(label);
}
// The QObject of any control, or nullptr for none.
inline QObject *qtOf(TComponent *component)
{
    return dynamic_cast<QObject *>(component);
}

// The control of `form` with that name (FindComponent) as its QObject, or
// nullptr: for Qt code, which has names as Qt's strings.
inline QObject *qtFind(const TForm &form, QStringView name)
{
    return qtOf(form.FindComponent(stringView(name)));
}
inline QObject *qtFind(const TForm &form, const ComponentName &name)
{
    return qtOf(form.FindComponent(name));
}
