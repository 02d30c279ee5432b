// Which row of a table of cases a loop is at, for SCOPED_TRACE: "case 3 of 7" (from 0).
#pragma once

#include <iterator>
#include <string>

namespace vantor::testsupport {

template <typename Table, typename Case>
std::string CaseOf(const Table& table, const Case& row) {
  return "case " + std::to_string(&row - &*std::begin(table)) + " of " +
         std::to_string(std::size(table));
}

}  // namespace vantor::testsupport
