// The client of the maker's remote data store: a program of its own that sends a data directory to the store as an
// archive, or fetches one and writes it into a data directory. We start it and follow its process.
#pragma once

#include <QDate>
#include <QProcess>

#include <memory>

namespace talvo {

/// "OilCo_2021-03-05.rbu" for the folder "C:/Clients/Oil Co/" on March 5, 2021: the folder's name without blanks.
QString dataStoreArchive(const QString& dataDirectory, const QDate& today);

class DataStoreRun {
public:
    /// Starts `program` in the program directory with the words of its protocol, each a word of its own and none
    /// quoted: no shell is involved.
    DataStoreRun(const QString& program, const QString& programDirectory, const QStringList& words);
    DataStoreRun(const DataStoreRun&) = delete;
    ~DataStoreRun();

    bool hasStarted() const { return started_; }
    bool isRunning() const;

private:
    std::unique_ptr<QProcess> process_;
    bool started_ = false;
};

/// The marker that a restore leaves in the program directory when it is complete.
inline constexpr char restoreMarker[] = "RestoreComplete.txt";

}  // namespace talvo
