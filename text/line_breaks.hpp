// The line-break rules' generation, internal to the text library: the number of times the current
// locale's rules were set, so that a break iterator made from earlier rules is made again.
#pragma once
#include <cstdint>

namespace text {

[[nodiscard]] uint64_t line_break_rules_generation() noexcept;
void line_break_rules_changed() noexcept;

} // namespace text
