#include "tools/runexplainer.h"

#include "board/board.h"
#include "board/boardio.h"
#include "board/group.h"

#include "platform/qt/checkbox.h"

RunExplainer::RunExplainer(Thoofdblad &window) : m_window(window)
{
    window.setRunObserver(this);
}

RunExplainer::~RunExplainer()
{
    m_window.setRunObserver(nullptr);
}

void RunExplainer::begin()
{
    m_pass = 0;
    m_narrowed.fill(Narrowed{});
    m_lines.clear();
}

void RunExplainer::passStarted(int pass)
{
    m_pass = pass;
}

void RunExplainer::checkStarted(board::Group kind)
{
    m_check = kind;
}

void RunExplainer::hiddenSingle(board::Group kind, int group, int row, int column, int digit)
{
    // Only a narrowing that leaves the cell with fewer candidates explains its
    // digit; a cell already down to this one candidate (or done) is written, or
    // was, for that reason.
    const int n = board::cellNumber(row, column);
    if (board::doneFlag(m_window, n)->Checked())
        return;
    for (int v = 1; v <= 9; ++v) {
        if (v != digit && board::candidate(m_window, row, column, v)->Checked()) {
            m_narrowed[n] = Narrowed{digit, kind, group, m_pass};
            return;
        }
    }
}

void RunExplainer::digitWritten(int row, int column, int digit)
{
    QString line =
        QStringLiteral("pass %1: r%2c%3=%4: ").arg(m_pass).arg(row).arg(column).arg(digit);
    const Narrowed &narrowed = m_narrowed[board::cellNumber(row, column)];
    if (narrowed.digit == digit) {
        line += QStringLiteral("the only place for %1 in %2 %3, found by the %2 check of pass %4")
                    .arg(narrowed.digit)
                    .arg(board::kindName(narrowed.kind))
                    .arg(narrowed.group)
                    .arg(narrowed.pass);
    } else {
        line += QStringLiteral("its last candidate, found by the %1 check")
                    .arg(board::kindName(m_check));
    }
    m_lines << line;
}
