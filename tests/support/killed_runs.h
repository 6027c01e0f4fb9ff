// Work that is killed at each change of a file in turn: a run in a process of its own on a fresh copy of the books,
// which dies in place of its first change, then of its second, and so on until one run lives to its end.
#pragma once

#include "support/child_checks.h"
#include "support/fatal_disk.h"
#include "support/test_books.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace talvo {

/// Runs `work` on a copy of the books in `books` as workstation 2, killed in place of change 0, 1, 2 ... After each
/// run `check` is given workstation 3 on what the run left, and the folder of that copy; `work` answers whether it
/// succeeded. Stops at the first fatal failure, which the caller sees as its own with ASSERT_NO_FATAL_FAILURE.
inline void killAtEachChange(const QString& books, const QString& program,
                             const std::function<bool(Workstation&)>& work,
                             const std::function<void(Workstation& next, const QString& copy)>& check)
{
    for (int moment = 0;; ++moment) {
        SCOPED_TRACE(moment);
        ASSERT_LT(moment, 2'000);
        const QTemporaryDir copy;
        for (const QFileInfo& file : QDir(books).entryInfoList(QDir::Files))
            QFile::copy(file.filePath(), copy.filePath(file.fileName()));
        const pid_t child = forkChecked();
        if (child == 0) {
            Workstation doomed(copy.path(), program, 2);
            const FatalDisk disk(moment);
            _exit(work(doomed) ? 0 : 1);
        }
        int status = -1;
        waitChecked(child, &status);

        Workstation next(copy.path(), program, 3);
        check(next, copy.path());
        if (testing::Test::HasFatalFailure() || status == 0) return;
        ASSERT_EQ(WEXITSTATUS(status), FatalDisk::killed);
    }
}

}  // namespace talvo
