// The prestige line shows the whole part of the change that executing the effect makes, at
// fractional prestige values where a float round trip would lose a unit.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "parsing/definitions/modifier_keys.hpp"
#include "tests/descriptions/effects/effect_world.hpp"

namespace descriptions_prestige_preview_test {

namespace {

using namespace effect_world_support;
namespace ec = effect;

class prestige_preview : public effect_world {
protected:
	// Sets prestige and the prestige modifier of nation 0 in both worlds.
	void set_nation(float prestige, float modifier) {
		for(auto* ws : {state.get(), run_ws.get()}) {
			auto const n0 = dcon::nation_id::from_index(0);
			ws->container.nation.prestige[n0] = prestige;
			ws->container.nation.modifier_values.values(uint32_t(sys::national_mod_offsets::prestige))[n0.value] = modifier;
		}
	}
	std::vector<std::string> line_of(words const& w) {
		test_support::layout_lines out(*state, l, params(), true);
		uint8_t chain = 0;
		EXPECT_EQ(ui::effect_description_functions[w[0]](*state, w.data(), out, 0, -1, -1, 1, 2, 0, chain), 0u);
		return out.lines;
	}
};

words prestige(float v) {
	uint32_t const bits = std::bit_cast<uint32_t>(v);
	return {ec::prestige, uint16_t(bits & 0xFFFF), uint16_t(bits >> 16)};
}

// The line for a whole change of n: "+" and green when not negative, red otherwise.
std::string shown(int64_t n) {
	return n >= 0 ? "0|Prestige {green}+" + std::to_string(n) : "0|Prestige {red}" + std::to_string(n);
}

TEST_F(prestige_preview, the_line_shows_the_whole_change_execution_makes) {
	// Worked out by hand: a gain is g * (1 + modifier); a loss is at most the prestige held.
	struct row {
		float prestige;
		float modifier;
		float gain;
		double change;  // the change, unless the loss takes all the prestige held
		bool takes_all; // the change is minus the prestige held
		int64_t shown;
	};
	std::vector<row> rows = {
		{1.3f, 0.5f, 10.0f, 15.0, false, 15}, // 1.3 + 15 - 1.3 in float is 14.999999
		{20.0f, 0.5f, 10.0f, 15.0, false, 15},
		{7.7f, 0.25f, 3.0f, 3.75, false, 3},
		{20.0f, 0.0f, -30.0f, 0.0, true, -20},
		{5.5f, 0.0f, -10.0f, 0.0, true, -5},
		{0.3f, 0.0f, -0.5f, 0.0, true, 0}, // -0.3 shows as +0
		{0.7f, 0.0f, -0.5f, -0.5, false, 0},
		{3.2f, -1.5f, 10.0f, 0.0, true, -3}, // a modifier below -1 turns the gain into a loss of 5
		{0.0f, 0.0f, -4.0f, 0.0, true, 0},
	};
	// Gains of 1, and of 10 with a modifier of 0.5, at every tenth of a point of prestige from 0 to 40.
	for(int32_t k = 0; k <= 400; ++k) {
		rows.push_back({float(k) / 10.0f, 0.0f, 1.0f, 1.0, false, 1});
		rows.push_back({float(k) / 10.0f, 0.5f, 10.0f, 15.0, false, 15});
	}
	int32_t float_difference_reads_less = 0;
	for(auto const& r : rows) {
		set_nation(r.prestige, r.modifier);
		auto const w = prestige(r.gain);
		EXPECT_EQ(line_of(w), std::vector<std::string>{shown(r.shown)})
			<< "prestige " << r.prestige << ", modifier " << r.modifier << ", gain " << r.gain;

		// Execution makes that change, up to the rounding of the float sum it stores.
		auto const key = store(w);
		EXPECT_EQ(ec::execute(*run_ws, key, 0, -1, -1, 0, 0), 0u);
		float const after = run_ws->container.nation.prestige[dcon::nation_id::from_index(0)];
		double const change = r.takes_all ? -double(r.prestige) : r.change;
		double const half_ulp = 0.5 * double(std::nextafter(after, 1e30f) - after);
		EXPECT_LE(std::fabs((double(after) - double(r.prestige)) - change), half_ulp)
			<< "prestige " << r.prestige << ", modifier " << r.modifier << ", gain " << r.gain;
		if(int64_t(after - r.prestige) != r.shown)
			++float_difference_reads_less;
	}
	// Rows where the difference of the two stored floats, cut to a whole number, reads one less.
	EXPECT_GT(float_difference_reads_less, 0);
}

} // namespace

} // namespace descriptions_prestige_preview_test
