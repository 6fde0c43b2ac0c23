// Tests of the define record: layout, keys, lookup and defaults.
#include "core/defines/defines.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <string>

namespace defines_test {

namespace {

// Each row is checked in both directions: position to spelling through define_key, and spelling to
// position through find_define. Spellings such as "bankrupcy_duration" and
// "war_prestige_cost_honor_guarnatee" are the keys the lookup has to accept, so correcting one in
// the define record alone fails here. The rows reach from position 0 to 688, so a field inserted
// or removed in the middle shifts the later ones and shows up.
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
		{685, "zv_needs_scaling_factor"},
		{688, "zv_profitability_factor"},
	};
	for(auto const& c : cases) {
		EXPECT_EQ(sys::define_key(c.position), c.key);
		EXPECT_EQ(sys::find_define(c.key), c.position) << c.key;
	}
}

// The size check proves that the record is 689 floats with no padding, which fits the last
// position, 688. In the loop a key used twice would fail, since find_define can give only one
// position for a spelling and the other position would then not match.
TEST(defines, every_key_finds_its_own_position) {
	EXPECT_EQ(sizeof(sys::defines), 689 * sizeof(float));
	for(size_t i = 0; i < sys::define_count; ++i)
		ASSERT_EQ(sys::find_define(sys::define_key(i)), i) << sys::define_key(i);
}

TEST(defines, lookup_ignores_letter_case_only) {
	// The first two rows differ from the stored keys only in letter case and must be found. The
	// rest are near misses that must give no position: one letter short, one letter long, dashes
	// for underscores, the empty key, and a name that is not a define.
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
	// The write goes through the position and the read through the named member, so the two must
	// reach the same float; 641 is also the position that the first test expects for
	// bramo_speed_1.
	sys::define_at(*d, 641) = 1234.0f;
	EXPECT_EQ(d->bramo_speed_1, 1234.0f);
	// The record is stored whole: position n lies at byte 4n.
	float raw[sys::define_count];
	// The whole record is copied as bytes, 689 times 4 or 2756 of them, and each float is compared
	// with what define_at gives. This holds only while the record contains nothing but floats in
	// position order, so a field of another type or size would break it.
	std::memcpy(raw, d.get(), sizeof(raw));
	for(size_t i = 0; i < sys::define_count; ++i)
		ASSERT_EQ(raw[i], sys::define_at(*d, i)) << i;
}

// The second spelling of the four "zv_" keys finds the same define; the record keeps "zv_".
TEST(defines, se_spelling_finds_the_zv_define) {
	// Each row gives both spellings and the one position they share. The last row mixes letter
	// case, so case is ignored for the second spelling as well as for the stored one.
	struct {
		std::string_view se;
		std::string_view zv;
		size_t position;
	} const cases[] = {
		{"se_needs_scaling_factor", "zv_needs_scaling_factor", 685},
		{"se_pop_payout_factor", "zv_pop_payout_factor", 686},
		{"se_pop_consumption_factor", "zv_pop_consumption_factor", 687},
		{"SE_Profitability_Factor", "ZV_PROFITABILITY_FACTOR", 688},
	};
	for(auto const& c : cases) {
		EXPECT_EQ(sys::find_define(c.zv), c.position) << c.zv;
		EXPECT_EQ(sys::find_define(c.se), c.position) << c.se;
	}
	// The way back from position to key gives a single spelling: position 688 names the "zv_"
	// form, even though two spellings lead to it.
	EXPECT_EQ(sys::define_key(688), "zv_profitability_factor");
	// Only these four: the prefix is not a general one.
	EXPECT_EQ(sys::find_define("se_speed_1"), std::nullopt);
	// A second spelling must match in full, just like a stored key; here its last letter is
	// missing.
	EXPECT_EQ(sys::find_define("se_profitability_facto"), std::nullopt);
}

// Looks up the default of a define by its key in one default-constructed record that all calls
// share. An unknown key is reported by name and yields -12345, a value no table here expects, so
// the caller's comparison fails too and the empty position is never dereferenced.
float default_of(std::string_view key) {
	static sys::defines const d{};
	auto pos = sys::find_define(key);
	EXPECT_TRUE(pos) << key;
	return pos ? sys::define_at(d, *pos) : -12345.0f;
}

