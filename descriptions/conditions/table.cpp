// The table of describers by condition code, made once from the leaf tables and the scope describers.
#include <array>

#include "descriptions/conditions/frame.hpp"
#include "descriptions/conditions/leaves.hpp"
#include "descriptions/conditions/scopes.hpp"
#include "platform/assertion.hpp"

namespace ui {

namespace {

// `codes::none` and `codes::spare_always_true`, and every code whose describer is not written yet.
void describe_nothing(uint16_t const*, sys::state&, text::layout_base&, int32_t, int32_t, int32_t, int32_t, bool) {
}

// Both arrays are indexed by the condition code itself; the + 1 makes last_scope_code a valid
// index. `described` is kept apart because `functions` is filled with describe_nothing, so a null
// test could not tell a missing describer.
struct built_table {
	std::array<trigger_describer, trigger::last_scope_code + 1> functions{};
	std::array<bool, trigger::last_scope_code + 1> described{};
};

built_table build() {
	built_table t;
	t.functions.fill(describe_nothing);
	// These two write nothing on purpose, so they count as described, and a leaf row covering
	// either would trip the assertion below.
	t.described[trigger::codes::none] = true;
	t.described[trigger::codes::spare_always_true] = true;
	auto add = [&](std::span<conditions::leaf_row const> rows) {
		for(auto const& r : rows) {
			// `last` is inclusive: a row from 5 to 7 sets 5, 6 and 7.
			for(uint32_t c = r.first; c <= r.last; ++c) {
				ENGINE_ASSERT(!t.described[c], "two leaf rows describe one condition code");
				t.functions[c] = r.describer;
				t.described[c] = true;
			}
		}
	};
	add(conditions::status_leaves());
	add(conditions::culture_leaves());
	add(conditions::nation_leaves());
	add(conditions::politics_leaves());
	for(uint16_t c = trigger::first_scope_code; c <= trigger::last_scope_code; ++c) {
		// A null describer leaves describe_nothing in place and the flag false.
		if(auto const d = conditions::scope_describer(c)) {
			t.functions[c] = d;
			t.described[c] = true;
		}
	}
	return t;
}

built_table const& table() {
	// Built on the first call, so a caller that runs during static initialization still gets a
	// filled table.
	static built_table const t = build();
	return t;
}

} // namespace

std::array<trigger_describer, trigger::last_scope_code + 1> const trigger_description_functions = table().functions;

bool condition_code_described(uint16_t code) noexcept {
	// The range test must stay first: it keeps a larger code from indexing past the array.
	return code <= trigger::last_scope_code && table().described[code];
}

} // namespace ui
