// The starting point a finished build gives the game: technologies and inventions held with their
// effects, the great powers of the start, the pops' opinions, and the province state check.
#include "scenario/finishing.hpp"
#include "core/make_state.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/container_sizing.hpp"
#include "core/state.hpp"
#include "gamerules/economy/economy.hpp"
#include "gamerules/economy/starting_treasury.hpp"
#include "gamerules/nations/nations.hpp"
#include "queries/demographics.hpp"
#include "queries/nation_queries.hpp"
#include "parsing/text/values.hpp"
#include "scenario/build_scenario.hpp"
#include "tests/gamerules/culture/research_world.hpp"
#include "tests/scenario/common_file_support.hpp"
#include "tests/support/temp_dir.hpp"
#include "platform/file_system.hpp"

namespace finishing_start_test {

namespace {

// The fixture world, built once for the tests that only read it.
sys::state const& fixture_world() {
	static auto const w = [] {
		auto f = std::make_unique<scenario_test::build_fixture>();
		scenario_test::in_folder here(test_support::data_path("mini_world"));
		EXPECT_TRUE(f->state->file_roots.add_root("."));
		sys::build_scenario(*f->state, f->err, {1836, 1, 1});
		EXPECT_FALSE(f->err.fatal) << f->err.errors();
		return f;
	}();
	return *w->state;
}

dcon::nation_id nation_of(sys::state const& s, std::string_view tag) {
	auto const& c = s.container;
	for(auto id : c.national_identity_range())
		if(nations::identifying_int_to_tag(c.national_identity.identifying_int[id]) == tag)
			return c.national_identity_get_holder(id);
	return {};
}

template<typename Id>
Id named(sys::state const& s, auto range, auto const& names, std::string_view name) {
	for(auto id : range)
		if(s.to_string_view(names[id]) == name)
			return id;
	return Id{};
}

// Arnland's history gives it line_drill and guild_ledgers, Belmark and Corvania line_drill, Dulmere
// neither: each starts with the inventions whose condition its technologies meet (chance above 0),
// with their effects; signal_flags needs a technology nobody holds.
TEST(finishing_start, nations_start_with_the_inventions_their_technologies_allow) {
	auto const& s = fixture_world();
	auto const& c = s.container;
	auto const invention = [&](std::string_view name) {
		return named<dcon::invention_id>(s, c.invention_range(), c.invention.name, name);
	};
	auto const caps = invention("percussion_caps");
	auto const ledgers = invention("ledger_clerks");
	auto const flags = invention("signal_flags");
	ASSERT_TRUE(caps && ledgers && flags);
	struct row {
		std::string_view tag;
		bool caps, ledgers;
	};
	for(auto const& r : { row{"ARN", true, true}, row{"BEL", true, false}, row{"COR", true, false}, row{"DUL", false, false} }) {
		auto const n = nation_of(s, r.tag);
		ASSERT_TRUE(n) << r.tag;
		EXPECT_EQ(c.nation.active_inventions.get(n, caps), r.caps) << r.tag;
		EXPECT_EQ(c.nation.active_inventions.get(n, ledgers), r.ledgers) << r.tag;
		EXPECT_FALSE(c.nation.active_inventions.get(n, flags)) << r.tag;
		// ledger_clerks activates the musket works: its effects were applied with it.
		auto const works = named<dcon::factory_type_id>(s, c.factory_type_range(), c.factory_type.name, "musket_works");
		ASSERT_TRUE(works);
		EXPECT_EQ(c.nation.active_building.get(n, works), r.ledgers) << r.tag;
	}
}

// An invention's shared prestige at the start goes to its holders in nation order, each grant split
// among the holders so far: those the history gave it (nation 3) count from the first grant on, and a
// nation its chance refuses (nation 4, uncivilised) counts not at all. Every holder's prestige slot
// is 0.5 with the invention's own +0.125, so each share is x 1.5.
TEST(finishing_start, starting_shared_prestige_is_split_among_the_holders_so_far) {
	research_test::world w;
	auto& c = w.con();
	auto const prestige_slot = dcon::national_modifier_value_key(uint8_t(sys::national_mod_offsets::prestige));
	c.invention.chance[w.inv_shared] = w.chance(0.0f, 1.0f);
	c.nation.is_civilized.set(research_test::nation(4), false);
	c.nation.active_inventions.set(research_test::nation(3), w.inv_shared, true);
	for(int32_t n = 0; n < research_test::nation_count; ++n) {
		c.nation.modifier_values.get(research_test::nation(n), prestige_slot) = 0.375f;
		c.nation.prestige[research_test::nation(n)] = 0.0f;
	}
	sys::apply_starting_inventions(w.state());
	// 10 / 2, 10 / 3, 10 / 4, nation 3's own at 4 holders, none, 10 / 5; each x 1.5.
	float const expected[] = {7.5f, 5.0f, 3.75f, 3.75f, 0.0f, 3.0f};
	static_assert(std::size(expected) == size_t(research_test::nation_count));
	for(int32_t n = 0; n < research_test::nation_count; ++n) {
		EXPECT_FLOAT_EQ(c.nation.prestige[research_test::nation(n)], expected[n]) << "nation " << n;
		EXPECT_EQ(c.nation.active_inventions.get(research_test::nation(n), w.inv_shared), n != 4) << "nation " << n;
	}
}

// The holders so far are counted over every nation in use, not only the first 64: two nations past
// them hold the invention from the history, so the six granted at the start share with 2 to 7 others.
TEST(finishing_start, starting_shared_prestige_counts_holders_past_the_first_64_nations) {
	research_test::world w;
	auto& c = w.con();
	auto const prestige_slot = dcon::national_modifier_value_key(uint8_t(sys::national_mod_offsets::prestige));
	c.invention.chance[w.inv_shared] = w.chance(0.0f, 1.0f); // the added nations are uncivilised: refused
	while(c.nation_size() < 130)
		ASSERT_TRUE(c.create_nation());
	c.nation.active_inventions.set(dcon::nation_id::from_index(70), w.inv_shared, true);
	c.nation.active_inventions.set(dcon::nation_id::from_index(129), w.inv_shared, true);
	for(int32_t n = 0; n < research_test::nation_count; ++n) {
		c.nation.modifier_values.get(research_test::nation(n), prestige_slot) = 0.375f;
		c.nation.prestige[research_test::nation(n)] = 0.0f;
	}
	sys::apply_starting_inventions(w.state());
	for(int32_t n = 0; n < research_test::nation_count; ++n)
		EXPECT_FLOAT_EQ(c.nation.prestige[research_test::nation(n)], 10.0f / float(n + 3) * 1.5f) << "nation " << n;
}

// The great powers of the start are the first nations of the ranking, as many as the define allows,
// in rank order, each with its bit; every pop of positive size holds issue opinions that sum to 1 (the fixture's ideologies all
// wait for a date, so none is enabled at the start).
TEST(finishing_start, the_fixture_world_starts_with_great_powers_and_pop_opinions) {
	auto const& s = fixture_world();
	auto const& c = s.container;
	size_t ranked = 0;
	while(ranked < s.nations_by_rank.size() && s.nations_by_rank[ranked])
		++ranked;
	ASSERT_GT(ranked, 0u);
	size_t const expected = std::min(ranked, size_t(nations::great_nations_count(s)));
	ASSERT_EQ(s.great_powers.size(), expected);
	for(size_t k = 0; k < expected; ++k) {
		EXPECT_EQ(s.great_powers[k].nation, s.nations_by_rank[k]);
		EXPECT_EQ(s.great_powers[k].last_greatness, sys::date(1));
	}
	for(auto n : c.nation_range()) {
		bool const listed = std::any_of(s.great_powers.begin(), s.great_powers.end(), [&](auto const& g) { return g.nation == n; });
		EXPECT_EQ(c.nation.is_great_power.get(n), listed);
	}

	uint32_t with_opinions = 0;
	for(auto p : c.pop_range()) {
		if(!(c.pop.size[p] > 0.0f))
			continue;
		float issues = 0.0f;
		for(auto o : c.issue_option_range())
			issues += c.pop.demographics.get(p, demographics::pop_key(s, o));
		if(issues > 0.0f) {
			++with_opinions;
			EXPECT_NEAR(issues, 1.0f, 1e-5f);
		}
	}
	EXPECT_GT(with_opinions, 0u);
}

// A new game's great powers start with a treasury by rank, given once the list is filled: with the
// fixture's three places, 140, 120 and 100; every other nation starts with none.
TEST(finishing_start, the_fixture_worlds_great_powers_start_with_a_treasury_by_rank) {
	auto const& s = fixture_world();
	auto const& c = s.container;
	struct row {
		uint16_t rank;
		float treasury;
	} const rows[] = {{1, 140.0f}, {2, 120.0f}, {3, 100.0f}};
	ASSERT_EQ(s.great_powers.size(), std::size(rows));
	for(auto const& r : rows) {
		auto const n = s.nations_by_rank[r.rank - 1u];
		ASSERT_TRUE(c.nation.is_great_power.get(n)) << r.rank;
		EXPECT_EQ(c.nation.rank[n], r.rank);
		EXPECT_EQ(c.nation.stockpiles.get(n, economy::money), r.treasury) << "rank " << r.rank;
	}
	for(auto n : c.nation_range())
		if(!c.nation.is_great_power.get(n)) {
			EXPECT_EQ(c.nation.stockpiles.get(n, economy::money), 0.0f) << n.index();
		}
}

// With more great-power places than ranked nations, every ranked nation that owns a province is
// one; an empty or freed slot of the ranking, or a nation without a province, is no great power.
TEST(finishing_start, great_powers_are_the_ranked_nations_up_to_the_count) {
	auto s = sys::make_state();
	auto& c = s->container;
	s->defines.great_nations_count = 8.0f;
	dcon::nation_id made[7];
	for(auto& n : made) {
		n = c.create_nation();
		c.province_ownership_set_nation(dcon::province_ownership_id(c.create_province().value), n);
	}
	c.delete_nation(made[5]);
	auto const landless = made[6];
	c.province_ownership_set_nation(dcon::province_ownership_id(c.province_ownership_of_nation(landless)[0].value),
		dcon::nation_id{});
	s->nations_by_rank.assign(2000, dcon::nation_id{});
	s->nations_by_rank[0] = made[3];
	s->nations_by_rank[1] = made[0];
	s->nations_by_rank[2] = made[5]; // no longer exists
	s->nations_by_rank[3] = made[1];
	s->nations_by_rank[4] = made[4];
	s->nations_by_rank[5] = made[2];
	s->nations_by_rank[6] = landless;
	sys::set_starting_great_powers(*s);
	ASSERT_EQ(s->great_powers.size(), 5u);
	dcon::nation_id const order[] = { made[3], made[0], made[1], made[4], made[2] };
	for(size_t k = 0; k < 5; ++k)
		EXPECT_EQ(s->great_powers[k].nation, order[k]);

	s->defines.great_nations_count = 2.0f;
	s->great_powers.clear();
	sys::set_starting_great_powers(*s);
	ASSERT_EQ(s->great_powers.size(), 2u);
	EXPECT_EQ(s->great_powers[1].nation, made[0]);
}

// An owned or controlled province outside every state instance is reported by its number in the game
// files; one in a state, or neither owned nor controlled, is not.
TEST(finishing_start, provinces_held_outside_a_state_are_reported) {
	struct row {
		bool owned, controlled, in_state;
		bool reported;
	};
	for(auto const& r : { row{true, false, false, true}, row{false, true, false, true}, row{true, true, true, false},
			row{false, false, false, false} }) {
		auto s = sys::make_state();
		auto& c = s->container;
		parsers::scenario_building_context ctx(*s);
		parsers::error_handler err;
		auto const n = c.create_nation();
		(void)c.create_province();
		auto const p = c.create_province();
		ctx.original_id_to_prov_id_map = { dcon::province_id{}, dcon::province_id{}, dcon::province_id{}, p };
		if(r.owned)
			c.province_ownership_set_nation(dcon::province_ownership_id(p.value), n);
		if(r.controlled)
			c.province_control_set_nation(dcon::province_control_id(p.value), n);
		if(r.in_state)
			c.province.state_membership[p] = c.create_state_instance();
		sys::check_province_states(*s, err, ctx);
		EXPECT_EQ(err.errors(), r.reported ? "Ownership of a province 3 without an assigned state\n" : "")
			<< r.owned << r.controlled << r.in_state;
	}
}

} // namespace

namespace {

// A regiment raised in a province that its army's controller does not own is reported and moves to a
// new army of the province's owner standing there; an army that is black-flagged or led keeps it at
// strength 0; a regiment raised at home stays.
TEST(finishing_start, regiments_raised_in_another_owners_province_go_to_that_owner) {
	enum class army_state { free, black_flag, led };
	struct row {
		bool foreign;
		army_state army;
	};
	for(auto const& r : { row{false, army_state::free}, row{true, army_state::free}, row{true, army_state::black_flag},
			row{true, army_state::led} }) {
		auto s = sys::make_state();
		auto& c = s->container;
		parsers::error_handler err;
		auto const mine = c.create_nation();
		auto const theirs = c.create_nation();
		auto const home = c.create_province();
		auto const abroad = c.create_province();
		c.province.name[abroad] = s->add_key_win1252("Karsk");
		c.province_ownership_set_nation(dcon::province_ownership_id(home.value), mine);
		c.province_ownership_set_nation(dcon::province_ownership_id(abroad.value), theirs);
		auto const pop = c.create_pop();
		c.pop_set_province(pop, r.foreign ? abroad : home);
		auto const army = c.create_army();
		c.army_control_set_controller(dcon::army_control_id(army.value), mine);
		c.army_set_location(army, home);
		if(r.army == army_state::black_flag)
			c.army.black_flag.set(army, true);
		if(r.army == army_state::led)
			c.army_leadership_set_general(dcon::army_leadership_id(army.value), c.create_leader());
		auto const regiment = c.create_regiment();
		c.regiment.strength[regiment] = 1.0f;
		c.regiment_source_set_pop(dcon::regiment_source_id(regiment.value), pop);
		c.army_membership_set_army(dcon::army_membership_id(regiment.value), army);

		sys::move_regiments_to_their_owners(*s, err);

		int const kind = int(r.army);
		EXPECT_EQ(err.warnings(), r.foreign ? "Army defined in Karsk; but regiment comes from a province owned by someone else\n" : "")
			<< r.foreign << kind;
		auto const now = c.army_membership.army[regiment];
		bool const moves = r.foreign && r.army == army_state::free;
		EXPECT_EQ(now != army, moves) << r.foreign << kind;
		if(moves) {
			EXPECT_EQ(c.army_control.controller[now], theirs);
			EXPECT_EQ(c.army_location.location[now], abroad);
		}
		EXPECT_EQ(c.regiment.strength[regiment], r.foreign && !moves ? 0.0f : 1.0f) << r.foreign << kind;
	}
}

} // namespace

} // namespace finishing_start_test
