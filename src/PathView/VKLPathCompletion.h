#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The path field's completion, apart from the field: what a typed text asks for, the filters
// over the cached listing and the tag paths, and the Tab steps through the candidates.
class VKLPathCompletion {
public:
    struct Query {
        bool isTags = false;
        QString tagQuery;            // lower case, without "tag:"
        QString folder;              // the folder whose subfolders are candidates
        std::optional<QString> name; // the beginning of the subfolder's name, if any
    };

    // The text trimmed; "tag:" (exact case) asks for tags; a leading "~" is the home folder as
    // Return takes it, and other relative text lies under the home folder.
    static Query parse(const QString& text, const QString& home);
    // The tag paths whose lower-case form contains the query; all for an empty query.
    static QStringList filterTags(const QStringList& tagPaths, const QString& query);
    // The paths whose last component begins with the name, case ignored; all without a name.
    static QStringList filterFolders(const QStringList& paths, const std::optional<QString>& name);
    // The row Tab (or Shift-Tab, `backwards`) selects: one past (before) the first candidate
    // the text completes to (itself, or a folder's with its "/"), wrapping around; 0 when the
    // text is none of them; none without any.
    static std::optional<int> step(const QStringList& candidates, const QString& text,
                                   bool backwards);
    // The text Tab puts in the field for a candidate: a folder ends in "/", as in a shell, so
    // what is typed next goes on inside it; a tag stays as it is.
    static QString completedText(const QString& candidate);
};
