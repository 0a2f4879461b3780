// The Win32 platform on its own, under a window made as the program's is (the
// same names, places, fonts and order, with no board behind it): the window's
// frame and client area, the control identifiers, the key filter's path, the
// cell's rule on every way text arrives, the hold of a run, the check boxes,
// scrolling and the keyboard order. Run under wine: `tst_win32.exe` checks and
// exits (status 1 on a failure); `tst_win32.exe --show` then shows the
// window until it is closed.
#include "app/win32/commandline.h"
#include "app/win32/controlids.h"
#include "board/puzzletext.h"
#include "platform/win32/application.h"
#include "platform/win32/controls.h"
#include "platform/win32/form.h"
#include "platform/win32/widestring.h"
#include "window/icon.h"
#include "window/layout.h"

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

// Only check() writes these two counters, and it is called on the main thread alone, so plain ints
// are enough. wWinMain turns failures into the exit status.
int failures = 0;
int checks = 0;

// A failed check is counted and printed and the run goes on, so one run can report several faults.
// Some texts name the state wanted and others the fault itself, such as "maximised when asked";
// either way the text is printed only on failure.
void check(bool ok, const std::string &what)
{
    ++checks;
    if (!ok) {
        ++failures;
        std::printf("FAIL: %s\n", what.c_str());
    }
}

std::string shown(const String &text)
{
    std::string out = "\"";
    for (Char c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", unsigned(c));
            out += code;
        }
    }
    return out + "\"";
}

void checkText(const String &got, const String &expected, const std::string &what)
{
    check(got == expected, what + ": " + shown(got) + ", expected " + shown(expected));
}

// The window as the program lays it out, with a key filter, a start button
// that counts its clicks and a close that can be refused.
class StandIn : public TForm
{
public:
    // The order of creation matters: checkKeyboardOrder expects Tab to go through the cells and
    // then the three buttons, as they are made here. The names matter too, since edit() and
    // checkBox() look controls up by name and checkFrame expects identifiers that follow the
    // numbers in them.
    StandIn() : TForm(u"hoofdblad")
    {
        using namespace layout;
        Peer().SetCaption(u"Vakkenwerk");
        Peer().SetIcon(vakkenwerkIcon());
        Peer().SetFont(windowFont());
        Peer().SetPosition(windowLeft, windowTop);
        // The 729 candidate boxes are named CheckBox101 to CheckBox2727. The done flags further
        // down use CheckBox1 to CheckBox81, so the two series cannot meet. They are disabled,
        // which keeps them out of the Tab order while the program can still set them.
        for (int P = 1; P <= 27; ++P)
            for (int Q = 1; Q <= 27; ++Q)
                CreateCheckBox(u"CheckBox" + IntToStr(100 * P + Q), candidate(P, Q))
                    ->SetEnabled(false);
        TPanel *cells = CreatePanel(cell(1, 1) | cell(9, 9), TPanelKind::Controls, cellFont());
        for (int R = 1; R <= 9; ++R) {
            for (int C = 1; C <= 9; ++C) {
                // Cells are numbered in reading order from 1: row 2, column 1 gives 9 * 1 + 1 =
                // 10, and row 9, column 9 gives 81.
                TEdit *edit = CreateEdit(u"Edit" + IntToStr(9 * (R - 1) + C), cell(R, C), cells);
                edit->SetMaxLength(1);
                edit->SetColor(cellColor(R, C));
                // Setting the key to 0 drops the character. Backspace (8) has to be let through by
                // name, or a cell could not be emptied from the keyboard. Ctrl+V arrives as
                // character 22 and is dropped here like a letter.
                edit->OnKeyPress = [](TObject *, Char &key) {
                    if (key != 8 && (key < u'1' || key > u'9'))
                        key = 0;
                };
                edit->OnChange = [this](TObject *) { ++changes; };
            }
        }
        start = CreateButton(u"startknop", startknop, u"starten");
        start->OnClick = [this](TObject *) { ++clicks; };
        TButton *stop = CreateButton(u"stopknop", stopknop, u"Stoppen");
        stop->OnClick = [this](TObject *) { Close(); };
        for (int R = 1; R <= 9; ++R)
            for (int C = 1; C <= 9; ++C)
                CreateCheckBox(u"CheckBox" + IntToStr(9 * (R - 1) + C), doneFlag(R, C))
                    ->SetEnabled(false);
        CreateButton(u"opnieuwknop", opnieuwknop, u"opnieuw");
        CreateLabel(u"emailadres", layout::emailadres, u"vakkenwerk@example.org", clRed);
        Peer().FixLayout(clientWidth, clientHeight);
        edit(1)->SetFocus();
    }

