#pragma once

#include "Model/VKLFileEntry.h"
#include "SpaceView/VKLFilePreviewLoader.h"

#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class VKLFilePreviewImageBox;

// The preview of one file: its picture, the beginning of its text or its type's large icon,
// then its name, kind and size, and rows of its dates and pixel size. The column browser's
// last column and the Quick Look panel both show it. The content is made on a worker and
// shown only while the view still shows the entry it was made for.
class VKLFilePreviewView : public QWidget {
    Q_OBJECT
public:
    explicit VKLFilePreviewView(QWidget* parent = nullptr);
    ~VKLFilePreviewView() override;

    // Shows an entry, or nothing. Setting the same entry again shows it anew.
    void setEntry(const VKLFileEntryPtr& entry);
    const VKLFileEntryPtr& entry() const { return m_entry; }
    // Shows the file at a path once the worker has read its entry; until then nothing.
    void setPath(const QString& path);

    // What is shown, for the hosts and tests.
    QString title() const;
    QString subtitle() const;
    std::vector<std::pair<QString, QString>> rows() const;
    bool previewShown() const;
    VKLFilePreview::Kind previewKind() const { return m_kind; }
    QImage previewImage() const;
    QString previewText() const;

private:
    void showPreview(const VKLFilePreview& preview);
    void showFacts(const std::optional<QSize>& pixelSize);
    QSize previewPixelSize() const;

    class IconTarget;
    VKLFileEntryPtr m_entry;
    VKLFilePreview::Kind m_kind = VKLFilePreview::Kind::icon;
    QStackedWidget* m_area;
    VKLFilePreviewImageBox* m_image;
    QPlainTextEdit* m_text;
    QLabel* m_title;
    QLabel* m_subtitle;
    std::vector<std::pair<QLabel*, QLabel*>> m_rows;
    std::shared_ptr<IconTarget> m_icon;
    VKLFilePreviewLoader m_loader;
};
