#include "VKLTrashAttributeFill.h"

#include "Model/VKLFileAttributeReader.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/PosixCalls.h"
#include "Platform/Files/PutBackJournal.h"
#include "Platform/Runtime/MainThread.h"
#include "VKLTrashService.h"

#include <QObject>
#include <QPointer>
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The first batch is the rows a window shows at most; later ones are as big as the main thread
// applies well within a frame.
constexpr size_t kFirstBatch = 256;
constexpr size_t kBatch = 4096;

// A trash's "files" folder, opened once for the items read through it, never through a link.
class FilesFolder {
public:
    ~FilesFolder() { close(); }

    int open(const QString& folder)
    {
        if (m_fd >= 0 && folder == m_folder)
            return m_fd;
        close();
        m_folder = folder;
        m_native = platform::posix::encodePath(folder);
        // Opened by the name without the ending slash, which would have a link followed.
        m_fd = ::open(m_native.chopped(m_native.endsWith('/') ? 1 : 0).constData(),
                      O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        return m_fd;
    }
    const QByteArray& native() const { return m_native; }

private:
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    QString m_folder;
    QByteArray m_native;
    int m_fd = -1;
};

} // namespace

VKLTrashAttributeFill::VKLTrashAttributeFill(std::vector<Item> items, const QObject* context,
                                             Deliver deliver)
    : m_stopped(std::make_shared<std::atomic<bool>>(false))
{
    auto shared = std::make_shared<const std::vector<Item>>(std::move(items));
    VKLTrashService::shared().run([shared, stopped = m_stopped,
                                   context = QPointer<const QObject>(context),
                                   deliver = std::make_shared<Deliver>(std::move(deliver))] {
        const size_t count = shared->size();
        size_t begin = 0;
        do {
            if (stopped->load())
                return;
            const size_t end = std::min(count, begin + (begin == 0 ? kFirstBatch : kBatch));
            auto batch = std::make_shared<Batch>(read(*shared, begin, end));
            const bool last = end == count;
            platform::runOnMainThread([context, stopped, deliver, batch, last] {
                if (context && !stopped->load())
                    (*deliver)(std::move(*batch), last);
            });
            begin = end;
        } while (begin < count);
    });
}

VKLTrashAttributeFill::~VKLTrashAttributeFill()
{
    m_stopped->store(true);
}

VKLTrashAttributeFill::Batch VKLTrashAttributeFill::read(const std::vector<Item>& items,
                                                         size_t begin, size_t end)
{
    Batch batch;
    batch.reserve(end - begin);
    FilesFolder folder;
    const VKLFileAttributeReader::RunningItems running;
    for (size_t i = begin; i < end; ++i) {
        const Item& item = items[i];
        QString path = item.folder + item.name;
        // Its row is about to go: reading it now would only hold up its move, whose "files"
        // folder each look into locks. Should it stay after all, the put back has it read again.
        if (platform::PutBackJournal::Batch::holds(path))
            continue;
        const int fd = folder.open(item.folder);
        VKLFileAttributes attributes;
        if (fd >= 0)
            attributes = VKLFileAttributeReader::readListed(
                fd, folder.native(), platform::encodeFileName(item.name), path, running);
        batch.emplace_back(std::move(path), std::move(attributes));
    }
    return batch;
}
