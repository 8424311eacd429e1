#pragma once

#include "Services/VKLTagAssignment.h"
#include "UI/Basic/VKLTokenFieldDelegate.h"
#include "UI/Basic/VKLViewController.h"

#include <QPointer>
#include <memory>

class QLabel;
class QListView;
class QStringListModel;
class VKLFileEntry;
class VKLPopover;
class VKLTagIO;
class VKLTokenField;

// The tag editor of a selection: the tags the items carry as tokens (opaque titles for those
// every item carries, faint for the others) and the other known tags in a list below. Return in
// the field writes the tags and closes the pop-over; closing it any other way writes nothing.
class VKLTagViewController : public VKLViewController, public VKLTokenFieldDelegate {
    Q_OBJECT
public:
    VKLTagViewController(QList<QUrl> urls, VKLTagIO& io, QWidget* parent = nullptr);
    ~VKLTagViewController() override;

    QLabel* titleLabel() const { return m_titleLabel; }
    VKLTokenField* inputBox() const { return m_inputBox; }
    QListView* tagsTableView() const { return m_tagsTableView; }
    const VKLTagAssignment& assignment() const { return m_assignment; }

    VKLPopover* popover() const { return m_popover; }
    void setPopover(VKLPopover* popover) { m_popover = popover; }

    // Reads the items' tags again and fills the field and the list.
    void loadCommonTags();
    // A click on a row of the list chooses that tag for every item.
    void addTag(int row);
    // Writes the tags and closes the pop-over.
    void applyTags();

    std::optional<QColor> tokenBackdrop(const QString& name) override;
    double tokenTitleAlpha(const QString& name) override;
    QStringList tokenCompletions(const QString& typed) override;

private:
    void reloadTagList(bool focusInput);
    void tokensChanged(const QStringList& tokens);

    VKLTagAssignment m_assignment;
    QLabel* m_titleLabel = nullptr;
    VKLTokenField* m_inputBox = nullptr;
    QListView* m_tagsTableView = nullptr;
    QStringListModel* m_remainModel = nullptr;
    QPointer<VKLPopover> m_popover;
};

// Opens the tag editor for the entries in a pop-over below the anchor; nothing for no entries
// or an anchor without a parent. The pop-over is returned (it deletes itself when closed).
VKLPopover* showTagPopover(QWidget& anchor, const QList<std::shared_ptr<VKLFileEntry>>& entries);
