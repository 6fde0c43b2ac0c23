// The map modes: the colour operations, the layer layout, choosing a mode without a renderer, the
// colour rules on the fixture world (with the selection, the local player and damaged values they
// meet), and the migration mode's sums after a second load on the same day.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/colors.hpp"
#include "core/interface/interface_records.hpp"
#include "core/make_state.hpp"
#include "core/settings/user_settings.hpp"
#include "core/state.hpp"
#include "engine/startup.hpp"
#include "gamerules/provinces/province_support.hpp"
#include "mapview/map_modes/map_modes.hpp"
#include "mapview/map_modes/mode_colors.hpp"
#include "mapview/province_colors.hpp"
#include "queries/demographics.hpp"
#include "queries/nation_queries.hpp"
#include "serialization/game_files.hpp"
#include "tests/support/temp_dir.hpp"

namespace map_modes_test {

namespace {

// #RRGGBB to the packed form.
constexpr uint32_t hex(uint32_t rrggbb) {
	return ((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) | ((rrggbb & 0xFF) << 16);
}
constexpr float nan_value = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

dcon::province_id prov(uint16_t v) {
	return dcon::province_id{v};
}

TEST(map_mode_colors, blends_hold_t_in_range_and_give_zero_for_non_numbers) {
	struct row {
		float t;
		uint32_t a, b, want;
	};
	row const rows[] = {
		{0.5f, hex(0xFF0000), hex(0x0000FF), hex(0x7F007F)},
		{1.0f, hex(0x123456), hex(0xABCDEF), hex(0x123456)},
		{0.0f, hex(0x123456), hex(0xABCDEF), hex(0xABCDEF)},
		{0.5f, hex(0xD20000), hex(0x006400), hex(0x693200)},
		// Beyond [0, 1] the ends are kept: a channel never spills into its neighbour.
		{3.0f, hex(0xFAFA05), hex(0x404040), hex(0xFAFA05)},
		{-3.0f, hex(0xFAFA05), hex(0x404040), hex(0x404040)},
		{nan_value, hex(0xFFFFFF), hex(0xFFFFFF), 0u},
		{infinity, hex(0xFFFFFF), hex(0xFFFFFF), 0u},
		{-infinity, hex(0xFFFFFF), hex(0xFFFFFF), 0u},
	};
	for(auto const& r : rows)
		EXPECT_EQ(map::lerp_packed_color(r.t, r.a, r.b), r.want) << r.t;
	EXPECT_EQ(map::lerp_packed_color(1.0f, 0xFF123456u, 0u), 0x123456u); // the fourth byte is 0
	EXPECT_EQ(map::contrast_grey(hex(0x808080)), hex(0xDDDDDD));
	EXPECT_EQ(map::contrast_grey(hex(0x909090)), hex(0x222222));
	EXPECT_EQ(map::contrast_grey(hex(0x8C8C8C)), hex(0xDDDDDD)); // 420 is still dark
}

// Unowned land provinces are white in the political mode; what lies past the provinces stays 0.
TEST(map_mode_colors, layers_are_a_whole_number_of_rows_wider_than_the_provinces) {
	for(uint32_t const count : {255u, 256u}) {
		auto state = sys::make_state();
		ASSERT_TRUE(state->container.province_resize(count));
		std::vector<uint32_t> colors;
		ASSERT_TRUE(map::fill_province_colors(*state, 2, colors));
		uint32_t const w = count == 255 ? 256 : 512;
		ASSERT_EQ(colors.size(), 2u * w) << count;
		EXPECT_EQ(colors[0], 0u);
		EXPECT_EQ(colors[w], 0u);
		for(uint32_t p = 1; p <= count; ++p) {
			EXPECT_EQ(colors[p], 0xFFFFFFu) << p;
			EXPECT_EQ(colors[w + p], 0xFFFFFFu) << p;
		}
		for(uint32_t p = count + 1; p < w; ++p) {
			EXPECT_EQ(colors[p], 0u) << p;
			EXPECT_EQ(colors[w + p], 0u) << p;
		}
	}
}

std::vector<uint8_t> legend_calls;
void record_legend(sys::state&, uint8_t mode) {
	legend_calls.push_back(mode);
}

TEST(set_map_mode, without_a_renderer_stores_the_mode_and_modes_out_of_range_change_nothing) {
	auto state = sys::make_state();
	auto& s = *state;
	ASSERT_TRUE(s.container.province_resize(3));
	s.map_view.open_legends = record_legend;
	legend_calls.clear();
	ASSERT_EQ(s.map_view.map_data.province_color_texture, 0u);

	map::set_map_mode(s, map::mode::political);
	EXPECT_EQ(s.map_view.active_map_mode, map::mode::political);
	map::set_map_mode(s, 46);
	EXPECT_EQ(s.map_view.active_map_mode, map::mode::political);
	map::set_map_mode(s, 0);
	EXPECT_EQ(s.map_view.active_map_mode, map::mode::political);
	map::set_map_mode(s, map::mode::terrain);
	EXPECT_EQ(s.map_view.active_map_mode, map::mode::terrain);
	map::set_map_mode(s, map::mode::state_select);
	EXPECT_EQ(s.map_view.active_map_mode, map::mode::state_select);
	// The legends hear of every choice, the refused ones included (they hide everything then).
	EXPECT_EQ(legend_calls, (std::vector<uint8_t>{2, 46, 0, 1, 45}));

	std::vector<uint32_t> colors{7u};
	for(uint8_t const m : {0, 1, 46, 255})
		EXPECT_FALSE(map::fill_province_colors(s, m, colors)) << int(m);
	EXPECT_EQ(colors, std::vector<uint32_t>{7u});
}

// ---- the fixture world ------------------------------------------------------------------------

// mini_world's first bookmark: land provinces 1-6 and seas 7, 8; province 1 and 2 of nation 2,
// 3 of nation 1 (a subject of nation 3), 4 of nation 3, 5 of nation 4, 6 unowned.
std::unique_ptr<sys::state> build_fixture_world() {
	auto const cwd = std::filesystem::current_path();
	std::filesystem::current_path(test_support::data_path("mini_world"));
	auto s = sys::make_state();
	EXPECT_TRUE(s->file_roots.roots_from_text(engine::build_mod_path({})));
	parsers::error_handler err;
	engine::build_one_bookmark(*s, parsers::bookmark_definition{{1836, 1, 1}, "BM_FIRST_THAW"}, err);
	std::filesystem::current_path(cwd);
	EXPECT_FALSE(err.fatal) << err.errors();
	return s;
}

// Hue in degrees, saturation and value of a packed colour.
struct hsv {
	double h = 0.0;
	double s = 0.0;
	double v = 0.0;
};
hsv hsv_of(uint32_t packed) {
	double const r = double(packed & 0xFF) / 255.0;
	double const g = double((packed >> 8) & 0xFF) / 255.0;
	double const b = double((packed >> 16) & 0xFF) / 255.0;
	double const v = std::max({ r, g, b });
	double const d = v - std::min({ r, g, b });
	hsv out{ 0.0, v > 0.0 ? d / v : 0.0, v };
	if(d > 0.0) {
		if(v == r)
			out.h = 60.0 * std::fmod((g - b) / d + 6.0, 6.0);
		else if(v == g)
			out.h = 60.0 * ((b - r) / d + 2.0);
		else
			out.h = 60.0 * ((r - g) / d + 4.0);
	}
	return out;
}

class fixture_modes : public ::testing::Test {
protected:
	void SetUp() override {
		auto& c = s.container;
		ASSERT_EQ(c.province_size(), 8u);
		ASSERT_EQ(s.province_definitions.first_sea_province, prov(7));
		ASSERT_EQ(owner(1), owner(2));
		ASSERT_TRUE(owner(1) && owner(3) && owner(4) && owner(5) && !owner(6));
		ASSERT_EQ(c.overlord.ruler[owner(3)], owner(4));
	}
	dcon::nation_id owner(uint16_t p) const {
		return s.container.province_ownership.nation[prov(p)];
	}
	// The colours of the mode: primary and secondary of each province, by id value.
	struct result {
		std::vector<uint32_t> all;
		uint32_t w = 0;
		uint32_t primary(uint16_t p) const { return all[p]; }
		uint32_t secondary(uint16_t p) const { return all[w + p]; }
	};
	result fill(uint8_t mode) {
		result r;
		EXPECT_TRUE(map::fill_province_colors(s, mode, r.all));
		r.w = map::province_colors::layer_width(s.container.province_size());
		return r;
	}
	float& demographic(uint16_t p, int32_t row) {
		return s.container.province.demographics.get(prov(p), demographics::key(row));
	}

	std::unique_ptr<sys::state> owner_state = build_fixture_world();
	sys::state& s = *owner_state;
};

TEST_F(fixture_modes, political_follows_the_vassal_setting_and_seas_show_their_coasts) {
	auto const& c = s.container;
	s.user_settings.vassal_color = 1;
	auto r = fill(2);
	EXPECT_EQ(r.primary(1), c.nation.color[owner(1)]);
	EXPECT_EQ(r.secondary(1), c.nation.color[owner(1)]); // its own controller
	EXPECT_EQ(r.primary(3), c.nation.color[owner(4)]);   // the subject wears its ruler's colour
	EXPECT_EQ(r.primary(6), 0xFFFFFFu);
	EXPECT_EQ(r.secondary(6), 0xFFFFFFu);
	// Sea 8 touches the coasts of provinces 3 and 5: the larger rank number first, both opaque.
	auto const a = owner(3);
	auto const b = owner(5);
	ASSERT_GT(c.nation.rank[a], c.nation.rank[b]);
	EXPECT_EQ(r.primary(8), c.nation.color[owner(4)] | 0xFF000000u);
	EXPECT_EQ(r.secondary(8), c.nation.color[b] | 0xFF000000u);
	EXPECT_EQ(r.primary(7), 0u); // no coast with a controller
	EXPECT_EQ(r.secondary(7), 0u);

	s.user_settings.vassal_color = 2;
	EXPECT_EQ(fill(2).primary(3), c.nation.color[a]);

	// Inherited with variation: the ruler's colour moved by at most 15.5 degrees of hue and 0.1 of
	// saturation and value, the same on every call.
	s.user_settings.vassal_color = 0;
	uint32_t const varied = fill(2).primary(3);
	EXPECT_EQ(varied, fill(2).primary(3));
	EXPECT_EQ(varied, map::color_with_jitter(s, c.nation.color[owner(4)], a));
	// Over many nations and colours of clear hue the moves stay within their bounds (plus what
	// rounding to bytes costs) and reach near them.
	double widest_hue = 0.0;
	double widest_saturation = 0.0;
	double widest_value = 0.0;
	for(uint32_t const base : { 0x3080E0u, 0x20C040u, 0xC02090u }) {
		hsv const from = hsv_of(base);
		for(uint16_t n = 0; n < 64; ++n) {
			hsv const to = hsv_of(map::color_with_jitter(s, base, dcon::nation_id(n)));
			double hue = std::fabs(to.h - from.h);
			hue = std::min(hue, 360.0 - hue);
			EXPECT_LE(hue, 15.5 + 2.0) << std::hex << base << std::dec << " nation " << n;
			EXPECT_LE(std::fabs(to.s - from.s), 0.1 + 0.02) << std::hex << base << std::dec << " nation " << n;
			EXPECT_LE(std::fabs(to.v - from.v), 0.1 + 0.02) << std::hex << base << std::dec << " nation " << n;
			widest_hue = std::max(widest_hue, hue);
			widest_saturation = std::max(widest_saturation, std::fabs(to.s - from.s));
			widest_value = std::max(widest_value, std::fabs(to.v - from.v));
		}
	}
	EXPECT_GT(widest_hue, 12.0);
	EXPECT_GT(widest_saturation, 0.07);
	EXPECT_GT(widest_value, 0.07);

	// Without seas every province is land: sea 8 is unowned land then.
	s.province_definitions.first_sea_province = dcon::province_id{};
	EXPECT_EQ(fill(2).primary(8), 0xFFFFFFu);
}

TEST_F(fixture_modes, region_crime_and_state_selection_use_the_id_colours) {
	auto& c = s.container;
	auto r = fill(5);
	EXPECT_EQ(r.primary(1), 0x6CEAE9E8u); // state definition 1
	EXPECT_EQ(r.primary(8), 0x29759911u); // no state definition: id 0
	EXPECT_EQ(r.secondary(1), r.primary(1));

	ASSERT_EQ(s.culture_definitions.crimes.size(), 2u);
	c.province.crime[prov(1)] = dcon::crime_id{2};
	c.province.crime[prov(2)] = dcon::crime_id{200}; // past the crimes: none
	c.province.crime[prov(3)] = dcon::crime_id{1};
	r = fill(41);
	EXPECT_EQ(r.primary(1), ui::id_color(uint8_t(2)));
	EXPECT_EQ(r.secondary(1), ui::id_color(uint8_t(2)));
	EXPECT_EQ(r.primary(2), 0u);
	EXPECT_EQ(r.primary(3), 0x6CEAE9E8u);
	s.map_view.selected_province = prov(3);
	r = fill(41);
	EXPECT_EQ(r.primary(1), 0u);
	EXPECT_EQ(r.primary(3), 0x6CEAE9E8u);
	s.map_view.selected_province = prov(2); // its crime is none: every crime shows
	EXPECT_EQ(fill(41).primary(1), ui::id_color(uint8_t(2)));

	s.map_view.selected_province = dcon::province_id{};
	EXPECT_EQ(fill(45).all, std::vector<uint32_t>(fill(45).all.size(), 0u)); // no request
	s.state_selection_pending = 1;
	s.state_selection_states = {dcon::state_definition_id{1}, dcon::state_definition_id{999}};
	r = fill(45);
	EXPECT_EQ(r.primary(2), 0x6CEAE9E8u);
	EXPECT_EQ(r.secondary(2), ~0x6CEAE9E8u);
	EXPECT_EQ(r.primary(3), 0u);
}

TEST_F(fixture_modes, rank_shades_stay_finite_when_the_colonial_rank_equals_the_great_powers) {
	auto& c = s.container;
	auto const first = s.nations_by_rank[0];
	ASSERT_EQ(first, owner(1));
	ASSERT_EQ(nations::get_status(s, first), nations::status::great_power);
	float const d = 1.0f - 0.7f / float(nations::great_nations_count(s));
	auto r = fill(17);
	EXPECT_EQ(r.primary(1), sys::pack_color(int32_t(48 * d), int32_t(242 * d), int32_t(51 * d)));
	EXPECT_EQ(r.primary(6), 0xFFFFFFu);

	// A nation ranked at the colonial rank that is no great power, with the colonial rank equal to
	// the great power count: the secondary powers' divisor counts as 1.
	auto const third = s.nations_by_rank[2];
	s.defines.colonial_rank = float(nations::great_nations_count(s));
	ASSERT_EQ(c.nation.rank[third], nations::great_nations_count(s));
	c.nation.is_great_power.set(third, false);
	ASSERT_EQ(nations::get_status(s, third), nations::status::secondary_power);
	r = fill(17);
	int32_t shown = 0;
	for(uint16_t p = 1; p <= 6; ++p) {
		if(owner(p) == third) {
			EXPECT_EQ(r.primary(p), sys::pack_color(36, 47, 255)) << p;
			++shown;
		}
	}
	EXPECT_GT(shown, 0);
}

TEST_F(fixture_modes, civilisation_progress_beyond_its_range_keeps_the_end_colours) {
	auto& values = s.container.nation.modifier_values;
	auto const key = dcon::national_modifier_value_key(uint8_t(sys::national_mod_offsets::civilization_progress_modifier));
	auto const n = owner(3);
	ASSERT_FALSE(s.container.nation.is_civilized.get(n));
	values.get(n, key) = 1.0f;
	EXPECT_EQ(fill(19).primary(3), hex(0xFAFA05));
	values.get(n, key) = 3.0f; // x (2 - x) = -3
	EXPECT_EQ(fill(19).primary(3), hex(0x404040));
	values.get(n, key) = nan_value;
	EXPECT_EQ(fill(19).primary(3), 0u);
	s.container.province.is_colonial.set(prov(3), true);
	EXPECT_EQ(fill(19).secondary(3), hex(0x3535FA));
	EXPECT_EQ(fill(19).primary(6), hex(0xFA0505));
}

TEST_F(fixture_modes, culture_shows_the_largest_group_or_the_share_of_the_selected_one) {
	auto const& c = s.container;
	auto r = fill(13);
	auto const dominant = c.province.dominant_culture[prov(1)];
	EXPECT_EQ(r.primary(1), c.culture.color[dominant]);
	EXPECT_EQ(r.primary(7), 0u); // no people: no share
	EXPECT_EQ(r.secondary(7), 0u);

	// With a selection: provinces without its culture are the contrasting grey, a province all of it
	// the culture's colour.
	s.map_view.selected_province = prov(3);
	auto const g = c.province.dominant_culture[prov(3)];
	uint32_t const k = c.culture.color[g];
	demographic(6, demographics::total) = 500.0f;
	s.container.province.demographics.get(prov(6), demographics::to_key(s, g)) = 500.0f;
	r = fill(13);
	EXPECT_EQ(r.primary(6), k);
	int32_t without = 0;
	for(uint16_t p = 1; p <= 5; ++p) {
		if(c.province.demographics.get(prov(p), demographics::to_key(s, g)) == 0.0f) {
			EXPECT_EQ(r.primary(p), map::contrast_grey(k)) << p;
			++without;
		}
	}
	EXPECT_GT(without, 0);
	EXPECT_EQ(r.primary(7), 0u);
}

TEST_F(fixture_modes, the_share_tests_stripe_close_seconds_only) {
	auto& c = s.container;
	ASSERT_GE(c.ideology_size(), 2u);
	auto const a = dcon::ideology_id{1};
	auto const b = dcon::ideology_id{2};
	struct row {
		float first, second;
		bool striped;
	};
	row const rows[] = {{0.2f, 0.16f, true}, {0.2f, 0.14f, false}, {0.2f, 0.0f, false}};
	for(auto const& r : rows) {
		for(auto i : c.ideology_range())
			c.province.party_loyalty.get(prov(2), i) = 0.0f;
		c.province.party_loyalty.get(prov(2), a) = r.first;
		c.province.party_loyalty.get(prov(2), b) = r.second;
		auto const colors = fill(16);
		EXPECT_EQ(colors.primary(2), c.ideology.color[a]);
		EXPECT_EQ(colors.secondary(2), r.striped ? c.ideology.color[b] : c.ideology.color[a]) << r.second;
	}
	EXPECT_EQ(fill(16).primary(7), 0xFFFFFFu);

	// Ideology shares 0.40 and 0.32 stripe, 0.40 and 0.28 do not; without people the stripe is grey.
	demographic(2, 0) = 100.0f;
	for(auto i : c.ideology_range())
		c.province.demographics.get(prov(2), demographics::to_key(s, i)) = 0.0f;
	c.province.demographics.get(prov(2), demographics::to_key(s, a)) = 40.0f;
	c.province.demographics.get(prov(2), demographics::to_key(s, b)) = 32.0f;
	EXPECT_EQ(fill(25).secondary(2), c.ideology.color[b]);
	c.province.demographics.get(prov(2), demographics::to_key(s, b)) = 28.0f;
	EXPECT_EQ(fill(25).secondary(2), c.ideology.color[a]);
	EXPECT_EQ(fill(25).primary(7), 0u);
	EXPECT_EQ(fill(25).secondary(7), 0xFFAAAAAAu);
	EXPECT_EQ(fill(32).primary(7), ui::id_color(0u));
	EXPECT_EQ(fill(32).secondary(7), 0xFFAAAAAAu);
}

// The largest and second group without a selection, against a plain walk province by province over
// the groups in id order, on shares with ties, zeros and empty provinces.
TEST_F(fixture_modes, largest_groups_match_a_walk_province_by_province) {
	auto& c = s.container;
	uint32_t seed = 12345;
	auto next = [&] {
		seed = seed * 1103515245u + 12345u;
		return (seed >> 16) % 5; // 0 to 4: ties are common
	};
	for(uint16_t p = 1; p <= 6; ++p) {
		float total = 0.0f;
		for(auto g : c.culture_range())
			total += (c.province.demographics.get(prov(p), demographics::to_key(s, g)) = float(next()) * 10.0f);
		for(auto g : c.ideology_range())
			c.province.demographics.get(prov(p), demographics::to_key(s, g)) = float(next()) * 10.0f;
		demographic(p, demographics::total) = p == 6 ? 0.0f : total;
	}
	struct pick {
		int32_t top = -1, second = -1;
		float top_share = 0.0f, second_share = 0.0f;
	};
	auto walk = [&](uint16_t p, auto range) {
		pick r;
		int32_t i = 0;
		for(auto g : range) {
			float const share = c.province.demographics.get(prov(p), demographics::to_key(s, g)) / demographic(p, demographics::total);
			if(share > r.top_share) {
				r.second = r.top;
				r.second_share = r.top_share;
				r.top = i;
				r.top_share = share;
			} else if(share > r.second_share) {
				r.second = i;
				r.second_share = share;
			}
			++i;
		}
		return r;
	};
	auto const cultures = fill(13);
	auto const ideologies = fill(25);
	for(uint16_t p = 1; p <= 8; ++p) {
		auto const k = walk(p, c.culture_range());
		uint32_t const primary = k.top >= 0 ? c.culture.color[dcon::culture_id::from_index(k.top)] : 0u;
		EXPECT_EQ(cultures.primary(p), primary) << p;
		EXPECT_EQ(cultures.secondary(p), k.second >= 0 && double(k.second_share) >= 0.35
			? c.culture.color[dcon::culture_id::from_index(k.second)] : primary) << p;
		auto const d = walk(p, c.ideology_range());
		uint32_t const ip = d.top >= 0 ? c.ideology.color[dcon::ideology_id::from_index(d.top)] : 0u;
		EXPECT_EQ(ideologies.primary(p), ip) << p;
		uint32_t const is = d.second_share >= 0.75f * d.top_share
			? (d.second >= 0 ? c.ideology.color[dcon::ideology_id::from_index(d.second)] : 0xFFAAAAAAu) : ip;
		EXPECT_EQ(ideologies.secondary(p), is) << p;
	}
}

TEST_F(fixture_modes, continent_modes_compare_with_the_continent_and_filter_by_the_selected_owner) {
	auto& c = s.container;
	for(uint16_t p = 1; p <= 6; ++p) {
		ASSERT_EQ(c.province.continent[prov(p)], c.province.continent[prov(1)]);
		c.province.life_rating[prov(p)] = 10;
	}
	c.province.life_rating[prov(1)] = 40;
	c.province.life_rating[prov(2)] = 20;
	auto r = fill(40);
	EXPECT_EQ(r.primary(1), hex(0x006400));
	EXPECT_EQ(r.primary(2), hex(0x693200));
	EXPECT_EQ(r.primary(7), 0u); // seas: a continent whose largest value is 0

	s.map_view.selected_province = prov(3);
	r = fill(40);
	EXPECT_EQ(r.primary(1), 0u);
	EXPECT_EQ(r.primary(3), hex(0x006400)); // the largest among the provinces shown

	// Population density with a selection: the selected owner's provinces against each other, the
	// rest light grey.
	s.map_view.selected_province = prov(1);
	r = fill(12);
	EXPECT_EQ(r.primary(3), 0xFFAAAAAAu);
	EXPECT_EQ(r.secondary(6), 0xFFAAAAAAu);
	EXPECT_EQ(r.primary(1), demographic(1, 0) >= demographic(2, 0) ? hex(0xD20000) : r.primary(1));

	// Mobilisation: a province that backs no regiment stays 0.
	s.map_view.selected_province = dcon::province_id{};
	r = fill(44);
	EXPECT_EQ(r.primary(2), 0u);
	EXPECT_EQ(r.primary(1), hex(0x006400));
}

TEST_F(fixture_modes, damaged_demographics_clamp_to_the_end_colours_or_leave_the_province_blank) {
	// Militancy that is not a number, negative literacy, an empty province with consciousness.
	demographic(1, demographics::militancy) = nan_value;
	demographic(2, demographics::literacy) = -500.0f;
	demographic(3, demographics::consciousness) = 1e9f;
	demographic(5, demographics::consciousness) = infinity;
	demographic(4, demographics::total) = -100.0f;
	auto r = fill(28);
	EXPECT_EQ(r.primary(1), 0u);
	EXPECT_EQ(r.primary(7), hex(0x2EF70F)); // no people: calm
	r = fill(29);
	EXPECT_EQ(r.primary(2), hex(0xF70F0F));
	EXPECT_EQ(r.primary(7), 0u);
	r = fill(27);
	EXPECT_EQ(r.primary(3), hex(0xF70F0F));
	EXPECT_EQ(r.primary(5), 0u);
	// The remaining continent and ratio modes meet the same values without harm.
	for(uint8_t const m : {3, 12, 26, 33, 35, 38, 39})
		(void)fill(m);
}

TEST_F(fixture_modes, bounded_ratios_match_their_end_points) {
	auto& c = s.container;
	// Relations: +200 green, -200 red, none halfway; the reference's own provinces blue.
	s.map_view.selected_province = prov(1);
	auto const ref = owner(1);
	auto const rel = c.create_diplomatic_relation(owner(4), ref);
	ASSERT_TRUE(rel);
	c.diplomatic_relation.value[rel] = 200.0f;
	auto r = fill(20);
	EXPECT_EQ(r.primary(1), hex(0x426AE3));
	EXPECT_EQ(r.primary(4), hex(0x2EF70F));
	EXPECT_EQ(r.primary(6), 0u);
	c.diplomatic_relation.value[rel] = -200.0f;
	EXPECT_EQ(fill(20).primary(4), hex(0xF70F0F));
	if(auto const other = c.find_diplomatic_relation(owner(5), ref))
		c.delete_diplomatic_relation(other);
	EXPECT_EQ(fill(20).primary(5), map::lerp_packed_color(0.5f, hex(0x2EF70F), hex(0xF70F0F)));

	// Factory workers at the target share are green; at 0.5 of a 0.8 target, lerp(0.7).
	s.map_view.selected_province = dcon::province_id{};
	auto const primary = s.culture_definitions.primary_factory_worker;
	auto const secondary = s.culture_definitions.secondary_factory_worker;
	ASSERT_TRUE(primary && secondary);
	s.economy_definitions.craftsmen_fraction = 0.8f;
	c.province.demographics.get(prov(2), demographics::to_key(s, primary)) = 80.0f;
	c.province.demographics.get(prov(2), demographics::to_key(s, secondary)) = 20.0f;
	EXPECT_EQ(fill(39).primary(2), hex(0x2EF70F));
	c.province.demographics.get(prov(2), demographics::to_key(s, primary)) = 50.0f;
	c.province.demographics.get(prov(2), demographics::to_key(s, secondary)) = 50.0f;
	EXPECT_EQ(fill(39).primary(2), map::lerp_packed_color(1.0f - (0.8f - 0.5f), hex(0x2EF70F), hex(0xF70F0F)));
}

TEST_F(fixture_modes, building_modes_show_what_the_local_player_may_do) {
	auto& c = s.container;
	auto const player = owner(1);
	s.local_player_nation = player;
	c.province.land_rally_point.set(prov(1), true);
	c.province.naval_rally_point.set(prov(1), true);
	auto r = fill(42);
	EXPECT_EQ(r.primary(1), hex(0x2EF70F));
	EXPECT_EQ(r.secondary(1), hex(0x2E0FF7));
	EXPECT_EQ(r.primary(2), 0u);
	EXPECT_EQ(r.secondary(2), 0u);

	// Naval bases, recruitment and focus: only the player's provinces.
	for(uint8_t const m : {9, 10, 22}) {
		r = fill(m);
		for(uint16_t p = 3; p <= 8; ++p) {
			EXPECT_EQ(r.primary(p), 0u) << int(m) << " " << p;
			EXPECT_EQ(r.secondary(p), 0u) << int(m) << " " << p;
		}
	}
	r = fill(9);
	EXPECT_EQ(r.secondary(1), hex(0x8080FF)); // a rally point stripes whatever the primary
	EXPECT_NE(r.primary(1), 0u);

	// Colonial: owned provinces stay 0, the unowned land province gets a category.
	r = fill(7);
	for(uint16_t p = 1; p <= 5; ++p)
		EXPECT_EQ(r.primary(p), 0u) << p;
	EXPECT_NE(r.primary(6), 0u);

	// Infrastructure: a foreign province whose owner allows no foreign investment is refused.
	auto const foreign = owner(4);
	c.nation.combined_issue_rules[foreign] &= ~(1u << 18);
	provinces::set_building_level(s, prov(4), economy::province_building_type::railroad,
		uint8_t(s.economy_definitions.building_definitions[0].max_level));
	EXPECT_EQ(fill(6).primary(4), hex(0xDE072E));
	EXPECT_EQ(fill(6).primary(6), hex(0xDE072E)); // unowned

	// Forts: no fort is dark grey.
	EXPECT_EQ(fill(24).primary(2), hex(0x222222));
}

TEST_F(fixture_modes, migration_sums_are_kept_for_the_day_and_the_load) {
	auto& c = s.container;
	auto const n = owner(1);
	c.province.daily_net_immigration[prov(1)] = 10.0f;
	c.province.daily_net_immigration[prov(2)] = -5.0f;
	c.province.daily_net_immigration[prov(5)] = nan_value; // counts for nothing
	auto r = fill(18);
	EXPECT_EQ(r.primary(1), hex(0x0FFF0F)); // the largest inflow, striped with the largest outflow
	EXPECT_EQ(r.secondary(1), hex(0xFF0F0F));
	EXPECT_EQ(r.primary(2), r.primary(1)); // one nation, one colour
	EXPECT_EQ(r.primary(5), 0u);
	EXPECT_EQ(r.primary(6), 0u);

	// Within the day the sums are kept...
	c.province.daily_net_immigration[prov(2)] = 0.0f;
	EXPECT_EQ(fill(18).secondary(1), hex(0xFF0F0F));
	// ...and a new day recomputes them.
	auto const day = s.ui_date;
	s.ui_date = day + 1;
	EXPECT_EQ(fill(18).secondary(1), hex(0x0FFF0F));

	// A game loaded on the same day recomputes them too.
	s.ui_date = day;
	c.province.daily_net_immigration[prov(2)] = -5.0f;
	EXPECT_EQ(fill(18).secondary(1), hex(0xFF0F0F));
	std::vector<uint8_t> save;
	ASSERT_TRUE(sys::make_save_file(s, "modes", 1, save));
	auto scratch = sys::make_state();
	ASSERT_TRUE(sys::read_save_file(s, save.data(), save.size(), "modes.bin", *scratch));
	ASSERT_EQ(s.ui_date, day);
	ASSERT_EQ(owner(1), n);
	c.province.daily_net_immigration[prov(1)] = 10.0f;
	c.province.daily_net_immigration[prov(2)] = 0.0f;
	EXPECT_EQ(fill(18).secondary(1), hex(0x0FFF0F));

	// With a selection: the selected owner's provinces from its lowest to its highest migration.
	s.map_view.selected_province = prov(1);
	c.province.daily_net_migration[prov(1)] = 4.0f;
	c.province.daily_net_migration[prov(2)] = -4.0f;
	r = fill(18);
	EXPECT_EQ(r.primary(1), hex(0x2EF70F));
	EXPECT_EQ(r.primary(2), hex(0xF70F0F));
	EXPECT_EQ(r.primary(3), 0u);
}

} // namespace

} // namespace map_modes_test
