#pragma once

#include <QStringList>
#include <QStringView>

// The characters of a text as a person sees them (grapheme clusters): a letter
// with its accents, or an emoji, is one character, never part of one.
QStringList characters(QStringView text);
