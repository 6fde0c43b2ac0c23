// Tests of the define record: layout, keys, lookup and defaults.
#include "core/defines/defines.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

TEST(defines, positions_and_spellings) {
	struct {
		size_t position;
		std::string_view key;
	} const cases[] = {
		{0, "years_of_nationalism"},
		{53, "newspaper_printing_frequency"},
		{63, "colonization_interest_lead"},
		{99, "num_closed_factories_per_state_lassiez_faire"},
		{101, "bankrupcy_duration"},
		{183, "peace_cost_add_to_sphere"},
		{356, "goodrelation_militancy_colony"},
		{357, "war_prestige_cost_base"},
		{362, "war_prestige_cost_honor_guarnatee"},
		{441, "base_truce_months"},
		{569, "reduction_after_riseing"},
		{640, "factories_per_state"},
		{641, "bramo_speed_1"},
		{644, "bramo_speed_4"},
		{688, "se_profitability_factor"},
	};
	for(auto const& c : cases) {
		EXPECT_EQ(sys::define_key(c.position), c.key);
		EXPECT_EQ(sys::find_define(c.key), c.position) << c.key;
	}
}

TEST(defines, every_key_finds_its_own_position) {
	EXPECT_EQ(sizeof(sys::defines), 689 * sizeof(float));
	for(size_t i = 0; i < sys::define_count; ++i)
		ASSERT_EQ(sys::find_define(sys::define_key(i)), i) << sys::define_key(i);
}

TEST(defines, lookup_ignores_letter_case_only) {
	EXPECT_EQ(sys::find_define("YEARS_OF_NATIONALISM"), 0u);
	EXPECT_EQ(sys::find_define("Bramo_Speed_2"), 642u);
	EXPECT_EQ(sys::find_define("years_of_nationalis"), std::nullopt);
	EXPECT_EQ(sys::find_define("years_of_nationalismx"), std::nullopt);
	EXPECT_EQ(sys::find_define("years-of-nationalism"), std::nullopt);
	EXPECT_EQ(sys::find_define(""), std::nullopt);
	EXPECT_EQ(sys::find_define("start_date"), std::nullopt);
}

TEST(defines, access_by_position_matches_the_named_member) {
	auto d = std::make_unique<sys::defines>();
	sys::define_at(*d, 641) = 1234.0f;
	EXPECT_EQ(d->bramo_speed_1, 1234.0f);
	// The record is stored whole: position n lies at byte 4n.
	float raw[sys::define_count];
	std::memcpy(raw, d.get(), sizeof(raw));
	for(size_t i = 0; i < sys::define_count; ++i)
		ASSERT_EQ(raw[i], sys::define_at(*d, i)) << i;
}

TEST(defines, defaults) {
	sys::defines const d{};
	struct {
		std::string_view key;
		float value;
	} const cases[] = {
		{"years_of_nationalism", 20.0f},
		{"great_nations_count", 8.0f},
		{"greatness_days", 365.0f},
		{"badboy_limit", 25.0f},
		{"investment_score_factor", 0.001f},
		{"min_warscore_to_intervene", -1.0f},
		{"base_popgrowth", 0.0001f},
		{"large_population_limit", 9000000.0f},
		{"factories_per_state", 8.0f},
		{"bramo_speed_1", 2000.0f},
		{"bramo_speed_2", 750.0f},
		{"bramo_speed_3", 250.0f},
		{"bramo_speed_4", 125.0f},
		{"bramo_ai_gather_radius", -0.996f},
		{"bramo_max_event_iterations", 75000.0f},
		{"se_pop_payout_factor", 0.0000036f},
		{"se_pop_consumption_factor", 0.00000005f},
		{"breaktruce_infamy_annex", 1.0f},
		{"goodrelation_prestige_concede", -20.0f},
		{"breaktruce_militancy_clear_union_sphere", 2.0f},
		{"goodrelation_infamy_remove_cores", 0.0f},
		{"breaktruce_prestige_gunboat", 0.0f},
		{"infamy_gunboat", 0.0f},
	};
	for(auto const& c : cases) {
		auto pos = sys::find_define(c.key);
		ASSERT_TRUE(pos) << c.key;
		EXPECT_EQ(sys::define_at(d, *pos), c.value) << c.key;
	}
}

} // namespace
