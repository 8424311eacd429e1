// A drag source as an archive manager is one: what is dragged out of its window exists nowhere
// yet, so it offers the file only as a direct save ("XdndDirectSave0") and writes it where the
// target answers it should go. Started with the name it proposes and the bytes of the file.

#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

const QString kFormat = QStringLiteral("XdndDirectSave0");

xcb_connection_t* connection()
{
    return qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t atom(const QByteArray& name)
{
    auto* reply = xcb_intern_atom_reply(
        connection(), xcb_intern_atom(connection(), 0, uint16_t(name.size()), name.constData()),
        nullptr);
    const xcb_atom_t found = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return found;
}

// Our window for the drag: the owner of the drop's selection while it runs.
xcb_window_t dragWindow()
{
    auto* reply = xcb_get_selection_owner_reply(
        connection(), xcb_get_selection_owner(connection(), atom("XdndSelection")), nullptr);
    const xcb_window_t owner = reply ? reply->owner : XCB_WINDOW_NONE;
    std::free(reply);
    return owner;
}

class DirectSaveData : public QMimeData {
public:
    explicit DirectSaveData(QByteArray content)
        : m_content(std::move(content))
    {}

    QStringList formats() const override { return {kFormat}; }
    bool hasFormat(const QString& format) const override { return format == kFormat; }

protected:
    // The target asks for the data once it has written where the file goes on our window.
    QVariant retrieveData(const QString& format, QMetaType) const override
    {
        if (format != kFormat)
            return {};
        auto* reply = xcb_get_property_reply(connection(),
                                             xcb_get_property(connection(), 0, dragWindow(),
                                                              atom(kFormat.toLatin1()),
                                                              XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                                             nullptr);
        QByteArray address;
        if (reply)
            address = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                                 xcb_get_property_value_length(reply));
        std::free(reply);
        const QUrl url = QUrl::fromEncoded(address);
        QFile file(url.toLocalFile());
        if (!url.isLocalFile() || !file.open(QIODevice::NewOnly))
            return QByteArray("E");
        return QByteArray(file.write(m_content) == m_content.size() ? "S" : "E");
    }

private:
    QByteArray m_content;
};

class Source : public QLabel {
public:
    Source(QString name, QByteArray content)
        : QLabel(name)
        , m_name(std::move(name))
        , m_content(std::move(content))
    {
        setWindowTitle(QStringLiteral("Direct save source"));
        setAlignment(Qt::AlignCenter);
        resize(300, 200);
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!(event->buttons() & Qt::LeftButton) || m_dragging)
            return;
        m_dragging = true;
        auto* drag = new QDrag(this);
        drag->setMimeData(new DirectSaveData(m_content));
        // Named once the drag runs and its window holds the selection.
        QTimer::singleShot(0, this, [this] {
            const QByteArray name = m_name.toUtf8();
            xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, dragWindow(),
                                atom(kFormat.toLatin1()), atom("text/plain"), 8,
                                uint32_t(name.size()), name.constData());
            xcb_flush(connection());
        });
        drag->exec(Qt::CopyAction);
        m_dragging = false;
    }

private:
    QString m_name;
    QByteArray m_content;
    bool m_dragging = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3)
        return 2;
    Source source(arguments[1], arguments[2].toUtf8());
    source.show();
    return application.exec();
}