    // The cast is unchecked, so n must be from 1 to 81.
    TEdit *edit(int n) const { return static_cast<TEdit *>(FindComponent(u"Edit" + IntToStr(n))); }
    // k from 1 to 81 gives a done flag; 100 * P + Q gives the candidate box at P, Q, so 1013 is P
    // = 10, Q = 13.
    TCheckBox *checkBox(int k) const
    {
        return static_cast<TCheckBox *>(FindComponent(u"CheckBox" + IntToStr(k)));
    }

    // Counts each time it is asked, also when it refuses, so checkHold can tell a refused close
    // from one that never got this far.
    bool CloseQuery() override
    {
        ++closeQueries;
        return !keepOpen;
    }

    TButton *start = nullptr;
    int clicks = 0;
    int changes = 0;
    int closeQueries = 0;
    bool keepOpen = false;
};

// The static_cast relies on the controls having been made by the win32 platform; nothing checks it
// at run time.
HWND handleOf(const TEdit *edit)
{
    return static_cast<const win32::Edit *>(edit)->handle();
}

// Puts the units on the clipboard as they are, unpaired surrogates included, because checkArriving
// pastes such text. If the clipboard cannot be opened, its old content stays.
void setClipboard(HWND owner, const String &text)
{
    if (!OpenClipboard(owner))
        return;
    EmptyClipboard();
    // The clipboard wants movable memory, which has to be locked to get a pointer. The extra unit
    // is for the zero that ends CF_UNICODETEXT.
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    auto *chars = static_cast<Char *>(GlobalLock(data));
    std::copy(text.begin(), text.end(), chars);
    chars[text.size()] = 0;
    GlobalUnlock(data);
    // From here the system owns the memory, so it is not freed in this function.
    SetClipboardData(CF_UNICODETEXT, data);
    CloseClipboard();
}

