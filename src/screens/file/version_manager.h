// Asks the maker's server for a newer release, and fetches its patch. The program never runs the patch.
#pragma once

#include <QString>

namespace talvo {

struct Workplace;

class VersionManager {
public:
    /// The one row of WWWDATA.
    struct WwwData {
        QString cVersionInfoPath;
        QString cVersionInfoFileName;
        QString cConnectTest;

        bool operator==(const WwwData&) const = default;
    };

    explicit VersionManager(Workplace& workplace) : workplace_(workplace) {}

    /// Tells the user how it went.
    void checkForUpdates();

    /// The first call writes the installation's defaults.
    WwwData getWwwData() const;
    void saveWwwData(const WwwData& settings) const;

    /// For the separate launcher, which looks for a marker file.
    bool get_AutoCheck() const;
    void set_AutoCheck(bool check) const;

private:
    void downloadUpdate(const QString& address, qint64 size) const;

    Workplace& workplace_;
};

}  // namespace talvo
