/*
 * Keeps one fixed table of accounts as constant data and hands out a read-only view of it, so
 * nothing is built or copied at run time. A row has a number, a name and a type, and a row that
 * gives no type is a posting account by the default in ChartLine. Totals carry no range of their
 * own: what one sums follows from its place in the table and its level. The bookkeeper in
 * large.cpp walks this table to pick accounts for its invoices, and names others by number in its
 * own code.
 */
#include "tools/books/chart.h"

namespace talvo {
namespace {

// A total covers the accounts above it, back to the last total of its level or a higher one.
using accountType::heading;
// The lowest of the three levels, which closes one group. 13999 sums 10100 to 13100; 15999 goes
// back only as far as 13999 and so sums 15100 to 15900.
constexpr int total = accountType::groupTotal;
// Passes over plain totals and stops at a section or grand total. 24999 thus reaches back to 19999
// and takes both liability groups, 21000 to 24200, while 29998 stops at 24999 and takes equity
// alone.
constexpr int sectionTotal = total + 1;
// Stops only at another grand total. 19999 has none above it and takes the table from its start;
// 29999 goes back to 19999 and takes liabilities and equity, 21000 to 29700.
constexpr int grandTotal = total + 2;

// Rows must stay in rising order of number, and a new account must stand above the total that is
// to include it: put just below 13999, it would count in TOTAL PROPERTY instead. A heading or
// total written without its type would become a posting account. Numbers that large.cpp posts to
// directly, such as 76200 and 15900, have to remain here as posting accounts.
constexpr ChartLine lines[] = {
    {"10000", "CURRENT ASSETS", heading},
    {"10100", "Cash - Operating"},
    {"10200", "Cash - Revenue"},
    {"10300", "Cash - Payroll"},
    {"11300", "Accounts Receivable"},
    {"11400", "Oil & Gas Receivable"},
    {"12100", "Materials Inventory"},
    {"13100", "Prepaid Insurance"},
    {"13999", "TOTAL CURRENT ASSETS", total},

    {"15000", "PROPERTY AND EQUIPMENT", heading},
    {"15100", "Leasehold Costs"},
    {"15200", "Well Equipment"},
    {"15300", "Vehicles"},
    {"15400", "Office Equipment"},
    {"15800", "Accumulated Depletion"},
    {"15900", "Accumulated Depreciation"},
    {"15999", "TOTAL PROPERTY", total},
    {"19999", "TOTAL ASSETS", grandTotal},

    {"20000", "CURRENT LIABILITIES", heading},
    {"21000", "Accounts Payable"},
    {"21010", "Revenue in Suspense"},
    {"21011", "Minimum Checks Held"},
    {"21015", "Owner Prepayments"},
    {"21020", "Drilling Advances"},
    {"21040", "Federal Backup W/H"},
    {"21045", "State Tax W/H"},
    {"21046", "OK Non-Resident Tax W/H"},
    {"21047", "OK Pass-Through Tax W/H"},
    {"21048", "NM Non-Resident Tax W/H"},
    {"22100", "Employee FICA Payable"},
    {"22105", "Employee Medicare Payable"},
    {"22110", "Company FICA Payable"},
    {"22115", "Company Medicare Payable"},
    {"22120", "Federal Income Tax W/H"},
    {"22125", "FUTA Payable"},
    {"22126", "SUTA Payable"},
    {"22130", "Payroll Deduction 1"},
    {"22140", "Payroll Deduction 2"},
    {"22150", "Payroll Deduction 3"},
    {"22160", "Payroll Deduction 4"},
    {"22165", "Health Insurance W/H"},
    {"22170", "State Income Tax W/H"},
    {"22180", "Special Deduction 2"},
    {"23200", "Sales Tax Payable"},
    {"23300", "Freight Payable"},
    {"23314", "Employee Reimbursements"},
    {"23334", "Pre-Tax Deduction 1"},
    {"23344", "Pre-Tax Deduction 2"},
    {"23999", "TOTAL CURRENT LIABILITIES", total},

    {"24000", "LONG-TERM LIABILITIES", heading},
    {"24100", "Notes Payable"},
    {"24200", "Plugging Obligations"},
    {"24998", "TOTAL LONG-TERM", total},
    {"24999", "TOTAL LIABILITIES", sectionTotal},

    {"25000", "EQUITY", heading},
    {"25100", "Capital"},
    {"25200", "Distributions"},
    {"25300", "Retained Earnings"},
    {"29700", "Current Income"},
    {"29998", "TOTAL EQUITY", sectionTotal},
    {"29999", "TOTAL LIAB. AND EQUITY", grandTotal},

    {"30000", "REVENUE", heading},
    {"30100", "Oil Sales"},
    {"30200", "Gas Sales"},
    {"30300", "Plant Products"},
    {"39999", "TOTAL REVENUE", total},

    {"40000", "OTHER INCOME", heading},
    {"40100", "Operating Fees"},
    {"40200", "Interest Income"},
    {"40300", "Service Charges"},
    {"40900", "Miscellaneous Income"},
    {"44444", "Discounts Taken"},
    {"49999", "TOTAL OTHER INCOME", total},

    {"50000", "PRODUCTION TAXES", heading},
    {"50100", "Production Tax"},
    {"50200", "Gas Severance Tax"},
    {"50300", "Gathering & Marketing"},
    {"59999", "TOTAL PRODUCTION TAXES", total},

    {"71000", "LEASEHOLD COSTS", heading},
    {"71100", "Lease Bonus"},
    {"71200", "Delay Rentals"},
    {"71300", "Title & Legal"},
    {"71400", "Geological"},
    {"71500", "Surface Damages"},
    {"71600", "Permits & Surveys"},
    {"71999", "TOTAL LEASEHOLD COSTS", total},

    {"72000", "DRILLING AND COMPLETION", heading},
    {"72100", "Location & Roads"},
    {"72200", "Contract Drilling"},
    {"72300", "Mud & Chemicals"},
    {"72400", "Cementing"},
    {"72500", "Logging & Testing"},
    {"72600", "Perforating & Stimulation"},
    {"72999", "TOTAL DRILLING", total},

    {"73000", "WELL EQUIPMENT", heading},
    {"73100", "Casing & Tubing"},
    {"73200", "Wellhead"},
    {"73300", "Pumping Unit"},
    {"73400", "Rods & Pump"},
    {"73500", "Tanks & Separators"},
    {"73999", "TOTAL WELL EQUIPMENT", total},

    {"74000", "LEASE OPERATING", heading},
    {"74100", "Pumping"},
    {"74200", "Electricity & Fuel"},
    {"74300", "Chemicals"},
    {"74400", "Salt Water Disposal"},
    {"74500", "Repairs & Maintenance"},
    {"74600", "Supplies"},
    {"74700", "Well Insurance"},
    {"74800", "Ad Valorem Tax"},
    {"74900", "Operator's Overhead"},
    {"74999", "TOTAL LEASE OPERATING", total},

    {"75000", "WORKOVER AND PLUGGING", heading},
    {"75100", "Workover Rig"},
    {"75200", "Equipment Rental"},
    {"75300", "Plugging & Abandonment"},
    {"75999", "TOTAL WORKOVER", total},

    {"76000", "GENERAL EXPENSES", heading},
    {"76100", "Office Rent"},
    {"76110", "Office Supplies"},
    {"76120", "Telephone & Utilities"},
    {"76130", "Accounting & Legal"},
    {"76140", "General Insurance"},
    {"76150", "Vehicle Expense"},
    {"76160", "Bank Charges"},
    {"76170", "Interest Expense"},
    {"76200", "Depreciation"},
    {"76210", "Depletion"},
    {"76320", "JIB Billing Offset"},
    {"76330", "Revenue Distr. Offset"},
    {"76999", "TOTAL GENERAL EXPENSES", total},

    {"77000", "PAYROLL EXPENSES", heading},
    {"77100", "Salaries & Wages"},
    {"77200", "Company FICA"},
    {"77205", "Company Medicare"},
    {"77210", "FUTA"},
    {"77211", "SUTA"},
    {"77999", "TOTAL PAYROLL EXPENSES", total},
};

}  // namespace

std::span<const ChartLine> standardChart()
{
    // The span points into the array, which lives as long as the program, so callers may keep it.
    // Its length comes from the array, so a new row needs no count changed.
    return lines;
}

}  // namespace talvo
