/*
 * Keeps the list of new-file names in the configuration and makes files from them. Menu entries
 * carry their list position as a tag, which templateAt turns back into a name; since it reads the
 * list afresh, a tag is right only while the list is unchanged. makeFile expands the name's date
 * expression, but looks for the template file under the unexpanded name. Template files are
 * reached through templateFilePath, which refuses names that are not plain file names.
 */
#include "VKLNewFileTemplates.h"

#include "Core/FileManagerNotify.h"
#include "Core/FreeNames.h"
#include "Core/VKLConf.h"
#include "Core/VKLDataCenter.h"
#include "Core/VKLDateExpression.h"
#include "Extension/PathString.h"
#include "Platform/Files/AtomicFileWriter.h"
#include "Platform/Files/FileError.h"
#include "Platform/Files/FileName.h"
#include "Platform/Files/FileReader.h"
#include "Platform/Files/FileSystem.h"
#include "Platform/Runtime/MainThread.h"

#include <QCoreApplication>
#include <QMimeDatabase>
#include <cstdlib>
#include <memory>

namespace {

constexpr qint64 copyChunk = 4 * 1024 * 1024;
// A name taken between the free-name check and the commit is tried again under the next name.
constexpr int maxNameAttempts = 16;

QString tr(const char* text)
{
    return QCoreApplication::translate("VKLNewFileTemplates", text);
}

// Writes the file under `path` with the template's bytes (or none); throws FileError.
void writeNewFile(const QString& path, const std::optional<QString>& templateFile)
{
    auto& fileSystem = platform::FileSystem::shared();
    auto writer = fileSystem.createWriter(path);
    if (templateFile) {
        auto reader = fileSystem.openForReading(*templateFile);
        // The body is empty because copyFrom does the work; the loop ends when a call copies
        // nothing more.
        while (writer->copyFrom(*reader, copyChunk) > 0) {
        }
    }
    // With keep, a file that has meanwhile taken the name is not overwritten: the commit fails
    // with alreadyExists, which makeFile answers by trying again.
    writer->commit(std::nullopt, platform::AtomicFileWriter::Existing::keep);
}

} // namespace

QStringList VKLNewFileTemplates::templates()
{
    return VKLConf::newfileTemplates().value();
}

void VKLNewFileTemplates::storeTemplates(const QStringList& names)
{
    VKLConf::newfileTemplates().set(names);
}

QString VKLNewFileTemplates::templateAt(int tag)
{
    const QStringList names = templates();
    // A negative tag gets the default name too, so -1 can stand for "no template".
    return tag >= 0 && tag < names.size() ? names.at(tag) : VKLConf::untitledFileName();
}

QString VKLNewFileTemplates::mimeTypeForName(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The dot must lie past index 0: "a.TXT" has it at 1 and is looked up as "x.txt", while
    // ".bashrc" gets the generic type.
    if (dot > 0) {
        const QString extension = name.mid(dot + 1).toLower();
        const auto types = QMimeDatabase().mimeTypesForFileName(QStringLiteral("x.") + extension);
        if (!types.isEmpty())
            return types.first().name();
    }
    return QStringLiteral("application/octet-stream");
}

std::vector<VKLNewFileTemplates::MenuItem> VKLNewFileTemplates::menuItems()
{
    std::vector<MenuItem> items;
    const QStringList names = templates();
    for (int i = 0; i < names.size(); ++i)
        items.push_back({names.at(i), i, mimeTypeForName(names.at(i))});
    return items;
}

std::optional<QString> VKLNewFileTemplates::templateFilePath(const QString& name)
{
    if (!isPlainFileName(name))
        return std::nullopt;
    return appendingPathComponent(VKLDataCenter::shared().newfileTemplatePath(), name);
}

std::optional<QString> VKLNewFileTemplates::contentSource(const QString& path)
{
    const QByteArray native = platform::encodeFileName(path);
    // The C call below would end the path at an embedded NUL and resolve a different file.
    if (native.contains('\0'))
        return std::nullopt;
    // Given a null buffer, realpath allocates its result with malloc, so the pointer releases it
    // with free.
    std::unique_ptr<char, decltype(&::free)> resolved(::realpath(native.constData(), nullptr),
                                                      &::free);
    if (!resolved)
        return std::nullopt;
    return platform::decodeFileName(resolved.get());
}

std::optional<QString> VKLNewFileTemplates::makeFile(const QString& templateName,
                                                     const QString& folder, QString* error)
{
    const QString name = VKLDateExpression::expand(templateName);
    // Checked after expanding, because a date pattern can bring in a separator: "$date(dd/MM)" on
    // 24 December gives "24/12", which is no plain file name.
    if (!isPlainFileName(name)) {
        if (error)
            *error = tr("“%1” is not a valid file name.").arg(name);
        return std::nullopt;
    }
    // A template that is a link gives its target's content; a dangling one gives an empty file.
    std::optional<QString> templateFile = templateFilePath(templateName);
    if (templateFile && platform::FileSystem::shared().attributesOfItem(*templateFile))
        templateFile = contentSource(*templateFile);
    else
        templateFile.reset();
    for (int attempt = 0; attempt < maxNameAttempts; ++attempt) {
        // Asked again on each pass, so that it sees the file that took the previous name.
        const QString path = uniqueName(appendingPathComponent(folder, name));
        try {
            writeNewFile(path, templateFile);
            // The path is captured by value, since the notice may run on the main thread after
            // this call has returned.
            platform::runOnMainThread([path] { postFileChanged(path); });
            return path;
        } catch (const platform::FileError& failure) {
            // Only a taken name is worth another try; any other failure ends the loop and is
            // reported with its own description.
            if (failure.code() == platform::FileErrorCode::alreadyExists)
                continue;
            if (error)
                *error = failure.description();
            return std::nullopt;
        }
    }
    if (error)
        *error = tr("No free name for “%1” was found.").arg(name);
    return std::nullopt;
}

void VKLNewFileTemplates::removeTemplateFile(const QString& name)
{
    const auto path = templateFilePath(name);
    // A template need not have a file behind it, so a missing one is no failure.
    if (!path || !platform::FileSystem::shared().itemExists(*path))
        return;
    try {
        removeItemAndNotify(platform::FileSystem::shared(), *path);
    } catch (const platform::FileError&) {
    }
}

void VKLNewFileTemplates::moveTemplateFile(const QString& from, const QString& to)
{
    const auto source = templateFilePath(from);
    const auto target = templateFilePath(to);
    // Equal paths stop here, so an unchanged name does not lead to a move of the file onto itself.
    if (!source || !target || *source == *target ||
        !platform::FileSystem::shared().itemExists(*source))
        return;
    try {
        moveItemAndNotify(platform::FileSystem::shared(), *source, *target);
    } catch (const platform::FileError&) {
    }
}