// Has to come first after the window is shown: it expects the focus where the constructor put it
// and the window where it was placed, before other checks type, scroll and move the focus.
void checkFrame(const StandIn &form, HWND window)
{
    wchar_t className[64];
    GetClassNameW(window, className, 64);
    checkText(win32::fromWide(className), u"Thoofdblad", "the window's class");
    checkText(win32::windowText(window), u"Vakkenwerk", "the caption");
    RECT frame;
    GetWindowRect(window, &frame);
    check(frame.left == 189 && frame.top == 113,
          "the window at " + std::to_string(frame.left) + ", " + std::to_string(frame.top));
    RECT client;
    GetClientRect(window, &client);
    check(client.right == 294 && client.bottom == 351,
          "client " + std::to_string(client.right) + " x " + std::to_string(client.bottom));
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    check((style & WS_SYSMENU) && (style & WS_MINIMIZEBOX), "system menu and minimise");
    check(!(style & WS_MAXIMIZEBOX) && !(style & WS_THICKFRAME), "no maximise, not resizable");
    // Sent straight to the window, the command does not depend on a maximise button or an enabled
    // menu item, so the window itself has to refuse it.
    SendMessageW(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    check(!IsZoomed(window), "maximised when asked");

    // The identifiers the tests of the program find the controls by.
    const HWND content = static_cast<win32::Form &>(form.Peer()).Content();
    // GetDlgItem finds direct children only. The cells must therefore be child windows of the
    // content itself, although the form creates them in a panel.
    check(GetDlgItem(content, 1001) == handleOf(form.edit(1)), "Edit1 is 1001");
    check(GetDlgItem(content, 1081) == handleOf(form.edit(81)), "Edit81 is 1081");
    // A check box's identifier is 10000 plus the number in its name: 10001 and 10081 are the first
    // and last done flags, 10101 and 12727 the first and last candidates. 101 is the start button.
    for (const int id : {10001, 10081, 10101, 12727, 101, 102, 103, 104})
        check(GetDlgItem(content, id) != nullptr, "a control " + std::to_string(id));
    RECT place;
    GetWindowRect(GetDlgItem(content, 12727), &place);
    // A RECT is laid out as two POINTs, so a count of 2 converts both corners from the screen to
    // the content's coordinates.
    MapWindowPoints(nullptr, content, reinterpret_cast<POINT *>(&place), 2);
    check(place.right == 801, "the last candidate ends at " + std::to_string(place.right));
    RECT whole;
    GetClientRect(content, &whole);
    check(whole.right == 801 && whole.bottom == 521,
          "content " + std::to_string(whole.right) + " x " + std::to_string(whole.bottom));
    // The limit reads 1, yet checkArriving expects an emoji of two UTF-16 units to fit: a cell
    // counts characters, not units.
    check(SendMessageW(handleOf(form.edit(1)), EM_GETLIMITTEXT, 0, 0) == 1, "one character");
    check(GetFocus() == handleOf(form.edit(1)), "the focus in Edit1");
}

// The window's icons, read back pixel by pixel: the window's 32 x 32 icon
// (SetIcon) and the title bar's 16 x 16 one, from the program's icon resource.
void checkIcons(HWND window)
{
    const struct
    {
        WPARAM which;
        TIcon expected;
    } icons[] = {{ICON_BIG, vakkenwerkIcon()}, {ICON_SMALL, desktopIcon(16)}};
    for (const auto &icon : icons) {
        const std::string what = icon.which == ICON_BIG ? "the big icon" : "the small icon";
        // The window keeps this icon, so the handle is not destroyed here. The two bitmaps
        // GetIconInfo makes are copies that belong to the caller and are deleted at the end of the
        // round.
        auto handle = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, icon.which, 0));
        ICONINFO info{};
        if (!handle || !GetIconInfo(handle, &info)) {
            check(false, what + ": none");
            continue;
        }
        const int size = icon.expected.Width;
        BITMAP bitmap{};
        GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
        std::vector<std::uint32_t> pixels(std::size_t(size) * std::size_t(size));
        BITMAPINFO format{};
        format.bmiHeader.biSize = sizeof format.bmiHeader;
        format.bmiHeader.biWidth = size;
        // A negative height asks for the rows from the top down. With a positive one they would
        // come bottom row first, and pixel i would be compared with a pixel of another row.
        format.bmiHeader.biHeight = -size;
        format.bmiHeader.biPlanes = 1;
        format.bmiHeader.biBitCount = 32;
        format.bmiHeader.biCompression = BI_RGB;
        HDC dc = GetDC(nullptr);
        GetDIBits(dc, info.hbmColor, 0, UINT(size), pixels.data(), &format, DIB_RGB_COLORS);
        ReleaseDC(nullptr, dc);
        int wrong = 0;
        // The mask leaves out the top byte, so only red, green and blue are compared.
        for (std::size_t i = 0; i < pixels.size(); ++i)
            wrong += (pixels[i] & 0xFFFFFF) != (icon.expected.Pixels[i] & 0xFFFFFF);
        check(bitmap.bmWidth == size && wrong == 0, what + ": " + std::to_string(bitmap.bmWidth) +
                                                        " pixels wide, " + std::to_string(wrong) +
                                                        " pixels differ");
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
}

// Types into a cell that has the key filter. Each character is sent as WM_CHAR straight to the
// window, so neither the message queue nor the focus plays a part.
void checkTyping(StandIn &form)
{
    TEdit *edit = form.edit(2);
    const HWND handle = handleOf(edit);
    const struct
    {
        String before;
        Char key;
        String after;
    } cases[] = {
        {u"", u'7', u"7"}, {u"", u'0', u""},   {u"", u'a', u""},
        {u"", u' ', u""},  {u"", u'.', u""},   {u"5", u'7', u"5"},
        {u"5", 8, u""},    {u"", 0xD83D, u""}, {u"", 22, u""}, // Ctrl+V, filtered before it pastes
    };
    // A 3 waits on the clipboard so that the Ctrl+V case means something: if character 22 got past
    // the filter and pasted, the cell would show 3 instead of staying empty.
    setClipboard(handle, u"3");
    for (const auto &c : cases) {
        edit->SetText(c.before);
        // The caret goes after the text with nothing selected. Before the 5, Backspace would have
        // nothing to delete, and with the 5 selected, the 7 would replace it.
        SendMessageW(handle, EM_SETSEL, c.before.size(), c.before.size());
        SendMessageW(handle, WM_CHAR, c.key, 0);
        checkText(edit->Text(), c.after,
                  "typing " + std::to_string(c.key) + " after " + shown(c.before));
        // Text() and the window are read separately, so a difference between the two would show.
        checkText(win32::windowText(handle), edit->Text(), "the window's text");
    }
}

