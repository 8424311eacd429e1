#pragma once

#include "Platform/Desktop/OpenPanel.h"

#include <QPointer>

class QFileDialog;

namespace platform {

// The open panel as a file dialog over the active window, opened with QDialog::open(): modal
// for the user while the caller returns at once. One at a time: a request while it is shown is
// cancelled and the shown panel raised.
class QtOpenPanel : public OpenPanel {
public:
    void open(const OpenPanelRequest& request,
              std::function<void(std::optional<QStringList>)> done) override;

    // The panel being shown, if any.
    QFileDialog* shownPanel() const;

private:
    static QFileDialog* makeDialog(const OpenPanelRequest& request);

    QPointer<QFileDialog> m_shown;
};

} // namespace platform
