#pragma once

#include "Preview/VKLQuickLookPanel.h"

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QToolButton;
class QVBoxLayout;

// The program's preview panel: a window of its own showing one item of its source with a
// content widget made for the item's file. It follows its source's items through the source's
// notifier (a view's selection). With several items a bar over the preview counts them ("2 of
// 3") between a previous and a next button, and the arrow keys step through them, also in full
// screen; with one item the source's view gets every key typed into it, so the arrow keys move
// the view's selection and the panel follows. Escape closes the panel and nothing else.
//
// The content widget comes from a factory the program installs (the shared preview of images,
// text and file facts); without one the panel shows the file's icon and name.
class VKLQuickLookPanelWindow : public QWidget, public VKLQuickLookPanel {
    Q_OBJECT
public:
    using ContentFactory = std::function<QWidget*(const QString& path, QWidget* parent)>;

    explicit VKLQuickLookPanelWindow(QWidget* parent = nullptr);
    ~VKLQuickLookPanelWindow() override;

    // The panel every content view shares, made on first use and deleted when the application
    // quits.
    static VKLQuickLookPanelWindow& shared();
    // Closes the shared panel when it shows; one never made stays unmade.
    static void closeShared();
    static void setContentFactory(ContentFactory factory);

    // The shared panel when it has been made; none before.
    static VKLQuickLookPanelWindow* existing();

    bool isVisible() const override { return QWidget::isVisible(); }
    const VKLQuickLookSource* shownSource() const override { return m_source; }
    void showFor(VKLQuickLookSource& source) override;
    void follow(VKLQuickLookSource& source) override;
    void releaseSource(VKLQuickLookSource& source) override;
    void reloadItems() override;
    void close() override { QWidget::close(); }
    bool showFullScreenFor(VKLQuickLookSource& source) override;

    // Shows the item `by` places on, round from the last to the first; nothing with fewer
    // than two items.
    void step(int by);

    // The path shown now; empty without an item.
    const QString& shownPath() const { return m_shownPath; }
    // Its position among the source's items.
    int shownIndex() const { return m_index; }
    QWidget* contentWidget() const { return m_content; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QWidget* makeContent(const QString& path);
    void showItem();
    QWidget* makeStepBar();
    int stepOfKey(const QKeyEvent& event) const;
    // Makes the window the small panel again after a slideshow, at the place and size it had.
    void leaveSlideshow();
    // The panel is a tool window, the slideshow an ordinary one; a change hides the window
    // until it is shown again.
    void useWindowType(Qt::WindowType type);

    VKLQuickLookSource* m_source = nullptr;
    QMetaObject::Connection m_sourceChanged;
    int m_index = 0;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_stepBar = nullptr;
    QLabel* m_count = nullptr;
    QWidget* m_content = nullptr;
    QString m_shownPath;
    // While a slideshow shows or until the panel is shown again after one: the small panel's
    // frame, and whether it had been placed at all (else the window manager places it).
    std::optional<QRect> m_panelFrame;
    bool m_panelPlaced = false;
};
