/*
 * Shows a checksum window for a list of files and keeps its boxes, rows and bottom line in step
 * with one model. buildWindow() creates the model first, ticks the kinds remembered in the
 * settings and hands them to the model last, once its signals are connected. A click on a box goes
 * through saveSelectedTypes(), which stores the choice, fits the window's height and passes the
 * kinds on. When digests change, the pasted digest or the comparison of two files is judged again.
 * The controls belong to the window, which is deleted on closing.
 */
#include "VKLFileHashController.h"

#include "Core/VKLConf.h"
#include "Platform/Desktop/AlertPresenter.h"
#include "Platform/Desktop/Clipboard.h"
#include "UI/Basic/Toast.h"
#include "VKLFileHashCellDelegate.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

constexpr int kWindowWidth = 604;
constexpr int kBottomHeight = 40;

// The kinds in the order of their boxes.
const QList<VKLFileHashType> kBoxOrder = {VKLFileHashType::md5,    VKLFileHashType::sha128,
                                          VKLFileHashType::sha224, VKLFileHashType::sha256,
                                          VKLFileHashType::sha384, VKLFileHashType::sha512,
                                          VKLFileHashType::crc32};

// Any status other than none and success gets the warning icon. The icon's name is also kept as a
// property, since a pixmap can't be asked which file it came from.
void setStatusImage(QLabel* label, VKLFileHashModel::Status status)
{
    if (status == VKLFileHashModel::Status::none) {
        label->clear();
        return;
    }
    const QString name = status == VKLFileHashModel::Status::success
                             ? QStringLiteral(":/icon_success.svg")
                             : QStringLiteral(":/icon_warn.svg");
    label->setPixmap(QIcon(name).pixmap(16, 16));
    // mid(2) cuts the resource prefix: ":/icon_warn.svg" is kept as "icon_warn.svg".
    label->setProperty("statusImage", name.mid(2));
}

} // namespace

VKLFileHashController::VKLFileHashController(QStringList paths)
    : m_paths(std::move(paths))
{
    buildWindow();
}

VKLFileHashController::~VKLFileHashController() = default;

std::shared_ptr<VKLFileHashController> VKLFileHashController::show(const QStringList& paths)
{
    // Without files there is no window, so callers must expect null.
    if (paths.isEmpty())
        return nullptr;
    auto controller = std::make_shared<VKLFileHashController>(paths);
    controller->showWindow();
    // No field has the keyboard at first.
    if (QWidget* focused = controller->window()->focusWidget())
        focused->clearFocus();
    return controller;
}

void VKLFileHashController::buildWindow()
{
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QCoreApplication::translate("VKLFileHash", "Checksums"));
    // The model comes before the controls because the table and the connections below use it.
    m_model = new VKLFileHashModel(m_paths, window);

    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(12, 10, 12, 6);
    auto* boxes = new QHBoxLayout;
    const QList<qlonglong> stored = VKLConf::fileHashDefaultTypes().value();
    for (VKLFileHashType type : kBoxOrder) {
        auto* box = new QCheckBox(fileHashTypeName(type), window);
        // The tag carries the kind's raw value; selectedTypes() and setTypeChecked() find a box's
        // kind by it, not by its label.
        box->setProperty("tag", int(type));
        box->setChecked(stored.contains(qlonglong(type)));
        // clicked() comes from the user only, not from setChecked(), so ticking the remembered
        // kinds here doesn't write the settings back.
        connect(box, &QCheckBox::clicked, this, [this] { saveSelectedTypes(); });
        boxes->addWidget(box);
        m_boxes.append(box);
    }
    boxes->addStretch();
    layout->addLayout(boxes);

    m_table = new QListView(window);
    m_table->setModel(m_model);
    m_table->setItemDelegate(new VKLFileHashCellDelegate(m_table));
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    // File rows and digest rows are laid out differently, so the view must ask the delegate for
    // the size of each row.
    m_table->setUniformItemSizes(false);
    m_table->setFrameShape(QFrame::NoFrame);
    connect(m_table, &QListView::clicked, this, [this](const QModelIndex& index) {
        copyHash(index.row(), QApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
    });
    layout->addWidget(m_table, 1);
    m_bottom = buildBottom();
    layout->addWidget(m_bottom);

    // Both updates run whatever the number of files; updateCompare() returns by itself unless
    // there are two.
    connect(m_model, &VKLFileHashModel::digestsChanged, this, [this] {
        updateCompare();
        updateInputStatus();
    });
    connect(m_model, &VKLFileHashModel::hashFailed, this, [](const QString& message) {
        platform::AlertMessage alert;
        alert.text = message;
        alert.buttonTitle = QCoreApplication::translate("VKLFileHash", "OK");
        platform::AlertPresenter::shared().showMessage(alert);
    });
    // Closing stops the file in hand; the window and its model go together.
    connect(window, &QObject::destroyed, m_model, [model = m_model] { model->close(); });
    // Only the width lasts: resizeWindowToContent() replaces the height a few lines below.
    window->resize(kWindowWidth, 264);
    // resizeWindowToContent() does nothing until the controller has its window, so this has to
    // come before it.
    setWindow(window);
    updateInputStatus();
    updateCompare();
    resizeWindowToContent();
    // Comes last so that the digest and failure signals that follow from it find their receivers
    // connected.
    m_model->setTypes(selectedTypes());
}

