// Effects on provinces through the province services: capital, cores of a province, a state or a
// nation's land by each slot form, the resource good and the controller.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gamerules/effects/interpreter.hpp"
#include "script/effect/store.hpp"
#include "tests/gamerules/provinces/province_fixture.hpp"

namespace effects_provinces_test {

namespace {

using namespace province_test;
namespace ec = effect;
using words = std::vector<uint16_t>;
using cores = std::set<std::pair<int32_t, int32_t>>; // (province, identity) by index

// Nations A (0), B (1), C (2); identity 3 is held by nobody. Payload tags are raw ids (index + 1). Land 0-5: definition 0 = {0, 1, 2},
// 1 = {3, 4, 5}. A: 0, 1 (state 0), 3 (state 1); B: 2 (state 2), 4 (state 3); 5 unowned. Pop 0 lives in
// 4; rebel faction 0 would hand land to identity 2. Identity 2 has cores on 0, 1, 3 and 4.
struct effects_world : world {
	effects_world() : world(3, 6, 0, {0, 0, 0, 1, 1, 1}, 2) {
		// States take their index in the order these calls first need one. Provinces 0 and 1 share
		// state 0, province 2 opens state 1, province 3 state 2 and province 4 state 3. The tables
		// below pass those indexes as slots, so reordering the calls would aim their state rows at
		// other land.
		own(0, 0);
		own(1, 0);
		own(2, 1);
		own(3, 0);
		own(4, 1);
		(void)pop(4, farmers, 0, 10.0f);
		c.rebel_faction.defection_target[c.create_rebel_faction()] = nth<dcon::national_identity_id>(2);
		for(int32_t p : {0, 1, 3, 4})
			(void)c.create_core(prov(p), nth<dcon::national_identity_id>(2));
		// Gives the refused capital rows a known value to find unchanged.
		c.nation.capital[nat(0)] = prov(0);
	}
	// Takes every core in the world, not just those of the provinces a row aims at, so a stray
	// change elsewhere also breaks the comparison. Being a set, it ignores the order of the core
	// rows.
	cores all_cores() const {
		cores out;
		for(auto k : c.core_range())
			out.emplace(c.core.province[k].index(), c.core.identity[k].index());
		return out;
	}
};

// Builds a code word that stands alone: the flag says no payload words follow, so the nation or
// identity has to come from a slot.
uint16_t bare(uint16_t code) {
	return uint16_t(code | ec::no_payload);
}
// The payload holds the id's stored value, one above its index: prov(4) is written as 5.
uint16_t raw(dcon::province_id p) {
	return p.value;
}

// One effect run on a fresh world, with its outcome given as a difference from the starting cores.
struct core_case {
	std::string what;
	words effect;
	// Plain indexes, with -1 for an empty slot. What an index refers to depends on the effect
	// code: a primary of 0 is province 0 for add_core_tag, state 0 for add_core_state_tag and
	// nation 0 for add_core_int.
	int32_t primary, this_slot, from_slot;
	cores added, removed;
};

TEST(province_effects, cores_by_each_form) {
	cores const base = effects_world().all_cores();
	// In the first row payload 2 is identity 1 and primary 2 is province 2, hence the pair (2, 1).
	// A this or from slot is followed to an owner first: pop 0 lives in province 4, which B owns,
	// so identity 1 gets the core. The reb row on state 0 adds nothing because identity 2 already
	// has cores on provinces 0 and 1.
	std::vector<core_case> const cases = {
		{"add_core = tag", {ec::add_core_tag, 2}, 2, -1, -1, {{2, 1}}, {}},
		{"add_core = tag beyond the identities", {ec::add_core_tag, 900}, 2, -1, -1, {}, {}},
		{"add_core = province (nation scope)", {ec::add_core_int, raw(prov(4))}, 0, -1, -1, {{4, 0}}, {}},
		{"add_core = this nation", {bare(ec::add_core_this_nation)}, 0, 1, -1, {{0, 1}}, {}},
		{"add_core = this province without owner", {bare(ec::add_core_this_province)}, 0, 5, -1, {}, {}},
		{"add_core = this province", {bare(ec::add_core_this_province)}, 0, 2, -1, {{0, 1}}, {}},
		{"add_core = this state", {bare(ec::add_core_this_state)}, 0, 3, -1, {{0, 1}}, {}},
		{"add_core = this pop", {bare(ec::add_core_this_pop)}, 0, 0, -1, {{0, 1}}, {}},
		{"add_core = from province", {bare(ec::add_core_from_province)}, 0, -1, 2, {{0, 1}}, {}},
		{"add_core = from nation", {bare(ec::add_core_from_nation)}, 2, -1, 1, {{2, 1}}, {}},
		{"add_core = reb", {bare(ec::add_core_reb)}, 2, -1, 0, {{2, 2}}, {}},
		{"add_core = tag (state): only the owner's provinces", {ec::add_core_state_tag, 2}, 0, -1, -1, {{0, 1}, {1, 1}}, {}},
		{"add_core = this nation (state)", {bare(ec::add_core_state_this_nation)}, 1, 2, -1, {{2, 2}}, {}},
		{"add_core = reb (state)", {bare(ec::add_core_state_reb)}, 0, -1, 0, {}, {}},
		{"remove_core = tag", {ec::remove_core_tag, 3}, 0, -1, -1, {}, {{0, 2}}},
		{"remove_core = province (nation scope)", {ec::remove_core_int, raw(prov(3))}, 2, -1, -1, {}, {{3, 2}}},
		{"remove_core = from nation", {bare(ec::remove_core_from_nation)}, 4, -1, 2, {}, {{4, 2}}},
		{"remove_core = tag (state)", {ec::remove_core_state_tag, 3}, 0, -1, -1, {}, {{0, 2}, {1, 2}}},
		{"remove_core = reb (state)", {bare(ec::remove_core_state_reb)}, 3, -1, 0, {}, {{4, 2}}},
		{"remove_core = tag (nation): every province it owns, no other", {ec::remove_core_nation_tag, 3}, 0, -1, -1, {},
			{{0, 2}, {1, 2}, {3, 2}}},
		{"remove_core = this province (nation)", {bare(ec::remove_core_nation_this_province)}, 1, 0, -1, {}, {}},
		{"remove_core = this nation (nation)", {bare(ec::remove_core_nation_this_nation)}, 1, 2, -1, {}, {{4, 2}}},
		{"remove_core: no nation in the primary slot", {ec::remove_core_nation_tag, 3}, -1, -1, -1, {}, {}},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.what);
		// A new world for each row keeps one row's cores out of the next, and matches the one base
		// was read from.
		effects_world w;
		// The result counts random draws; these effects make none, hence zero.
		EXPECT_EQ(ec::execute(w.ws, sys::commit_effect_data(w.ws, k.effect), k.primary, k.this_slot, k.from_slot, 3, 4), 0u);
		// Inserting a core that is already there leaves the set as it was, so a row lists only
		// real changes. A row with both lists empty demands that the effect changed nothing.
		cores expected = base;
		for(auto const& x : k.removed)
			expected.erase(x);
		expected.insert(k.added.begin(), k.added.end());
		EXPECT_EQ(w.all_cores(), expected);
	}
}

// Province 2 belongs to B and starts without cores. The this slot names province 4, also B's, so
// the first effect gives province 2 a core of its own owner and the flag rises. Payload 2 then
// removes that same core, identity 1, and the flag must drop again.
TEST(province_effects, owner_core_flag_follows_the_core_effects) {
	effects_world w;
	EXPECT_FALSE(w.c.province.is_owner_core.get(prov(2)));
	(void)ec::execute(w.ws, sys::commit_effect_data(w.ws, {bare(ec::add_core_this_province)}), 2, 4, -1, 0, 0);
	EXPECT_TRUE(w.c.province.is_owner_core.get(prov(2)));
	(void)ec::execute(w.ws, sys::commit_effect_data(w.ws, {ec::remove_core_tag, 2}), 2, -1, -1, 0, 0);
	EXPECT_FALSE(w.c.province.is_owner_core.get(prov(2)));
}

TEST(province_effects, capital_trade_goods_and_controller) {
	struct row {
		std::string what;
		words effect;
		int32_t primary, this_slot, from_slot;
		// Rows look at different data, so each brings its own expectations, run after the effect
		// on that row's world.
		std::function<void(effects_world&)> check;
	};
	// Controllers of provinces 0 to 5 by nation index; a province with no controller reads as -1,
	// as province 5 does throughout.
	auto controllers = [](effects_world const& w) {
		std::vector<int32_t> out;
		for(int32_t p = 0; p < 6; ++p)
			out.push_back(w.c.province_control.nation[prov(p)].index());
		return out;
	};
	using v = std::vector<int32_t>;
	// Before any effect the controllers are 0, 0, 1, 0, 1, -1, and the rows that must do nothing
	// expect exactly that. In the row for state 0, provinces 0 and 1 pass to nation 2, while
	// province 2 stays with B although it shares their definition.
	std::vector<row> const rows = {
		{"capital: an owned province", {ec::capital, raw(prov(3))}, 0, -1, -1,
			[](effects_world& w) { EXPECT_EQ(w.c.nation.capital[nat(0)], prov(3)); }},
		{"capital: another nation's province", {ec::capital, raw(prov(4))}, 0, -1, -1,
			[](effects_world& w) { EXPECT_EQ(w.c.nation.capital[nat(0)], prov(0)); }},
		{"capital: beyond the provinces", {ec::capital, 9000}, 0, -1, -1,
			[](effects_world& w) { EXPECT_EQ(w.c.nation.capital[nat(0)], prov(0)); }},
		{"trade_goods: a mined good turns farmers into labourers", {ec::trade_goods, 2}, 4, -1, -1,
			[](effects_world& w) {
				// Payload 2 is the raw id of the good with index 1.
				EXPECT_EQ(w.c.province.rgo[prov(4)], nth<dcon::commodity_id>(1));
				EXPECT_EQ(w.c.pop.poptype[nth<dcon::pop_id>(0)], nth<dcon::pop_type_id>(laborers));
			}},
		{"change_controller = tag", {ec::change_controller_tag, 2}, 0, -1, -1,
			[&](effects_world& w) { EXPECT_EQ(controllers(w), (v{1, 0, 1, 0, 1, -1})); }},
		{"change_controller = an unheld tag", {ec::change_controller_tag, 4}, 0, -1, -1,
			[&](effects_world& w) { EXPECT_EQ(controllers(w), (v{0, 0, 1, 0, 1, -1})); }},
		{"change_controller = this province without owner", {bare(ec::change_controller_this_province)}, 0, 5, -1,
			[&](effects_world& w) { EXPECT_EQ(controllers(w), (v{0, 0, 1, 0, 1, -1})); }},
		{"change_controller = from nation (state): the state's provinces", {bare(ec::change_controller_state_from_nation)},
			0, -1, 2, [&](effects_world& w) { EXPECT_EQ(controllers(w), (v{2, 2, 1, 0, 1, -1})); }},
		{"change_controller = this province (state)", {bare(ec::change_controller_state_this_province)}, 3, 0, -1,
			[&](effects_world& w) {
				EXPECT_EQ(controllers(w), (v{0, 0, 1, 0, 0, -1}));
				// Province 4 is still owned by B but now controlled by A, so B counts one occupied
				// province.
				EXPECT_EQ(w.c.nation.occupied_count[nat(1)], 1);
			}},
	};
	for(auto const& r : rows) {
		SCOPED_TRACE(r.what);
		effects_world w;
		EXPECT_EQ(ec::execute(w.ws, sys::commit_effect_data(w.ws, r.effect), r.primary, r.this_slot, r.from_slot, 1, 2), 0u);
		r.check(w);
	}
}

TEST(province_effects, secession) {
	struct row {
		std::string what;
		words effect;
		int32_t primary, this_slot, from_slot;
		std::vector<int32_t> owners; // of provinces 0-5 after the effect, by nation index
		float receiver_plurality;    // nation 2's (7): the old owner's when it was copied
	};
	// Tag 3 is identity 2, whose nation C owns nothing, so taking province 0 from A also brings
	// A's 33. The rebel row takes province 4 and so brings B's 44. In the last two rows the land
	// goes to B, and C must keep its 7.
	std::vector<row> const rows = {
		{"secede_province = tag: a nation without land takes the owner's attributes", {ec::secede_province_tag, 3}, 0, -1,
			-1, {2, 0, 1, 0, 1, -1}, 33.0f},
		{"secede_province = an unheld tag", {ec::secede_province_tag, 4}, 0, -1, -1, {0, 0, 1, 0, 1, -1}, 7.0f},
		{"secede_province = this province without owner", {bare(ec::secede_province_this_province)}, 0, 5, -1,
			{0, 0, 1, 0, 1, -1}, 7.0f},
		{"secede_province = reb: attributes of the province's owner", {bare(ec::secede_province_reb)}, 4, -1, 0, {0, 0, 1, 0, 2, -1}, 44.0f},
		{"secede_province = from nation (state): every province of the state", {bare(ec::secede_province_state_from_nation)},
			0, -1, 1, {1, 1, 1, 0, 1, -1}, 7.0f},
		{"secede_province = this pop (state)", {bare(ec::secede_province_state_this_pop)}, 2, 0, -1, {0, 0, 1, 1, 1, -1}, 7.0f},
	};
	for(auto const& r : rows) {
		SCOPED_TRACE(r.what);
		effects_world w;
		// Three different values, so the receiver's number alone tells whose attributes were
		// copied, or that none were.
		w.c.nation.plurality[nat(0)] = 33.0f;
		w.c.nation.plurality[nat(1)] = 44.0f;
		w.c.nation.plurality[nat(2)] = 7.0f;
		EXPECT_EQ(ec::execute(w.ws, sys::commit_effect_data(w.ws, r.effect), r.primary, r.this_slot, r.from_slot, 1, 2), 0u);
		std::vector<int32_t> owners;
		for(int32_t p = 0; p < 6; ++p)
			owners.push_back(w.c.province_ownership.nation[prov(p)].index());
		EXPECT_EQ(owners, r.owners);
		// Exact comparison works here because the value is copied or left alone, not computed.
		EXPECT_EQ(w.c.nation.plurality[nat(2)], r.receiver_plurality);
	}
}

} // namespace

} // namespace effects_provinces_test
