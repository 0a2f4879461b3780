#pragma once

#include "window/runobserver.h"

#include <QStringList>

#include <array>

class Thoofdblad;

// Explains a solve run of the window step by step as it happens: one line for
// each digit the run writes, in the order written, with its pass and its
// reason (the cell's last candidate, met by a check; or the only place for the
// digit in a row, column or box, found by an earlier hidden single). It sees
// the run through the window's run observer; nothing is worked out a second
// time.
class RunExplainer : public RunObserver
{
public:
    // Watches `window` until destroyed.
    explicit RunExplainer(Thoofdblad &window);
    ~RunExplainer() override;
    RunExplainer(const RunExplainer &) = delete;
    RunExplainer &operator=(const RunExplainer &) = delete;

    // Forgets the last run: call before each.
    void begin();

    // The lines of the run since begin(): "pass 2: r1c2=2: its last candidate,
    // found by the row check", "pass 1: r4c5=6: the only place for 6 in box 5,
    // found by the box check of pass 1". What the run came to is the
    // verdict's to say (board/outcome.h), as the last line of an explanation.
    const QStringList &lines() const { return m_lines; }

    void passStarted(int pass) override;
    void checkStarted(board::Group kind) override;
    void hiddenSingle(board::Group kind, int group, int row, int column, int digit) override;
    void digitWritten(int row, int column, int digit) override;

private:
    // A hidden single that narrowed a cell that had more than one candidate.
    struct Narrowed
    {
        int digit = 0; // 0: none
        board::Group kind = board::Group::Box;
        int group = 0;
        int pass = 0;
    };

    Thoofdblad &m_window;
    int m_pass = 0;
    board::Group m_check = board::Group::Box;
    std::array<Narrowed, 82> m_narrowed{}; // by cell number
    QStringList m_lines;
};
