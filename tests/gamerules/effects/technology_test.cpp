// The effects that give or take a technology or an invention, run as stored effects on the research
// rules' world: each acts only when the holding changes, so nothing is applied or removed twice.
#include <gtest/gtest.h>

#include <vector>

#include "gamerules/culture/research.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "script/effect/store.hpp"
#include "tests/gamerules/culture/research_world.hpp"

namespace effects_technology_test {

namespace {

using namespace research_test;
namespace ec = effect;
using words = std::vector<uint16_t>;

// Commits the words into the state's effect store first and executes what the commit returns, so a
// case passes through the stored form. The two slots after the primary stay empty (-1).
uint32_t run(sys::state& s, words const& w, int32_t primary) {
	return ec::execute(s, sys::commit_effect_data(s, w), primary, -1, -1, 0, 0);
}

TEST(technology_effects, give_once_and_take_only_what_is_held) {
	struct row {
		char const* what;
		uint16_t code;
		// Chooses the subject of the row: tech_full when true, inv_shared when false. It must
		// agree with the kind of code in the row, since the id word is taken from it.
		bool technology;
		bool held_before;
		int32_t primary;
		bool held_after;
		int32_t colonial_points_after; // tech_full gives 3, inv_shared 7 (saved value before: 0 or the one grant)
	};
	row const rows[] = {
		{"activate a technology", ec::activate_technology_technology, true, false, 0, true, 3},
		{"activate a held technology: nothing more", ec::activate_technology_technology, true, true, 0, true, 3},
		{"technology = yes", ec::variable_technology_name_yes, true, false, 0, true, 3},
		{"technology = yes, held", ec::variable_technology_name_yes, true, true, 0, true, 3},
		{"technology = no", ec::variable_technology_name_no, true, true, 0, false, 0},
		{"technology = no, not held", ec::variable_technology_name_no, true, false, 0, false, 0},
		{"activate an invention", ec::activate_technology_invention, false, false, 0, true, 7},
		{"activate a held invention: nothing more", ec::activate_technology_invention, false, true, 0, true, 7},
		{"invention = yes", ec::variable_invention_name_yes, false, false, 0, true, 7},
		{"invention = yes, held", ec::variable_invention_name_yes, false, true, 0, true, 7},
		{"invention = no", ec::variable_invention_name_no, false, true, 0, false, 0},
		{"invention = no, not held", ec::variable_invention_name_no, false, false, 0, false, 0},
		{"no nation in the slot", ec::activate_technology_technology, true, false, -1, false, 0},
	};
	for(auto const& r : rows) {
		SCOPED_TRACE(r.what);
		// A fresh world for each row, so the points counted below come from this row alone.
		world w;
		auto& c = w.con();
		auto& s = w.state();
		auto const n = nation(0);
		// The payload word is the id's raw value, not its row index.
		uint16_t const id = r.technology ? w.tech_full.value : w.inv_shared.value;
		// The holding is granted through the research rules rather than by setting its flag, so
		// that its points are there too: a held technology starts at 3, a held invention at 7.
		if(r.held_before) {
			if(r.technology)
				culture::apply_technology(s, n, w.tech_full);
			else
				culture::apply_invention(s, n, w.inv_shared);
		}
		EXPECT_EQ(run(s, {r.code, id}, r.primary), 0u);
		// Read from nation 0 even when the primary is -1, which shows that an empty slot does not
		// fall back on the first nation.
		bool const held = r.technology ? c.nation.active_technologies.get(n, w.tech_full)
			: c.nation.active_inventions.get(n, w.inv_shared);
		EXPECT_EQ(held, r.held_after);
		// The flag alone cannot show a repeated grant, but the sum can: a held technology applied
		// again would give 3 + 3 = 6 instead of 3.
		EXPECT_EQ(c.nation.permanent_colonial_points[n], r.colonial_points_after);
	}
}

} // namespace

} // namespace effects_technology_test
