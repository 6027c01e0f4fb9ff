// Checks an index against its table.
#pragma once

namespace talvo {

class Table;

/// Fails the test unless every tag has exactly the table's rows, by key and then in record order.
void expectTagsInOrder(const Table& table);

}  // namespace talvo
