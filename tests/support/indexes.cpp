/*
 * Checks the order that each tag of an index gives by building it anew from a scan of the rows and
 * comparing record numbers.
 */
#include "support/indexes.h"

#include "xbase/tables/directory.h"

#include <gtest/gtest.h>

namespace talvo {

void expectTagsInOrder(const Table& table)
{
    const ReadLock lock(table.directory());
    for (const Tag& tag : table.tags()) {
        std::vector<std::pair<std::string, int>> entries;
        table.scan(
            [&](const Record& row) { entries.emplace_back(table.keyOf(tag.name, row).toStdString(), row.recno()); });
        // Pairs sort by key, then number: rows 5 and 2 under one key become 2, 5.
        std::ranges::sort(entries);
        std::vector<int> expected;
        for (const auto& [key, recno] : entries) expected.push_back(recno);
        EXPECT_EQ(table.recnos(tag.name, {}, {}), expected) << tag.name.toStdString();
    }
}

}  // namespace talvo
