// The fixture world's history, as the scenario build reads it at both bookmarks.
#include <gtest/gtest.h>
#include "core/make_state.hpp"

#include <filesystem>
#include <memory>
#include <string_view>

#include "core/state.hpp"
#include "gamerules/nations/crisis.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "parsing/text/values.hpp"
#include "scenario/build_scenario.hpp"
#include "tests/scenario/common_file_support.hpp"
#include "tests/support/temp_dir.hpp"
#include "platform/file_system.hpp"

namespace history_history_integration_test {

namespace {

struct built_world {
	std::unique_ptr<sys::state> state = sys::make_state();
	parsers::error_handler err;
	dcon::data_container& c = state->container;

	explicit built_world(sys::year_month_day bookmark) {
		scenario_test::in_folder here(test_support::data_path("mini_world"));
		EXPECT_TRUE(state->file_roots.add_root("."));
		// As the program builds: the fixture's windows draw with the program's own sprites.
		EXPECT_TRUE(state->file_roots.set_assets_folder(ENGINE_TEST_ASSETS_DIR));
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
	// Nations in the order the province history makes them: the rebels' with Belcastra's 1830 block,
	// before Corvania's, so that the last row owns land.
	auto const arn = w.nation_of("ARN"), bel = w.nation_of("BEL"), cor = w.nation_of("COR"), dul = w.nation_of("DUL");
	EXPECT_EQ(dul, dcon::nation_id(1));
	EXPECT_EQ(arn, dcon::nation_id(2));
	EXPECT_EQ(bel, dcon::nation_id(3));
	EXPECT_EQ(w.nation_of("REB"), dcon::nation_id(4));
	EXPECT_EQ(cor, dcon::nation_id(5));
	EXPECT_EQ(c.nation_size(), 5u);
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
	EXPECT_EQ(c.leader_size(), 4u);
	EXPECT_TRUE(c.navy_get_admiral(dcon::navy_id(1)));
	EXPECT_EQ(c.navy_get_location(dcon::navy_id(1)), province(5));
	// BEL's squadron at sea, from units/1836 as well.
	EXPECT_EQ(c.navy_get_location(dcon::navy_id(2)), province(8));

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

// The links and counts of what the history made: alliances and subjects with the counts the rules'
// recount takes from them, the war with its sides and goals and the participants' at-war bits, and
// every unit with its nation's regiments, ships and leaders. Leaderless units take their nation's
// free leader of their kind.
struct expected_nation {
	char const* tag;
	uint16_t allies, vassals;
	bool at_war;
	uint32_t armies, navies, regiments, ships, leaders;
};

void expect_links_and_counts(built_world& w, std::initializer_list<expected_nation> nations, uint32_t participants) {
	auto& c = w.c;
	expect_clean_history(w);
	auto const arn = w.nation_of("ARN"), bel = w.nation_of("BEL"), cor = w.nation_of("COR"), dul = w.nation_of("DUL");
	EXPECT_TRUE(c.diplomatic_relation.are_allied.get(c.find_diplomatic_relation(arn, bel)));
	EXPECT_TRUE(c.diplomatic_relation.are_allied.get(c.find_diplomatic_relation(cor, dul)));
	nations::update_relation_counts(*w.state);
	for(auto const& e : nations) {
		auto const n = w.nation_of(e.tag);
		EXPECT_EQ(c.nation.allies_count[n], e.allies) << e.tag;
		EXPECT_EQ(c.nation.vassals_count[n], e.vassals) << e.tag;
		EXPECT_EQ(c.nation.substates_count[n], 0) << e.tag;
		EXPECT_EQ(c.nation.is_at_war.get(n), e.at_war) << e.tag;
		EXPECT_EQ(c.war_participant_of_nation(n).size(), e.at_war ? 1u : 0u) << e.tag;
		auto const armies = c.army_control_of_controller(n);
		auto const navies = c.navy_control_of_controller(n);
		EXPECT_EQ(armies.size(), e.armies) << e.tag;
		EXPECT_EQ(navies.size(), e.navies) << e.tag;
		EXPECT_EQ(c.leader_loyalty_of_nation(n).size(), e.leaders) << e.tag;
		uint32_t regiments = 0;
		uint32_t ships = 0;
		for(auto a : armies) {
			for(auto r : c.army_membership_of_army(dcon::army_id(a.value))) {
				EXPECT_FLOAT_EQ(c.regiment.strength[r], 1.0f) << e.tag;
				EXPECT_TRUE(c.regiment.type[r]) << e.tag;
				++regiments;
			}
			// A general serves the army's own nation.
			if(auto const general = c.army_get_general(dcon::army_id(a.value))) {
				EXPECT_EQ(c.leader_get_nation(general), n) << e.tag;
			}
		}
		for(auto v : navies) {
			auto const navy = dcon::navy_id(v.value);
			ships += uint32_t(c.navy_membership_of_navy(navy).size());
			// Every navy of the fixture has an admiral of its nation by the end of the build.
			auto const admiral = c.navy_get_admiral(navy);
			EXPECT_TRUE(admiral) << e.tag;
			EXPECT_EQ(c.leader_get_nation(admiral), n) << e.tag;
			EXPECT_TRUE(c.leader.is_admiral.get(admiral)) << e.tag;
		}
		EXPECT_EQ(regiments, e.regiments) << e.tag;
		EXPECT_EQ(ships, e.ships) << e.tag;
	}
	EXPECT_EQ(c.regiment_size(), [&] {
		uint32_t total = 0;
		for(auto const& e : nations)
			total += e.regiments;
		return total;
	}());

	// One war: COR against BEL over Belcastra's state, and BEL's status quo goal against COR.
	ASSERT_EQ(c.war_size(), 1u);
	auto const war = dcon::war_id(1);
	EXPECT_EQ(c.war.primary_attacker[war], cor);
	EXPECT_EQ(c.war.primary_defender[war], bel);
	EXPECT_EQ(c.war_participant_size(), participants);
	for(auto p : c.war_participant_of_war(war))
		EXPECT_EQ(c.war_participant.is_attacker.get(p), c.war_participant.nation[p] == cor);
	auto const goals = c.wargoals_attached_of_war(war);
	ASSERT_EQ(goals.size(), 2u);
	EXPECT_EQ(c.wargoal_size(), 2u);
	auto const conquest = dcon::wargoal_id(goals[0].value);
	auto const status_quo = dcon::wargoal_id(goals[1].value);
	EXPECT_EQ(c.wargoal.added_by[conquest], cor);
	EXPECT_EQ(c.wargoal.target_nation[conquest], bel);
	EXPECT_EQ(c.wargoal.associated_state[conquest], c.province_get_state(province(4)));
	EXPECT_EQ(c.wargoal.type[conquest], dcon::cb_type_id(1));
	EXPECT_EQ(c.wargoal.added_by[status_quo], bel);
	EXPECT_EQ(c.wargoal.target_nation[status_quo], cor);
	EXPECT_EQ(c.wargoal.type[status_quo], dcon::cb_type_id(2));
	EXPECT_FALSE(c.wargoal.associated_state[status_quo]);
}

TEST(history_world, links_and_counts_at_the_first_bookmark) {
	built_world w(sys::year_month_day{1836, 1, 1});
	// BEL rules DUL; ARN is not yet in the war; BEL's admiral, unassigned in its file, commands its squadron.
	expect_links_and_counts(w,
		{{"ARN", 1, 0, false, 1, 0, 2, 0, 2}, {"BEL", 1, 1, true, 1, 1, 1, 1, 1}, {"COR", 1, 0, true, 1, 1, 1, 1, 1},
			{"DUL", 1, 0, false, 0, 0, 0, 0, 0}},
		2u);
	auto& c = w.c;
	EXPECT_EQ(c.nation_get_ruler(w.nation_of("DUL")), w.nation_of("BEL"));
	// One state instance per state definition and owner: ARN's Arnholt and Velmora share one, which
	// Velmora's core of DUL makes DUL's flashpoint; Greyspine, unowned, belongs to none.
	auto const arn = w.nation_of("ARN");
	ASSERT_EQ(c.state_ownership_of_nation(arn).size(), 1u);
	auto const arn_state = dcon::state_instance_id(c.state_ownership_of_nation(arn)[0].value);
	EXPECT_EQ(c.state_instance.definition[arn_state], c.province_get_state(province(1)));
	EXPECT_EQ(c.province.state_membership[province(1)], arn_state);
	EXPECT_EQ(c.province.state_membership[province(2)], arn_state);
	EXPECT_TRUE(c.find_core(province(2), dcon::national_identity_id(c.identity_holder_of_nation(w.nation_of("DUL")).value)));
	EXPECT_EQ(c.state_instance_size(), 4u);
	EXPECT_FALSE(c.province.state_membership[province(6)]);
}

TEST(history_world, links_and_counts_at_the_second_bookmark) {
	built_world w(sys::year_month_day{1850, 6, 1});
	// DUL is free; ARN has joined the defenders; BEL's units of 1836 are not read.
	expect_links_and_counts(w,
		{{"ARN", 1, 0, true, 1, 0, 2, 0, 2}, {"BEL", 1, 0, true, 0, 0, 0, 0, 0}, {"COR", 1, 0, true, 1, 1, 1, 1, 1},
			{"DUL", 1, 0, false, 0, 0, 0, 0, 0}},
		3u);
}

// Greyspine (7) lies unowned in Corvania's state with a life rating the colonial rules accept, next
// to Corvain: Corvania may start colonising it as a neighbour; Dulmere, which touches it nowhere (and
// Greyspine has no coast to reach it by sea), may not.
TEST(history_world, greyspine_is_colonisable_land) {
	built_world w(sys::year_month_day{1836, 1, 1});
	auto& c = w.c;
	expect_clean_history(w);
	auto const greyspine = province(6);
	EXPECT_FALSE(c.province_ownership_get_nation(greyspine));
	auto const definition = c.province_get_state(greyspine);
	ASSERT_TRUE(definition);
	EXPECT_GE(float(c.province.life_rating[greyspine]), w.state->defines.colonial_liferating);
	bool adjacent = false;
	EXPECT_TRUE(provinces::can_start_colony_with_budget(*w.state, w.nation_of("COR"), definition, 1000, {}, adjacent));
	EXPECT_TRUE(adjacent);
	EXPECT_FALSE(provinces::can_start_colony_with_budget(*w.state, w.nation_of("DUL"), definition, 1000, {}, adjacent));
	EXPECT_FALSE(adjacent);
}

// Velmora's core of Dulmere makes Arnland's state a flashpoint for Dulmere once the monthly pick runs
// on the built world, as Belcastra's makes Belmark's (which cannot start a crisis while Belmark is at
// war); COR's and DUL's states have none.
TEST(history_world, arnland_holds_a_flashpoint_for_dulmere) {
	built_world w(sys::year_month_day{1836, 1, 1});
	auto& c = w.c;
	expect_clean_history(w);
	nations::update_flashpoints(*w.state);
	auto const arn = w.nation_of("ARN"), bel = w.nation_of("BEL");
	auto const dul = dcon::national_identity_id(c.identity_holder_of_nation(w.nation_of("DUL")).value);
	for(auto st : c.state_instance_range()) {
		auto const owner = c.state_ownership.nation[st];
		bool const flashpoint = owner == arn || owner == bel;
		EXPECT_EQ(c.state_instance.flashpoint_tag[st], flashpoint ? dul : dcon::national_identity_id{}) << st.index();
		EXPECT_EQ(c.nation.has_flash_point_state.get(owner), flashpoint) << st.index();
	}
	EXPECT_FALSE(c.nation.is_at_war.get(arn));
	EXPECT_TRUE(c.nation.is_at_war.get(bel));
	EXPECT_EQ(nations::great_nations_count(*w.state), 3u);
}

} // namespace

} // namespace history_history_integration_test