QWidget* VKLFileHashController::buildBottom()
{
    auto* bottom = new QWidget;
    // The height is 0 as well as hidden for three or more files, because resizeWindowToContent()
    // adds this widget's height() without asking whether it is visible. With one or two files it
    // adds 40.
    bottom->setFixedHeight(m_paths.size() > 2 ? 0 : kBottomHeight);
    bottom->setVisible(m_paths.size() <= 2);
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 0, 0);
    m_input = new QLineEdit(bottom);
    m_input->setPlaceholderText(
        QCoreApplication::translate("VKLFileHash", "Paste an expected checksum to compare"));
    m_inputStatus = new QLabel(bottom);
    m_inputStatus->setFixedSize(18, 18);
    m_compareLabel = new QLabel(bottom);
    m_compareStatus = new QLabel(bottom);
    m_compareStatus->setFixedSize(18, 18);
    row->addWidget(m_input, 1);
    row->addWidget(m_inputStatus);
    row->addWidget(m_compareLabel, 1);
    row->addWidget(m_compareStatus);
    // Both pairs of controls are created whatever the number of files and only one pair is shown,
    // so the update methods can use the pointers without a null check.
    const bool one = m_paths.size() == 1;
    m_input->setVisible(one);
    m_inputStatus->setVisible(one);
    m_compareLabel->setVisible(m_paths.size() == 2);
    m_compareStatus->setVisible(m_paths.size() == 2);
    connect(m_input, &QLineEdit::textChanged, this, [this] { updateInputStatus(); });
    return bottom;
}

QList<VKLFileHashType> VKLFileHashController::selectedTypes() const
{
    QList<VKLFileHashType> types;
    for (const QCheckBox* box : m_boxes) {
        // The tag goes through a checked conversion; a value that is no known kind is left out
        // even if its box is ticked.
        const auto type = fileHashTypeFromRaw(box->property("tag").toInt());
        if (box->isChecked() && type)
            types.append(*type);
    }
    return types;
}

void VKLFileHashController::setTypeChecked(VKLFileHashType type, bool checked)
{
    for (QCheckBox* box : std::as_const(m_boxes)) {
        if (box->property("tag").toInt() == int(type))
            box->setChecked(checked);
    }
    // setChecked() doesn't emit clicked(), so the choice has to be saved and passed on here.
    saveSelectedTypes();
}

void VKLFileHashController::saveSelectedTypes()
{
    // The settings hold plain numbers, the same raw values that buildWindow() looks up when it
    // ticks the boxes.
    QList<qlonglong> raw;
    for (VKLFileHashType type : selectedTypes())
        raw.append(qlonglong(type));
    VKLConf::fileHashDefaultTypes().set(raw);
    resizeWindowToContent();
    m_model->setTypes(selectedTypes());
}

void VKLFileHashController::updateInputStatus()
{
    setStatusImage(m_inputStatus, m_model->inputStatus(m_input->text()));
}

void VKLFileHashController::updateCompare()
{
    if (m_paths.size() != 2)
        return;
    const VKLFileHashModel::Comparison comparison = m_model->compare();
    m_compareLabel->setText(comparison.text);
    setStatusImage(m_compareStatus, comparison.status);
}

void VKLFileHashController::resizeWindowToContent()
{
    QWidget* shown = window();
    if (!shown)
        return;
    // The height follows from the number of ticked kinds and of files, not from the rows already
    // in the table, so it can be set before the model has the new kinds.
    const int height = VKLFileHashModel::windowHeight(int(selectedTypes().size()),
                                                      int(m_paths.size()), m_bottom->height());
    // The top edge stays where it is.
    const QRect frame = shown->geometry();
    shown->setGeometry(frame.left(), frame.top(), frame.width(), height);
}

void VKLFileHashController::copyHash(int row, bool append)
{
    // A row that has no digest to give leaves the clipboard as it was and shows no toast.
    const std::optional<QString> digest = m_model->digestAt(row);
    if (!digest)
        return;
    platform::Clipboard& clipboard = platform::Clipboard::general();
    const QString before = clipboard.string(QStringLiteral("text/plain"));
    // With "aa" on the clipboard, appending "bb" gives "aa", a line break and "bb". An empty
    // clipboard gets the digest alone, so the text never starts with a blank line.
    clipboard.writeText(append && !before.isEmpty() ? before + u'\n' + *digest : *digest);
    if (QWidget* shown = window())
        makeToast(*shown, QCoreApplication::translate("VKLFileHash", "Copied"));
}
