// The yearly payroll tax tables that the program ships in its own directory, and their copy over the data
// directory's table.
#pragma once

class QString;

namespace talvo {

class DataSession;

/// "TAX2021.DBF"
QString shippedTaxTable(int year);

/// Replaces the data directory's payroll tax table by the shipped one of `year`, whole, and only while no other
/// workstation has it open; otherwise throws and leaves it as it was. False when the program lacks that year's table.
bool copyTaxTable(DataSession& session, int year);

}  // namespace talvo
