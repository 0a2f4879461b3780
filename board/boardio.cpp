#include "board/boardio.h"

#include "board/board.h"
#include "board/group.h"
#include "board/lookup.h"
#include "window/puzzle.h"

namespace board {

namespace {

// The control of that name, which every name composed here has.
template <class Control> Control *find(const Thoofdblad &window, StringView name)
{
    return detail::as<Control>(window.FindComponent(name));
}

} // namespace

TEdit *cell(const Thoofdblad &window, int n)
{
    return find<TEdit>(window, cellName(n));
}

TCheckBox *doneFlag(const Thoofdblad &window, int n)
{
    return find<TCheckBox>(window, doneFlagName(n));
}

TCheckBox *candidate(const Thoofdblad &window, int row, int column, int digit)
{
    return find<TCheckBox>(window, candidateNameOf(row, column, digit));
}

int openCells(const Thoofdblad &window)
{
    int open = 0;
    for (int n = 1; n <= 81; ++n)
        open += !isDigit(StringView(cell(window, n)->Text()));
    return open;
}

void enterPuzzle(Thoofdblad &window, const std::vector<String> &cells)
{
    window.opnieuwknopClick(window.opnieuwknop);
    for (int n = 1; n <= 81; ++n)
        cell(window, n)->SetText(size_t(n - 1) < cells.size() ? cells[size_t(n - 1)] : String());
}

String cellsText(const Thoofdblad &window)
{
    String text;
    text.reserve(81);
    for (int n = 1; n <= 81; ++n) {
        const String cellText = cell(window, n)->Text();
        text += cellText.empty() ? u"." : cellText;
    }
    return text;
}

std::vector<String> cellTexts(const Thoofdblad &window)
{
    std::vector<String> texts;
    texts.reserve(81);
    for (int n = 1; n <= 81; ++n)
        texts.push_back(cell(window, n)->Text());
    return texts;
}

String doneFlagsText(const Thoofdblad &window)
{
    String text;
    text.reserve(81);
    for (int n = 1; n <= 81; ++n)
        text += doneFlag(window, n)->Checked() ? u'1' : u'0';
    return text;
}

String candidatesText(const Thoofdblad &window)
{
    String text;
    text.reserve(729);
    for (int P = 1; P <= 27; ++P)
        for (int Q = 1; Q <= 27; ++Q)
            text += find<TCheckBox>(window, candidateName(P, Q))->Checked() ? u'1' : u'0';
    return text;
}

String stateText(const Thoofdblad &window)
{
    return cellsText(window) + u' ' + doneFlagsText(window) + u' ' + candidatesText(window);
}

bool inputsEnabled(const Thoofdblad &window)
{
    if (!window.startknop->Enabled() || !window.stopknop->Enabled() ||
        !window.opnieuwknop->Enabled())
        return false;
    for (int n = 1; n <= 81; ++n)
        if (!cell(window, n)->Enabled())
            return false;
    return true;
}

} // namespace board
