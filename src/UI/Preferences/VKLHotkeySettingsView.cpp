#include "VKLHotkeySettingsView.h"

#include "App/VKLHotkeySettingsModel.h"
#include "Core/VKLDataCenter.h"
#include "VKLDesktopShortcutsView.h"
#include "VKLHotkeyRecorder.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The shortcut column: painted as text with a warning mark on a conflict, edited by the
// recorder, whose every result goes to the model (and so to the hotkey manager).
class HotkeyDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override
    {
        auto* recorder = new VKLHotkeyRecorder(parent);
        auto* model = const_cast<VKLHotkeySettingsModel*>(
            static_cast<const VKLHotkeySettingsModel*>(index.model()));
        if (const VKLHotkeySettingsModel::Entry* row = model->entry(index))
            recorder->setDesktopWide(row->isDesktopWide());
        const QPersistentModelIndex row(index);
        QObject::connect(recorder, &VKLHotkeyRecorder::recorded, recorder,
                         [this, recorder, model, row](const std::optional<VKLHotkey>& hotkey) {
                             model->recordingEnded(row, hotkey);
                             auto* self = const_cast<HotkeyDelegate*>(this);
                             Q_EMIT self->closeEditor(recorder);
                         });
        QObject::connect(recorder, &VKLHotkeyRecorder::cancelled, recorder, [this, recorder] {
            Q_EMIT const_cast<HotkeyDelegate*>(this)->closeEditor(recorder);
        });
        return recorder;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        static_cast<VKLHotkeyRecorder*>(editor)->setText(index.data(Qt::EditRole).toString());
    }
    // The recorder writes through the model at once; nothing is left to commit.
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

    // Every key is one to record, Return and Tab among them: the item view's own handling
    // would close the recorder on the Return that confirms a refused key, or move on at Tab.
    // The recorder ends itself on a key it takes and on Escape; losing the keyboard still
    // closes it.
    bool eventFilter(QObject* editor, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
            return false;
        return QStyledItemDelegate::eventFilter(editor, event);
    }

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // A default key another action took: its holder, in the colour of a placeholder.
        if (!index.data(VKLHotkeySettingsModel::TakenByRole).toString().isEmpty()) {
            option->font.setItalic(true);
            option->palette.setColor(QPalette::Text,
                                     option->palette.color(QPalette::PlaceholderText));
        }
        if (index.data(VKLHotkeySettingsModel::ConflictRole).toBool() ||
            !index.data(VKLHotkeySettingsModel::TakenByRole).toString().isEmpty()) {
            option->features |= QStyleOptionViewItem::HasDecoration;
            option->icon = option->widget->style()->standardIcon(QStyle::SP_MessageBoxWarning);
        }
    }
};

} // namespace

VKLHotkeySettingsView::VKLHotkeySettingsView(QWidget* parent)
    : VKLSettingsView(parent)
    , m_model(new VKLHotkeySettingsModel(this))
{
    listView = new QTreeView(this);
    listView->setModel(m_model);
    listView->setItemDelegateForColumn(VKLHotkeySettingsModel::HotkeyColumn,
                                       new HotkeyDelegate(listView));
    listView->setSelectionMode(QAbstractItemView::NoSelection);
    listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listView->setAlternatingRowColors(true);
    listView->setHeaderHidden(true);
    listView->setMinimumHeight(420);
    listView->header()->setStretchLastSection(false);
    listView->header()->setSectionResizeMode(VKLHotkeySettingsModel::NameColumn,
                                             QHeaderView::Stretch);
    listView->header()->resizeSection(VKLHotkeySettingsModel::HotkeyColumn, 190);
    listView->header()->resizeSection(VKLHotkeySettingsModel::RevertColumn, 60);
    connect(listView, &QTreeView::clicked, this, &VKLHotkeySettingsView::itemClicked);
    restoreDefaultsButton = new QPushButton(tr("Restore Defaults"), this);
    connect(restoreDefaultsButton, &QPushButton::clicked, m_model,
            &VKLHotkeySettingsModel::restoreAll);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(listView);
    layout->addWidget(restoreDefaultsButton, 0, Qt::AlignRight);
    layout->addWidget(new VKLDesktopShortcutsView(this));
}

void VKLHotkeySettingsView::reload()
{
    m_model->reload(VKLDataCenter::shared().spaceNames());
    listView->expandAll();
}

void VKLHotkeySettingsView::itemClicked(const QModelIndex& index)
{
    if (!m_model->entry(index))
        return;
    if (index.column() == VKLHotkeySettingsModel::HotkeyColumn)
        listView->edit(index);
    else if (index.column() == VKLHotkeySettingsModel::RevertColumn &&
             (index.flags() & Qt::ItemIsEnabled))
        m_model->revert(index);
}
