// Sieges: the day's progress from the fort, roll, strength, reconnaissance and ownership tables,
// who besieges, completion (controller, ejected ships, notifications in province order, rebels),
// and the same bytes at 1 and 4 workers.
#include <gtest/gtest.h>
#include "core/make_state.hpp"

#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <vector>

#include "core/rng.hpp"
#include "gamerules/military/movement.hpp"
#include "movement_world.hpp"
#include "platform/parallel.hpp"
#include "script/effect/codes.hpp"
#include "script/effect/store.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/store.hpp"

namespace military_sieges_test {

using namespace movement_test;

namespace {

// The test keeps its own copy of the ten roll factors, so that expected values do not come from
// the code under test. Index 0 is the one entry that stops a besieged province from gaining
// anything.
constexpr std::array<float, 10> roll_table = {0.0f, 0.2f, 0.5f, 0.75f, 0.75f, 1.0f, 1.1f, 1.1f, 1.25f, 1.25f};

// Repeats the siege's daily draw for a province, as a table index from 0 to 9. The draw changes
// with the current date, so it must be read on the same date on which update_sieges runs.
uint32_t roll_of(sys::state const& ws, int32_t p) {
	return uint32_t(rng::random64(ws, uint32_t(prov(p).value)) % 10u);
}

// Moves the date on until the province's roll is (or is not) zero.
void pick_day(sys::state& ws, int32_t p, bool zero_roll) {
	// Compares "is zero" with the wanted answer, so a date that already fits is kept and no day
	// passes. Call it after any other change of date and just before update_sieges, since a later
	// change would give another roll.
	while((roll_of(ws, p) == 0) != zero_roll)
		ws.current_date += 1;
}

void set_fort(sys::state& ws, int32_t p, uint8_t level) {
	building(ws, prov(p), economy::province_building_type::fort) = level;
}

} // namespace

// Each row runs one day from 0.25 and expects 0.25 + 0.02 x roll x factors. For three infantry
// behind a level 2 fort and a roll factor of 1.0, that is 0.25 + 0.02 x 1.5 / 2.8, about 0.2607.
TEST(sieges, progress_follows_the_strength_recon_ownership_roll_and_fort_tables) {
	struct siege_case {
		char const* name;
		// The list does not own its elements. Their array lives as long as the cases array that is
		// brace-initialised below, so a row copied out of this test would be left pointing at dead
		// storage.
		std::initializer_list<int32_t> regiments;
		float strength;
		uint8_t fort;
		int32_t besieger;   // the army's nation, or the nation its rebels rise in
		int32_t controller; // of province 4 (owned by nation 1, a core of nation 1)
		bool besieger_core;
		float factors; // strength factor x recon factor x ownership factor / fort factor
		// Stands last with a default, so that only the two rebel rows have to name it.
		bool rebels = false;
	};
	siege_case const cases[] = {
		// B = 3: 1 + (3 - 1) x 0.25 = 1.5; fort 2: 2.8
		{"three regiments behind a fort", {infantry, infantry, infantry}, 1.0f, 2, 0, 1, false, 1.5f / 2.8f},
		// siege share min(1/2, 0.1) = 0.1; fort 2 - int(0.1 x 2.5 / 0.1) = 0: factor 1; B = 2: 1.25
		{"engineers cancel the fort", {engineers, infantry}, 1.0f, 2, 0, 1, false, 1.25f / 1.0f},
		// fort 5 - 2 = 3: 3.4
		{"engineers lower the fort", {engineers, infantry}, 1.0f, 5, 0, 1, false, 1.25f / 3.4f},
		// a level above 9 counts 9: 5.2
		{"fort above nine", {infantry, infantry, infantry}, 1.0f, 12, 0, 1, false, 1.5f / 5.2f},
		// recon 1 + 1.5 x 0.1 x min(1/2, 0.1) / 0.1 = 1.15
		{"reconnaissance", {cavalry, infantry}, 1.0f, 0, 0, 1, false, 1.25f * 1.15f},
		// B = 0.5 x 1000 / 1000 = 0.5 <= 1: 0.5 / 1
		{"a weak army", {infantry}, 0.5f, 0, 0, 1, false, 0.5f},
		// the owner retakes its province from nation 0: 1.25
		{"owner present", {infantry, infantry, infantry}, 1.0f, 0, 1, 0, false, 1.5f * 1.25f},
		// nation 0 holds a core on it: 1.1
		{"core", {infantry, infantry, infantry}, 1.0f, 0, 0, 1, true, 1.5f * 1.1f},
		// rebels have no controller, so no owner mark; they rise in nation 1, whose core it is: 1.1
		{"rebels on a core of the nation they rise in", {infantry, infantry, infantry}, 1.0f, 0, 1, 1, false,
			1.5f * 1.1f, true},
		// rebels rising in nation 0, which holds no core on it: 1.0
		{"rebels rising elsewhere", {infantry, infantry, infantry}, 1.0f, 0, 0, 1, false, 1.5f, true},
	};
	// Every row gets a new world, because progress, control, cores and the date would otherwise
	// carry over into the next one. The war between nations 0 and 1 makes besieger and controller
	// enemies in each row without rebels.
	for(auto const& k : cases) {
		auto ws = make_world();
		auto& c = ws->container;
		make_war(*ws, 0, 1);
		set_fort(*ws, 4, k.fort);
		c.province_control_set_nation(prov(4), nation(k.controller));
		if(k.besieger_core)
			(void)c.create_core(prov(4), dcon::national_identity_id::from_index(0));
		// A rebel army is made without a nation and gets its faction as controller below. For such
		// a row the besieger is the nation the faction rises in, which decides whether the core
		// factor applies.
		auto const a = add_army(*ws, k.rebels ? dcon::nation_id{} : nation(k.besieger), 4, k.regiments, k.strength);
		if(k.rebels) {
			auto const f = c.create_rebel_faction();
			c.rebellion_within_set_ruler(f, nation(k.besieger));
			c.army_rebel_control_set_controller(a, f);
		}
		// Low enough that no row completes its siege: the largest gain is 0.02 x 1.25 x 1.875,
		// about 0.047. Completion would reset the progress and hide the factors.
		c.province.siege_progress[prov(4)] = 0.25f;
		// With a zero roll every row would expect 0.25 whatever its factors, and the tables would
		// go untested.
		pick_day(*ws, 4, false);
		float const roll = roll_table[roll_of(*ws, 4)];
		military::update_sieges(*ws);
		EXPECT_FLOAT_EQ(c.province.siege_progress[prov(4)], 0.25f + 0.02f * roll * k.factors) << k.name;
		EXPECT_EQ(c.province_control.nation[prov(4)], nation(k.controller)) << k.name;
	}
}

// Each of these defines is divided by somewhere in the siege formula; siege_brigades_min, for one,
// divides the strength of a weak army. A zero must neither reach the progress as an infinity or a
// NaN nor stop the siege.
TEST(sieges, divisor_defines_at_zero_leave_the_progress_finite) {
	auto ws = make_world();
	auto& c = ws->container;
	make_war(*ws, 0, 1);
	ws->defines.engineer_unit_ratio = 0.0f;
	ws->defines.recon_unit_ratio = 0.0f;
	ws->defines.pop_size_per_regiment = 0.0f;
	ws->defines.siege_brigades_min = 0.0f;
	add_army(*ws, nation(0), 4, {engineers, cavalry, infantry});
	// The gain is at most 0.02 x 4.25 x 1.25, about 0.106, so the siege stays below completion and
	// the progress itself can be compared.
	c.province.siege_progress[prov(4)] = 0.5f;
	pick_day(*ws, 4, false);
	float const roll = roll_table[roll_of(*ws, 4)];
	military::update_sieges(*ws);
	// No fort reduction, recon factor 1, B = siege_brigades_max 13: 1 + 13 x 0.25 = 4.25.
	EXPECT_FLOAT_EQ(c.province.siege_progress[prov(4)], 0.5f + 0.02f * 4.25f * roll);
}

TEST(sieges, a_roll_of_zero_gives_no_progress) {
	auto ws = make_world();
	auto& c = ws->container;
	make_war(*ws, 0, 1);
	add_army(*ws, nation(0), 4, {infantry, infantry});
	c.province.siege_progress[prov(4)] = 0.5f;
	pick_day(*ws, 4, true);
	military::update_sieges(*ws);
	EXPECT_EQ(c.province.siege_progress[prov(4)], 0.5f);
}

// The two outcomes lie on either side of the starting 0.5: a besieged province rises above it, and
// one without a valid besieger falls by 0.1 to 0.4. A province that merely held its progress would
// fail both checks.
TEST(sieges, only_idle_hostile_armies_besiege_and_progress_decays_without_them) {
	struct besieger_case {
		char const* name;
		int32_t controller; // of province 4 (owned by nation 1); -1: none
		bool at_war;
		int mark; // 0 none, 1 moving, 2 carried, 3 in battle, 4 black flag, 5 rebels, 6 weak regiment
		bool besieges;
	};
	besieger_case const cases[] = {
		{"an enemy army", 1, true, 0, true},
		{"no war", 1, false, 0, false},
		{"moving", 1, true, 1, false},
		{"carried", 1, true, 2, false},
		{"in a battle", 1, true, 3, false},
		{"black flag", 1, true, 4, false},
		{"a regiment at strength 0.001 counts nothing", 1, true, 6, false},
		{"any nation besieges an uncontrolled province", -1, false, 0, true},
		{"rebels besiege a controlled province", 1, false, 5, true},
		{"rebels never besiege an uncontrolled province", -1, false, 5, false},
	};
	for(auto const& k : cases) {
		auto ws = make_world();
		auto& c = ws->container;
		if(k.at_war)
			make_war(*ws, 0, 1);
		// A null nation leaves the province without any controller, which is a different case from
		// being held by a nation at peace with the besieger.
		c.province_control_set_nation(prov(4), k.controller < 0 ? dcon::nation_id{} : nation(k.controller));
		// Strength 0.001 is the edge at which a regiment stops counting, so an army made only of
		// such regiments is no besieger although it stands there idle and at war.
		auto const a = add_army(*ws, nation(0), 4, {infantry, infantry}, k.mark == 6 ? 0.001f : 1.0f);
		switch(k.mark) {
		case 1: c.army.arrival_time[a] = ws->current_date + 3; break;
		// Only the link to the navy is set and the army's location is left alone, so being carried
		// is the one thing that rules it out.
		case 2: c.army_set_navy(a, add_navy(*ws, nation(0), sea_a, {transport, transport})); break;
		case 3: c.army_set_battle(a, c.create_land_battle()); break;
		case 4: c.army.black_flag.set(a, true); break;
		case 5: {
			auto const f = c.create_rebel_faction();
			c.rebellion_within_set_ruler(f, nation(1));
			// The army was made for nation 0, so that control is cleared before the faction takes
			// over. Otherwise it would belong to a nation and to rebels at once.
			c.army_control_set_controller(a, dcon::nation_id{});
			c.army_rebel_control_set_controller(a, f);
			break;
		}
		default: break;
		}
		c.province.siege_progress[prov(4)] = 0.5f;
		// A zero roll would leave a besieged province at 0.5 and fail the rows that expect growth.
		pick_day(*ws, 4, false);
		military::update_sieges(*ws);
		if(k.besieges)
			EXPECT_GT(c.province.siege_progress[prov(4)], 0.5f) << k.name;
		else
			EXPECT_FLOAT_EQ(c.province.siege_progress[prov(4)], 0.4f) << k.name;
	}
}

// Province 4 has a battle but no army, so the battle's location alone must be enough to stop the
// decay. Province 5 has neither: 0.05 is less than the daily step of 0.1 and must end at 0, not at
// -0.05.
TEST(sieges, progress_holds_while_a_battle_is_fought_and_never_drops_below_zero) {
	auto ws = make_world();
	auto& c = ws->container;
	c.province.siege_progress[prov(4)] = 0.5f;
	c.land_battle_set_location(c.create_land_battle(), prov(4));
	c.province.siege_progress[prov(5)] = 0.05f;
	military::update_sieges(*ws);
	EXPECT_EQ(c.province.siege_progress[prov(4)], 0.5f);
	EXPECT_EQ(c.province.siege_progress[prov(5)], 0.0f);
}

// A province without armies is passed over only when its progress is +0: the decay turns -0 and a
// NaN into +0 as it does any progress at or below its step.
TEST(sieges, progress_without_armies_decays_to_plus_zero_from_every_start) {
	float const starts[] = {-0.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.1f};
	auto ws = make_world();
	auto& c = ws->container;
	for(size_t k = 0; k < std::size(starts); ++k)
		c.province.siege_progress[prov(int32_t(k))] = starts[k];
	military::update_sieges(*ws);
	// The bit pattern is compared because -0 equals +0 as a float, so an ordinary comparison would
	// accept a zero with the wrong sign. All 32 bits clear means +0 and nothing else.
	for(size_t k = 0; k < std::size(starts); ++k)
		EXPECT_EQ(std::bit_cast<uint32_t>(c.province.siege_progress[prov(int32_t(k))]), 0u) << starts[k];
}

// Two sieges end on the same day, one against the owner and one against a foreign occupier, so the
// effects on former controller, occupation count and message target can be told apart.
TEST(sieges, a_completed_siege_hands_control_over_ejects_ships_and_is_announced_in_province_order) {
	auto ws = make_world();
	auto& c = ws->container;
	ws->local_player_nation = nation(0);
	make_war(*ws, 0, 1);
	make_war(*ws, 0, 2);
	// Nation 2 occupies nation 1's port 5; nation 1's own province 4. Armies for 5 are made first.
	c.province_control_set_nation(prov(5), nation(2));
	auto const fleet = add_navy(*ws, nation(2), 5, {frigate});
	// The army needs no regiments, since only its location is followed: it has to leave the port
	// together with the fleet that carries it.
	auto const carried = add_army(*ws, nation(2), 5, {});
	c.army_set_navy(carried, fleet);
	// This army has the lower index but besieges the higher province. Messages sent in order of
	// armies would therefore arrive the wrong way round and fail the check below.
	add_army(*ws, nation(0), 5, {infantry, infantry, infantry});
	add_army(*ws, nation(0), 4, {infantry, infantry, infantry});
	// The smallest gain on a non-zero roll is 0.02 x 0.2 x 1.5 = 0.006, well above the missing
	// 0.0001, so both sieges end on this day.
	for(int32_t p : {4, 5})
		c.province.siege_progress[prov(p)] = 0.9999f;
	// pick_day looks at one province only. Here both rolls must be non-zero on the same date.
	while(roll_of(*ws, 4) == 0 || roll_of(*ws, 5) == 0)
		ws->current_date += 1;
	military::update_sieges(*ws);

	for(int32_t p : {4, 5}) {
		EXPECT_EQ(c.province_control.nation[prov(p)], nation(0)) << p;
		EXPECT_EQ(c.province.siege_progress[prov(p)], 0.0f) << p;
		EXPECT_EQ(c.province.last_control_change[prov(p)], ws->current_date) << p;
	}
	// The former controller is whoever lost the province, not its owner: nation 1 owns both, but 5
	// was taken from nation 2.
	EXPECT_EQ(c.province.former_controller[prov(4)], nation(1));
	EXPECT_EQ(c.province.former_controller[prov(5)], nation(2));
	EXPECT_EQ(c.navy_location.location[fleet], prov(sea_b));
	EXPECT_EQ(c.army_location.location[carried], prov(sea_b));
	EXPECT_EQ(c.nation.occupied_count[nation(1)], 1); // province 4 newly occupied; 5 already was

	notification::message m;
	// Nation 1 lost province 4 and nation 2 lost province 5, so this order of targets is the order
	// of provinces.
	for(int32_t former : {1, 2}) {
		ASSERT_TRUE(ws->notification_queue.pop(m));
		EXPECT_EQ(m.type, 3);
		EXPECT_STREQ(m.title, "msg_siegeover_title");
		EXPECT_EQ(m.source, nation(0));
		EXPECT_EQ(m.target, nation(former));
	}
	EXPECT_FALSE(ws->notification_queue.pop(m));
}

// The province goes to its owner, nation 1, although the army that ends the siege belongs to
// nation 2. Nation 2 must therefore be in the war on nation 1's side, as a non-attacker, to be an
// enemy of the controller, nation 0.
TEST(sieges, an_ally_of_the_owner_hands_the_province_back_to_the_owner) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const w = make_war(*ws, 0, 1);
	c.war_participant.is_attacker.set(c.create_war_participant(w, nation(2)), false);
	c.province_control_set_nation(prov(4), nation(0));
	add_army(*ws, nation(2), 4, {infantry, infantry});
	c.province.siege_progress[prov(4)] = 0.9999f;
	pick_day(*ws, 4, false);
	military::update_sieges(*ws);
	EXPECT_EQ(c.province_control.nation[prov(4)], nation(1));
	EXPECT_EQ(c.province.former_controller[prov(4)], nation(0));
}

