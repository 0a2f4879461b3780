#include "platform/componentindex.h"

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
        NumberedControls added{letters, 0, 0, {}};
        if (letters >= 4) {
            std::memcpy(&added.head, small.data(), sizeof added.head);
            std::memcpy(&added.tail, small.data() + letters - 4, sizeof added.tail);
        } else {
            quint32 head;
            quint32 tail;
            std::memcpy(&head, small.data(), sizeof head);
            std::memcpy(&tail, small.data() + letters - 2, sizeof tail);
            added.head = head;
            added.tail = tail;
        }
        m_numbered.push_back(std::move(added));
        table = m_numbered.end() - 1;
    }
    if (table->byNumber.size() <= number)
        table->byNumber.resize(number + 1);
    table->byNumber[number] = component;
}

QObject *ComponentIndex::findByComparison(QStringView name) const
{
    if (name.isEmpty())
        return nullptr;
    for (const NamedControl &control : m_all) {
        if (QStringView(control.name).compare(name, Qt::CaseInsensitive) == 0)
            return control.component;
    }
    return nullptr;
}
