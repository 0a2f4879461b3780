#pragma once

// The window and the application object of the class library, as the
// program's own code sees them. A TForm owns its controls and finds them by
// name; what it takes of a toolkit to show them is its peer's (TFormPeer),
// which the platform's application object makes. The program's window is a
// TForm; its creation, its close and the messages it lets run go through
// these classes only.

#include "classlib/componentindex.h"
#include "classlib/componentname.h"
#include "classlib/controls.h"

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class TForm;

// A place to gather controls (a platform may make it nothing): the cells of a
// row, the check boxes of a box. Owned by the window's peer.
class TPanel
{
public:
    virtual ~TPanel() = default;
};

enum class TPanelKind
{
    Controls,   // edits
    CheckBoxes, // check boxes only, which a platform may draw as one
};

// A 32-bit image, 0xAARRGGBB a pixel, row by row from the top left.
struct TIcon
{
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;
};

// What a platform does for one window: makes it and its controls, and shows,
// lays out and closes it. The peer owns every control it makes; they live as
// long as it.
class TFormPeer
{
public:
    virtual ~TFormPeer() = default;

    virtual void SetCaption(StringView caption) = 0;
    virtual void SetIcon(const TIcon &icon) = 0;
    virtual void SetFont(const TFont &font) = 0;
    // Where the window opens, left and top on the screen.
    virtual void SetPosition(int left, int top) = 0;

    // A panel over `area`, on the window, its controls in `font` (an empty
    // name: the window's). With `onlyInView`, the platform may spare it
    // updates while it lies outside the view.
    virtual TPanel *CreatePanel(const TBounds &area, TPanelKind kind, const TFont &font,
                                bool onlyInView) = 0;
    // Controls at `place`, on the window or on `panel`; the keyboard order is
    // the order they are made in.
    virtual TEdit *CreateEdit(String name, const TBounds &place, TPanel *panel) = 0;
    virtual TCheckBox *CreateCheckBox(String name, const TBounds &place, TPanel *panel) = 0;
    virtual TButton *CreateButton(String name, const TBounds &place, StringView caption) = 0;
    virtual TLabel *CreateLabel(String name, const TBounds &place, StringView caption,
                                TColor color) = 0;

    // Automatic scrolling over every control, a client area of clientWidth x
    // clientHeight that cannot be resized, and no maximise.
    virtual void FixLayout(int clientWidth, int clientHeight) = 0;

    // Runs `change`, which changes the look of many controls at once, so that
    // the window repaints once where they changed.
    virtual void ChangeAtOnce(const std::function<void()> &change) { change(); }

    virtual void Show() = 0;
    // Asks the window to close: it asks TForm::CloseQuery first.
    virtual void Close() = 0;
};

// A window that owns its controls and finds them by name without regard to
// case (FindComponent).
class TForm : public TComponent
{
public:
    // Asks the application for the window's peer.
    explicit TForm(String name);
    ~TForm() override;
    TForm(const TForm &) = delete;
    TForm &operator=(const TForm &) = delete;

    // The control owned by this window with that name, compared without
    // regard to case, or nullptr.
    TComponent *FindComponent(StringView name) const
    {
#ifdef VAKKENWERK_RECORD_LOOKUPS
        noteLookup(name); // the benchmarks' recording build only (bench/lookup_recorder.cpp)
#endif
        return m_components.find(name);
    }
    // The same for a name composed by the program: read as it was written.
    TComponent *FindComponent(const ComponentName &name) const
    {
#ifdef VAKKENWERK_RECORD_LOOKUPS
        noteLookup(name);
#endif
        static_assert(ComponentName::padded >= ComponentIndex::padded);
        return m_components.findPadded(name.data(), name.size());
    }
#ifdef VAKKENWERK_RECORD_LOOKUPS
    static void noteLookup(StringView name);
#endif

    void Show()
    {
        m_peer->Show();
    }
    void Close()
    {
        m_peer->Close();
    }

    // What shows the window: the platform's, for the platform's own use.
    TFormPeer &Peer() const
    {
        return *m_peer;
    }