// Runs two sieges in one world. The second starts from the control, counters and former controller
// that the first left behind, so the two halves cannot be swapped or split.
TEST(sieges, rebels_take_a_province_silently_and_the_owner_takes_it_back_calming_its_pops) {
	auto ws = make_world();
	auto& c = ws->container;
	ws->local_player_nation = nation(1);
	auto const f = c.create_rebel_faction();
	c.rebellion_within_set_ruler(f, nation(1));
	auto const rebels = add_army(*ws, dcon::nation_id{}, 4, {infantry, infantry});
	c.army_rebel_control_set_controller(rebels, f);
	auto const pop = c.create_pop();
	c.pop_set_province(pop, prov(4));
	c.pop.militancy[pop] = 8.0f;
	c.province.siege_progress[prov(4)] = 0.9999f;
	pick_day(*ws, 4, false);
	// Cleared first, so that the 1 expected below can only come from this update.
	ws->military_access_changed = 0;
	military::update_sieges(*ws);

	EXPECT_EQ(c.province_rebel_control.rebel_faction[prov(4)], f);
	// A province held by rebels has no controlling nation; the faction is recorded in its own
	// relation instead.
	EXPECT_FALSE(c.province_control.nation[prov(4)]);
	EXPECT_EQ(c.nation.rebel_controlled_count[nation(1)], 1);
	EXPECT_EQ(c.nation.central_rebel_controlled[nation(1)], 1);
	EXPECT_EQ(c.nation.occupied_count[nation(1)], 1);
	EXPECT_EQ(c.province.former_controller[prov(4)], nation(1));
	// Rebels taking the province do not calm its pops. Only the owner's return below divides their
	// militancy.
	EXPECT_EQ(c.pop.militancy[pop], 8.0f);
	EXPECT_EQ(ws->military_access_changed, 1);
	notification::message m;
	EXPECT_FALSE(ws->notification_queue.pop(m));

	// The owner's army beats the rebels out of the province and retakes it.
	c.army_rebel_control_set_controller(rebels, dcon::rebel_faction_id{});
	// The rebels lose their faction, are marked as retreating and leave for province 5, so nothing
	// of them is left to besiege or defend province 4.
	c.army.is_retreating.set(rebels, true);
	c.army_set_location(rebels, prov(5));
	add_army(*ws, nation(1), 4, {infantry, infantry});
	// The first completion reset the progress to 0, so it has to be raised again for the second
	// siege to end in one day.
	c.province.siege_progress[prov(4)] = 0.9999f;
	ws->current_date += 1;
	pick_day(*ws, 4, false);
	military::update_sieges(*ws);
	EXPECT_EQ(c.province_control.nation[prov(4)], nation(1));
	EXPECT_FALSE(c.province_rebel_control.rebel_faction[prov(4)]);
	// The former controller is either a nation or a faction: when rebels lose the province, the
	// nation entry left by the first siege is cleared and the faction is recorded instead.
	EXPECT_FALSE(c.province.former_controller[prov(4)]);
	EXPECT_EQ(c.province.former_rebel_controller[prov(4)], f);
	EXPECT_EQ(c.nation.rebel_controlled_count[nation(1)], 0);
	EXPECT_EQ(c.nation.occupied_count[nation(1)], 0);
	EXPECT_EQ(c.pop.militancy[pop], 2.0f); // 8 / reduction_after_defeat 4
	ASSERT_TRUE(ws->notification_queue.pop(m));
	EXPECT_EQ(m.source, nation(1));
	// Rebels have no nation, so the message names no target, while the source is the nation that
	// retook the province.
	EXPECT_FALSE(m.target);
}

