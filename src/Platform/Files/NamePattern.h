#pragma once

#include <QString>
#include <string>

namespace platform {

// A file-name pattern matched against the whole name: "*" stands for any run of characters
// (none included), "?" for exactly one; every other character stands for itself ("[", "\" and
// "." included). Case and diacritics are ignored: both sides are decomposed (NFD), their marks
// dropped and their case folded, so "resume" matches "Résumé". Names that are not valid UTF-8
// (lone surrogates) compare by their code units. Thread-safe once made.
class NamePattern {
public:
    explicit NamePattern(const QString& pattern);

    bool matches(const QString& name) const;
    // The same for a name's bytes as the file system gives them: an ASCII name is compared
    // without being decoded.
    bool matchesNative(const char* bytes, size_t length) const;

    // The folded form both sides are compared in.
    static std::u32string fold(const QString& text);

private:
    bool matchesFolded(const std::u32string& text) const;
    // The wildcard walk over a folded text of `length` characters that `at` hands out.
    template <class CharAt> bool walk(size_t length, CharAt at) const;

    std::u32string m_pattern;
};

} // namespace platform
