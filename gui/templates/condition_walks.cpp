// Walks over compiled condition bytecode that look for the technologies a condition tests.
#include "gui/templates/condition_walks.hpp"

#include "platform/assertion.hpp"
#include "script/trigger/codes.hpp"

namespace ui {

namespace {

// Visits every leaf of the element at p with `leaf(code, p)` and returns the position after it.
template<typename F>
uint16_t const* walk(uint16_t const* p, F const& leaf) {
	uint16_t const code = p[0] & trigger::code_mask;
	leaf(code, p);
	if(code < trigger::first_scope_code)
		return p + 1 + trigger::data_sizes[code];
	uint16_t const* const end = p + 1 + p[1];
	uint16_t const* member = p + (trigger::scope_has_parameter(p[0]) ? 3 : 2);
	while(member < end)
		member = walk(member, leaf);
	ENGINE_ASSERT(member == end, "a scope's members end where its size says");
	return end;
}

constexpr uint16_t technology_test = trigger::codes::invention_technology_nation;

} // namespace

uint16_t const* last_technology_in_trigger(uint16_t const* position, last_technology_slot const& out) {
	return walk(position, [&](uint16_t code, uint16_t const* p) {
		if(code == technology_test)
			*out.technology = dcon::technology_id::from_value(p[1]);
	});
}

uint16_t const* scan_trigger_for_technology(uint16_t const* position, technology_search_state const& search) {
	return walk(position, [&](uint16_t code, uint16_t const* p) {
		if(code == technology_test && p[1] == search.sought->value)
			*search.found = 1;
	});
}

} // namespace ui
