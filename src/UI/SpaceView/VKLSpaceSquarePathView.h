#pragma once

#include "Model/VKLFileEntry.h"
#include "UI/Basic/VKLView.h"
#include "UI/PathView/VKLPathCompletionList.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>

class VKLPathSegmentsView;
class VKLPathTextField;
class VKLSpaceSquarePathFavoriteButton;
class QGraphicsOpacityEffect;
class QPropertyAnimation;

// A pane's path bar: the breadcrumb and the path field in the same place (the pane keeps one
// of them visible), and the bookmark button at the right end, shown while the pointer is over
// the bar. The bar serves the path field's completion list. It never navigates itself: the
// pane's VKLSpacePathBarController is the delegate of the breadcrumb (setDelegate,
// setDndDelegate), of the field (setPathDelegate, setDndDelegate) and connects the bookmark
// button's clicked().
class VKLSpaceSquarePathView : public VKLView {
    Q_OBJECT
public:
    explicit VKLSpaceSquarePathView(QWidget* parent = nullptr);
    ~VKLSpaceSquarePathView() override;

    VKLPathTextField* textField() const { return m_textField; }
    VKLPathSegmentsView* segmentsView() const { return m_segmentsView; }
    VKLSpaceSquarePathFavoriteButton* favoriteButton() const { return m_favoriteButton; }

    using VKLView::update;
    // Shows the entry (none: an empty bar): the breadcrumb is rebuilt, the field gets the path
    // (a link's target path), the bookmark button the entry's own bookmark state.
    void update(const VKLFileEntryPtr& entry);

    // The 2-point accent border the bar wears while the path field edits.
    void setEditingBorder(bool on);
    bool hasEditingBorder() const { return m_editingBorder; }

    // Completion state: the list's items, the folder whose subfolders are cached and the cache.
    const QStringList& filteredPaths() const { return m_filteredPaths; }
    const std::optional<QString>& suggestRoot() const { return m_suggestRoot; }
    const QStringList& suggestPaths() const { return m_suggestPaths; }
    VKLPathCompletionList* completionList() const { return m_completionList; }
    // Recomputes the completion list from the field's text (called as the text changes).
    void updateSuggestions();

protected:
    Tracking trackingOptions() const override { return Tracking::EnteredAndExited; }
    void mouseEntered(QEnterEvent* event) override;
    void mouseExited(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    bool handleCommand(int command);
    void applyFilteredPaths();
    void completionChosen(int row);
    void fadeFavoriteButton(double opacity, int msecs);

    VKLPathTextField* m_textField = nullptr;
    VKLPathSegmentsView* m_segmentsView = nullptr;
    VKLSpaceSquarePathFavoriteButton* m_favoriteButton = nullptr;
    QPointer<VKLPathCompletionList> m_completionList;
    QGraphicsOpacityEffect* m_favoriteOpacity = nullptr;
    QPointer<QPropertyAnimation> m_fade;
    QStringList m_filteredPaths;
    std::optional<QString> m_suggestRoot;
    QStringList m_suggestPaths;
    quint64 m_listingGeneration = 0;
    bool m_editingBorder = false;
};
