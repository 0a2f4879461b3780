#include "platform/componentindex.h"

#include <algorithm>

void ComponentIndex::add(QObject *component)
{
    const QString name = component->objectName();
    // An earlier control that answers to this name answers to every name equal
    // to it, so this one would never be found: it is kept only for the walk.
    const bool shadowed = find(name) != nullptr;
    m_all.push_back({name, component});
    if (std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() >= 0x80; }))
        m_allAscii = false;
    if (shadowed)
        return;

    // The short way takes ASCII letters followed by a number.
    const auto letters =
        std::find_if_not(name.cbegin(), name.cend(),
                         [](QChar c) { return c.unicode() < 0x80 && c.isLetter(); }) -
        name.cbegin();
    unsigned number;
    if (letters == 0 || !numberOf(QStringView(name).sliced(letters), &number))
        return;
    auto numbered =
        std::find_if(m_numbered.begin(), m_numbered.end(), [&](const NumberedControls &table) {
            return static_cast<qsizetype>(table.prefix.size()) == letters &&
                   startsWithLetters(name, table.prefix);
        });
    if (numbered == m_numbered.end()) {
        const QString prefix = name.first(letters).toLower();
        numbered = m_numbered.insert(numbered, {prefix.toStdU16String(), {}});
    }
    if (numbered->byNumber.size() <= number)
        numbered->byNumber.resize(number + 1);
    numbered->byNumber[number] = component;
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