void checkArriving(StandIn &form)
{
    TEdit *edit = form.edit(3);
    // The filter is not put back, so this cell takes other characters than digits for the rest of
    // the run, also under --show.
    edit->OnKeyPress = nullptr; // no filter: the rule alone
    const HWND handle = handleOf(edit);
    const String grin = u"\U0001F600";
    const struct
    {
        // The table fixes the rule: text that arrives in one go is judged by its first whole
        // character. "12" leaves 1, while a space, half a pair or a lone accent in front leaves
        // nothing, even with a 5 behind it. A full cell refuses a paste unless its text is
        // selected, whereas settext replaces what is there.
        const char *how;
        String before;
        bool selectAll;
        // A \x escape swallows every hex digit after it, so \xDE00 and 5 stand in two literals
        // that the compiler joins.
        String arriving;
        String after;
    } cases[] = {
        {"paste", u"", false, grin + u"x", grin},
        {"paste", u"", false, u"12", u"1"},
        {"paste", u"", false, u"\xD83D", u""},
        {"paste", u"", false,
         u"\xDE00"
         u"5",
         u""},
        {"paste", u"", false, u" 5", u""},
        {"paste", u"", false, u"e\u0301x", u"e\u0301"}, // a letter with its accent, whole
        {"paste", u"", false, u"\u0301", u""},          // an accent without its letter
        {"paste", u"", false, u"5\u200D", u"5"},        // a joiner shows nothing
        {"paste", u"5", false, u"6", u"5"},
        {"paste", u"5", true, u"6", u"6"},
        {"paste", grin, true, u"7", u"7"},
        {"replace", u"", false, grin, grin},
        {"replace", u"", false,
         u"\xD83D"
         u"x",
         u""},
        {"settext", u"", false, u"12", u"1"},
        {"settext", u"", false, u"\xD83D", u""},
        {"settext", u"5", false, grin + grin, grin},
        {"type", u"", false, grin, grin},
        {"type", u"", false,
         u"\xD83D"
         u"5",
         u"5"},
    };
    for (const auto &c : cases) {
        edit->SetText(c.before);
        // 0 to -1 selects everything. Otherwise the caret goes to the end, counted in UTF-16
        // units, so an emoji counts as 2.
        if (c.selectAll)
            SendMessageW(handle, EM_SETSEL, 0, -1);
        else
            SendMessageW(handle, EM_SETSEL, c.before.size(), c.before.size());
        const std::string how = std::string(c.how) + " " + shown(c.arriving) + " into " +
                                shown(c.before) + (c.selectAll ? " selected" : "");
        const String text(c.arriving);
        if (std::string(c.how) == "paste") {
            setClipboard(handle, text);
            SendMessageW(handle, WM_PASTE, 0, 0);
        } else if (std::string(c.how) == "replace") {
            SendMessageW(handle, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(win32::wide(text)));
        } else if (std::string(c.how) == "settext") {
            SendMessageW(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(win32::wide(text)));
        } else {
            // An emoji arrives as two WM_CHAR messages. The first half alone must not spoil the
            // cell: with the second it makes a character, and with a 5 after it only the 5 is
            // left.
            for (Char unit : text)
                SendMessageW(handle, WM_CHAR, unit, 0);
        }
        checkText(edit->Text(), c.after, how);
        checkText(win32::windowText(handle), c.after, how + " (the window's text)");
    }

    // Backspace after a character outside the basic plane takes it whole.
    edit->SetText(grin);
    SendMessageW(handle, EM_SETSEL, 2, 2);
    SendMessageW(handle, WM_CHAR, 8, 0);
    checkText(win32::windowText(handle), u"", "backspace after an emoji");

    // OnChange: once for a change, never for the same text.
    edit->SetText(u"");
    // The counter is shared by all the cells, so only the difference counts. It is read after the
    // cell is emptied, which may itself be a change.
    const int before = form.changes;
    edit->SetText(u"4");
    edit->SetText(u"4");
    check(form.changes == before + 1,
          "OnChange " + std::to_string(form.changes - before) + " times for one change");
}

