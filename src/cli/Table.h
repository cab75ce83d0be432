#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zelvo::cli {

// Columns on a terminal, measured by what they show: an East Asian wide character takes two
// columns, every other character one.
std::size_t DisplayWidth(const std::string& text);

// Prints rows as aligned columns, two blanks apart; the last column is not padded.
// `rightAligned[i]` right-aligns column i (numbers).
void PrintTable(std::ostream& os, const std::vector<std::vector<std::string>>& rows,
                const std::vector<bool>& rightAligned);

}  // namespace zelvo::cli
