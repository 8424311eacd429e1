#pragma once

#include "VKLSettingsView.h"

#include <QString>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;

// The preferences page of ZIP archives: where archives go, whether files are compressed, what
// happens to the items afterwards, and whether the system's temporary files are left out. Each
// change is stored at once; the archive sheet reads the settings at every run.
class VKLArchiveSettingsView : public VKLSettingsView {
    Q_OBJECT
public:
    explicit VKLArchiveSettingsView(QWidget* parent = nullptr);

    void reload() override;

    QComboBox* saveLocationButton() const { return m_saveLocation; }
    QComboBox* compressMethodButton() const { return m_method; }
    QComboBox* afterArchivingButton() const { return m_after; }
    QCheckBox* ignoreTempFilesButton() const { return m_ignoreTemp; }

protected:
    // Asks for a folder without blocking; `chosen` gets its path, or nothing when cancelled.
    virtual void chooseFolder(std::function<void(std::optional<QString>)> chosen);

private:
    void onSaveLocationClicked(int index);
    void onCompressMethodClicked();
    void onAfterArchivingClicked();
    void onIgnoreTemporaryFiles(bool on);
    void showNoFolder();

    QComboBox* m_saveLocation = nullptr;
    QComboBox* m_method = nullptr;
    QComboBox* m_after = nullptr;
    QCheckBox* m_ignoreTemp = nullptr;
};
