// The effects on pops (savings, size, type, location, literacy, consciousness, militancy and their
// scaled forms), written as words and run on the condition-test world whose pops are given known
// values here. Each row states by hand what the effect must change; every other value of every pop
// must stay as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "core/container_sizing.hpp"
#include "queries/demographics.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "script/effect/store.hpp"
#include "tests/script/trigger/eval/eval_fixture.hpp"

namespace effects_pops_test {

namespace {

using words = std::vector<uint16_t>;
namespace ec = effect;
using eval_test::nth;

// Sets both the number of ideologies created in the world and the length of the arrays in
// pop_values, so the two stay in step.
inline constexpr int32_t ideology_count = 2;
// Does the same for the issue options.
inline constexpr int32_t option_count = 3;

// Takes the lower half of the float's bits, which is the first of its two payload words.
uint16_t low(float v) {
	return uint16_t(std::bit_cast<uint32_t>(v) & 0xFFFF);
}
// Takes the upper half. 12.5f has the bits 0x41480000, so low gives 0 and high gives 0x4148.
uint16_t high(float v) {
	return uint16_t(std::bit_cast<uint32_t>(v) >> 16);
}
// Low word before high word: with the two swapped, 12.5 would be read as a tiny number close to 0.
words with_float(uint16_t code, float v) {
	return {code, low(v), high(v)};
}
// The id word comes before the float. It holds a raw id, so the rows write index + 1.
words with_word_float(uint16_t code, uint16_t word, float v) {
	return {code, word, low(v), high(v)};
}

// What the effects may change of a pop.
struct pop_values {
	// The defaults have exact binary forms, as have most results in the rows, so the sums can be
	// checked by hand without rounding.
	float savings = 30.0f;
	float size = 1000.0f;
	// A count of people, not a share: (1000 - 750) / 1000 = 0.25 unemployed.
	float employment = 750.0f; // a quarter unemployed
	float literacy = 0.5f;
	float consciousness = 5.0f;
	float militancy = 5.0f;
	int32_t type = 0;
	// Stands for no province until base_values fills it in.
	int32_t location = -1;
	// Shares that add up to 1, as do the options below. They scale an effect directly, without
	// regard to the pop's size.
	float ideology[ideology_count] = {0.25f, 0.75f};
	float option[option_count] = {0.5f, 0.125f, 0.375f};
};

// The pops of the fixture stand in province q mod 11: province 0 holds pops 0 and 11, province 3 pops
// 3 and 14, province 9 (unowned) pop 9, sea province 10 pop 10. All pops share the values above but:
// pop 3 has no people; pop 0 has consciousness 3; pop 11 is near the top of both moods, mostly
// unemployed and supports option 1 not at all; pop 14 is near the bottom, larger, and holds ideology 0
// and option 1 more than the others.
pop_values base_values(int32_t q) {
	// The single source of the starting values: set_pops writes them to the world and the test
	// builds its expectations from them. A changed number here must be followed through the rows
	// that name the pop.
	pop_values v;
	// Must agree with the province lists given above rows(), which follow from this remainder.
	v.location = q % 11;
	switch(q) {
	case 0:
		v.consciousness = 3.0f;
		break;
	// Size 0 leaves no unemployed share to compute, so the unemployment rows expect no change
	// here. Its shares are still set, and therefore options and ideologies do move it: 8 x 0.125
	// takes militancy from 5 to 6.
	case 3:
		v.size = 0.0f;
		v.employment = 0.0f;
		break;
	case 11:
		// Half a point below the limit: adding 1 would give 10.5 and must stop at 10, while adding
		// 0.5 reaches 10 exactly.
		v.militancy = 9.5f;
		v.consciousness = 8.0f;
		// 0.8 has no exact binary form, so results such as 9.5 - 10 x 0.8 = 1.5 need the tolerant
		// float comparison in the test.
		v.employment = 200.0f; // 0.8 unemployed
		v.ideology[0] = 0.5f;
		v.ideology[1] = 0.5f;
		v.option[0] = 0.25f;
		// With a share of 0 even a factor of 100 must change nothing.
		v.option[1] = 0.0f;
		v.option[2] = 0.75f;
		break;
	case 14:
		// A quarter point above 0: lowering by 1 must stop at 0.
		v.militancy = 0.25f;
		v.consciousness = 0.25f;
		// Size and employment both differ from the defaults, so the unemployed share must come
		// from this pop's own numbers: (2000 - 500) / 2000 = 0.75.
		v.size = 2000.0f;
		v.employment = 500.0f; // 0.75 unemployed
		v.ideology[0] = 1.0f;
		// This is why the state row that scales militancy by ideology 1 lists pops 2, 13 and 3 but
		// not this one.
		v.ideology[1] = 0.0f;
		v.option[0] = 0.25f;
		v.option[1] = 0.5f;
		v.option[2] = 0.25f;
		break;
	default:
		break;
	}
	return v;
}

// Ideologies and issue options live in the same per-pop demographics array. pop_key turns either
// kind of id into its key there.
dcon::pop_demographic_key_key ideology_key(sys::state const& ws, int32_t i) {
	return demographics::pop_key(ws, nth<dcon::ideology_id>(i));
}
dcon::pop_demographic_key_key option_key(sys::state const& ws, int32_t o) {
	return demographics::pop_key(ws, nth<dcon::issue_option_id>(o));
}

// Gives every pop the values above, moving back a pop that an effect moved.
void set_pops(sys::state& ws) {
	// Runs before each row, so one world serves the whole table and no row depends on the ones
	// before it.
	auto& c = ws.container;
	for(int32_t q = 0; q < eval_test::pop_count; ++q) {
		auto const id = nth<dcon::pop_id>(q);
		auto const v = base_values(q);
		c.pop.savings[id] = v.savings;
		c.pop.size[id] = v.size;
		c.pop.employment[id] = v.employment;
		c.pop.literacy[id] = v.literacy;
		c.pop.consciousness[id] = v.consciousness;
		c.pop.militancy[id] = v.militancy;
		c.pop.poptype[id] = nth<dcon::pop_type_id>(v.type);
		// Goes through pop_set_province instead of writing the column, because the list of pops in
		// each province has to follow the move. After the move_pop row this takes pop 2 from
		// province 9 back to 2.
		if(c.pop_location.province[id] != nth<dcon::province_id>(v.location))
			c.pop_set_province(id, nth<dcon::province_id>(v.location));
		for(int32_t i = 0; i < ideology_count; ++i)
			c.pop.demographics.get(id, ideology_key(ws, i)) = v.ideology[i];
		for(int32_t o = 0; o < option_count; ++o)
			c.pop.demographics.get(id, option_key(ws, o)) = v.option[o];
	}
}
// The condition-test world with ideologies and issue options.
std::unique_ptr<sys::state> make_pop_world() {
	// Builds only the objects. The pops get their known values from set_pops, which has to run
	// before an effect is tested.
	auto ws = eval_test::make_world();
	auto& c = ws->container;
	for(int32_t i = 0; i < ideology_count; ++i)
		(void)c.create_ideology();
	for(int32_t o = 0; o < option_count; ++o)
		(void)c.create_issue_option();
	// Follows the creation of the ideologies and options, since set_pops then writes a
	// demographics entry for each of them.
	dcon::size_all_arrays(*ws);
	return ws;
}

// The counterpart of set_pops. index() returns the zero-based number, so type and location compare
// directly with base_values.
pop_values read(sys::state const& ws, int32_t q) {
	auto const& c = ws.container;
	auto const id = nth<dcon::pop_id>(q);
	pop_values v;
	v.savings = c.pop.savings[id];
	v.size = c.pop.size[id];
	v.employment = c.pop.employment[id];
	v.literacy = c.pop.literacy[id];
	v.consciousness = c.pop.consciousness[id];
	v.militancy = c.pop.militancy[id];
	v.type = c.pop.poptype[id].index();
	v.location = c.pop_location.province[id].index();
	for(int32_t i = 0; i < ideology_count; ++i)
		v.ideology[i] = c.pop.demographics.get(id, ideology_key(ws, i));
	for(int32_t o = 0; o < option_count; ++o)
		v.option[o] = c.pop.demographics.get(id, option_key(ws, o));
	return v;
}

// Lists what a row may claim to change. Employment, ideologies and options have no entry, so no
// row can excuse a change to them.
enum class field { savings, size, type, location, literacy, consciousness, militancy };
struct change {
	int32_t pop;
	field what;
	// The final value after clamping, not the amount added: money of 12.5 on savings of 30 is
	// written as 42.5. Small indices are exact in a float.
	float value; // the type's or the province's index for those two
};
// Overwrites the field, so two changes of the same field of one pop would leave just the last.
void apply(pop_values& v, change const& ch) {
	switch(ch.what) {
	case field::savings:
		v.savings = ch.value;
		break;
	case field::size:
		v.size = ch.value;
		break;
	case field::type:
		// The index is zero-based here, while the effect's payload holds the raw id:
		// {ec::pop_type, 2 + 1} expects type 2.
		v.type = int32_t(ch.value);
		break;
	case field::location:
		v.location = int32_t(ch.value);
		break;
	case field::literacy:
		v.literacy = ch.value;
		break;
	case field::consciousness:
		v.consciousness = ch.value;
		break;
	case field::militancy:
		v.militancy = ch.value;
		break;
	}
}

// One effect run on one slot. What the slot means, a pop, province, state or nation, depends on
// the effect code.
struct row {
	char const* what;
	words effect;
	int32_t primary;
	// An empty list states that the effect must do nothing at all.
	std::vector<change> changes; // every pop and value not named keeps its value
};

// Pops of the slots the rows use. Province 0: pops 0, 11. State 1 (provinces 2 and 3 of nation 1):
// pops 2, 13, 3, 14. State 3 (definition 3 owned by nation 3: province 6; province 8 of nation 4 and
// unowned province 9 are left out): pops 6, 17. Nation 0 (provinces 0, 1, 7): pops 0, 11, 1, 12, 7.
// Nation 2 (provinces 4, 5): pops 4, 15, 5, 16.
std::vector<row> const& rows() {
	using f = field;
	// Built on the first call and kept, so the returned reference stays valid. A scaled row adds
	// factor x share and then clamps to 0..10: factor 4 on option 1 is 4 x 0.125 = 0.5, so 5
	// becomes 5.5; factor -8 on unemployment is -8 x 0.25 = -2, so 5 becomes 3. The word 0x0102 in
	// the low-byte row must select ideology 1: pop 0 gains 2 x 0.75 and goes from 3 to 4.5, pop 11
	// gains 2 x 0.5 and goes from 8 to 9.
	static std::vector<row> const table = {
		// savings, size, type, location, literacy
		{"money adds to savings", with_float(ec::money_pop, 12.5f), 2, {{2, f::savings, 42.5f}}},
		{"money that would leave savings below 0 stores 0", with_float(ec::money_pop, -100.0f), 2, {{2, f::savings, 0.0f}}},
		{"reduce_pop scales one pop", with_float(ec::reduce_pop_pop, 0.5f), 2, {{2, f::size, 500.0f}}},
		{"reduce_pop scales the pops of a province", with_float(ec::reduce_pop_province, 0.5f), 0,
			{{0, f::size, 500.0f}, {11, f::size, 500.0f}}},
		{"reduce_pop scales the pops of the state's own provinces only", with_float(ec::reduce_pop_state, 0.25f), 3,
			{{6, f::size, 250.0f}, {17, f::size, 250.0f}}},
		{"reduce_pop scales the pops of every province of a nation", with_float(ec::reduce_pop_nation, 0.5f), 0,
			{{0, f::size, 500.0f}, {11, f::size, 500.0f}, {1, f::size, 500.0f}, {12, f::size, 500.0f}, {7, f::size, 500.0f}}},
		{"move_pop moves the pop to the province", {ec::move_pop, 9 + 1}, 2, {{2, f::location, 9}}},
		{"pop_type sets the type", {ec::pop_type, 2 + 1}, 2, {{2, f::type, 2}}},
		{"literacy adds", with_float(ec::literacy, 0.25f), 2, {{2, f::literacy, 0.75f}}},
		{"literacy stops at 0", with_float(ec::literacy, -2.0f), 2, {{2, f::literacy, 0.0f}}},
		{"literacy stops at 1", with_float(ec::literacy, 0.75f), 2, {{2, f::literacy, 1.0f}}},

		// fixed changes of consciousness and militancy
		{"consciousness of a pop", with_float(ec::consciousness_pop, 1.5f), 2, {{2, f::consciousness, 6.5f}}},
		{"consciousness of a province, each pop clamped on its own", with_float(ec::consciousness_province, 4.0f), 0,
			{{0, f::consciousness, 7.0f}, {11, f::consciousness, 10.0f}}},
		{"consciousness of a state", with_float(ec::consciousness_state, -1.0f), 1,
			{{2, f::consciousness, 4.0f}, {13, f::consciousness, 4.0f}, {3, f::consciousness, 4.0f}, {14, f::consciousness, 0.0f}}},
		{"consciousness of a nation", with_float(ec::consciousness_nation, 2.0f), 2,
			{{4, f::consciousness, 7.0f}, {15, f::consciousness, 7.0f}, {5, f::consciousness, 7.0f}, {16, f::consciousness, 7.0f}}},
		{"militancy stops at 10", with_float(ec::militancy_pop, 1.0f), 11, {{11, f::militancy, 10.0f}}},
		{"militancy stops at 0", with_float(ec::militancy_pop, -1.0f), 14, {{14, f::militancy, 0.0f}}},
		{"militancy of a province", with_float(ec::militancy_province, 2.0f), 3,
			{{3, f::militancy, 7.0f}, {14, f::militancy, 2.25f}}},
		{"militancy of a state", with_float(ec::militancy_state, 1.0f), 3, {{6, f::militancy, 6.0f}, {17, f::militancy, 6.0f}}},
		{"militancy of a nation", with_float(ec::militancy_nation, 0.5f), 0,
			{{0, f::militancy, 5.5f}, {11, f::militancy, 10.0f}, {1, f::militancy, 5.5f}, {12, f::militancy, 5.5f},
				{7, f::militancy, 5.5f}}},

		// scaled, one pop: option 1 is held at 0.125, ideology 1 at 0.75, a quarter unemployed
		{"scaled militancy by an option", with_word_float(ec::scaled_militancy_issue_pop, 1 + 1, 4.0f), 2,
			{{2, f::militancy, 5.5f}}},
		{"scaled militancy by an ideology", with_word_float(ec::scaled_militancy_ideology_pop, 1 + 1, 2.0f), 2,
			{{2, f::militancy, 6.5f}}},
		{"scaled militancy by unemployment", with_float(ec::scaled_militancy_unemployment_pop, 2.0f), 2,
			{{2, f::militancy, 5.5f}}},
		{"scaled consciousness by an option", with_word_float(ec::scaled_consciousness_issue_pop, 0 + 1, -2.0f), 2,
			{{2, f::consciousness, 4.0f}}},
		{"scaled consciousness by an ideology", with_word_float(ec::scaled_consciousness_ideology_pop, 0 + 1, 4.0f), 2,
			{{2, f::consciousness, 6.0f}}},
		{"scaled consciousness by unemployment", with_float(ec::scaled_consciousness_unemployment_pop, -8.0f), 2,
			{{2, f::consciousness, 3.0f}}},
		{"a negative factor stops at 0", with_word_float(ec::scaled_consciousness_issue_pop, 0 + 1, -2.0f), 14,
			{{14, f::consciousness, 0.0f}}},
		{"a support of 0 changes nothing", with_word_float(ec::scaled_militancy_issue_pop, 1 + 1, 100.0f), 11, {}},
		{"a pop without people is left alone by unemployment", with_float(ec::scaled_militancy_unemployment_pop, 2.0f), 3,
			{}},

		// scaled, a nation's pops (all at the shared values)
		{"scaled militancy of a nation by an option", with_word_float(ec::scaled_militancy_issue_nation, 2 + 1, 2.0f), 2,
			{{4, f::militancy, 5.75f}, {15, f::militancy, 5.75f}, {5, f::militancy, 5.75f}, {16, f::militancy, 5.75f}}},
		{"scaled militancy of a nation by an ideology", with_word_float(ec::scaled_militancy_ideology_nation, 0 + 1, -4.0f),
			2, {{4, f::militancy, 4.0f}, {15, f::militancy, 4.0f}, {5, f::militancy, 4.0f}, {16, f::militancy, 4.0f}}},
		{"scaled militancy of a nation by unemployment", with_float(ec::scaled_militancy_unemployment_nation, 4.0f), 2,
			{{4, f::militancy, 6.0f}, {15, f::militancy, 6.0f}, {5, f::militancy, 6.0f}, {16, f::militancy, 6.0f}}},
		{"scaled consciousness of a nation by an option",
			with_word_float(ec::scaled_consciousness_issue_nation, 0 + 1, 2.0f), 2,
			{{4, f::consciousness, 6.0f}, {15, f::consciousness, 6.0f}, {5, f::consciousness, 6.0f},
				{16, f::consciousness, 6.0f}}},
		{"scaled consciousness of a nation by an ideology",
			with_word_float(ec::scaled_consciousness_ideology_nation, 1 + 1, 2.0f), 2,
			{{4, f::consciousness, 6.5f}, {15, f::consciousness, 6.5f}, {5, f::consciousness, 6.5f},
				{16, f::consciousness, 6.5f}}},
		{"scaled consciousness of a nation by unemployment",
			with_float(ec::scaled_consciousness_unemployment_nation, -4.0f), 2,
			{{4, f::consciousness, 4.0f}, {15, f::consciousness, 4.0f}, {5, f::consciousness, 4.0f},
				{16, f::consciousness, 4.0f}}},

		// scaled, state 1: pop 3 has no people, pop 14 starts at 0.25
		{"scaled militancy of a state by an option", with_word_float(ec::scaled_militancy_issue_state, 1 + 1, 8.0f), 1,
			{{2, f::militancy, 6.0f}, {13, f::militancy, 6.0f}, {3, f::militancy, 6.0f}, {14, f::militancy, 4.25f}}},
		{"scaled militancy of a state by an ideology", with_word_float(ec::scaled_militancy_ideology_state, 1 + 1, -2.0f), 1,
			{{2, f::militancy, 3.5f}, {13, f::militancy, 3.5f}, {3, f::militancy, 3.5f}}},
		{"scaled militancy of a state by unemployment", with_float(ec::scaled_militancy_unemployment_state, 2.0f), 1,
			{{2, f::militancy, 5.5f}, {13, f::militancy, 5.5f}, {14, f::militancy, 1.75f}}},
		{"scaled consciousness of a state by an option",
			with_word_float(ec::scaled_consciousness_issue_state, 0 + 1, -4.0f), 1,
			{{2, f::consciousness, 3.0f}, {13, f::consciousness, 3.0f}, {3, f::consciousness, 3.0f},
				{14, f::consciousness, 0.0f}}},
		{"scaled consciousness of a state by an ideology",
			with_word_float(ec::scaled_consciousness_ideology_state, 0 + 1, 12.0f), 1,
			{{2, f::consciousness, 8.0f}, {13, f::consciousness, 8.0f}, {3, f::consciousness, 8.0f},
				{14, f::consciousness, 10.0f}}},
		{"scaled consciousness of a state by unemployment",
			with_float(ec::scaled_consciousness_unemployment_state, 4.0f), 1,
			{{2, f::consciousness, 6.0f}, {13, f::consciousness, 6.0f}, {14, f::consciousness, 3.25f}}},

		// scaled, province 0: pop 0 at consciousness 3, pop 11 near the top and 0.8 unemployed
		{"scaled militancy of a province by an option",
			with_word_float(ec::scaled_militancy_issue_province, 2 + 1, 2.0f), 0,
			{{0, f::militancy, 5.75f}, {11, f::militancy, 10.0f}}},
		{"scaled militancy of a province by an ideology",
			with_word_float(ec::scaled_militancy_ideology_province, 0 + 1, -10.0f), 0,
			{{0, f::militancy, 2.5f}, {11, f::militancy, 4.5f}}},
		{"scaled militancy of a province by unemployment",
			with_float(ec::scaled_militancy_unemployment_province, -10.0f), 0,
			{{0, f::militancy, 2.5f}, {11, f::militancy, 1.5f}}},
		{"scaled consciousness of a province by an option",
			with_word_float(ec::scaled_consciousness_issue_province, 1 + 1, 4.0f), 0,
			{{0, f::consciousness, 3.5f}}},
		{"scaled consciousness of a province by an ideology, read from the word's low byte",
			with_word_float(ec::scaled_consciousness_ideology_province, 0x0100 | (1 + 1), 2.0f), 0,
			{{0, f::consciousness, 4.5f}, {11, f::consciousness, 9.0f}}},
		{"scaled consciousness of a province by unemployment",
			with_float(ec::scaled_consciousness_unemployment_province, 5.0f), 0,
			{{0, f::consciousness, 4.25f}, {11, f::consciousness, 10.0f}}},

		// targets that hold no pop
		{"an empty pop slot", with_float(ec::money_pop, 5.0f), -1, {}},
		{"a pop slot beyond the pops", with_float(ec::literacy, 0.25f), 1000, {}},
		{"moving from an empty slot", {ec::move_pop, 9 + 1}, -1, {}},
		{"a nation without provinces", with_float(ec::militancy_nation, 1.0f), 5, {}},
		{"a nation slot beyond the nations", with_float(ec::reduce_pop_nation, 0.5f), 1000, {}},
		{"a state slot beyond the states", with_float(ec::consciousness_state, 1.0f), 99, {}},
		{"a sea province without pops", with_word_float(ec::scaled_militancy_ideology_province, 1, 4.0f), 12, {}},
	};
	return table;
}

// The pops that the world's pop lists put in each province agree with the pops' locations.
void expect_lists_match_locations(sys::state const& ws, pop_values const (&expected)[eval_test::pop_count]) {
	// Compares the two directions of the location relation. An effect that changed only the column
	// would leave the pop listed in its old province.
	for(int32_t p = 0; p < eval_test::province_count; ++p) {
		std::vector<int32_t> listed, located;
		for(auto q : ws.container.pop_location_of_province(nth<dcon::province_id>(p)))
			listed.push_back(dcon::pop_id(q).index());
		// Walks the pops in ascending order, so this list is sorted already and only the other one
		// needs sorting.
		for(int32_t q = 0; q < eval_test::pop_count; ++q)
			if(expected[q].location == p)
				located.push_back(q);
		// The order inside a province's list is not part of the check, since moving a pop away and
		// back may change it. A missing, extra or doubled pop still fails.
		std::sort(listed.begin(), listed.end());
		EXPECT_EQ(listed, located) << "pops listed in province " << p;
	}
}

// The null rows of what the effects write keep their defaults.
void expect_null_rows_untouched(sys::state const& ws) {
	// Slot -1 corresponds to row 0, so an effect that did not check for an empty slot would write
	// here. The rows with slot -1 rely on this check, because read looks only at real pops.
	auto const& c = ws.container;
	EXPECT_EQ(c.pop.savings.values()[0], 0.0f);
	EXPECT_EQ(c.pop.size.values()[0], 0.0f);
	EXPECT_EQ(c.pop.literacy.values()[0], 0.0f);
	EXPECT_EQ(c.pop.consciousness.values()[0], 0.0f);
	EXPECT_EQ(c.pop.militancy.values()[0], 0.0f);
	EXPECT_FALSE(c.pop.poptype.values()[0]);
	EXPECT_FALSE(c.pop_location.province.values()[0]);
	// Key 0 is left out; the loop covers keys 1 to key_count inclusive.
	for(uint32_t k = 1; k <= c.pop.demographics.key_count(); ++k)
		EXPECT_EQ(c.pop.demographics.values(k)[0], 0.0f) << "key " << k;
}

// For each row the world is reset, the expected pops are worked out apart from it, the effect is
// run once, and then all pops, the province lists and the null rows are checked.
TEST(pop_effects, every_code_changes_what_it_names_and_nothing_else) {
	auto ws = make_pop_world();
	for(auto const& r : rows()) {
		SCOPED_TRACE(r.what);
		set_pops(*ws);
		// Removes the flag bits from the first word, so that the code can index the table of
		// payload sizes.
		uint16_t const code = r.effect[0] & ec::code_mask;
		// The extra 1 is the code word itself: a float effect has 1 + 2 words, one with an id and
		// a float 1 + 3. A mismatch ends the whole test, because the interpreter would otherwise
		// read the wrong words as payload.
		ASSERT_EQ(r.effect.size(), size_t(ec::data_sizes[code]) + 1) << "the payload of " << ec::code_name(code);

		// Filled from base_values and not from the world, so a fault in set_pops would show up as
		// well.
		pop_values expected[eval_test::pop_count];
		for(int32_t q = 0; q < eval_test::pop_count; ++q)
			expected[q] = base_values(q);
		// ch.pop indexes the array directly, so a row may name only pops below pop_count.
		for(auto const& ch : r.changes)
			apply(expected[ch.pop], ch);

		// A single node at the root; none of these draws.
		EXPECT_EQ(ec::execute(*ws, sys::commit_effect_data(*ws, r.effect), r.primary, -1, -1, 17, 4), 0u);

		// Checks every pop, not just those named in the row, which is what catches an effect that
		// reaches too far.
		for(int32_t q = 0; q < eval_test::pop_count; ++q) {
			SCOPED_TRACE("pop " + std::to_string(q));
			auto const got = read(*ws, q);
			auto const& want = expected[q];
			EXPECT_FLOAT_EQ(got.savings, want.savings);
			EXPECT_FLOAT_EQ(got.size, want.size);
			EXPECT_FLOAT_EQ(got.employment, want.employment);
			EXPECT_FLOAT_EQ(got.literacy, want.literacy);
			EXPECT_FLOAT_EQ(got.consciousness, want.consciousness);
			EXPECT_FLOAT_EQ(got.militancy, want.militancy);
			EXPECT_EQ(got.type, want.type);
			EXPECT_EQ(got.location, want.location);
			// Compared exactly: these shares are only written and read back, with no arithmetic in
			// between. The same holds for the options.
			for(int32_t i = 0; i < ideology_count; ++i)
				EXPECT_EQ(got.ideology[i], want.ideology[i]) << "ideology " << i;
			for(int32_t o = 0; o < option_count; ++o)
				EXPECT_EQ(got.option[o], want.option[o]) << "option " << o;
		}
		// Runs for every row, including those that move nothing, so a list damaged by another
		// effect or by the reset is noticed too.
		expect_lists_match_locations(*ws, expected);
		expect_null_rows_untouched(*ws);
	}
}

} // namespace

} // namespace effects_pops_test
