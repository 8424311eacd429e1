#pragma once

#include "Vocabulary/VKLActionType.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct VKLMenuDescription;

// One item of a menu, as plain data: what it shows and what a click does. A menu widget is
// made from it by one small UI class; tests read it and click by calling `triggered`.
struct VKLMenuItemDescription {
    enum class Kind {
        command, // a titled item; `triggered` runs on a click (none: shown disabled)
        separator,
        submenu,   // a titled entry opening `submenu`
        tagColors, // the row of colour-tag buttons for `urls`
        tagTips,   // the "Tags..." item below the row, which shows the row's hints
    };

    Kind kind = Kind::command;
    QString title;
    std::optional<VKLActionType> action; // the action a plain command item carries
    int tag = 0;                         // an index or code its handler reads
    bool checked = false;
    bool checkable = false; // shows a check box also while not checked
    QString iconName;       // a theme icon name or an absolute path; empty: none
    QList<QUrl> urls;       // the files of the colour-tag row
    std::shared_ptr<VKLMenuDescription> submenu;
    std::function<void()> triggered;

    bool isSeparator() const { return kind == Kind::separator; }
};

struct VKLMenuDescription {
    std::vector<VKLMenuItemDescription> items;

    void addSeparator()
    {
        VKLMenuItemDescription separator;
        separator.kind = VKLMenuItemDescription::Kind::separator;
        items.push_back(std::move(separator));
    }
    VKLMenuItemDescription& addCommand(const QString& title, std::function<void()> triggered);
    // Adds a titled entry with a new, empty submenu and answers the submenu.
    VKLMenuDescription& addSubmenu(const QString& title);
    // The first item with this title at this level; none without one.
    const VKLMenuItemDescription* item(const QString& title) const;
};
