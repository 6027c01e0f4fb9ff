// A data directory as the earlier edition kept it, made up for the tests of the conversion: combined accounts,
// month/day/year text dates, numbers that may be left blank and the narrower columns of that edition.
#pragma once

#include <QString>
#include <map>

namespace talvo {

class EarlierBooks {
public:
    /// Makes every table that the conversion reads, empty, in `path`; the optional ones named in `without` are left
    /// out.
    explicit EarlierBooks(QString path,
                          const QStringList& without = {"TRAN_LTD", "ARINVREG", "TRANP", "APRTRAN", "LAND", "ACTION"});

    /// Makes one of the tables that the conversion can do without, the check layouts among them.
    void create(const QString& table);

    /// Appends a row; columns not named stay blank. Values are given as text: "01/31/2021", "500.00", "Y".
    void add(const QString& table, const std::map<QString, QString>& values, bool deleted = false);
    /// Writes `stored` over the bytes of a row's column, as damage would, padded with blanks to its width.
    void overwrite(const QString& table, int recno, const QString& column, const QByteArray& stored);

    const QString& path() const { return path_; }

private:
    QString path_;
};

/// One company's books at the end of June 2021, ready for July: the standard chart, a well and its chart, a working
/// owner who has not paid June's bill of 300.00, a royalty owner, an unpaid invoice of 300.00 and 5,000.00 in the bank.
void addJuneOfAnOperator(EarlierBooks& books);

}  // namespace talvo
