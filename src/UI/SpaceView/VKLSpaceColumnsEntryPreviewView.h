#pragma once

#include <QScrollArea>
#include <functional>

class VKLFilePreviewView;

// The last column of the column browser: the file preview in a vertically scrolling area. A
// mostly sideways wheel goes on to the strip of columns as well.
class VKLSpaceColumnsEntryPreviewView : public QScrollArea {
    Q_OBJECT
public:
    explicit VKLSpaceColumnsEntryPreviewView(QWidget* parent = nullptr);

    VKLFilePreviewView& preview() const { return *m_preview; }
    void setSidewaysWheel(std::function<void(QWheelEvent*)> handler)
    {
        m_sideways = std::move(handler);
    }

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    VKLFilePreviewView* m_preview;
    std::function<void(QWheelEvent*)> m_sideways;
};