// A rebel type without a condition runs its effect just as one whose condition holds does. A
// failing condition stops the effect only, and the province still changes hands.
TEST(sieges, rebels_that_take_a_province_run_their_siege_won_effect_when_its_condition_holds) {
	enum class condition { none, holds, fails };
	for(auto k : {condition::none, condition::holds, condition::fails}) {
		auto ws = make_world();
		auto& c = ws->container;
		auto const type = c.create_rebel_type();
		using namespace trigger;
		if(k != condition::none)
			c.rebel_type.siege_won_trigger[type] = sys::commit_trigger_data(*ws,
				{uint16_t(codes::always | no_payload | (k == condition::holds ? association_eq : association_ne))});
		// add_core = reb: the province (primary) becomes a core of the faction's (from) target identity.
		c.rebel_type.siege_won_effect[type] =
			sys::commit_effect_data(*ws, {uint16_t(effect::add_core_reb | effect::no_payload)});
		auto const f = c.create_rebel_faction();
		c.rebel_faction.type[f] = type;
		// The test recognises the effect by a core of this identity, so the province must not have
		// one beforehand.
		c.rebel_faction.defection_target[f] = dcon::national_identity_id::from_index(3);
		c.rebellion_within_set_ruler(f, nation(1));
		c.army_rebel_control_set_controller(add_army(*ws, dcon::nation_id{}, 4, {infantry}), f);
		c.province.siege_progress[prov(4)] = 0.9999f;
		pick_day(*ws, 4, false);
		military::update_sieges(*ws);
		EXPECT_EQ(c.province_rebel_control.rebel_faction[prov(4)], f);
		EXPECT_EQ(bool(c.find_core(prov(4), dcon::national_identity_id::from_index(3))), k != condition::fails)
			<< int(k);
	}
}

