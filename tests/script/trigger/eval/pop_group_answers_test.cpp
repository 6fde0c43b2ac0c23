// A pop's conditions answered once for the pops of one culture and owner, against the plain
// evaluation: conditions that reach through the pop's location only its owner are shared, those that
// read the location itself or the pop are not.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "script/trigger/eval/candidate_modifier.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "script/trigger/store.hpp"
#include "tests/script/trigger/eval/eval_fixture.hpp"

namespace pop_group_answers_test {

namespace {

namespace tc = trigger::codes;
using eval_test::nth;
using words = std::vector<uint16_t>;

constexpr uint16_t eq = trigger::association_eq;
constexpr uint16_t ge = trigger::association_ge;
constexpr uint16_t np = trigger::no_payload;

// Builds one scope node: the code word, a length word, then the members. The length counts itself
// and the members but not the code word, so it can be set only once they are in: a single one-word
// member such as civilized gives three words and a length of 2.
words scope(uint16_t code_word, words members) {
	words node{code_word, 0};
	node.insert(node.end(), members.begin(), members.end());
	node[1] = uint16_t(node.size() - 1);
	return node;
}
words concat(std::initializer_list<words> parts) {
	words r;
	for(auto const& p : parts)
		r.insert(r.end(), p.begin(), p.end());
	return r;
}

TEST(pop_group_answers, conditions_shared_by_culture_and_owner_give_the_plain_answers) {
	auto world = eval_test::make_world();
	auto& ws = *world;
	auto& c = ws.container;
	// One culture for every pop, so that a group is the pops of one owner; nation 0 owns provinces 0,
	// 1 and 7, whose life ratings differ, as do the pops' literacies.
	for(auto p : c.pop_range()) {
		c.pop.culture[p] = nth<dcon::culture_id>(0);
		// Even rows fall below the 0.5 that the literacy condition asks for and odd rows above it,
		// so neighbours in one group can need different answers.
		c.pop.literacy[p] = p.index() % 2 == 0 ? 0.2f : 0.8f;
	}
	// Against the fertile threshold of 50, province 0 lies below, province 1 exactly on the bound
	// and province 7 above.
	c.province.life_rating[nth<dcon::province_id>(0)] = 10;
	c.province.life_rating[nth<dcon::province_id>(1)] = 50;
	c.province.life_rating[nth<dcon::province_id>(7)] = 90;
	c.nation.is_civilized.set(nth<dcon::nation_id>(0), true);

	words const civilized = {uint16_t(tc::civilized_nation | eq | np)};
	words const culture_of_this = {uint16_t(tc::is_primary_culture_nation_this_pop | eq | np)};
	words const fertile = {uint16_t(tc::life_rating_province | ge), 50};
	auto const location = [](words members) { return scope(tc::location_scope, std::move(members)); };
	auto const owner = [](words members) { return scope(tc::owner_scope_province, std::move(members)); };
	auto const any_owned = [](words members) {
		return scope(tc::x_owned_province_scope_nation | trigger::is_existence_scope, std::move(members));
	};
	auto const any_core = [](words members) {
		return scope(tc::x_core_scope_province | trigger::is_existence_scope, std::move(members));
	};
	// A float payload takes two 16-bit words, low half first: 0.5f is 0x3F000000, stored as 0x0000
	// and then 0x3F00.
	auto const bits = std::bit_cast<uint32_t>(0.5f);
	words const literate = {uint16_t(tc::literacy_pop | ge), uint16_t(bits & 0xFFFF), uint16_t(bits >> 16)};
	struct row {
		char const* what;
		words condition;
	};
	std::vector<row> const rows = {
		{"the owner is civilized", location(owner(civilized))},
		{"the owner's culture is the pop's", location(owner(culture_of_this))},
		{"a core holder of an owned province has the pop's culture",
			location(owner(any_owned(any_core(concat({culture_of_this, civilized})))))},
		{"an owned province is fertile", location(owner(any_owned(fertile)))},
		{"the pop's province is fertile", location(fertile)},
		{"civilized owner and fertile province", location(concat({owner(civilized), fertile}))},
		{"the pop is literate", literate},
		{"literate in a civilized nation", concat({scope(trigger::scope_code::generic_scope, literate), location(owner(civilized))})},
	};
	// Kept parallel to rows, so that index i names both a key and its label.
	std::vector<dcon::trigger_key> keys;
	for(auto const& r : rows)
		keys.push_back(sys::commit_trigger_data(ws, r.condition));

	// Declared outside the loop so that it lasts across the pops, while the memo is made anew for
	// each one.
	trigger::pop_group_answers group;
	size_t differing_plain = 0;
	for(auto p : c.pop_range()) {
		trigger::condition_memo memo(ws, p.index(), group);
		for(size_t i = 0; i < rows.size(); ++i) {
			// The pop is passed both as the subject and as `this`, since culture_of_this reads the
			// pop through `this`; -1 leaves `from` empty.
			bool const plain = trigger::evaluate(ws, keys[i], p.index(), p.index(), -1);
			EXPECT_EQ(memo.holds(keys[i]), plain) << rows[i].what << ", pop " << p.index();
			// Counts answers unlike pop 0's for the same condition. If there were none, handing
			// one pop's answer to every other would pass unnoticed.
			differing_plain += plain != trigger::evaluate(ws, keys[i], 0, 0, -1);
		}
	}
	// The comparisons above would also hold if nothing were ever shared, so sharing is checked
	// apart, over all conditions together and not for each row.
	EXPECT_GT(group.hits(), 0u) << "the pops of one owner should share answers";
	EXPECT_GT(differing_plain, 0u) << "the answers should differ between pops";
}

} // namespace

} // namespace pop_group_answers_test
