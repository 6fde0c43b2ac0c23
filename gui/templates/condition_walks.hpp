// Walks over compiled condition bytecode that look for technology tests: the last technology a
// condition tests (an invention's life-rating line names it), and whether a condition tests a given
// technology (the inventions a technology leads to). Both read the words as the evaluator does and
// trust them: conditions are checked when they are compiled and when a file is loaded.
#pragma once
#include <cstdint>

#include "core/data_container_ids.hpp"

namespace ui {

// Where the last technology test's technology goes; the caller clears it before the walk.
struct last_technology_slot {
	dcon::technology_id* technology = nullptr;
};
// Walks the one condition element at `position` (a test, or a scope with all its members) and returns
// the position after it. Every technology test on the way overwrites the slot, so the last one in walk
// order (depth first, members in stored order) is left there.
uint16_t const* last_technology_in_trigger(uint16_t const* position, last_technology_slot const& out);

// The sought technology and the flag to raise when a test of it is found; the caller clears the flag.
struct technology_search_state {
	dcon::technology_id const* sought = nullptr;
	uint8_t* found = nullptr;
};
// Walks the one condition element at `position` and returns the position after it; a technology test
// of the sought technology under any comparison raises the flag. The walk never stops early.
uint16_t const* scan_trigger_for_technology(uint16_t const* position, technology_search_state const& search);

} // namespace ui
