#pragma once

#include "board/board.h"

#include "classlib/sysutils.h"

// The groups of the board, each of nine cells that a solution gives every
// digit once: rows, columns and boxes, each numbered 1..9 (boxes in reading
// order: 1 2 3 along the top, 7 8 9 along the bottom). What the checks walk,
// what the outcome and the reader name, and what the explanation cites.
namespace board {

enum class Group
{
    Row,
    Column,
    Box
};

// The kinds in the order the outcome and the reader go through them.
inline constexpr Group groups[] = {Group::Row, Group::Column, Group::Box};

// A cell by its row and column, 1..9 each.
struct Cell
{
    int row = 0;
    int column = 0;

    constexpr bool operator==(const Cell &other) const
    {
        return row == other.row && column == other.column;
    }
};

// The cell numbered n (1..81; see cellNumber, whose inverse this is).
constexpr Cell cellAt(int n)
{
    return {(n - 1) / 9 + 1, (n - 1) % 9 + 1};
}

// Cell i (1..9) of group `number` (1..9) of kind `group`: a row's from left to
// right, a column's from top to bottom, a box's in reading order.
constexpr Cell cellOf(Group group, int number, int i)
{
    switch (group) {
    case Group::Row:
        return {number, i};
    case Group::Column:
        return {i, number};
    case Group::Box:
        break;
    }
    return {(number - 1) / 3 * 3 + (i - 1) / 3 + 1, (number - 1) % 3 * 3 + (i - 1) % 3 + 1};
}

// The number of the group of kind `group` that holds cell (row, column).
constexpr int groupOf(Group group, int row, int column)
{
    switch (group) {
    case Group::Row:
        return row;
    case Group::Column:
        return column;
    case Group::Box:
        break;
    }
    return (row - 1) / 3 * 3 + (column - 1) / 3 + 1;
}

// The kind's name: "row", "column", "box".
String kindName(Group group);

// "row 3", "column 3", "box 3".
String groupName(Group group, int number);

// As a screen reader says it: "rij 3", "kolom 3", "vierkant 3".
String groupSpoken(Group group, int number);

// Where cell (row, column) is, in English: "r3c5".
String placeName(int row, int column);

// Where cell (row, column) is, as a screen reader says it: "rij 3, kolom 5".
String placeSpoken(int row, int column);

} // namespace board
