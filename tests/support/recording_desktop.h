// Takes the desktop's place while it lives: notes what would have been opened, and opens nothing.
#pragma once

#include "outside/desktop.h"

#include <QHash>

namespace talvo {

class RecordingDesktop : public Desktop {
public:
    RecordingDesktop() { replaceDesktop(this); }
    RecordingDesktop(const RecordingDesktop&) = delete;
    ~RecordingDesktop() override { replaceDesktop(nullptr); }

    Launch openFile(const QString& path) override { return start(path, {}); }
    Launch openPage(const QString& address) override { return start(address, {}); }
    Launch start(const QString& program, const QStringList& arguments) override
    {
        if (failures.contains(program)) return failures[program];
        opened << (QStringList{program} + arguments).join('|');
        return Launch::Started;
    }

    QStringList opened;               ///< Files, addresses, and programs with "|" before each argument.
    QHash<QString, Launch> failures;  ///< What cannot be opened, and why.
};

}  // namespace talvo
