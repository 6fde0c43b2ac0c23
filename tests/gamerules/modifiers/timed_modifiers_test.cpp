// Reading a modifier record into the value tables, and the timed-modifier lists: merging an addition,
// removal by moving the last entry, toggling.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/gamerules/modifiers/modifier_world.hpp"

namespace modifiers_timed_modifiers_test {

namespace {

using namespace modifier_test;
using nslot = sys::national_value_slot;
using pslot = sys::provincial_value_slot;

// Returns a copy, so a list read before an operation can still be compared after the container has
// changed it.
std::vector<sys::dated_modifier> list_of(sys::state& ws, dcon::province_id p) {
	auto const e = ws.container.province.current_modifiers.get(p);
	return {e.begin(), e.end()};
}
std::vector<sys::dated_modifier> list_of(sys::state& ws, dcon::nation_id n) {
	auto const e = ws.container.nation.current_modifiers.get(n);
	return {e.begin(), e.end()};
}
// Leaves the third member out of the comparison; it is 0 in the entries built here.
bool same_entry(sys::dated_modifier a, sys::dated_modifier b) {
	return a.expiration == b.expiration && a.mod_id == b.mod_id;
}

TEST(ModifierRecords, ListEndsAtFirstZeroSlotOrAfterTwentyTwoEntries) {
	auto ws = make_world();
	auto& c = ws->container;
	auto const n = nid(1);

	// The first slot is already 0, so the record counts as empty and the tax_efficiency value
	// behind it must not be applied.
	auto const empty = make_modifier(*ws, {{0, 5.0f}, {slot(nslot::tax_efficiency), 1.0f}});
	sys::apply_modifier_values_to_nation(*ws, n, empty);
	for(uint8_t s = 1; s <= 126; ++s)
		EXPECT_EQ(national(*ws, n, s), 0.0f) << int(s);

	// Values after the first slot 0 are ignored; a slot named twice adds twice, in order.
	auto const cut = make_modifier(*ws, {{slot(nslot::max_tax), 0.5f}, {slot(nslot::max_tax), 0.25f}, {0, 9.0f},
		{slot(nslot::min_tax), 9.0f}});
	sys::apply_modifier_values_to_nation(*ws, n, cut);
	EXPECT_EQ(national(*ws, n, slot(nslot::max_tax)), 0.75f);
	EXPECT_EQ(national(*ws, n, slot(nslot::min_tax)), 0.0f);

	// A full record: all 22 values land, each in its own slot.
	auto const full = c.create_modifier();
	auto& r = c.modifier.national_values[full];
	// Fills slots 100 to 121 with 1 to 22. No 0 follows the last entry inside the record, so the
	// reader has to stop by count. Values are added, so these slots must still be 0 for nation 1:
	// the max_tax slot filled above has to lie outside this range.
	for(uint8_t i = 0; i < 22; ++i) {
		r.offsets[i] = uint8_t(100 + i);
		r.values[i] = float(i + 1);
	}
	sys::apply_modifier_values_to_nation(*ws, n, full);
	for(uint8_t i = 0; i < 22; ++i)
		EXPECT_EQ(national(*ws, n, uint8_t(100 + i)), float(i + 1)) << int(i);
	// The same slot of the neighbouring nation stays 0, so the value went to one row only.
	EXPECT_EQ(national(*ws, nid(0), 100), 0.0f);
}

// Applying a modifier adds to the tables directly, without a rebuild, so the effects of successive
// calls pile up within the test.
TEST(ModifierRecords, ProvinceModifierGivesItsNationalValuesToTheOwnerOnly) {
	auto ws = make_world();
	auto const m = make_modifier(*ws, {{slot(nslot::tax_efficiency), 0.5f}}, {{slot(pslot::supply_limit), 2.0f},
		{slot(pslot::attrition), -1.0f}});

	// With no owner the provincial half still applies and the national half is dropped.
	sys::apply_modifier_values_to_province(*ws, pid(9), m); // unowned
	EXPECT_EQ(provincial(*ws, pid(9), slot(pslot::supply_limit)), 2.0f);
	EXPECT_EQ(provincial(*ws, pid(9), slot(pslot::attrition)), -1.0f);
	for(int32_t n = 0; n < nation_count; ++n)
		EXPECT_EQ(national(*ws, nid(n), slot(nslot::tax_efficiency)), 0.0f) << n;

	sys::apply_modifier_values_to_province(*ws, pid(4), m); // owned by nation 2
	sys::apply_modifier_values_to_province(*ws, pid(5), m); // owned by nation 2
	EXPECT_EQ(provincial(*ws, pid(4), slot(pslot::supply_limit)), 2.0f);
	// Both provinces give to the same owner, 0.5 + 0.5 = 1, while the provincial value of each
	// stays at 2.
	EXPECT_EQ(national(*ws, nid(2), slot(nslot::tax_efficiency)), 1.0f);
	EXPECT_EQ(national(*ws, nid(0), slot(nslot::tax_efficiency)), 0.0f);
}

// An addition to a list that may hold the modifier already: the resulting expiration.
struct merge_case {
	char const* what;
	bool held;
	// Counts only when held is set. As everywhere in these lists, 0 means no end date, not an
	// early one.
	uint32_t held_expiration;
	uint32_t added;
	uint32_t expected;
};
// The rule behind the rows: if either side is 0 the result is 0, otherwise the later date wins.
// Taking the larger number alone would be wrong, since 50 merged with 0 would give 50 and turn a
// permanent modifier into a timed one.
constexpr merge_case merge_cases[] = {
	{"absent, timed: appended", false, 0, 50, 50},
	{"absent, permanent: appended", false, 0, 0, 0},
	{"timed, then permanent: becomes permanent", true, 50, 0, 0},
	{"permanent, then timed: stays permanent", true, 0, 50, 0},
	{"later date held: kept", true, 50, 40, 50},
	{"same date: unchanged", true, 50, 50, 50},
	{"earlier date held: extended", true, 50, 60, 60},
};

TEST(TimedModifiers, AdditionMergesIntoTheHeldEntry) {
	for(auto const& tc : merge_cases) {
		// A new world for each row, so no entry from an earlier case can take part in the merge.
		auto ws = make_world();
		auto const other = make_modifier(*ws, {});
		auto const m = make_modifier(*ws, {});
		auto const n = nid(3);
		auto const p = pid(2);
		auto& c = ws->container;
		// An unrelated entry comes first, so the addition has to search by modifier id; changing
		// simply the first entry would spoil the date 7.
		c.nation.current_modifiers.push_back(n, sys::dated_modifier{sys::date(7), other.value, 0});
		c.province.current_modifiers.push_back(p, sys::dated_modifier{sys::date(7), other.value, 0});
		if(tc.held) {
			c.nation.current_modifiers.push_back(n, sys::dated_modifier{sys::date(tc.held_expiration), m.value, 0});
			c.province.current_modifiers.push_back(p, sys::dated_modifier{sys::date(tc.held_expiration), m.value, 0});
		}
		sys::add_modifier_to_nation(*ws, n, m, sys::date(tc.added));
		sys::add_modifier_to_province(*ws, p, m, sys::date(tc.added));

		// One expected list serves both kinds of case: an absent modifier is appended behind the
		// other entry, and a held one is changed in place at that same position, without a second
		// entry.
		sys::dated_modifier const want[] = {{sys::date(7), other.value, 0}, {sys::date(tc.expected), m.value, 0}};
		for(auto const& list : {list_of(*ws, n), list_of(*ws, p)}) {
			ASSERT_EQ(list.size(), 2u) << tc.what;
			EXPECT_TRUE(same_entry(list[0], want[0])) << tc.what;
			EXPECT_TRUE(same_entry(list[1], want[1])) << tc.what << ": expiration " << list[1].expiration.value;
		}
	}
}

// Removal does not keep the order of the list, so a position remembered from before a removal may
// name another modifier afterwards.
TEST(TimedModifiers, RemovalMovesTheLastEntryIntoTheHole) {
	auto ws = make_world();
	auto const a = make_modifier(*ws, {});
	auto const b = make_modifier(*ws, {});
	auto const c = make_modifier(*ws, {});
	auto const absent = make_modifier(*ws, {});
	auto const p = pid(0);
	sys::remove_modifier_from_province(*ws, p, a); // empty list: nothing happens
	EXPECT_TRUE(list_of(*ws, p).empty());

	sys::add_modifier_to_province(*ws, p, a, sys::date(10));
	sys::add_modifier_to_province(*ws, p, b, sys::date(0));
	sys::add_modifier_to_province(*ws, p, c, sys::date(30));
	// Removing a modifier that is not in the list must leave all three entries; in particular it
	// must not drop the last one.
	sys::remove_modifier_from_province(*ws, p, absent);
	EXPECT_EQ(list_of(*ws, p).size(), 3u);

	// The list a, b, c becomes c, b: the last entry moves to the front and b stays where it was.
	sys::remove_modifier_from_province(*ws, p, a);
	auto const list = list_of(*ws, p);
	ASSERT_EQ(list.size(), 2u);
	EXPECT_TRUE(same_entry(list[0], {sys::date(30), c.value, 0}));
	EXPECT_TRUE(same_entry(list[1], {sys::date(0), b.value, 0}));

	// Here b is itself the last entry, so the hole and the entry to move are the same; after that
	// c is the only one left. Both edge cases must end in an empty list.
	sys::remove_modifier_from_province(*ws, p, b);
	sys::remove_modifier_from_province(*ws, p, c);
	EXPECT_TRUE(list_of(*ws, p).empty());
}

TEST(TimedModifiers, ToggleRemovesOrAppendsWithoutMerging) {
	auto ws = make_world();
	auto const a = make_modifier(*ws, {});
	auto const b = make_modifier(*ws, {});
	auto const c = make_modifier(*ws, {});
	auto const p = pid(6);
	sys::add_modifier_to_province(*ws, p, a, sys::date(10));
	sys::add_modifier_to_province(*ws, p, b, sys::date(20));
	sys::add_modifier_to_province(*ws, p, c, sys::date(30));
	// Has to be a copy, because the two toggles below change the list it is compared with.
	auto const before = list_of(*ws, p);

	// The modifier is held, so it is removed although the date given differs from its own 10. The
	// date matters only when toggling appends.
	sys::toggle_modifier_from_province(*ws, p, a, sys::date(20));
	EXPECT_EQ(list_of(*ws, p).size(), 2u);
	sys::toggle_modifier_from_province(*ws, p, a, sys::date(10));
	auto after = list_of(*ws, p);
	ASSERT_EQ(after.size(), before.size());
	// Looks for each entry anywhere in the list: removal turns a, b, c into c, b and the second
	// toggle makes it c, b, a, so the contents return but the order does not.
	for(auto const& e : before)
		EXPECT_TRUE(std::any_of(after.begin(), after.end(), [&](auto const& x) { return same_entry(x, e); })) << e.mod_id;

	// An absent modifier is appended with the given date even where an addition would merge nothing.
	auto const d = make_modifier(*ws, {});
	sys::toggle_modifier_from_province(*ws, p, d, sys::date(5));
	after = list_of(*ws, p);
	ASSERT_EQ(after.size(), 4u);
	EXPECT_TRUE(same_entry(after.back(), {sys::date(5), d.value, 0}));
}

// Adding and toggling change only the lists. The tables follow at the next rebuild, so code that
// reads a value straight after an addition still sees the old one.
TEST(TimedModifiers, ListOperationsLeaveTheTablesAlone) {
	auto ws = make_world();
	// Both halves are nonzero, so a write to either table would show.
	auto const m = make_modifier(*ws, {{slot(nslot::tax_efficiency), 1.0f}}, {{slot(pslot::supply_limit), 1.0f}});
	sys::add_modifier_to_nation(*ws, nid(0), m, sys::date(0));
	sys::add_modifier_to_province(*ws, pid(0), m, sys::date(0));
	sys::toggle_modifier_from_province(*ws, pid(1), m, sys::date(0));
	EXPECT_EQ(national(*ws, nid(0), slot(nslot::tax_efficiency)), 0.0f);
	EXPECT_EQ(provincial(*ws, pid(0), slot(pslot::supply_limit)), 0.0f);
	EXPECT_EQ(provincial(*ws, pid(1), slot(pslot::supply_limit)), 0.0f);
}

} // namespace

} // namespace modifiers_timed_modifiers_test
