#include "books/upkeep/gate/outside_file.h"

#include "base/error.h"
#include "books/upkeep/gate/file_targets.h"

#include <QDir>
#include <QFileInfo>

namespace talvo {
namespace {

QString landingFor(const Workplace& folders, const QString& path, Writing writing)
{
    if (const std::optional<QString> refused = refusalOfOutsideTarget(folders, path, writing)) throw Error(*refused);
    return landingOf(path).value_or(path);
}

QString shownName(const QString& path)
{
    return visibly(QDir::toNativeSeparators(path));
}

/// The folder where `landing` lies, opened step by step with no link followed: the landing was found through every
/// link, so one met now was laid since.
HeldFolder heldFolder(const QString& path, const QString& landing)
{
    try {
        return HeldFolder::open(QFileInfo(landing).path());
    } catch (const Error& error) {
        throw Error(QString("%1 cannot be written: %2").arg(shownName(path), visibly(error.message())));
    }
}

}  // namespace

std::optional<QString> OutsideFile::refusal(const Workplace& folders, const QString& path, Writing writing)
{
    try {
        const OutsideFile judged(folders, path, writing);
    } catch (const Error& refused) {
        return refused.message();
    }
    return std::nullopt;
}

OutsideFile::OutsideFile(const Workplace& folders, const QString& path, Writing writing)
    : folders_(folders), path_(path), landing_(landingFor(folders, path, writing)), folder_(heldFolder(path, landing_)),
      writing_(writing)
{
    if (const std::optional<QString> refused = refusalInFolder(folders_, folder_, name(), writing_))
        throw Error(*refused);
}

QString OutsideFile::name() const
{
    return folder_.spelled(QFileInfo(landing_).fileName());
}

std::optional<QString> OutsideFile::existing() const
{
    const QString found = name();
    if (folder_.kindOf(found) == EntryKind::None) return std::nullopt;
    return folder_.filePath(found);
}

std::optional<QString> OutsideFile::refusalBeside(const QString& name) const
{
    return refusalInFolder(folders_, folder_, folder_.spelled(name), writing_);
}

void OutsideFile::write(std::string_view bytes) const
{
    write([&](const HeldFolder& folder, const QString& name) { replaceWhole(folder, name, bytes); });
}

void OutsideFile::write(const std::function<void(const HeldFolder& folder, const QString& name)>& writer) const
{
    const QString target = name();
    if (const std::optional<QString> refused = refusalInFolder(folders_, folder_, target, writing_))
        throw Error(*refused);
    try {
        writer(folder_, target);
    } catch (const Error& error) {
        // The system's words name the file by its path in the folder, which is shown as any name of a file is.
        throw Error(
            QString("%1 could not be written, and is as it was: %2").arg(shownName(path_), visibly(error.message())));
    }
}

}  // namespace talvo