// A RunHold marks a run for as long as it is in scope. Inside it, input from the user must have no
// effect, while the program's own writes and the question whether to close still get through.
// After it, the same clicks must work again.
void checkHold(StandIn &form)
{
    auto &app = win32::application();
    const HWND button = static_cast<win32::Button *>(form.start)->handle();
    TEdit *edit = form.edit(4);
    const HWND handle = handleOf(edit);
    edit->SetText(u"");
    const int clicks = form.clicks;
    {
        RunHold hold;
        // The same click comes in three ways: as a message to the button, as a call from the
        // program, and as the notice a button sends its parent, with 101 as its identifier.
        // Holding only one of them would let the others start a second run.
        SendMessageW(button, BM_CLICK, 0, 0);
        form.start->Click();
        SendMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(101, BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
        check(form.clicks == clicks, "a click during a run carried out");

        // The cell is empty and 6 passes its filter, so if the text stays empty, that is the
        // hold's doing and not the filter's or the one-character rule's.
        SendMessageW(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"5"));
        SendMessageW(handle, WM_CHAR, u'6', 0);
        setClipboard(handle, u"7");
        SendMessageW(handle, WM_PASTE, 0, 0);
        checkText(edit->Text(), u"", "the text during a run");
        edit->SetText(u"8");
        checkText(edit->Text(), u"8", "the program's own write during a run");

        form.edit(4)->SetFocus();
        // These are posted, not sent, so they wait in the queue until ProcessMessages takes them
        // out, as real keys and clicks do when a run handles messages in between.
        PostMessageW(handle, WM_KEYDOWN, VK_TAB, 0);
        PostMessageW(handle, WM_CHAR, u'9', 0);
        PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        // The close must be asked about even during a run. Refusing it keeps the form alive for
        // the checks that follow.
        form.keepOpen = true;
        const int queries = form.closeQueries;
        PostMessageW(static_cast<win32::Form &>(form.Peer()).Handle(), WM_CLOSE, 0, 0);
        app.ProcessMessages();
        check(form.clicks == clicks, "a posted click during a run carried out");
        checkText(edit->Text(), u"8", "a posted key during a run");
        check(form.closeQueries == queries + 1, "the close during a run not asked about");
        check(GetFocus() == handle, "Tab during a run moved the focus");
        form.keepOpen = false;
    }
    // A run disables the button that started it, which loses the focus; the
    // focus is back on it once the run is over.
    form.start->SetFocus();
    {
        // Disabling the focused button takes the focus from it, and enabling it again does not by
        // itself give it back. The check stands after the brace because the focus is expected back
        // only when the hold has ended.
        RunHold hold;
        form.start->SetEnabled(false);
        form.start->SetEnabled(true);
    }
    check(GetFocus() == button, "the focus back on the button after the run");

    // Return on the focused button clicks it (the dialog manager's key), and
    // so do Space and the button's own BM_CLICK.
    const HWND window = static_cast<win32::Form &>(form.Peer()).Handle();
    // IsDialogMessageW is called directly with a message made by hand, so nothing passes through
    // the queue. The button must have the focus at this point, which the previous check
    // established.
    MSG enter{button, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    IsDialogMessageW(window, &enter);
    check(form.clicks == clicks + 1, "Return on the focused button");
    // A button clicks when Space is released, so both messages are needed.
    SendMessageW(button, WM_KEYDOWN, VK_SPACE, 0);
    SendMessageW(button, WM_KEYUP, VK_SPACE, 0);
    check(form.clicks == clicks + 2, "Space on the focused button");
    form.edit(5)->SetFocus();
    MSG enterInCell{handleOf(form.edit(5)), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    IsDialogMessageW(window, &enterInCell);
    check(form.clicks == clicks + 2, "Return in a cell clicked a button");
    // Back to the starting count, so the sums below begin again at one click.
    form.clicks = clicks;

    SendMessageW(button, BM_CLICK, 0, 0);
    check(form.clicks == clicks + 1, "a click after the run");
    form.start->Click();
    check(form.clicks == clicks + 2, "Click() after the run");
    form.start->SetEnabled(false);
    form.start->Click();
    SendMessageW(button, BM_CLICK, 0, 0);
    check(form.clicks == clicks + 2, "a disabled button clicked");
    // Later checks need the button enabled: Tab has to stop at it, and checkErrorReport clicks it.
    form.start->SetEnabled(true);
}

void checkCheckBoxes(StandIn &form)
{
    TCheckBox *box = form.checkBox(1013);
    // CheckBox1013 has identifier 10000 + 1013 = 11013. Asking the window as well as the object
    // shows that SetChecked reaches the control, even though it is disabled.
    const HWND handle = GetDlgItem(static_cast<win32::Form &>(form.Peer()).Content(), 11013);
    box->SetChecked(true);
    check(SendMessageW(handle, BM_GETCHECK, 0, 0) == BST_CHECKED && box->Checked(), "checked");
    box->SetChecked(false);
    check(SendMessageW(handle, BM_GETCHECK, 0, 0) == BST_UNCHECKED && !box->Checked(), "cleared");
    check(!IsWindowEnabled(handle) && !box->Enabled(), "disabled");
    int changes = 0;
    // One change inside another: both must have run by the time the outer call returns, hence the
    // count of 2, and the inner one's end must not leave the content hidden.
    form.Peer().ChangeAtOnce([&] {
        form.Peer().ChangeAtOnce([&] { ++changes; });
        box->SetChecked(true);
        ++changes;
    });
    check(changes == 2 && SendMessageW(handle, BM_GETCHECK, 0, 0) == BST_CHECKED,
          "changed at once");
    check(IsWindowVisible(static_cast<win32::Form &>(form.Peer()).Content()),
          "the content shown again after a change at once");
}

void checkScrolling(StandIn &form)
{
    auto &peer = static_cast<win32::Form &>(form.Peer());
    const HWND window = peer.Handle();
    // Scrolling moves the content window inside the form's client area, so its corner is minus the
    // scroll position.
    auto contentAt = [&] {
        RECT place;
        GetWindowRect(peer.Content(), &place);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT *>(&place), 2);
        return place;
    };
    SendMessageW(window, WM_HSCROLL, SB_BOTTOM, 0);
    SendMessageW(window, WM_VSCROLL, SB_BOTTOM, 0);
    RECT place = contentAt();
    // The far corner is the client size less the content size: 294 - 801 = -507 across and 351 -
    // 521 = -170 down. The bar's own position is the same distance as a positive number, 507.
    check(place.left == 294 - 801 && place.top == 351 - 521,
          "scrolled to the far corner: " + std::to_string(place.left) + ", " +
              std::to_string(place.top));
    check(GetScrollPos(window, SB_HORZ) == 801 - 294, "the horizontal bar's position");
    // The high word holds the wheel's turn; a positive one is away from the user, which moves the
    // content down and its top towards 0.
    SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    check(contentAt().top > place.top, "the wheel scrolls up");
    SendMessageW(window, WM_HSCROLL, SB_TOP, 0);
    SendMessageW(window, WM_VSCROLL, SB_TOP, 0);
    place = contentAt();
    check(place.left == 0 && place.top == 0, "back at the top left");

    // A control that takes the focus comes into view.
    SendMessageW(window, WM_VSCROLL, SB_BOTTOM, 0);
    // With the view at the bottom, the focus goes to the last cell and then to the first. The top
    // is then expected at -24, not 0, so the view is not simply sent back to the start.
    form.edit(81)->SetFocus();
    form.edit(1)->SetFocus();
    check(contentAt().top == -24,
          "the focused cell brought into view: " + std::to_string(contentAt().top));
}

void checkKeyboardOrder(StandIn &form)
{
    auto &peer = static_cast<win32::Form &>(form.Peer());
    form.edit(1)->SetFocus();
    std::vector<int> order;
    // 84 is the 81 cells and the 3 buttons. Each round notes the focused control before pressing
    // Tab, so the last Tab should lead back to Edit1. Disabled check boxes are passed over.
    for (int i = 0; i < 84; ++i) {
        order.push_back(GetDlgCtrlID(GetFocus()));
        MSG tab{peer.Handle(), WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
        tab.hwnd = GetFocus();
        IsDialogMessageW(peer.Handle(), &tab);
    }
    std::vector<int> expected;
    for (int n = 1; n <= 81; ++n)
        expected.push_back(1000 + n);
    for (int id : {101, 102, 103})
        expected.push_back(id);
    check(order == expected, "Tab goes through the cells in reading order, then the buttons");
    check(GetDlgCtrlID(GetFocus()) == 1001, "and back to Edit1");
}

// Filled in by the second thread of checkErrorReport and read by the main thread after the join,
// so it needs no lock. A null dialog means no box was found.
struct Box
{
    HWND dialog = nullptr;
    String caption;
    String text;
    bool errorIcon = false;
};

// EnumWindows goes on while this returns TRUE and stops at FALSE. #32770 is the system's class for
// dialog boxes, message boxes included; the process is compared because other programs' windows
// are listed too.
BOOL CALLBACK findBox(HWND window, LPARAM found)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t kind[16] = {};
    GetClassNameW(window, kind, 16);
    if (process != GetCurrentProcessId() || std::wstring(kind) != L"#32770" ||
        !IsWindowVisible(window))
        return TRUE;
    reinterpret_cast<Box *>(found)->dialog = window;
    return FALSE;
}

BOOL CALLBACK readBox(HWND child, LPARAM found)
{
    auto *box = reinterpret_cast<Box *>(found);
    wchar_t kind[16] = {};
    GetClassNameW(child, kind, 16);
    if (std::wstring(kind) == L"Static") {
        // SS_ICON is a value in the type bits, not a flag of its own, so the style is masked
        // before comparing. System icons are shared: loading IDI_ERROR again gives the same
        // handle, so handles can be compared.
        if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            box->errorIcon = box->errorIcon ||
                             (IsWindowVisible(child) &&
                              reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) ==
                                  LoadIconW(nullptr, IDI_ERROR));
        else if (box->text.empty())
            box->text = win32::windowText(child);
    }
    return TRUE;
}