    // Asked by the peer before the window closes (OnCloseQuery): false keeps
    // it open.
    virtual bool CloseQuery()
    {
        return true;
    }
    // Told by the peer when a screen reader (or another accessibility client)
    // has come, after the window was made.
    virtual void AccessibilityActivated() {}

protected:
    // Each control made is found by its name from then on.
    TPanel *CreatePanel(const TBounds &area, TPanelKind kind, const TFont &font = {},
                        bool onlyInView = false);
    TEdit *CreateEdit(String name, const TBounds &place, TPanel *panel = nullptr);
    TCheckBox *CreateCheckBox(String name, const TBounds &place, TPanel *panel = nullptr);
    TButton *CreateButton(String name, const TBounds &place, StringView caption);
    TLabel *CreateLabel(String name, const TBounds &place, StringView caption, TColor color);

    void ChangeAtOnce(const std::function<void()> &change)
    {
        m_peer->ChangeAtOnce(change);
    }

private:
    std::unique_ptr<TFormPeer> m_peer;
    ComponentIndex m_components;
};

// While a RunHold lives (a solve run, the reset), clicks and keys are dropped
// and the controls' updates to a screen reader are held back, to be sent on
// once it is gone, before what the application announces then
// (AfterUpdates: a run's outcome) or after it (First: the reset's).
class RunHold
{
public:
    enum class Announcing
    {
        AfterUpdates,
        First,
    };

    explicit RunHold(Announcing announcing = Announcing::AfterUpdates);
    ~RunHold();
    RunHold(const RunHold &) = delete;
    RunHold &operator=(const RunHold &) = delete;

    // Whether a RunHold lives now.
    static bool holding();

private:
    Announcing m_announcing;
};

// The application object: its title, letting pending window messages run, the
// standard report of an error that no routine of the program handles, and
// what a screen reader is told. Each platform has one, installed as it starts.
class TApplication
{
public:
    TApplication();
    virtual ~TApplication();
    TApplication(const TApplication &) = delete;
    TApplication &operator=(const TApplication &) = delete;

    // The caption of error reports and the name the desktop shows.
    virtual void SetTitle(StringView title) { m_title = String(title); }
    const String &Title() const { return m_title; }

    // Handles the window messages queued so far (repainting included), then
    // returns.
    virtual void ProcessMessages() = 0;

    // The standard report of an uncaught error: a message box with an error
    // icon and an OK button, captioned with the title, whose text is
    // ErrorReportText(error). `where`, if given, is what a screen reader may
    // say after it (the control that holds the bad input).
    virtual void HandleException(const std::exception &error, StringView where = {}) = 0;

    // Whether a screen reader (or another accessibility client) listens.
    virtual bool ScreenReaderActive() const { return false; }
    // Says `text` to a screen reader, if one listens; nothing is shown. The
    // window keeps it as its description until the next announcement.
    virtual void Announce(StringView /*text*/) {}
    // Ends what the last announcement said (a new run begins).
    virtual void ClearAnnouncement() {}

    // The peer of a new window.
    virtual std::unique_ptr<TFormPeer> CreateFormPeer(TForm &form) = 0;

    // Runs an event handler so that no C++ exception leaves it: whatever it
    // raises goes to HandleException.
    template <class Handler> void guard(Handler &&handler) noexcept
    {
        try {
            handler();
        } catch (const std::exception &error) {
            HandleException(error);
        } catch (...) {
            HandleException(std::runtime_error("Unknown error"));
        }
    }

protected:
    friend class RunHold;
    // The outermost RunHold begins (holding() is true by then) and ends
    // (holding() is false again).
    virtual void BeginHold(RunHold::Announcing /*announcing*/) {}
    virtual void EndHold(RunHold::Announcing /*announcing*/) {}

private:
    String m_title;
    TApplication *m_before; // the application object when this one was made
};

// The platform's one application object: the last one made that still lives
// (one made for a while, such as the batch companion's headless one beside
// the Qt one of a test, gives way to the one before it as it goes).
TApplication &Application();