// The effect draws with (faction index x 16) ^ (index of the nation it rises in) as its sixth argument
// and the date as its seventh: a random scope of chance 50 runs as the draw of those values says.
TEST(sieges, the_siege_won_effect_draws_by_faction_nation_and_date) {
	int32_t ran = 0;
	constexpr int32_t trials = 12;
	// Twelve trials pair each of the four faction offsets (k % 4) with each of the three nations
	// (k % 3) exactly once, so a draw that ignored either value would be likely to show.
	for(int32_t k = 0; k < trials; ++k) {
		auto ws = make_world();
		auto& c = ws->container;
		ws->game_seed = 0x5EED1234u;
		ws->current_date += 3 * k;
		auto const type = c.create_rebel_type();
		c.rebel_type.siege_won_effect[type] = sys::commit_effect_data(*ws,
			{effect::random_scope, 3, 50, uint16_t(effect::add_core_reb | effect::no_payload)});
		// Filler factions raise the index of the faction under test. With k = 5 one filler is made
		// and the nation is 3, so if the faction has index 1 the sixth argument is (1 x 16) ^ 3 =
		// 19.
		for(int32_t i = 0; i < k % 4; ++i)
			(void)c.create_rebel_faction();
		auto const f = c.create_rebel_faction();
		c.rebel_faction.type[f] = type;
		c.rebel_faction.defection_target[f] = dcon::national_identity_id::from_index(3);
		auto const rises_in = nation(1 + k % 3);
		c.rebellion_within_set_ruler(f, rises_in);
		c.army_rebel_control_set_controller(add_army(*ws, dcon::nation_id{}, 4, {infantry}), f);
		c.province.siege_progress[prov(4)] = 0.9999f;
		pick_day(*ws, 4, false);
		military::update_sieges(*ws);
		// If the siege had not ended, the effect would not have run and a missing core would say
		// nothing about the draw, so the trial stops here.
		ASSERT_EQ(c.province_rebel_control.rebel_faction[prov(4)], f);
		uint32_t const sixth = (uint32_t(f.index()) * 16u) ^ uint32_t(rises_in.index());
		// Uses the date after pick_day has moved it, which is the one the update saw. Remainders 0
		// to 49 of 100 mean that the effect runs.
		bool const expected = rng::random64_with_counter(*ws, ws->current_date.value, sixth) % 100 < 50;
		bool const core = bool(c.find_core(prov(4), dcon::national_identity_id::from_index(3)));
		EXPECT_EQ(core, expected) << k;
		ran += core;
	}
	// Both outcomes occur, so the draw is really tested.
	EXPECT_GT(ran, 0);
	EXPECT_LT(ran, trials);
}