// The comparison is exact, without a tolerance. That works because the expected values are float
// literals, rounded just as a float default is. A deliberate change to one of these defaults needs
// the same change in its row.
TEST(defines, defaults_of_the_tuned_fields) {
	struct {
		std::string_view key;
		float value;
	} const cases[] = {
		{"years_of_nationalism", 20.0f},
		{"great_nations_count", 8.0f},
		{"greatness_days", 365.0f},
		{"badboy_limit", 25.0f},
		{"colonial_rank", 16.0f},
		{"diplomat_travel_time", -1.0f},
		{"investment_score_factor", 0.001f},
		{"tech_year_span", 150.0f},
		{"newspaper_timeout_period", 890.0f},
		{"colonization_colony_state_distance", 400.0f},
		{"max_research_points", 35000.0f},
		{"small_debt_limit", 20000.0f},
		{"base_combat_width", 30.0f},
		{"pop_min_size_for_regiment", 1000.0f},
		{"pop_size_per_regiment", 3000.0f},
		{"supply_range", 50.0f},
		{"naval_combat_max_targets", 6.0f},
		{"ai_blockade_range", 2000.0f},
		{"siege_brigades_max", 13.0f},
		{"war_prestige_cost_base", 100.0f},
		{"discredit_days", 180.0f},
		{"banembassy_days", 365.0f},
		{"alliance_relation_on_accept", 80.0f},
		{"cancelalliance_relation_on_accept", -90.0f},
		{"min_warscore_to_intervene", -1.0f},
		{"max_warscore_from_battles", 35.0f},
		{"base_truce_months", 12.0f},
		{"max_influence", 100.0f},
		{"gw_warscore_2_threshold", 50.0f},
		{"crisis_cooldown_months", 60.0f},
		{"tws_grace_period_days", 730.0f},
		{"literacy_change_speed", 0.1f},
		{"luxury_threshold", 500.0f},
		{"base_popgrowth", 0.0001f},
		{"min_life_rating_for_growth", 30.0f},
		{"con_reform_impact", -50.0f},
		{"national_focus_divider", 400000.0f},
		{"mil_to_join_rebel", 8.0f},
		{"mil_to_join_rising", 9.0f},
		{"large_population_limit", 9000000.0f},
		{"large_population_influence_penalty_chunk", 250000.0f},
		{"one_side_max_warscore", 150.0f},
		{"peace_time_months", 20.0f},
		{"fleet_size", 50.0f},
		{"max_fleets", 10.0f},
		{"cities_mesh_pool_size_for_generic", 256.0f},
		{"cities_size_max_population_k", 1000.0f},
		{"factories_per_state", 8.0f},
		{"bramo_speed_1", 2000.0f},
		{"bramo_speed_4", 125.0f},
		{"bramo_ai_gather_radius", -0.996f},
		{"bramo_max_event_iterations", 75000.0f},
		{"bramo_needs_scaling_factor", 800000.0f},
		{"zv_needs_scaling_factor", 125000.0f},
		{"zv_pop_payout_factor", 0.0000036f},
		{"zv_pop_consumption_factor", 0.00000005f},
		{"zv_profitability_factor", 0.04f},
	};
	for(auto const& c : cases)
		EXPECT_EQ(default_of(c.key), c.value) << c.key;
}

// Read as one array by rank, so the eight stay adjacent and in order.
TEST(defines, rank_tension_decay_defaults) {
	// Only the first rank is found by name; the other seven are taken from the positions after it.
	// For k = 4 the loop reads first + 4, which is rank 5, and expects -0.08. A field placed
	// between the ranks would therefore be read as one of them.
	sys::defines const d{};
	float const expected[8] = {-0.5f, -0.4f, -0.3f, -0.2f, -0.08f, -0.06f, -0.04f, -0.02f};
	size_t const first = *sys::find_define("rank_1_tension_decay");
	for(size_t k = 0; k < 8; ++k)
		EXPECT_EQ(sys::define_at(d, first + k), expected[k]) << "rank " << k + 1;
}

