#pragma once

#include <QString>
#include <ostream>

// Lets GoogleTest print the strings (and lists of them) it compares. Every test of this folder
// includes it, so all of them print strings the same way.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