// The error report of a click whose handler raises the conversion error: a
// message box, read and closed by a second thread while the click waits.
void checkErrorReport(StandIn &form)
{
    Box box;
    // The thread must start before the click, because SendMessageW does not return until the box
    // is closed. It looks up to 500 times, 20 ms apart, so it gives up after about ten seconds and
    // the checks below then fail.
    std::thread reader([&box] {
        for (int i = 0; i < 500 && !box.dialog; ++i) {
            Sleep(20);
            EnumWindows(findBox, reinterpret_cast<LPARAM>(&box));
        }
        if (!box.dialog)
            return;
        // Caption and children are read before OK is posted, since the box is gone afterwards.
        box.caption = win32::windowText(box.dialog);
        EnumChildWindows(box.dialog, readBox, reinterpret_cast<LPARAM>(&box));
        PostMessageW(box.dialog, WM_COMMAND, IDOK, 0);
    });
    const TNotifyEvent counting = form.start->OnClick;
    form.start->OnClick = [](TObject *) { StrToInt(u"x"); };
    SendMessageW(static_cast<win32::Button *>(form.start)->handle(), BM_CLICK, 0, 0);
    form.start->OnClick = counting;
    reader.join();
    check(box.dialog != nullptr, "no error report");
    // This is the title wWinMain gave the application, in small letters, not the form's caption
    // "Vakkenwerk".
    checkText(box.caption, u"vakkenwerk", "the error report's caption");
    checkText(box.text, u"'x' is not a valid integer value.", "the error report's text");
    check(box.errorIcon, "the error report's icon");
}

