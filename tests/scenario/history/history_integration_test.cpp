// The fixture world's history, as the scenario build reads it at both bookmarks.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string_view>

#include "core/state.hpp"
#include "parsing/text/values.hpp"
#include "scenario/build_scenario.hpp"
#include "tests/scenario/common_file_support.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

struct built_world {
	std::unique_ptr<sys::state> state = sys::make_state();
	parsers::error_handler err;
	dcon::data_container& c = state->container;

	explicit built_world(sys::year_month_day bookmark) {
		scenario_test::in_folder here(test_support::data_path("mini_world"));
		EXPECT_TRUE(state->file_roots.add_root("."));
		sys::build_scenario(*state, err, bookmark);
	}
	std::string_view ruling_party(dcon::nation_id n) const {
		return state->to_string_view(c.political_party.name[c.nation.ruling_party[n]]);
	}
	dcon::nation_id nation_of(char const* tag) {
		for(auto i : c.national_identity_range()) {
			if(nations::identifying_int_to_tag(c.national_identity.identifying_int[i]) == tag)
				return c.national_identity_get_holder(i);
		}
		return dcon::nation_id{};
	}
};

dcon::province_id province(uint16_t id) {
	return dcon::province_id(id);
}

// No history file gives a report: the clean build's two warnings are the artillery fallback and a flag.
void expect_clean_history(built_world const& w) {
	EXPECT_EQ(w.err.errors(), "");
	EXPECT_FALSE(w.err.fatal);
	EXPECT_EQ(w.err.warnings().find("encountered while scanning"), std::string::npos) << w.err.warnings();
}

TEST(history_world, first_bookmark) {
	built_world w(sys::year_month_day{1836, 1, 1});
	auto& c = w.c;
	expect_clean_history(w);
	// Nations in the order the province history makes them; the rebels' last.
	auto const arn = w.nation_of("ARN"), bel = w.nation_of("BEL"), cor = w.nation_of("COR"), dul = w.nation_of("DUL");
	EXPECT_EQ(dul, dcon::nation_id(1));
	EXPECT_EQ(arn, dcon::nation_id(2));
	EXPECT_EQ(bel, dcon::nation_id(3));
	EXPECT_EQ(cor, dcon::nation_id(4));
	EXPECT_EQ(w.nation_of("REB"), dcon::nation_id(5));
	dcon::nation_id const owners[] = {arn, arn, dul, bel, cor, dcon::nation_id{}};
	for(uint16_t p = 1; p <= 6; ++p)
		EXPECT_EQ(c.province_ownership_get_nation(province(p)), owners[p - 1]) << p;
	EXPECT_EQ(c.province_control_get_nation(province(4)), bel);
	EXPECT_EQ(c.province.rgo[province(1)], dcon::commodity_id(3));
	EXPECT_EQ(c.province.rgo[province(5)], dcon::commodity_id(1));
	EXPECT_EQ(c.province.rgo[province(6)], dcon::commodity_id(4));
	EXPECT_EQ(c.province.building_level.get(province(1), dcon::province_building_type_key::from_index(1)), 1);
	EXPECT_EQ(c.province.building_level.get(province(1), dcon::province_building_type_key::from_index(0)), 1);
	EXPECT_FLOAT_EQ(c.province.rgo_max_size_per_good.get(province(1), dcon::commodity_id(3)), 2.0f);
	EXPECT_FLOAT_EQ(c.province.rgo_max_size_per_good.get(province(1), dcon::commodity_id(6)), 0.5f);
	EXPECT_FLOAT_EQ(c.province.party_loyalty.get(province(1), dcon::ideology_id(1)), 0.2f);
	EXPECT_EQ(c.factory_location_of_province(province(1)).size(), 1u);
	EXPECT_EQ(c.core_of_province(province(4)).size(), 2u);

	// Pops and one faction per owner and rebel type.
	EXPECT_FLOAT_EQ(c.pop.size[c.pop_location_of_province(province(1))[0]], 12000.0f);
	EXPECT_EQ(c.rebellion_within_of_ruler(dul).size(), 1u);
	EXPECT_EQ(c.rebellion_within_of_ruler(bel).size(), 1u);
	EXPECT_EQ(c.pop_location_of_province(province(6)).size(), 1u);

	// Armies, with regiments raised from province 1's soldiers; BEL's army comes from units/1836.
	EXPECT_EQ(c.army_size(), 3u);
	auto const arn_army = dcon::army_id(1);
	EXPECT_EQ(c.army_get_location(arn_army), province(1));
	auto const regiments = c.army_membership_of_army(arn_army);
	ASSERT_EQ(regiments.size(), 2u);
	auto const soldiers = c.pop_location_of_province(province(1))[1];
	EXPECT_EQ(c.pop.poptype[soldiers], dcon::pop_type_id(11));
	EXPECT_EQ(c.regiment_get_pop(regiments[0]), soldiers);
	EXPECT_EQ(c.regiment_get_pop(regiments[1]), soldiers);
	EXPECT_TRUE(c.army_get_general(arn_army));
	EXPECT_EQ(c.leader_size(), 3u);
	EXPECT_TRUE(c.navy_get_admiral(dcon::navy_id(1)));
	EXPECT_EQ(c.navy_get_location(dcon::navy_id(1)), province(5));

	// Relations, influence, truce; alliance and vassal.
	auto const arn_bel = c.find_diplomatic_relation(arn, bel);
	EXPECT_FLOAT_EQ(c.diplomatic_relation.value[arn_bel], 50.0f);
	EXPECT_TRUE(c.diplomatic_relation.are_allied.get(arn_bel));
	auto const gp = c.find_gp_relationship(bel, arn);
	EXPECT_EQ(c.gp_relationship.status[gp], 3);
	EXPECT_FLOAT_EQ(c.gp_relationship.influence[gp], 10.0f);
	auto const arn_cor = c.find_diplomatic_relation(arn, cor);
	EXPECT_FLOAT_EQ(c.diplomatic_relation.value[arn_cor], -80.0f);
	EXPECT_EQ(c.diplomatic_relation.truce_until[arn_cor], sys::date(sys::year_month_day{1837, 6, 1}, w.state->start_date));
	EXPECT_EQ(c.nation_get_ruler(dul), bel);

	// Country history: capitals, ruling parties, reforms.
	dcon::province_id const capitals[] = {province(1), province(4), province(5), province(3)};
	dcon::nation_id const by_tag[] = {arn, bel, cor, dul};
	for(size_t i = 0; i < 4; ++i)
		EXPECT_EQ(c.nation.capital[by_tag[i]], capitals[i]) << i;
	EXPECT_EQ(w.ruling_party(arn), "ARN_crown_league");
	EXPECT_EQ(w.ruling_party(bel), "BEL_harbour_party");
	EXPECT_EQ(w.ruling_party(cor), "COR_crown_loyalists");
	EXPECT_EQ(c.nation.reforms.get(dul, dcon::reform_id(2)), dcon::reform_option_id(3));
	EXPECT_TRUE(c.find_unilateral_relationship(bel, arn));

	// The war: COR against BEL; ARN joins only later.
	ASSERT_EQ(c.war_size(), 1u);
	auto const war = dcon::war_id(1);
	EXPECT_EQ(c.war.primary_attacker[war], cor);
	EXPECT_EQ(c.war.primary_defender[war], bel);
	EXPECT_EQ(c.war_participant_size(), 2u);
	EXPECT_EQ(c.wargoal.associated_state[dcon::wargoal_id(1)], c.province_get_state(province(4)));
}

