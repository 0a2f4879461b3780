#pragma once

#include "classlib/forms.h"

#include <QAccessible>
#include <QFont>
#include <QScrollArea>

#include <memory>
#include <vector>

class QtCheckBoxPanel;
class WindowPlacement;

// A window of the class library on Qt (the peer of a TForm): it scrolls over
// all of its controls, which sit on one content widget at fixed places in the
// scrollable area; the scroll range covers every one of them. Where it goes on
// the screen, and that it is never maximised, is its WindowPlacement's. It
// asks its TForm before it closes (CloseQuery), and tells it when a screen
// reader comes (AccessibilityActivated).
class QtForm : public QScrollArea, public TFormPeer, private QAccessible::ActivationObserver
{
    Q_OBJECT

public:
    explicit QtForm(TForm &form);
    ~QtForm() override;

    // What places the window on the screen (the scroll bars still reach every
    // control of a window made smaller there).
    WindowPlacement *placement() const { return m_placement; }

    // Whether the window of `control` (one of its controls) is changing controls
    // at once: then it takes over the control's repaint, and the control asks
    // for none of its own.
    static bool holdRepaint(const QWidget *control);

    // TFormPeer
    void SetCaption(StringView caption) override;
    void SetIcon(const TIcon &icon) override;
    void SetFont(const TFont &font) override;
    void SetPosition(int left, int top) override;
    TPanel *CreatePanel(const TBounds &area, TPanelKind kind, const TFont &font,
                        bool onlyInView) override;
    TEdit *CreateEdit(String name, const TBounds &place, TPanel *panel) override;
    TCheckBox *CreateCheckBox(String name, const TBounds &place, TPanel *panel) override;
    TButton *CreateButton(String name, const TBounds &place, StringView caption) override;
    TLabel *CreateLabel(String name, const TBounds &place, StringView caption,
                        TColor color) override;
    // Fixes the scroll range to cover every control, and sizes the window so
    // that the area inside its scroll bars is clientWidth x clientHeight and
    // cannot be resized.
    void FixLayout(int clientWidth, int clientHeight) override;
    // Runs `change`, which changes the look of many controls at once (the
    // enabled state of the cells, say), and then asks for one repaint of the
    // area where they changed, rather than one piece for each control: a
    // control that asks holdRepaint meanwhile leaves its repaint to this.
    void ChangeAtOnce(const std::function<void()> &change) override;
    void Show() override { show(); }
    void Close() override { close(); }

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
    // Asks the TForm whether it may close.
    void closeEvent(QCloseEvent *event) override;

private:
    class Panel;

    void accessibilityActiveChanged(bool active) override;

    // The widget a panel made by CreatePanel stands for, or the content widget.
    QWidget *parentOf(TPanel *panel) const;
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
        QtCheckBoxPanel *checkBoxes; // the same panel where it draws check boxes
        QRect area;                  // in the coordinates of the scrollable area
    };
    TForm &m_form;
    std::vector<std::unique_ptr<Panel>> m_panels;
    std::vector<PanelInView> m_panelsInView;
    WindowPlacement *m_placement;  // a child
    bool m_changingAtOnce = false; // see ChangeAtOnce
    QRect m_heldArea;              // where controls changed meanwhile, in the content's coordinates
    QFont m_systemFont;            // the application's font while the controls are made
    bool m_makingControls = false; // the application's font is the window's meanwhile
};