// The program's command line: a puzzle line, a file in any of the readers'
// forms, and what stops the program before its window opens.
void checkCommandLine()
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const String temp = win32::fromWide(folder);
    // Writes the bytes as given, replacing a file of the same name, and returns the full path.
    // GetTempPathW ends the folder with a backslash, so the name can follow directly.
    auto file = [&](const char *name, const std::string &content) {
        const String path = temp + FromUtf8(name);
        HANDLE handle = CreateFileW(win32::wide(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(handle, content.data(), DWORD(content.size()), &written, nullptr);
        CloseHandle(handle);
        return path;
    };
    const std::string line(VAKKENWERK_EXAMPLE_PUZZLE);
    // Nine characters a row: row 0 starts at 0 and row 8 at 72, so the example line must hold 81.
    std::string grid;
    for (int row = 0; row < 9; ++row)
        grid += line.substr(std::size_t(row) * 9, 9) + "\r\n";
    const String lineFile = file("vakkenwerk-line.txt", "# a comment\n" + line + "\n");
    const String gridFile = file("vakkenwerk-grid.txt", grid);
    const String wordsFile = file("vakkenwerk-words.txt", "hello there\n");
    const String emptyFile = file("vakkenwerk-empty.txt", "");
    const String tooLong = file("vakkenwerk-long.txt", std::string(6000, '1') + "\n" + line);
    file("112233", line + "\n"); // a file named as a puzzle line might begin
    // Makes the bare name 112233 lead to the file just written. The folder stays the current one
    // for the rest of the run.
    SetCurrentDirectoryW(folder);
    const String puzzle = FromUtf8(line);
    // Two sevens side by side in row 1 contradict each other, but the line can still be read: the
    // case expects givens and no error, and the contradiction is looked for in the notes.
    const String clashing = u"77" + puzzle.substr(2);
    const struct
    {
        std::vector<String> arguments;
        bool givens;
        String error; // the start of it
    } cases[] = {
        {{}, false, u""},
        {{puzzle}, true, u""},
        {{lineFile}, true, u""},
        {{gridFile}, true, u""},
        {{u"112233"}, true, u""},
        {{clashing}, true, u""},
        {{u"12345678x"}, false, u"cannot read '12345678x': "},
        {{puzzle.substr(0, 80) + u"x"}, false, u"the argument names no file and is no puzzle: "},
        {{wordsFile}, false, u"'" + wordsFile + u"' holds no puzzle at line 1: "},
        {{emptyFile}, false, u"'" + emptyFile + u"' holds no puzzle"},
        {{tooLong}, false, u"'" + tooLong + u"' holds no puzzle at line 1: "},
        {{temp}, false, u"cannot read '" + temp + u"': a folder"},
        {{puzzle, puzzle}, false, u"one PUZZLE at most"},
    };
    for (const auto &c : cases) {
        const commandline::Start start = commandline::read(c.arguments);
        const std::string what =
            "the command line " + (c.arguments.empty() ? std::string("()") : shown(c.arguments[0]));
        check(start.givens.has_value() == c.givens, what + ": givens");
        if (start.givens) {
            String unused;
            // Whatever form the puzzle came in, it must give the same cells as parsing the line
            // itself; only the clashing line is compared with its own text.
            check(*start.givens ==
                      *board::parsePuzzle(c.arguments[0] == clashing ? clashing : puzzle, false,
                                          &unused),
                  what + ": the cells");
        }
        // Only the start is compared, and any message starts with an empty string. The second
        // condition therefore makes sure that a case expecting no error gets none.
        check(start.error.substr(0, c.error.size()) == c.error &&
                  start.error.empty() == c.error.empty(),
              what + ": " + shown(start.error));
    }
    const commandline::Start clash = commandline::read({clashing});
    check(!clash.notes.empty() && clash.notes[0].find(u"r1c1 and r1c2 both hold 7") == 0,
          "the contradiction named: " +
              (clash.notes.empty() ? std::string() : shown(clash.notes[0])));
}

} // namespace