// The peace terms in the long order; the short-list families hold the two extra terms elsewhere.
constexpr std::string_view peace_terms[] = {"add_to_sphere", "release_puppet", "make_puppet", "disarmament",
	"destroy_forts", "destroy_naval_bases", "reparations", "transfer_provinces", "remove_cores", "prestige",
	"concede", "status_quo", "annex", "demand_state", "clear_union_sphere", "gunboat",
	"install_communist_gov_type", "uninstall_communist_gov_type", "colony"};

// The rows carry no key of their own: row i belongs to peace_terms[i], so the two lists must be
// reordered together. In each row the last column is a hundredth of the one before it, as with 15
// and 0.15 for clear_union_sphere.
TEST(defines, peace_term_cost_defaults) {
	struct {
		float peace_cost;
		float infamy;
		float prestige_base;
		float prestige;
	} const rows[] = {
		{1.0f, 2.0f, 5.0f, 0.05f},   // add_to_sphere
		{1.0f, 0.5f, 5.0f, 0.05f},   // release_puppet
		{85.0f, 5.0f, 5.0f, 0.05f},  // make_puppet
		{1.0f, 5.0f, 5.0f, 0.05f},   // disarmament
		{1.0f, 2.0f, 5.0f, 0.05f},   // destroy_forts
		{1.0f, 2.0f, 5.0f, 0.05f},   // destroy_naval_bases
		{1.0f, 5.0f, 5.0f, 0.05f},   // reparations
		{1.0f, 5.0f, 2.0f, 0.02f},   // transfer_provinces
		{0.0f, 0.0f, 0.0f, 0.0f},    // remove_cores
		{1.0f, 2.0f, 5.0f, 0.05f},   // prestige
		{1.0f, 1.0f, 1.0f, 0.01f},   // concede
		{1.0f, 0.0f, 5.0f, 0.05f},   // status_quo
		{85.0f, 10.0f, 2.0f, 0.02f}, // annex
		{10.0f, 5.0f, 2.0f, 0.02f},  // demand_state
		{0.35f, 0.0f, 15.0f, 0.15f}, // clear_union_sphere
		{5.0f, 0.0f, 1.0f, 0.01f},   // gunboat
		{70.0f, 5.0f, 2.0f, 0.02f},  // install_communist_gov_type
		{1.0f, 5.0f, 2.0f, 0.02f},   // uninstall_communist_gov_type
		{10.0f, 0.0f, 2.0f, 0.02f},  // colony
	};
	// This catches a row or term added to one list only; it cannot notice two entries that have
	// changed places.
	static_assert(std::size(rows) == std::size(peace_terms));
	for(size_t i = 0; i < std::size(rows); ++i) {
		// One term makes four keys. For make_puppet they are peace_cost_make_puppet (85),
		// infamy_make_puppet (5), prestige_make_puppet_base (5) and prestige_make_puppet (0.05).
		// All are found by name, so the order of terms inside each family of the record does not
		// matter here.
		std::string const term(peace_terms[i]);
		EXPECT_EQ(default_of("peace_cost_" + term), rows[i].peace_cost) << term;
		EXPECT_EQ(default_of("infamy_" + term), rows[i].infamy) << term;
		EXPECT_EQ(default_of("prestige_" + term + "_base"), rows[i].prestige_base) << term;
		EXPECT_EQ(default_of("prestige_" + term), rows[i].prestige) << term;
	}
}

// One value per family for every term, except remove_cores and gunboat, which are 0.
TEST(defines, truce_and_relation_family_defaults) {
	// Six families times 19 terms gives 114 keys, each of which must exist, because default_of
	// reports a missing one as a failure.
	struct {
		std::string_view prefix;
		float value;
	} const families[] = {
		{"breaktruce_infamy_", 1.0f},
		{"breaktruce_prestige_", -20.0f},
		{"breaktruce_militancy_", 2.0f},
		{"goodrelation_infamy_", 1.0f},
		{"goodrelation_prestige_", -20.0f},
		{"goodrelation_militancy_", 2.0f},
	};
	for(auto const& f : families)
		for(auto term : peace_terms) {
			bool const zero = term == "remove_cores" || term == "gunboat";
			// The prefix already ends in an underscore, so "goodrelation_militancy_" and "colony"
			// join into the key that the first test places at position 356.
			std::string const key = std::string(f.prefix) + std::string(term);
			EXPECT_EQ(default_of(key), zero ? 0.0f : f.value) << key;
		}
}

} // namespace

} // namespace defines_test
