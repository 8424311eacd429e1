#pragma once

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

class VKLFileTagManager;
class VKLTagIO;

// The tag editor of a selection, without its window: which tags the field shows, which of them
// go onto every file, which known tags the list below still offers, and the writing.
//
// Tags carried by every file are common and go onto every file; tags only some files carry
// stay on those files unless the user removes them here. Tags a file carries that the editor
// never showed (added by another program meanwhile, or unreadable when the editor opened)
// stay on it.
class VKLTagAssignment {
public:
    VKLTagAssignment(QList<QUrl> urls, VKLTagIO& io, const VKLFileTagManager& store);

    const QList<QUrl>& urls() const { return m_urls; }
    // The heading: the file's name for one file, else the count of items.
    QString title() const;

    // Reads the files: the chosen tags become every tag a readable file carries.
    void load();

    // The tags in the field, in token order.
    const QStringList& chosenTags() const { return m_chosen; }
    bool isCommon(const QString& name) const { return m_common.contains(name); }
    // Known tags not chosen, in tag-name order: the rows of the list.
    const QStringList& remainTags() const { return m_remain; }

    // The field's tokens after the user typed, deleted, pasted or completed: new names go onto
    // every file, removed ones onto none.
    void setTokens(const QStringList& tokens);
    // Chooses the list's row for every file; false for a row outside the list.
    bool addTag(int row);
    // Remaining tags whose names start with `substring`, ignoring case, in list order.
    QStringList completions(const QString& substring) const;

    // How a token is drawn: the tag's colour (light grey without one) at 75 % and an opaque
    // title for common tags, a faint one for the others.
    QColor tokenBackdrop(const QString& name) const;
    double tokenTitleAlpha(const QString& name) const;
    // The tag's colour when it has one.
    std::optional<QColor> tagColor(const QString& name) const;

    // Writes every file's new tag list, in order. Stops at the first file whose tags cannot be
    // read or written, after its alert; the files after it stay untouched. False then.
    bool apply();

private:
    void reloadRemainTags();

    QList<QUrl> m_urls;
    VKLTagIO& m_io;
    const VKLFileTagManager& m_store;
    QSet<QString> m_common;
    QStringList m_chosen;
    QStringList m_remain;
    // Every name the field ever held: those not chosen at the end were removed by the user.
    QSet<QString> m_shown;
};