// The national army stays in the province for the second check, so rebels must also be found when
// they are not alone there.
TEST(sieges, rebels_in_province_sees_rebel_armies_only) {
	auto ws = make_world();
	auto& c = ws->container;
	add_army(*ws, nation(0), 2, {infantry});
	EXPECT_FALSE(military::rebels_in_province(*ws, prov(2)));
	auto const a = add_army(*ws, dcon::nation_id{}, 2, {infantry});
	c.army_rebel_control_set_controller(a, c.create_rebel_faction());
	EXPECT_TRUE(military::rebels_in_province(*ws, prov(2)));
}

// A larger world: many provinces, each besieged or not in its own way; the parallel pass must give
// the same bytes whatever the worker count.
TEST(sieges, one_and_four_workers_give_the_same_bytes) {
	// Builds the whole world anew on each call, so two runs differ in nothing but the worker
	// count. It returns the progress and controller of every land province as bytes.
	auto run = [](uint32_t workers) {
		auto ws = sys::make_state();
		auto& c = ws->container;
		constexpr int32_t land = 300;
		for(int32_t i = 0; i < 3; ++i)
			(void)c.create_national_identity();
		for(int32_t i = 0; i < 3; ++i)
			(void)c.create_nation();
		for(int32_t i = 0; i < land + 1; ++i)
			(void)c.create_province();
		ws->province_definitions.first_sea_province = prov(land);
		auto& md = ws->military_definitions;
		md.unit_definitions.resize(3);
		md.unit_definitions[1].siege_or_torpedo_attack = 1.0f;
		md.unit_definitions[2].reconnaissance_or_fire_range = 2.0f;
		ws->defines.pop_size_per_regiment = 1000.0f;
		ws->defines.engineer_unit_ratio = 0.1f;
		ws->defines.recon_unit_ratio = 0.1f;
		ws->defines.recon_siege_effect = 0.1f;
		ws->defines.siege_brigades_min = 1.0f;
		ws->defines.siege_brigades_max = 13.0f;
		ws->defines.siege_brigades_bonus = 0.25f;
		ws->defines.reduction_after_defeat = 4.0f;
		ws->current_date = sys::date(500);
		// The per-nation unit statistics are arrays with an entry for each unit type, so they are
		// sized after the definitions and before the writes below.
		dcon::size_all_arrays(*ws);
		for(int32_t n = 0; n < 3; ++n)
			for(int32_t t = 0; t < 3; ++t)
				c.nation.unit_stats.get(nation(n), unit(t)) = md.unit_definitions[size_t(t)];
		make_war(*ws, 0, 1);
		for(int32_t p = 0; p < land; ++p) {
			// Even provinces belong to nation 1, the enemy of nation 0, and odd ones to nation 2,
			// which is not at war. Armies of nation 0 therefore besiege only in even provinces,
			// and in odd ones the progress decays.
			c.province_ownership_set_nation(prov(p), nation(1 + p % 2));
			c.province_control_set_nation(prov(p), nation(1 + p % 2));
			building(*ws, prov(p), economy::province_building_type::fort) = uint8_t(p % 7);
			c.province.siege_progress[prov(p)] = float(p % 10) * 0.1f;
			// Gives 0 to 3 armies. Among the even provinces only those with p % 4 == 2 get any,
			// two each: province 2 has one of three regiments and one of four.
			for(int32_t k = 0; k < p % 4; ++k) {
				auto const a = c.create_army();
				c.army_control_set_controller(a, nation(0));
				c.army_set_location(a, prov(p));
				for(int32_t r = 0; r <= (p + k) % 5; ++r) {
					auto const reg = c.create_regiment();
					c.regiment.type[reg] = unit((p + r) % 3);
					c.regiment.strength[reg] = 0.2f * float(1 + (p + r) % 5);
					c.regiment_set_army(reg, a);
				}
			}
		}
		parallel::set_worker_count(workers);
		// Each day starts from the progress and control left by the day before, so a single
		// difference between the runs is carried on to the end.
		for(int32_t day = 0; day < 20; ++day) {
			ws->current_date += 1;
			military::update_sieges(*ws);
		}
		// The worker count outlives this world, so it is set back for whatever runs next.
		parallel::set_worker_count(0);
		std::vector<uint8_t> bytes;
		for(int32_t p = 0; p < land; ++p) {
			float const progress = c.province.siege_progress[prov(p)];
			uint16_t const controller = c.province_control.nation[prov(p)].value;
			// Four bytes of progress and then two of controller, copied by hand so that no struct
			// padding gets into the comparison. Comparing bytes also tells apart floats that would
			// count as equal, such as -0 and +0.
			uint8_t raw[6];
			std::memcpy(raw, &progress, 4);
			std::memcpy(raw + 4, &controller, 2);
			bytes.insert(bytes.end(), raw, raw + 6);
		}
		return bytes;
	};
	auto const one = run(1);
	auto const four = run(4);
	EXPECT_EQ(one, four);
	// The test means something only when sieges completed.
	int32_t changed = 0;
	for(size_t i = 0; i < one.size(); i += 6) {
		uint16_t controller;
		std::memcpy(&controller, one.data() + i + 4, 2);
		// No province starts under nation 0, so each one it holds at the end was taken by a
		// completed siege.
		changed += controller == nation(0).value;
	}
	EXPECT_GT(changed, 10);
}

} // namespace military_sieges_test
