// A war played end to end on the fixture world through the rules' services: declared, allies called,
// armies marched along searched paths, a land and a naval battle fought out, a siege completed, a
// peace with its war goal accepted; saves made in the middle read back to the same bytes, and two
// games loaded from one save continue identically on one and on eight workers.
#include <gtest/gtest.h>
#include "core/make_state.hpp"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "scenario/refresh.hpp"
#include "engine/startup.hpp"
#include "gamerules/diplomacy/requests.hpp"
#include "gamerules/military/land_battles.hpp"
#include "gamerules/military/movement.hpp"
#include "gamerules/military/naval_battles.hpp"
#include "gamerules/military/units.hpp"
#include "gamerules/military/wars.hpp"
#include "gamerules/modifiers/modifiers.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/provinces/paths.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "parsing/text/values.hpp"
#include "platform/parallel.hpp"
#include "serialization/container_stream.hpp"
#include "serialization/game_files.hpp"
#include "serialization/sections.hpp"
#include "tests/simulation/day_worlds.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/war_day.hpp"
#include "platform/file_system.hpp"

namespace war_integration_test {

namespace {

// ---- the world ------------------------------------------------------------------------------

using test_support::temp_home;

// The first bookmark of the fixture world, built as a run builds it (with its refresh).
std::unique_ptr<sys::state> build_fixture_world() {
	auto const cwd = std::filesystem::current_path();
	std::filesystem::current_path(test_support::data_path("mini_world"));
	auto s = sys::make_state();
	EXPECT_TRUE(s->file_roots.roots_from_text(engine::build_mod_path({})));
	parsers::error_handler err;
	engine::build_one_bookmark(*s, parsers::bookmark_definition{ { 1836, 1, 1 }, "BM_FIRST_THAW" }, err);
	std::filesystem::current_path(cwd);
	EXPECT_FALSE(err.fatal) << err.errors();
	return s;
}

std::vector<uint8_t> save_section(sys::state& s) {
	std::vector<uint8_t> out(size_t(sys::sizeof_save_section(s).total));
	sys::write_save_section(out.data(), s);
	return out;
}

// A fresh game of the scenario file, then the save file over it, with the refresh a load runs.
std::unique_ptr<sys::state> load_game(native_string const& scenario, std::vector<uint8_t> const& save) {
	static auto const scratch = sys::make_state();
	auto s = sys::make_state();
	EXPECT_TRUE(engine::load_scenario(*s, scenario));
	sys::reset_state(*s);
	EXPECT_TRUE(sys::read_save_file(*s, save.data(), save.size(), "war.bin", *scratch));
	sys::fill_unsaved_data(*s);
	return s;
}

std::vector<uint8_t> save_file(sys::state& s) {
	std::vector<uint8_t> out;
	EXPECT_TRUE(sys::make_save_file(s, "war", 1, out));
	return out;
}

// ---- the day ----------------------------------------------------------------------------------

// ---- look-ups ---------------------------------------------------------------------------------

using day_test::nation_of;

dcon::army_id army_of(sys::state const& s, dcon::nation_id n) {
	auto const& c = s.container;
	for(auto a : c.army_control_of_controller(n))
		return a;
	return {};
}
dcon::navy_id navy_of(sys::state const& s, dcon::nation_id n) {
	auto const& c = s.container;
	for(auto v : c.navy_control_of_controller(n))
		return v;
	return {};
}

// Rows in use (a deleted row of these kinds leaves a gap until it is reused).
template<typename R>
size_t count_of(R const& range) {
	size_t n = 0;
	for([[maybe_unused]] auto row : range)
		++n;
	return n;
}

std::vector<dcon::province_id> path_of(sys::state const& s, dcon::army_id a) {
	auto const p = s.container.army.path.get(a);
	return std::vector<dcon::province_id>(p.begin(), p.end());
}

// Nothing is left half deleted: every army has regiments, every navy ships, every participant and
// goal a live war, and no battle names a unit or a war that is gone.
void expect_nothing_orphaned(sys::state const& s) {
	auto const& c = s.container;
	for(auto a : c.army_range())
		EXPECT_FALSE(c.army_membership_of_army(a).empty()) << "army " << a.value;
	for(auto v : c.navy_range())
		EXPECT_FALSE(c.navy_membership_of_navy(v).empty()) << "navy " << v.value;
	for(auto p : c.war_participant_range()) {
		EXPECT_TRUE(c.war_is_valid(c.war_participant.war[p]));
		EXPECT_TRUE(c.nation_is_valid(c.war_participant.nation[p]));
	}
	for(auto g : c.wargoals_attached_range())
		EXPECT_TRUE(c.war_is_valid(c.wargoals_attached.war[g]));
	for(auto w : c.war_range())
		EXPECT_FALSE(c.war_participant_of_war(w).empty()) << "war " << w.value;
}

// The save section, read back into a fresh game (with the refresh of a load), writes the same bytes.
void expect_save_round_trips(sys::state& s, native_string const& scenario, char const* when) {
	SCOPED_TRACE(when);
	auto const bytes = save_section(s);
	auto const loaded = load_game(scenario, save_file(s));
	if(save_section(*loaded) == bytes)
		return;
	// Name the records that differ.
	auto const& cat = dcon::container_catalogue();
	dcon::property_mask save;
	dcon::make_save_mask(save);
	std::string differing;
	for(uint32_t i = 0; i < cat.record_count; ++i) {
		dcon::property_mask one;
		one.set(cat.records[i].bit);
		if(save.test(cat.records[i].bit) && sys::write_record_stream(s, one) != sys::write_record_stream(*loaded, one))
			differing += std::string(" ") + cat.kinds[cat.records[i].kind].name + "." + cat.records[i].property;
	}
	ADD_FAILURE() << "the save section read back differs; records:" << differing;
}

// Two games loaded from the save, one run on one worker and one on eight, give the same save bytes
// every day, and the same as the game that went on without a load (`expected`, one per day).
void expect_loaded_games_agree(native_string const& scenario, std::vector<uint8_t> const& save,
	std::vector<std::vector<uint8_t>> const& expected, char const* when) {
	SCOPED_TRACE(when);
	auto const one = load_game(scenario, save);
	auto const eight = load_game(scenario, save);
	for(size_t day = 0; day < expected.size(); ++day) {
		parallel::set_worker_count(1);
		test_support::war_day(*one);
		parallel::set_worker_count(8);
		test_support::war_day(*eight);
		auto const bytes = save_section(*one);
		ASSERT_TRUE(bytes == save_section(*eight)) << "day " << day;
		EXPECT_TRUE(bytes == expected[day]) << "day " << day;
	}
	parallel::set_worker_count(0);
}

// Runs the game `days` days, keeping the save bytes of each.
std::vector<std::vector<uint8_t>> play(sys::state& s, int days) {
	std::vector<std::vector<uint8_t>> out;
	for(int i = 0; i < days; ++i) {
		test_support::war_day(s);
		out.push_back(save_section(s));
	}
	return out;
}

constexpr uint32_t seed = 0x5EED1836u;

TEST(war, played_from_declaration_to_peace_with_saves_that_read_back) {
	temp_home home;
	auto game = build_fixture_world();
	auto& s = *game;
	auto& c = s.container;
	s.game_seed = seed;
	native_string const scenario = "war-0.bin";
	ASSERT_TRUE(sys::write_scenario_file(s, scenario, 1));

	auto const arn = nation_of(s, "ARN");
	auto const bel = nation_of(s, "BEL");
	auto const cor = nation_of(s, "COR");
	auto const dul = nation_of(s, "DUL");
	ASSERT_TRUE(arn && bel && cor && dul);
	auto const arnholt = dcon::province_id(1);
	auto const velmora = dcon::province_id(2);
	auto const corvain = dcon::province_id(5);
	auto const outer_deep = dcon::province_id(8);
	auto const conquest = dcon::cb_type_id(1);
	auto const cor_state = c.abstract_state_membership.state[corvain];
	ASSERT_EQ(c.province_ownership.nation[corvain], cor);

	// Arnland declares a war of conquest on Corvania for Corvania's state; both sides call their allies.
	auto const w = military::create_war(s, arn, cor, conquest, cor_state, {}, {});
	ASSERT_TRUE(w);
	military::call_attacker_allies(s, w);
	military::call_defender_allies(s, w);
	// Arnland's ally Belmark is not asked: it fights Corvania in the Coast War, and a nation never
	// joins a war in which a nation it fights elsewhere takes part. Corvania's ally Dulmere is asked
	// and, run by the computer, has no answer yet.
	EXPECT_FALSE(military::war_sides_compatible(s, bel, w, true));
	EXPECT_EQ(military::get_role(s, w, bel), military::war_role::none);
	EXPECT_TRUE(military::joining_war_is_possible(s, w, dul, false));
	EXPECT_EQ(military::get_role(s, w, dul), military::war_role::none);
	EXPECT_EQ(c.war.primary_attacker[w], arn);
	EXPECT_EQ(c.war.primary_defender[w], cor);
	EXPECT_EQ(military::get_role(s, w, arn), military::war_role::attacker);
	EXPECT_EQ(military::get_role(s, w, cor), military::war_role::defender);
	EXPECT_TRUE(c.nation.is_at_war.get(arn));
	ASSERT_EQ(c.wargoals_attached_of_war(w).size(), 1u);
	auto const goal = dcon::wargoal_id(c.wargoals_attached_of_war(w)[0].value);
	EXPECT_EQ(c.wargoal.type[goal], conquest);
	EXPECT_EQ(c.wargoal.target_nation[goal], cor);
	EXPECT_EQ(c.wargoal.associated_state[goal], cor_state);

	// Orders, as the move command gives them: the searched path and the arrival of its first step.
	auto const arn_army = army_of(s, arn);
	auto const cor_army = army_of(s, cor);
	auto const cor_navy = navy_of(s, cor);
	auto const bel_navy = navy_of(s, bel);
	ASSERT_TRUE(arn_army && cor_army && cor_navy && bel_navy);
	ASSERT_EQ(c.army_get_location(arn_army), arnholt);
	ASSERT_EQ(c.army_get_location(cor_army), corvain);
	ASSERT_EQ(c.navy_get_location(bel_navy), outer_deep);
	{
		auto const path = provinces::make_land_path(s, arnholt, corvain, arn, arn_army);
		// Arnholt - Velmora - Corvain: Glass Sound is a lake, Greyspine impassable.
		ASSERT_EQ(path, (provinces::path{ corvain, velmora }));
		c.army.path.assign(arn_army, path);
		c.army.arrival_time[arn_army] = military::army_arrival_time(s, arn_army, path.back());
		c.army.dig_in[arn_army] = 0;
	}
	{
		auto const path = provinces::make_naval_path(s, corvain, outer_deep);
		ASSERT_EQ(path, (provinces::path{ outer_deep }));
		c.navy.path.assign(cor_navy, path);
		c.navy.arrival_time[cor_navy] = military::navy_arrival_time(s, cor_navy, path.back());
	}
	auto const navy_arrives = c.navy.arrival_time[cor_navy];

	// The march: a day later the army stands in Velmora, its next step dated by its speed.
	test_support::war_day(s);
	EXPECT_EQ(c.army_get_location(arn_army), velmora);
	EXPECT_EQ(path_of(s, arn_army), (std::vector<dcon::province_id>{ corvain }));
	auto const army_arrives = c.army.arrival_time[arn_army];
	EXPECT_EQ(army_arrives, military::army_arrival_time(s, arn_army, corvain));
	EXPECT_GT(army_arrives, navy_arrives);
	for(int i = 0; i < 30; ++i)
		test_support::war_day(s);
	expect_save_round_trips(s, scenario, "in the middle of the march");

	// The naval battle: Corvania's squadron meets Belmark's (at war with it since the Coast War).
	while(s.current_date < navy_arrives)
		test_support::war_day(s);
	ASSERT_EQ(c.naval_battle_size(), 1u);
	auto const nb = dcon::naval_battle_id(1);
	EXPECT_EQ(c.naval_battle_get_location(nb), outer_deep);
	EXPECT_EQ(c.navy_get_battle(cor_navy), nb);
	EXPECT_EQ(c.navy_get_battle(bel_navy), nb);
	expect_save_round_trips(s, scenario, "in the middle of the naval battle");
	auto const mid_naval_save = save_file(s);
	auto const days_after_naval_save = play(s, 10);
	EXPECT_EQ(c.naval_battle_size(), 0u);
	// One ship a side: one of them sank and its navy is gone with it; the other fights on.
	EXPECT_EQ(count_of(c.navy_range()), 1u);
	expect_nothing_orphaned(s);

	// The land battle in Corvain, on the army's arrival.
	while(s.current_date < army_arrives)
		test_support::war_day(s);
	ASSERT_EQ(c.land_battle_size(), 1u);
	auto const lb = dcon::land_battle_id(1);
	EXPECT_EQ(c.land_battle_get_location(lb), corvain);
	EXPECT_EQ(c.land_battle_get_war(lb), w);
	EXPECT_EQ(c.army_get_battle(arn_army), lb);
	EXPECT_EQ(c.army_get_battle(cor_army), lb);
	EXPECT_EQ(c.army_get_location(arn_army), corvain);
	expect_save_round_trips(s, scenario, "in the middle of the land battle");
	auto const mid_battle_save = save_file(s);
	auto const days_after_battle_save = play(s, 40);
	ASSERT_EQ(c.land_battle_size(), 0u);
	EXPECT_EQ(c.war.number_of_battles[w], 1u);
	// Corvania's single irregular regiment lost within the first days: its army is destroyed.
	EXPECT_EQ(count_of(c.army_range()), 2u);
	EXPECT_EQ(c.army_control.controller[arn_army], arn);
	EXPECT_EQ(c.army_get_location(arn_army), corvain);
	EXPECT_FALSE(c.army_membership_of_army(arn_army).empty());
	EXPECT_GT(c.war.attacker_battle_score[w], 0.0f);
	expect_nothing_orphaned(s);

	// The siege: Corvain holds out a while, then Arnland controls it.
	for(int i = 0; i < 10 && c.province.siege_progress[corvain] == 0.0f; ++i)
		test_support::war_day(s);
	ASSERT_GT(c.province.siege_progress[corvain], 0.0f);
	expect_save_round_trips(s, scenario, "in the middle of the siege");
	auto const mid_siege_save = save_file(s);
	std::vector<std::vector<uint8_t>> days_after_siege_save;
	for(int i = 0; i < 400 && c.province_control.nation[corvain] != arn; ++i) {
		test_support::war_day(s);
		days_after_siege_save.push_back(save_section(s));
	}
	ASSERT_EQ(c.province_control.nation[corvain], arn);
	EXPECT_EQ(c.province_ownership.nation[corvain], cor);
	EXPECT_EQ(c.province.last_control_change[corvain], s.current_date);
	EXPECT_EQ(c.province.siege_progress[corvain], 0.0f);

	// The war score follows the occupation of Corvania's whole land.
	for(int i = 0; i < 30; ++i)
		test_support::war_day(s);
	EXPECT_GT(military::primary_warscore(s, w), 0.0f);

	// Peace: Arnland's offer holding its goal, accepted by Corvania.
	auto const arn_identity = dcon::national_identity_id(c.identity_holder_of_nation(arn).value);
	auto const cor_identity = dcon::national_identity_id(c.identity_holder_of_nation(cor).value);
	ASSERT_TRUE(c.find_core(corvain, cor_identity));
	ASSERT_FALSE(c.find_core(corvain, arn_identity));
	auto const offer = c.create_peace_offer();
	ASSERT_TRUE(offer);
	c.peace_offer_set_nation(offer, arn);
	c.peace_offer.target[offer] = cor;
	c.peace_offer_set_war(offer, w);
	c.wargoal_set_peace_offer(goal, offer);
	ASSERT_TRUE(military::can_accept_peace_offer(s, offer));
	military::accept_peace_offer(s, offer);
	EXPECT_FALSE(c.war_is_valid(w));
	EXPECT_EQ(c.province_ownership.nation[corvain], arn);
	EXPECT_EQ(c.province_control.nation[corvain], arn);
	// A conquest takes no core: Corvania's stays, and Arnland has none there.
	EXPECT_TRUE(c.find_core(corvain, cor_identity));
	EXPECT_FALSE(c.find_core(corvain, arn_identity));
	// (base_truce_months 6 + conquest's 60) x 31 days.
	auto const rel = c.find_diplomatic_relation(arn, cor);
	ASSERT_TRUE(rel);
	EXPECT_EQ(c.diplomatic_relation.truce_until[rel], s.current_date + (6 + 60) * 31);

	test_support::war_day(s);
	EXPECT_FALSE(c.peace_offer_is_valid(offer));
	EXPECT_EQ(c.land_battle_size(), 0u);
	EXPECT_EQ(c.naval_battle_size(), 0u);
	for(auto p : c.war_participant_range())
		EXPECT_NE(c.war_participant.war[p], w);
	expect_nothing_orphaned(s);
	expect_save_round_trips(s, scenario, "after the peace");
	// Corvania owned only Corvain: the day's sweep removed it, which left the Coast War without its
	// attacker; the next day's clean-up ends that war too. No war, participant or goal is left.
	EXPECT_TRUE(c.province_ownership_of_nation(cor).empty());
	test_support::war_day(s);
	EXPECT_EQ(count_of(c.war_range()), 0u);
	EXPECT_EQ(count_of(c.war_participant_range()), 0u);
	EXPECT_EQ(count_of(c.wargoals_attached_range()), 0u);
	expect_nothing_orphaned(s);

	// The games loaded from the saves made in the battles and the siege go on as this game went on.
	expect_loaded_games_agree(scenario, mid_naval_save, days_after_naval_save, "from the naval battle");
	expect_loaded_games_agree(scenario, mid_battle_save, days_after_battle_save, "from the land battle");
	expect_loaded_games_agree(scenario, mid_siege_save, days_after_siege_save, "from the siege to its end");
}

// A game read from a file looks its text keys up in its own key buffer, also once the game read
// before it is gone.
TEST(war, a_loaded_game_looks_up_text_keys_in_its_own_buffer) {
	temp_home home;
	auto built = build_fixture_world();
	ASSERT_TRUE(sys::write_scenario_file(*built, "keys-0.bin", 1));
	{
		auto first = sys::make_state();
		ASSERT_TRUE(engine::load_scenario(*first, "keys-0.bin"));
	}
	auto loaded = sys::make_state();
	ASSERT_TRUE(engine::load_scenario(*loaded, "keys-0.bin"));
	EXPECT_EQ(loaded->key_lookup.key_buffer(), &loaded->key_buffer);
	EXPECT_EQ(loaded->localised_text_index.hash_function().buffer, &loaded->key_buffer);
	// The text of a key the scenario holds finds that key again.
	auto const key = built->key_lookup.empty() ? dcon::text_key{} : *built->key_lookup.begin();
	ASSERT_TRUE(key);
	auto const text = std::string(sys::key_string(built->key_buffer, key));
	EXPECT_NE(loaded->key_lookup.find(std::string_view(text)), loaded->key_lookup.end());
}

} // namespace

} // namespace war_integration_test
