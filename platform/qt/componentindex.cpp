#include "platform/qt/componentindex.h"

#include <algorithm>
#include <stdexcept>

void ComponentIndex::add(QObject *component)
{
    const QString name = component->objectName();
    if (std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() >= 0x80; }))
        throw std::invalid_argument("ComponentIndex::add: a name outside ASCII: " +
                                    name.toStdString());

    // An earlier control that answers to this name answers to every name equal
    // to it, so this one would never be found: it is kept only for the walk.
    const bool shadowed = find(name) != nullptr;
    m_all.push_back({name, component});
    if (shadowed)
        return;

    // The short way takes 2 to 8 letters followed by a number.
    const qsizetype letters =
        std::find_if_not(name.cbegin(), name.cend(), [](QChar c) { return c.isLetter(); }) -
        name.cbegin();
    const qsizetype digits = name.size() - letters;
    if (letters < minLetters || letters > maxLetters || digits < 1 || digits > maxDigits)
        return;
    const unsigned number =
        numberOf(reinterpret_cast<const char16_t *>(name.utf16()) + letters, digits);
    if (number == notANumber)
        return;

    auto table = std::find_if(m_numbered.begin(), m_numbered.end(), [&](const NumberedControls &t) {
        return t.letters == letters &&
               sameLetters(reinterpret_cast<const char16_t *>(name.utf16()), t);
    });
    if (table == m_numbered.end()) {
        const std::u16string small = name.first(letters).toLower().toStdU16String();
        const std::pair<quint64, quint64> words = letters >= 4
                                                      ? headAndTail<quint64>(small.data(), letters)
                                                      : headAndTail<quint32>(small.data(), letters);
        NumberedControls added{letters, words.first, words.second, {}, nullptr, 0};
        m_numbered.push_back(std::move(added));
        table = m_numbered.end() - 1;
    }
    if (table->byNumber.size() <= number)
        table->byNumber.resize(number + 1);
    table->byNumber[number] = component;
    table->entries = table->byNumber.data();
    table->count = static_cast<unsigned>(table->byNumber.size());
}

namespace {

// Whether `a` and `b` are equal where ASCII capitals are taken for their small
// letters; no other character equals another.
bool equalIgnoringAsciiCase(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a.utf16()[i];
        const char16_t y = b.utf16()[i];
        if (x == y)
            continue;
        const char16_t small = x | 0x20;
        if (small != (y | 0x20) || small < u'a' || small > u'z')
            return false;
    }
    return true;
}

} // namespace

QObject *ComponentIndex::findByComparison(QStringView name) const
{
    if (name.isEmpty())
        return nullptr;
    for (const NamedControl &control : m_all) {
        if (equalIgnoringAsciiCase(control.name, name))
            return control.component;
    }
    return nullptr;
}
