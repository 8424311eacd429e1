#pragma once

#include "Tools/VKLFileHashModel.h"
#include "UI/Basic/VKLWindowController.h"

#include <QStringList>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;

// The checksum window of some files: a check box per kind, the rows of every file's digests,
// and at the bottom the expected-digest field (one file) or the comparison line (two files).
// Every request opens a window of its own; the chosen kinds are remembered for the next one.
// A click on a digest copies it; with Ctrl held it is added as a line to the copied text.
class VKLFileHashController : public VKLWindowController {
    Q_OBJECT
public:
    explicit VKLFileHashController(QStringList paths);
    ~VKLFileHashController() override;

    // Opens a new window for the files (regular files, or links to them) and shows it.
    static std::shared_ptr<VKLFileHashController> show(const QStringList& paths);

    VKLFileHashModel* model() const { return m_model; }
    QLineEdit* inputField() const { return m_input; }
    QLabel* compareLabel() const { return m_compareLabel; }
    // The kinds whose boxes are ticked, in the boxes' order.
    QList<VKLFileHashType> selectedTypes() const;
    // Ticks or unticks the box of a kind, as a click does.
    void setTypeChecked(VKLFileHashType type, bool checked);
    // As a click on the row: copies its digest (appends with `append`).
    void copyHash(int row, bool append);

private:
    void buildWindow();
    QWidget* buildBottom();
    void saveSelectedTypes();
    void updateInputStatus();
    void updateCompare();
    void resizeWindowToContent();

    QStringList m_paths;
    VKLFileHashModel* m_model = nullptr;
    QList<QCheckBox*> m_boxes;
    QListView* m_table = nullptr;
    QWidget* m_bottom = nullptr;
    QLineEdit* m_input = nullptr;
    QLabel* m_inputStatus = nullptr;
    QLabel* m_compareLabel = nullptr;
    QLabel* m_compareStatus = nullptr;
};
