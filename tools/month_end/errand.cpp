#include "tools/month_end/errand.h"

#include "catalogue/catalogue.h"
#include "xbase/directory.h"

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

ProgramCopy::ProgramCopy()
{
    copyFolder(TALVO_SOURCE_DIR "/reports", folder_.filePath("reports"));
    QFile::copy(TALVO_SOURCE_DIR "/assets/talvo.conf", folder_.filePath("talvo.conf"));
    createMissingTables(Directory{folder_.path()}, Home::ProgramDirectory);
}

void Errand::open(const QString& menu)
{
    using enum Answer;
    driver_.start();
    while (true) {
        reply({{"import settings from this installation?", No},
               {"data directory name has spaces"},
               {"running low on diskspace"},
               {"Auto backup is complete."}});
        if (driver_.isMenuEnabled(menu)) break;
        const bool offersReport = driver_.screenText().contains("Would you like a report");
        driver_.press(offersReport ? "Cancel" : "Make Backup");
    }
}

bool Errand::reply(const std::vector<Reply>& replies)
{
    for (bool answered = false;; answered = true) {
        const QString shown = driver_.message();
        const auto known = std::ranges::find_if(replies, [&](const Reply& each) { return shown.contains(each.text); });
        if (known == replies.end()) return answered;
        driver_.expectMessage(known->text, known->answer);
    }
}

void Errand::shot(const QString& name)
{
    driver_.screenshot(out_.filePath(QString("%1-%2.png").arg(++shots_).arg(name)));
}

}  // namespace talvo