TEST(history_world, second_bookmark_falls_back_per_province) {
	built_world w(sys::year_month_day{1850, 6, 1});
	auto& c = w.c;
	expect_clean_history(w);
	auto const arn = w.nation_of("ARN"), bel = w.nation_of("BEL"), cor = w.nation_of("COR"), dul = w.nation_of("DUL");
	// Arnholt's and Corvain's pops come from 1850.6.1 only; the other provinces from 1836.1.1.
	EXPECT_FLOAT_EQ(c.pop.size[c.pop_location_of_province(province(1))[0]], 14500.0f);
	EXPECT_EQ(c.pop_location_of_province(province(1)).size(), 6u);
	EXPECT_FLOAT_EQ(c.pop.size[c.pop_location_of_province(province(5))[0]], 6600.0f);
	EXPECT_EQ(c.pop_location_of_province(province(2)).size(), 2u);
	EXPECT_EQ(c.pop_location_of_province(province(3)).size(), 2u);
	EXPECT_EQ(c.province.building_level.get(province(1), dcon::province_building_type_key::from_index(1)), 2);
	EXPECT_EQ(c.province_control_get_nation(province(4)), cor);
	EXPECT_EQ(c.army_size(), 2u);
	EXPECT_FALSE(c.nation_get_ruler(dul));
	EXPECT_TRUE(c.diplomatic_relation.are_allied.get(c.find_diplomatic_relation(arn, bel)));
	EXPECT_EQ(w.ruling_party(arn), "ARN_free_assembly");
	EXPECT_EQ(w.ruling_party(bel), "BEL_old_order");
	EXPECT_EQ(c.war_participant_size(), 3u);
}

} // namespace
