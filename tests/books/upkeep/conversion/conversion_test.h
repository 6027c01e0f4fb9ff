// The books of the conversion's tests: an earlier edition's folder to convert, and the converted one to read.
#pragma once

#include "books/upkeep/conversion/conversion.h"
#include "support/earlier_edition.h"
#include "support/test_books.h"
#include "xbase/tables/directory.h"

#include <QCryptographicHash>
#include <QDir>

namespace talvo {

class ConversionTest : public BooksTest {
protected:
    ConversionTest() : earlier(programPath() + "/Earlier") { workplace.today = QDate(2021, 5, 14); }

    QString target() const { return programPath() + "/Converted"; }

    /// Each file of the folder with a digest of its bytes.
    static std::map<QString, QByteArray> contentsOf(const QString& folder)
    {
        std::map<QString, QByteArray> contents;
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
            QFile opened(file.filePath());
            opened.open(QIODevice::ReadOnly);
            contents[file.fileName()] = QCryptographicHash::hash(opened.readAll(), QCryptographicHash::Sha1);
        }
        return contents;
    }

    std::vector<Record> rowsOf(const QString& table, const std::function<bool(const Record&)>& keep = {})
    {
        std::vector<Record> rows;
        Directory(target()).open(table).scan([&](const Record& row) {
            if (!keep || keep(row)) rows.push_back(row);
        });
        return rows;
    }

    /// `stateTax` answers whether the owners' state withholding was Oklahoma non-resident tax.
    bool convert(Answer stateTax = Answer::No)
    {
        dialogs.willAnswer({stateTax});
        Conversion conversion(session);
        const bool done = conversion.run(earlier.path(), target());
        failure = conversion.failure();
        if (!done) failure += "\n" + dialogs.takeShown().join("\n");
        return done;
    }

    /// One company's invoice of a vendor: the expense line and its payable.
    void addPostedInvoice(const QString& company, const QString& number, const QString& amount)
    {
        earlier.add("TRAN", {{"glnum", "71000" + company},
                             {"reference", "V100"},
                             {"typ", "V"},
                             {"docnum", number},
                             {"trandt", "04/15/2021"},
                             {"doctype", "0"},
                             {"cd", "D"},
                             {"gltranamt", amount}});
        earlier.add("TRAN", {{"glnum", "21000" + company},
                             {"reference", "V100"},
                             {"typ", "V"},
                             {"docnum", number},
                             {"trandt", "04/15/2021"},
                             {"doctype", "0"},
                             {"cd", "C"},
                             {"gltranamt", amount}});
    }

    EarlierBooks earlier;
    QString failure;
};

}  // namespace talvo