// The title and the identifier function are set before the form is made. The checks then share
// that one form, so each starts from the focus, scroll position and handlers the previous ones
// left.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int)
{
    win32::Application app(instance);
    app.SetTitle(u"vakkenwerk");
    app.SetControlIds(controlId);
    StandIn form;
    form.Show();
    // Handles the messages that showing the window has queued, before anything is measured.
    app.ProcessMessages();

    checkFrame(form, static_cast<win32::Form &>(form.Peer()).Handle());
    checkIcons(static_cast<win32::Form &>(form.Peer()).Handle());
    checkTyping(form);
    checkArriving(form);
    checkHold(form);
    checkCheckBoxes(form);
    checkScrolling(form);
    checkKeyboardOrder(form);
    checkCommandLine();
    checkErrorReport(form);
    std::printf("tst_win32: %d checks, %d failed\n", checks, failures);
    // With --show the program stays open for as long as the window does, so the result is written
    // out first.
    std::fflush(stdout);

    if (std::wstring(commandLine).find(L"--show") != std::wstring::npos) {
        // Steps of 10 follow the diagonal: 1 is row 1, column 1, then 11 is row 2, column 2, up to
        // 81. The digits come out as 2, 3, 4 and so on to 9, with 1 in the last cell.
        for (int n = 1; n <= 81; n += 10)
            form.edit(n)->SetText(IntToStr(1 + n % 9));
        const HWND window = static_cast<win32::Form &>(form.Peer()).Handle();
        SendMessageW(window, WM_HSCROLL, SB_TOP, 0);
        SendMessageW(window, WM_VSCROLL, SB_TOP, 0);
        form.edit(1)->SetFocus();
        app.Run();
    }
    // The status comes from the checks alone; what is done in the shown window does not change it.
    return failures == 0 ? 0 : 1;
}
