#pragma once

#include <QString>
#include <ostream>

// Lets GoogleTest print the strings (and lists of them) it compares. The fixture's header
// includes it, so every test prints strings the same way.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
