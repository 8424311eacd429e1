/*
 * Shows one file's facts at once and its content when the loader delivers it. setEntry() first
 * empties everything, then fills the labels and starts a load, whose result showPreview() turns
 * into a picture, a text or an icon. setPath() comes before that, having the loader make an entry
 * and then passing it to setEntry(). m_entry decides whether a late result is still wanted, and
 * the image box serves both pictures and icons.
 */
#include "VKLFilePreviewView.h"

#include "Services/VKLImageBinding.h"
#include "Services/VKLImageTarget.h"
#include "SpaceView/VKLFilePreviewFacts.h"

#include <QDateTime>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The number of label pairs made in the constructor; showFacts() fills just these, so further
// facts would not appear.
constexpr int rowCount = 3;
constexpr double iconSide = 128;

QLabel* makeLabel(QWidget* parent, double pointSize, Qt::Alignment alignment)
{
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setPointSizeF(pointSize);
    label->setFont(font);
    label->setAlignment(alignment);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Text is chosen with the mouse only: the keys stay with the view the preview belongs to.
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

} // namespace

// A picture fitted into the area with its aspect kept, a one-point border round a preview (not
// round an icon).
class VKLFilePreviewImageBox : public QWidget {
public:
    using QWidget::QWidget;
    void setImage(const QImage& image, bool bordered)
    {
        m_image = image;
        m_bordered = bordered;
        update();
    }
    const QImage& image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_image.isNull())
            return;
        // Measured in logical units, and only ever shrunk: a 400×200 picture in a 200×200 box
        // becomes 200×100 and is drawn 50 down from the top, while a 100×100 one keeps its size.
        QSizeF size = m_image.deviceIndependentSize();
        if (size.width() > width() || size.height() > height())
            size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
        const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2),
                            size);
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_image);
        if (m_bordered) {
            painter.setPen(palette().color(QPalette::Mid));
            // The rectangle is grown by half a point on each side, so the border runs along the
            // outside of the picture.
            painter.drawRect(target.adjusted(-0.5, -0.5, 0.5, 0.5));
        }
    }

private:
    QImage m_image;
    bool m_bordered = false;
};

// Passes an icon on to the image box. The target is shared with the icon service and may outlive
// its use here, so detach() cuts it off: whatever is set afterwards goes nowhere.
class VKLFilePreviewView::IconTarget : public VKLImageTarget {
public:
    explicit IconTarget(VKLFilePreviewImageBox* box)
        : m_box(box)
    {}
    void setImage(const QImage& image) override
    {
        if (m_box)
            m_box->setImage(image, false);
    }
    QImage image() const override { return m_box ? m_box->image() : QImage(); }
    void detach() { m_box = nullptr; }

private:
    VKLFilePreviewImageBox* m_box;
};

