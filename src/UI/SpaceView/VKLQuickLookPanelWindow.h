#pragma once

#include "SpaceView/VKLQuickLookPanel.h"

#include <QWidget>
#include <functional>

class QLabel;
class QVBoxLayout;

// The program's preview panel: a window of its own showing the first item of its source with a
// content widget made for the item's file; the source's view gets every key typed into it, so
// the arrow keys move the view's selection and the panel follows on reloadItems().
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

    bool isVisible() const override { return QWidget::isVisible(); }
    void showFor(VKLQuickLookSource& source) override;
    void releaseSource(VKLQuickLookSource& source) override;
    void reloadItems() override;
    void close() override { QWidget::close(); }
    bool enterFullScreen() override;

    // The path shown now; empty without an item.
    const QString& shownPath() const { return m_shownPath; }
    QWidget* contentWidget() const { return m_content; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* makeContent(const QString& path);

    VKLQuickLookSource* m_source = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_content = nullptr;
    QString m_shownPath;
};
