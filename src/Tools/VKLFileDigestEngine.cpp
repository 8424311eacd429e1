/*
 * Reads a regular file once, chunk by chunk, and feeds each chunk to all requested digests.
 * computeFileDigests() first makes sure the crypto calls are there if needed, checks and opens the
 * file, then loops over readChunk(), DigestSet::update() and the delegate's progress call, whose
 * answer can end the run. The helpers reach the crypto functions through cryptoLibrary(), so they
 * depend on that first check. Failures leave through one path, a finish with a message and no
 * results.
 */
#include "VKLFileDigestEngine.h"

#include "CryptoCalls.h"
#include "Platform/Files/FileError.h"
#include "Platform/Files/FileName.h"
#include "Platform/Runtime/Logging.h"
#include "Platform/Runtime/OwnModule.h"
#include "VKLCrc32.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Null when the module is missing: the digests then fail with a message saying so.
const CryptoCalls* cryptoCalls()
{
    // Looked up once per process; a failed lookup is kept too and not tried again.
    static const CryptoCalls* const calls =
        platform::ownModuleCalls<CryptoCalls>("crypto", CryptoCalls::moduleEntry);
    return calls;
}

// The calls once computeFileDigests() found the library.
const CryptoCalls& cryptoLibrary()
{
    // Dereferences without a check: computeFileDigests() has already returned when the calls are
    // null and a kind other than CRC-32 is asked for.
    return *cryptoCalls();
}

struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { cryptoLibrary().EVP_MD_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_MD_CTX, ContextFree>;

// CRC-32 has no EVP algorithm here; DigestSet handles it before asking. sha128 is SHA-1.
const EVP_MD* algorithmOf(VKLFileHashType type)
{
    switch (type) {
    case VKLFileHashType::md5:
        return cryptoLibrary().EVP_md5();
    case VKLFileHashType::sha128:
        return cryptoLibrary().EVP_sha1();
    case VKLFileHashType::sha256:
        return cryptoLibrary().EVP_sha256();
    case VKLFileHashType::sha224:
        return cryptoLibrary().EVP_sha224();
    case VKLFileHashType::sha384:
        return cryptoLibrary().EVP_sha384();
    case VKLFileHashType::sha512:
        return cryptoLibrary().EVP_sha512();
    case VKLFileHashType::crc32:
        break;
    }
    return nullptr;
}

// The running state of every requested kind for one file.
class DigestSet {
public:
    explicit DigestSet(const VKLFileHashTypes& types)
    {
        for (VKLFileHashType type : types) {
            if (type == VKLFileHashType::crc32) {
                // Giving the optional a value is what marks CRC-32 as requested; 0 is its start
                // value.
                m_crc = 0;
                continue;
            }
            Context context(cryptoLibrary().EVP_MD_CTX_new());
            if (context &&
                cryptoLibrary().EVP_DigestInit_ex(context.get(), algorithmOf(type), nullptr) == 1)
                m_contexts.push_back({type, std::move(context)});
        }
    }

    void update(const char* bytes, size_t length)
    {
        for (auto& [type, context] : m_contexts)
            cryptoLibrary().EVP_DigestUpdate(context.get(), bytes, length);
        if (m_crc)
            m_crc = crc32(bytes, length, *m_crc);
    }

    VKLFileHashResults finish()
    {
        VKLFileHashResults results;
        for (auto& [type, context] : m_contexts) {
            std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
            unsigned int length = 0;
            if (cryptoLibrary().EVP_DigestFinal_ex(context.get(), digest.data(), &length) == 1)
                results[type] = QByteArray(reinterpret_cast<const char*>(digest.data()), length);
        }
        if (m_crc) {
            const std::uint32_t v = *m_crc;
            // Most significant byte first, so the hex text reads like the number: 0xCBF43926
            // becomes CB F4 39 26.
            const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
            results[VKLFileHashType::crc32] = QByteArray(bytes, 4);
        }
        return results;
    }

private:
    std::vector<std::pair<VKLFileHashType, Context>> m_contexts;
    std::optional<std::uint32_t> m_crc;
};

// Closes the file on every way out of computeFileDigests(), early failures included.
class Descriptor {
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

QString errorText(int errnoValue, const char* action, const QString& path)
{
    return platform::FileError::fromErrno(errnoValue, path, platform::quotedAction(action, path))
        .description();
}

QString missingLibraryText()
{
    return QCoreApplication::translate("VKLFileDigestEngine",
                                       "The digests cannot be computed: the crypto library "
                                       "(libcrypto) is missing.");
}

QString notRegularText(const QString& path)
{
    return platform::quotedAction(
        QT_TRANSLATE_NOOP("VKLFileDigestEngine", "“%1” is not a regular file."), path);
}

} // namespace

VKLFileDigestEngine::VKLFileDigestEngine(ReadFunction read)
    : m_read(read ? std::move(read) : ReadFunction([](int fd, void* buffer, size_t length) {
        return ::read(fd, buffer, length);
    }))
{}

// Fills the whole buffer unless the file ends, so a short count or 0 means the end. A 2.5 MiB file
// gives 1 MiB, 1 MiB, 0.5 MiB, then 0.
ssize_t VKLFileDigestEngine::readChunk(int fd)
{
    size_t filled = 0;
    while (filled < m_buffer.size()) {
        const ssize_t got = m_read(fd, m_buffer.data() + filled, m_buffer.size() - filled);
        // A signal interrupted the read before it got any byte; the same read is repeated.
        if (got < 0 && errno == EINTR)
            continue;
        // Bytes already gathered for this chunk are dropped; errno still holds the cause for the
        // caller.
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        filled += size_t(got);
    }
    return ssize_t(filled);
}

void VKLFileDigestEngine::computeFileDigests(const QString& path, const VKLFileHashTypes& types,
                                             VKLFileHashDelegate& delegate)
{
    auto fail = [&](const QString& message) {
        qCWarning(lcTools).noquote() << "Cannot open file:" << message;
        delegate.hashDidFinish(path, message, std::nullopt);
    };
    // CRC-32 needs no crypto module, so a run for it alone works when the module is missing. An
    // empty set counts as such a run too.
    const bool onlyCrc = std::all_of(types.begin(), types.end(), [](VKLFileHashType type) {
        return type == VKLFileHashType::crc32;
    });
    if (!onlyCrc && !cryptoCalls())
        return fail(missingLibraryText());
    const QByteArray native = platform::encodeFileName(path);
    struct stat facts {};
    // Asked before opening: opening a pipe or a device may block or act on the device.
    if (::stat(native.constData(), &facts) != 0)
        return fail(errorText(errno, "Could not open “%1”", path));
    if (!S_ISREG(facts.st_mode))
        return fail(notRegularText(path));
    // O_NONBLOCK keeps the open from hanging if a pipe has taken the file's place since stat().
    const Descriptor file(::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0)
        return fail(errorText(errno, "Could not open “%1”", path));
    // The item may have been replaced between the two looks.
    if (::fstat(file.get(), &facts) != 0 || !S_ISREG(facts.st_mode))
        return fail(notRegularText(path));

    DigestSet digests(types);
    delegate.hashDidBegin(path, types, qint64(facts.st_size));
    // Must come before the first readChunk(): with an empty buffer that would return 0 and the
    // file would look empty.
    m_buffer.resize(size_t(chunkLength));
    qint64 processed = 0;
    for (;;) {
        const ssize_t got = readChunk(file.get());
        // The delegate has had its begin by now, so an error can follow progress reports.
        if (got < 0)
            return fail(errorText(errno, "Could not read “%1”", path));
        if (got == 0)
            break;
        processed += got;
        digests.update(m_buffer.data(), size_t(got));
        // Stopped by the delegate: the half-fed digests are dropped and the results stay empty.
        if (!delegate.hashDidProgress(path, types, processed))
            return delegate.hashDidFinish(path, std::nullopt, VKLFileHashResults{});
    }
    delegate.hashDidFinish(path, std::nullopt, digests.finish());
}
