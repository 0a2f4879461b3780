/*
 * Turns a control's accessibility states into a plain 64-bit number and back, so that sets of
 * states can be compared and combined with ordinary bit operations. One list of state names drives
 * both directions: each function defines a macro that handles a single state, expands the list
 * with it and undefines it again. A name's place in the list therefore decides its bit, and the
 * two functions agree because they walk the same list. Nothing is kept between calls.
 */
#pragma once

#include <QAccessible>

// QAccessible::State as a set of bits, and back, read and written state by
// state by name: the bits are this program's own, whatever layout the
// compiler gives the struct's bitfields. The names are Qt 6.4's
// (qaccessible_base.h, 37 states); a state a later Qt adds is not among them,
// so a change of it alone is held back as no change (see AccessibleEventHold).
#define VAKKENWERK_ACCESSIBLE_STATES(STATE)                                                        \
    STATE(disabled)                                                                                \
    STATE(selected)                                                                                \
    STATE(focusable)                                                                               \
    STATE(focused)                                                                                 \
    STATE(pressed)                                                                                 \
    STATE(checkable)                                                                               \
    STATE(checked)                                                                                 \
    STATE(checkStateMixed)                                                                         \
    STATE(readOnly)                                                                                \
    STATE(hotTracked)                                                                              \
    STATE(defaultButton)                                                                           \
    STATE(expanded)                                                                                \
    STATE(collapsed)                                                                               \
    STATE(busy)                                                                                    \
    STATE(expandable)                                                                              \
    STATE(marqueed)                                                                                \
    STATE(animated)                                                                                \
    STATE(invisible)                                                                               \
    STATE(offscreen)                                                                               \
    STATE(sizeable)                                                                                \
    STATE(movable)                                                                                 \
    STATE(selfVoicing)                                                                             \
    STATE(selectable)                                                                              \
    STATE(linked)                                                                                  \
    STATE(traversed)                                                                               \
    STATE(multiSelectable)                                                                         \
    STATE(extSelectable)                                                                           \
    STATE(passwordEdit)                                                                            \
    STATE(hasPopup)                                                                                \
    STATE(modal)                                                                                   \
    STATE(active)                                                                                  \
    STATE(invalid)                                                                                 \
    STATE(editable)                                                                                \
    STATE(multiLine)                                                                               \
    STATE(selectableText)                                                                          \
    STATE(supportsAutoCompletion)                                                                  \
    STATE(searchEdit)

namespace accessiblestates {

// The states of `state` that are set, a bit each in the order above.
inline quint64 bitsOf(const QAccessible::State &state)
{
    // The 37 names take bits 0 to 36, so the number has to be 64 bits wide: in 32 bits the last
    // five states would be lost.
    quint64 bits = 0;
    quint64 bit = 1;
// The shift stands outside the if, so a state that is not set still uses up its bit and the names
// after it keep theirs. With disabled and checked set, the first and the seventh name, the result
// is 1 + 64 = 65.
#define VAKKENWERK_READ_STATE(name)                                                                \
    if (state.name)                                                                                \
        bits |= bit;                                                                               \
    bit <<= 1;
    // Moving a name or inserting one before others changes the number that the same states give,
    // so a number means something only within one build of the program.
    VAKKENWERK_ACCESSIBLE_STATES(VAKKENWERK_READ_STATE)
#undef VAKKENWERK_READ_STATE
    return bits;
}

// The state with the states of `bits` set (bitsOf's order).
inline QAccessible::State stateFromBits(quint64 bits)
{
    // A new State starts with all its fields clear, so a state that Qt has but the list lacks
    // comes out as not set.
    QAccessible::State state;
    quint64 bit = 1;
// The comparison with zero is needed because a field is one bit wide: storing the masked value 64
// in checked would keep only its lowest bit, which is 0, and the state would be lost.
#define VAKKENWERK_WRITE_STATE(name)                                                               \
    state.name = (bits & bit) != 0;                                                                \
    bit <<= 1;
    // For the listed states this undoes bitsOf: 65 gives disabled and checked again and leaves the
    // other 35 clear. Bits above the last name are never looked at, so they have no effect.
    VAKKENWERK_ACCESSIBLE_STATES(VAKKENWERK_WRITE_STATE)
#undef VAKKENWERK_WRITE_STATE
    return state;
}

} // namespace accessiblestates
