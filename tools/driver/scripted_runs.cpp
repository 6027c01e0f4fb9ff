#include "tools/driver/scripted_runs.h"

#include "base/error.h"
#include "base/machine.h"
#include "catalogue/catalogue.h"
#include "xbase/tables/directory.h"

#include <QFile>

#include <filesystem>

namespace talvo {

void copyFolder(const QString& from, const QString& to)
{
    namespace fs = std::filesystem;
    const fs::path source = from.toStdString();
    const std::vector<fs::directory_entry> entries{fs::recursive_directory_iterator(source), {}};
    fs::create_directories(to.toStdString());
    for (const fs::directory_entry& entry : entries) {
        const fs::path copy = to.toStdString() / entry.path().lexically_relative(source);
        if (entry.is_directory()) {
            fs::create_directory(copy);
        } else {
            fs::copy_file(entry, copy);
            fs::permissions(copy, fs::perms::owner_write, fs::perm_options::add);
        }
    }
}

ProgramCopy::ProgramCopy(const QString& sourceDirectory, const QString& settings)
{
    copyFolder(sourceDirectory + "/reports", folder_.filePath("reports"));
    const QString conf = folder_.filePath("talvo.conf");
    QFile::copy(sourceDirectory + "/assets/talvo.conf", conf);
    QFile::setPermissions(conf, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile file(conf);
    if (!settings.isEmpty() && file.open(QIODevice::Append)) file.write(settings.toUtf8());
    createMissingTables(Directory{folder_.path()}, Home::ProgramDirectory);
}

void Screenshots::take(const QString& name)
{
    driver_.screenshot(folder_.filePath(QString("%1-%2.png").arg(++taken_).arg(name)));
}

bool reply(Driver& driver, const std::vector<Reply>& replies)
{
    for (bool answered = false;; answered = true) {
        const QString shown = driver.message();
        const auto known = std::ranges::find_if(replies, [&](const Reply& each) { return shown.contains(each.text); });
        if (known == replies.end()) return answered;
        driver.expectMessage(known->text, known->answer);
    }
}

void startDeclining(Driver& driver, const QString& menuEntry)
{
    // Where this workstation's client of a network file system answers from its cache, the program opens the books
    // for reading only and refuses every change of the run: it stops before it starts, in the words that say why.
    if (const std::optional<QString> refusal = cachingClientRefusal(driver.setup.dataDirectory)) throw Error(*refusal);
    driver.start();
    while (true) {
        // Of books on a network file system, the notice of what every client must be set to is taken, never the
        // refusal of a client that answers from its cache.
        reply(driver, {{"import settings from this installation?", Answer::No},
                       {"data directory name has spaces"},
                       {"running low on diskspace"},
                       {"A save that one workstation reports can be lost where the client of another"},
                       {"Auto backup is complete."}});
        if (driver.isMenuEnabled(menuEntry)) break;
        const bool offersReport = driver.screenText().contains("Would you like a report");
        driver.press(offersReport ? "Cancel" : "Make Backup");
    }
}

}  // namespace talvo