VKLFilePreviewView::VKLFilePreviewView(QWidget* parent)
    : QWidget(parent)
    , m_area(new QStackedWidget(this))
    , m_image(new VKLFilePreviewImageBox(m_area))
    , m_text(new QPlainTextEdit(m_area))
    , m_title(makeLabel(this, 15, Qt::AlignCenter))
    , m_subtitle(makeLabel(this, 12, Qt::AlignCenter))
{
    m_text->setReadOnly(true);
    // A click into the text selects in it without taking the keyboard from the view whose
    // selection is previewed (the arrows move that selection, Space closes the panel).
    m_text->setFocusPolicy(Qt::NoFocus);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_area->addWidget(m_image);
    m_area->addWidget(m_text);
    m_area->setMinimumSize(200, 200);
    m_title->setWordWrap(true);
    m_subtitle->setWordWrap(true);
    m_subtitle->setForegroundRole(QPalette::PlaceholderText);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(m_area, 7);
    layout->addSpacing(25);
    layout->addWidget(m_title);
    layout->addSpacing(2);
    layout->addWidget(m_subtitle);
    layout->addSpacing(25);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(5);
    grid->setVerticalSpacing(2);
    grid->setColumnStretch(0, 43);
    grid->setColumnStretch(1, 57);
    for (int row = 0; row < rowCount; ++row) {
        QLabel* key = makeLabel(this, 12, Qt::AlignRight | Qt::AlignTop);
        key->setForegroundRole(QPalette::PlaceholderText);
        QLabel* value = makeLabel(this, 12, Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(key, row, 0);
        grid->addWidget(value, row, 1);
        // The pairs are kept in grid order, so the fact at index 0 goes to the top row.
        m_rows.emplace_back(key, value);
    }
    layout->addLayout(grid);
    layout->addStretch(1);
    // Comes last because it touches the area, the texts and the rows, which must all exist by
    // then.
    setEntry(nullptr);
}

VKLFilePreviewView::~VKLFilePreviewView()
{
    // Others may still hold the target once the box is destroyed, so its plain pointer to the box
    // is cleared first.
    if (m_icon)
        m_icon->detach();
}

void VKLFilePreviewView::setEntry(const VKLFileEntryPtr& entry)
{
    // Set before showFacts() below, which reads the facts from m_entry.
    m_entry = entry;
    m_loader.cancel();
    if (m_icon)
        m_icon->detach();
    // Releasing only gives up this view's share; the detach above is what stops an earlier file's
    // icon from being drawn over the new one.
    m_icon.reset();
    m_image->setImage({}, false);
    m_text->clear();
    m_area->setCurrentWidget(m_image);
    m_kind = VKLFilePreview::Kind::icon;
    // The pixel size is not known yet; showPreview() fills the facts in again when a picture
    // brings it.
    showFacts(std::nullopt);
    m_area->setVisible(entry != nullptr);
    if (!entry)
        return;
    // An entry with a link is previewed from the link's path; showPreview() makes the same choice
    // for the icon.
    const QString path = entry->link() ? entry->link()->path() : entry->path();
    m_loader.load(path, previewPixelSize(), [this, entry](const VKLFilePreview& preview) {
        // If B was set while A was loading, A's result no longer matches and is dropped.
        if (entry == m_entry)
            showPreview(preview);
    });
}

void VKLFilePreviewView::setPath(const QString& path)
{
    // Must come first: setEntry() cancels the loader, and called after loadEntry() it would cancel
    // this very request.
    setEntry(nullptr);
    m_loader.loadEntry(path, [this](const VKLFileEntryPtr& entry) { setEntry(entry); });
}

void VKLFilePreviewView::showPreview(const VKLFilePreview& preview)
{
    m_kind = preview.kind;
    switch (preview.kind) {
    case VKLFilePreview::Kind::image: {
        QImage image = preview.image;
        // The picture was requested in device pixels. At a ratio of 2, one 720 pixels wide is then
        // laid out as 360 and stays sharp.
        image.setDevicePixelRatio(devicePixelRatioF());
        m_image->setImage(image, true);
        // The size given is that of the original picture, not of the reduced one on screen.
        showFacts(preview.originalSize);
        break;
    }
    case VKLFilePreview::Kind::text:
        m_text->setPlainText(preview.text);
        m_area->setCurrentWidget(m_text);
        break;
    case VKLFilePreview::Kind::icon:
        // Each icon gets a new target, since a detached one stays detached. m_entry is not null
        // here: setEntry() starts no load without an entry and checks it again before calling.
        m_icon = std::make_shared<IconTarget>(m_image);
        setIconForPath(m_icon, m_entry->link() ? m_entry->link()->path() : m_entry->path(),
                       QSizeF(iconSide, iconSide));
        break;
    }
}

void VKLFilePreviewView::showFacts(const std::optional<QSize>& pixelSize)
{
    VKLFilePreviewFacts facts;
    // Without an entry the facts stay empty, which clears the title and subtitle.
    if (m_entry)
        facts = VKLFilePreviewFacts::of(*m_entry, pixelSize, QDateTime::currentDateTime());
    m_title->setText(facts.title);
    m_subtitle->setText(facts.subtitle);
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        // With two facts the third pair is set to empty texts, so nothing of the previous file is
        // left standing.
        const bool filled = row < facts.rows.size();
        m_rows[row].first->setText(filled ? facts.rows[row].first : QString());
        m_rows[row].second->setText(filled ? facts.rows[row].second : QString());
    }
}

// The area's size in device pixels, and never smaller than a useful preview.
QSize VKLFilePreviewView::previewPixelSize() const
{
    // Width and height are raised separately: an area of 200×500 gives 360×500, and 720×1000 at a
    // ratio of 2.
    const QSize area = m_area->size().expandedTo(QSize(360, 360));
    return area * devicePixelRatioF();
}

QString VKLFilePreviewView::title() const
{
    return m_title->text();
}

QString VKLFilePreviewView::subtitle() const
{
    return m_subtitle->text();
}

std::vector<std::pair<QString, QString>> VKLFilePreviewView::rows() const
{
    // Unfilled rows are included as pairs of empty strings.
    std::vector<std::pair<QString, QString>> texts;
    for (const auto& [key, value] : m_rows)
        texts.emplace_back(key->text(), value->text());
    return texts;
}

bool VKLFilePreviewView::previewShown() const
{
    // Asks whether the area itself was hidden, so the answer is also right while the host's window
    // is not on screen.
    return !m_area->isHidden();
}

QImage VKLFilePreviewView::previewImage() const
{
    // This is the icon when one is shown, and a null image while nothing has arrived or a text is
    // shown.
    return m_image->image();
}

QString VKLFilePreviewView::previewText() const
{
    return m_text->toPlainText();
}
