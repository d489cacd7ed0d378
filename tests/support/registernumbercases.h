#pragma once
// The register's numbers a record window is fed with, and what a field of each display form shows of
// them under the Icelandic settings: the decimal comma, an unreadable number empty (and logged).
#include <QString>
#include <string>

namespace registernumbers {

enum Form {
    Free,         // as many decimals as the number has
    NoZero,       // "######.#", "#.####": no zero before the comma, nothing for 0
    Whole,        // "#######"
    Currency,     // "#,##0.00"
    Cell1,        // a grid's number cell with one decimal
    Cell2,        // a grid's number cell with two decimals
    OneDecimalIn, // "######.#" put into a field of free decimals
    Cell3,        // a grid's number cell with at least three decimals
    kForms
};

struct Case {
    const char* register_;   // as the reply carries it
    bool unreadable;
    const char* shown[kForms];
};

inline constexpr Case kCases[] = {
    {"182.4", false, {"182,4", "182,4", "182", "182,40", "182,4", "182,40", "182,4", "182,400"}},
    {"84.5", false, {"84,5", "84,5", "85", "84,50", "84,5", "84,50", "84,5", "84,500"}},
    {"2.6", false, {"2,6", "2,6", "3", "2,60", "2,6", "2,60", "2,6", "2,600"}},
    {"0.5", false, {"0,5", ",5", "1", "0,50", "0,5", "0,50", "0,5", "0,500"}},
    {"1234.5", false, {"1234,5", "1234,5", "1235", "1.234,50", "1234,5", "1234,50", "1234,5", "1234,500"}},
    {"0", false, {"0", "", "", "0,00", "0,0", "0,00", "", "0,000"}},
    {"1.234.5", true, {"", "", "", "", "", "", "", ""}},
};

inline std::string reg(const Case& c) { return c.register_; }
inline QString shown(const Case& c, Form f) { return QString::fromUtf8(c.shown[f]); }

}  // namespace registernumbers
