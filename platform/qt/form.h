#pragma once

#include "platform/qt/componentindex.h"

class TCheckBox;
class TCheckBoxPanel;
class WindowPlacement;

#include <QScopeGuard>
#include <QScrollArea>
#include <QStringView>

#include <utility>

#include <vector>

// A window that scrolls over all of its controls and finds them by name.
// The controls sit on one content widget, at fixed places in the scrollable
// area; the scroll range covers every one of them. Where it goes on the
// screen, and that it is never maximised, is its WindowPlacement's.
class TForm : public QScrollArea
{
    Q_OBJECT

public:
    explicit TForm(QWidget *parent = nullptr);
    ~TForm() override;

    // The control owned by this window with that name, compared without
    // regard to case, or nullptr.
    QObject *FindComponent(QStringView name) const
    {
#ifdef VAKKENWERK_RECORD_LOOKUPS
        noteLookup(name); // the benchmarks' recording build only (bench/lookup_recorder.cpp)
#endif
        return m_components.find(name);
    }
#ifdef VAKKENWERK_RECORD_LOOKUPS
    static void noteLookup(QStringView name);
#endif

    // What places the window on the screen (the scroll bars still reach every
    // control of a window made smaller there).
    WindowPlacement *placement() const
    {
        return m_placement;
    }

    // Runs `change`, which changes the look of many controls at once (the
    // enabled state of the cells, say), and then asks for one repaint of the
    // area where they changed, rather than one piece for each control: a control
    // that asks holdRepaint meanwhile leaves its repaint to this.
    template <class Change> void changeAtOnce(Change &&change)
    {
        if (m_changingAtOnce) { // within an enclosing call
            change();
            return;
        }
        m_changingAtOnce = true;
        const auto repaint = qScopeGuard([this] {
            m_changingAtOnce = false;
            widget()->update(std::exchange(m_heldArea, QRect()));
        });
        change();
    }

    // Whether the window of `control` (one of its controls) is changing controls
    // at once: then it takes over the control's repaint, and the control asks
    // for none of its own.
    static bool holdRepaint(const QWidget *control);

protected:
    // Disabling the focused control leaves no control focused (the window
    // itself takes the focus), rather than passing the focus on (and
    // scrolling the next control into view).
    bool focusNextPrevChild(bool next) override;

    // Every scroll moves the content widget, and a resize changes the view:
    // then the panels that only take updates in view are told whether they
    // are.
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Hands a window's activation to keepNoControlFocused.
    void changeEvent(QEvent *event) override;

    // Creates a named control at `place`, given in the coordinates of the
    // scrollable area, on the content widget or on one of its panels.
    template <class Control>
    Control *createControl(const QString &name, const QRect &place, QWidget *panel = nullptr)
    {
        auto *control = new Control(panel ? panel : widget());
        control->setObjectName(name);
        placeChild(control, place);
        m_components.add(control);
        return control;
    }

    // Creates an unnamed, transparent panel covering `area` (in the coordinates
    // of the scrollable area), on the content widget or on another panel: a
    // place to gather small controls. Qt's repainting walks all the siblings of
    // every changed control, so hundreds of check boxes are best kept in small
    // groups rather than side by side on one widget.
    QWidget *createPanel(const QRect &area, QWidget *panel = nullptr);

    // Creates a panel covering `area` that draws the check boxes made on it
    // (see TCheckBoxPanel), on the content widget.
    TCheckBoxPanel *createCheckBoxPanel(const QRect &area);
    // Creates a named check box at `place`, given in the coordinates of the
    // scrollable area, on `panel` (made by createCheckBoxPanel).
    TCheckBox *createCheckBox(const QString &name, const QRect &place, TCheckBoxPanel *panel);

    // Lets `panel` (made by createPanel or createCheckBoxPanel) take no updates
    // while it lies wholly outside the view, so that a change to one of its
    // controls costs no repaint bookkeeping there; it is repainted whole as it
    // comes into view. A panel of check boxes is also told which part of it is
    // in view.
    void updateOnlyInView(QWidget *panel);

    // Fixes the scroll range to cover every control, and sizes the window so
    // that the area inside its scroll bars is clientWidth x clientHeight and
    // cannot be resized.
    void fixLayout(int clientWidth, int clientHeight);

private:
    // Sets the geometry of a child of the content widget or of a panel from a
    // place given in the coordinates of the scrollable area.
    void placeChild(QWidget *child, const QRect &place) const;

    // A window left with no control focused (another window, a message box,
    // took over) gets back no control focused, rather than its first one.
    void keepNoControlFocused();

    // Lets the panels that lie in view take updates, and the others not.
    void updatePanelsInView();

    struct PanelInView
    {
        QWidget *panel;
        TCheckBoxPanel *checkBoxes; // the same panel where it draws check boxes
        QRect area;                 // in the coordinates of the scrollable area
    };
    std::vector<PanelInView> m_panelsInView;

    ComponentIndex m_components;
    WindowPlacement *m_placement;  // a child
    bool m_changingAtOnce = false; // see changeAtOnce
    QRect m_heldArea;              // where controls changed meanwhile, in the content's coordinates
};
