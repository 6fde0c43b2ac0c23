// Cross-form acceptance: for every defined code, nodes under all eight associations and
// representative payloads give, in every lane of every four-lane table, the scalar answer for that
// lane's slots; four-lane value modifiers equal the scalar ones bit for bit. New codes are covered
// as soon as they are defined.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "script/trigger/eval/evaluator.hpp"
#include "script/trigger/store.hpp"
#include "tests/script/trigger/eval/eval_fixture.hpp"

namespace trigger_eval_forms_test {

namespace {

namespace tc = trigger::codes;

using trigger::code_mask;

// Slots: singles include the empty slot and rows past the smaller kinds' sizes; blocks include
// tails; gathered groups include -1, repeated rows and dead lanes.
std::vector<int32_t> const single_primaries = {-1, 0, 1, 2, 3, 4, 5, 7, 9, 11, 13, 17};
// Each value here stands for all four lanes at once, so -1 tests a `this` that is empty in the
// whole vector.
std::vector<int32_t> const single_thises = {-1, 0, 2, 5};
std::vector<int32_t> const froms = {-1, 1, 3};
// A block is the first of four consecutive slots, so 4 stands for slots 4, 5, 6 and 7. Blocks
// start at multiples of four and cannot hold the empty slot; -1 reaches the primary only through
// the single and gathered lists.
std::vector<int32_t> const primary_blocks = {0, 4, 8, 12, 16};
std::vector<int32_t> const this_blocks = {0, 4};
std::vector<ve::int_vector> const gathered_primaries = {ve::int_vector(-1, -1, -1, -1), ve::int_vector(0, 1, 2, 3),
	ve::int_vector(3, 3, 0, -1), ve::int_vector(5, -1, 2, 2), ve::int_vector(7, 11, 4, 9), ve::int_vector(13, 0, 17, 6)};

// Runs one encoded node through the five four-lane tables and compares each lane with the scalar
// table, which serves as the reference. Callers build the node, call check() for it and test
// failures once at the end, so one bad code does not hide the later ones.
struct checker {
	sys::state const& ws;
	int failures = 0;

	void fail(std::string const& what) {
		// The counter rises for each wrong lane but only the first 25 are printed. The final check
		// on failures therefore still catches the rest.
		if(++failures <= 25)
			ADD_FAILURE() << what;
	}
	static std::string describe(std::vector<uint16_t> const& node) {
		std::ostringstream o;
		o << "node";
		for(auto w : node)
			o << ' ' << std::hex << w;
		return o.str();
	}
	// The mask strips the association and flag bits to leave the table index, while the function
	// itself gets the whole node and can still read them.
	bool scalar(uint16_t const* n, int32_t p, int32_t t, int32_t f) {
		return trigger::scalar_trigger_functions[n[0] & code_mask](n, ws, p, t, f);
	}
	// The array references accept exactly four slots. Lane k of the result must equal a scalar
	// call with p[k], t[k] and the shared f.
	void expect_lanes(std::vector<uint16_t> const& node, char const* form, ve::vbitfield_type got, int32_t const (&p)[4],
		int32_t const (&t)[4], int32_t f) {
		for(int k = 0; k < 4; ++k) {
			bool const want = scalar(node.data(), p[k], t[k], f);
			if(got[k] != want) {
				std::ostringstream o;
				o << form << " lane " << k << " (p " << p[k] << ", this " << t[k] << ", from " << f << "): " << got[k]
				  << " vs scalar " << want << ", " << describe(node);
				fail(o.str());
			}
		}
	}
	void check(std::vector<uint16_t> const& node) {
		uint16_t const* n = node.data();
		auto const c = n[0] & code_mask;
		// One node costs 118 four-lane calls for each `from` (10 contiguous, 24 contiguous_this,
		// 48 broadcast, 24 gathered, 12 gathered_contiguous_this). With three values of `from`
		// that makes 354 calls and 1416 scalar comparisons, which is why the payload lists are
		// kept short.
		for(int32_t f : froms) {
			for(int32_t pb : primary_blocks)
				for(int32_t tb : this_blocks) {
					auto got = trigger::contiguous_trigger_functions[c](n, ws, trigger::contiguous_slots(pb),
						trigger::contiguous_slots(tb), f);
					expect_lanes(node, "contiguous", got, {pb, pb + 1, pb + 2, pb + 3}, {tb, tb + 1, tb + 2, tb + 3}, f);
				}
			for(int32_t p : single_primaries) {
				for(int32_t tb : this_blocks) {
					auto got = trigger::contiguous_this_trigger_functions[c](n, ws, p, trigger::contiguous_slots(tb), f);
					expect_lanes(node, "contiguous_this", got, {p, p, p, p}, {tb, tb + 1, tb + 2, tb + 3}, f);
				}
				for(int32_t t : single_thises) {
					// Both slots are the same in all lanes here, yet all four are compared, so a
					// result that fills only the first lane is caught.
					auto got = trigger::broadcast_trigger_functions[c](n, ws, p, t, f);
					expect_lanes(node, "broadcast", got, {p, p, p, p}, {t, t, t, t}, f);
				}
			}
			for(auto const& g : gathered_primaries) {
				// The lanes are copied into a plain array because expect_lanes takes its slots by
				// array reference.
				int32_t const p[4] = {g[0], g[1], g[2], g[3]};
				for(int32_t t : single_thises) {
					auto got = trigger::gathered_trigger_functions[c](n, ws, trigger::gathered_slots(g), t, f);
					expect_lanes(node, "gathered", got, p, {t, t, t, t}, f);
				}
				for(int32_t tb : this_blocks) {
					auto got = trigger::gathered_contiguous_this_trigger_functions[c](n, ws, trigger::gathered_slots(g),
						trigger::contiguous_slots(tb), f);
					expect_lanes(node, "gathered_contiguous_this", got, p, {tb, tb + 1, tb + 2, tb + 3}, f);
				}
			}
		}
	}
};

// Representative values of one payload word by its kind; a float or 32-bit integer counts as one
// value over two words.
std::vector<std::vector<uint16_t>> word_values(trigger::payload_kind k) {
	using pk = trigger::payload_kind;
	// The low half goes first, in the order a node stores it: 100.0f has the bits 0x42C80000 and
	// becomes {0x0000, 0x42C8}.
	auto split = [](uint32_t bits) { return std::vector<uint16_t>{uint16_t(bits & 0xFFFF), uint16_t(bits >> 16)}; };
	switch(k) {
	case pk::float_low: {
		std::vector<std::vector<uint16_t>> r;
		// NaN is included because ordered comparisons with it are false, so a form that computes
		// >= as "not <" gives a different answer.
		for(float f : {0.0f, 0.5f, 1.0f, -1.0f, 100.0f, std::nanf("")})
			r.push_back(split(std::bit_cast<uint32_t>(f)));
		return r;
	}
	case pk::int32_low:
	case pk::text_key_int32_low:
	case pk::unit_name_int32_low:
		// All ones is -1 as an integer. For text keys and unit names, which are stored less one,
		// it is the empty key.
		return {split(0), split(1), split(0xFFFFFFFFu), split(1836)};
	case pk::count:
	case pk::signed_count:
		// The word 0xFFFF is 65535 for an unsigned count and -1 for a signed one, so a lane that
		// widens it the wrong way shows up.
		return {{0}, {1}, {7}, {0xFFFF}};
	case pk::hundredths:
		return {{0}, {50}, {0xFF9C}};
	case pk::canal_index:
		return {{0}, {1}};
	default:
		return {{0}, {1}, {2}};
	}
}

// Payload combinations for a leaf code (at most a dozen, spread over the product).
std::vector<std::vector<uint16_t>> payloads_of(uint16_t code) {
	std::vector<std::vector<std::vector<uint16_t>>> per_word;
	auto const& kinds = trigger::payload_kinds[code];
	for(int i = 0; i < trigger::data_sizes[code]; ++i) {
		// The low word's entry already supplied both halves. Adding options for the high word
		// would make the payload longer than the code's data size.
		if(kinds[i] == trigger::payload_kind::float_high || kinds[i] == trigger::payload_kind::int32_high)
			continue;
		per_word.push_back(word_values(kinds[i]));
	}
	// The product starts from one empty prefix, not from an empty list. A code without payload
	// thus yields a single empty payload and is still tested.
	std::vector<std::vector<uint16_t>> all{{}};
	// Each round appends every option of one word to every prefix so far, so the last word varies
	// fastest.
	for(auto const& options : per_word) {
		std::vector<std::vector<uint16_t>> next;
		for(auto const& prefix : all)
			for(auto const& o : options) {
				auto v = prefix;
				v.insert(v.end(), o.begin(), o.end());
				next.push_back(v);
			}
		all = std::move(next);
	}
	if(all.size() <= 12)
		return all;
	std::vector<std::vector<uint16_t>> picked;
	// The + 1 keeps the limit of twelve: 23 combinations would otherwise give a step of 1 and 23
	// picks. With 18 combinations the step is 2 and nine are picked.
	size_t const step = all.size() / 12 + 1;
	for(size_t i = 0; i < all.size(); i += step)
		picked.push_back(all[i]);
	return picked;
}

class trigger_eval_forms : public ::testing::Test {
protected:
	// The world is built once and shared by the tests of the suite, including the triggers and
	// modifiers that one of them adds. The raw pointer owns it until TearDownTestSuite deletes it.
	static void SetUpTestSuite() { world = eval_test::make_world(true).release(); }
	static void TearDownTestSuite() {
		delete world;
		world = nullptr;
	}
	static sys::state* world;
};
sys::state* trigger_eval_forms::world = nullptr;

TEST_F(trigger_eval_forms, every_defined_leaf_agrees_with_the_scalar_form_in_every_lane) {
	checker ch{*world};
	int defined = 0;
	for(uint16_t code = 0; code < trigger::leaf_code_count; ++code) {
		if(!trigger::code_is_defined(code))
			continue;
		++defined;
		for(auto const& payload : payloads_of(code)) {
			for(uint16_t assoc = 0; assoc < 8; ++assoc) {
				// The association sits in bits 12 to 14, so 5 becomes 0x5000. A node without
				// payload must also carry the no_payload bit.
				std::vector<uint16_t> node{uint16_t(code | (assoc << 12) | (payload.empty() ? trigger::no_payload : 0))};
				node.insert(node.end(), payload.begin(), payload.end());
				ch.check(node);
			}
		}
	}
	// A lower bound on the codes found, because a loop that skipped every code would otherwise
	// pass with no failures.
	EXPECT_GE(defined, 32);
	EXPECT_EQ(ch.failures, 0);
}

// Member lists for scope nodes: none, leaves reading the primary, and a nested or-scope.
std::vector<std::vector<uint16_t>> member_sets() {
	// The nested or-scope has the size word 3: it counts itself and the two one-word leaves after
	// it, but not the scope's code word.
	uint16_t const eq = trigger::association_eq, ge = trigger::association_ge, ne = trigger::association_ne;
	uint16_t const np = trigger::no_payload;
	return {
		{},
		{uint16_t(tc::port_province | eq | np)},
		{uint16_t(tc::life_rating_province | ge), 100, uint16_t(tc::is_slave_province | ne | np)},
		{uint16_t(tc::is_primary_culture_nation | eq), 2, uint16_t(trigger::or_generic_scope), 3, uint16_t(tc::port_province | eq | np), uint16_t(tc::strata_rich_pop | eq | np)},
	};
}

TEST_F(trigger_eval_forms, every_defined_scope_agrees_with_the_scalar_form_in_every_lane) {
	checker ch{*world};
	for(uint16_t code = trigger::first_scope_code; code <= trigger::last_scope_code; ++code) {
		// Unlike leaf codes, scope codes may have no gaps, so an undefined one ends the test
		// instead of being skipped.
		ASSERT_TRUE(trigger::code_is_defined(code)) << code;
		bool const parameter = trigger::scope_has_parameter(code);
		for(uint16_t flags : {0, 0x4000, 0x2000, 0x6000}) {
			for(uint16_t param : {0, 1, 2}) {
				// A scope without parameter would only repeat the same node for the values 1 and
				// 2.
				if(!parameter && param != 0)
					continue;
				for(auto const& members : member_sets()) {
					std::vector<uint16_t> node{uint16_t(code | flags), 0};
					if(parameter)
						node.push_back(param);
					node.insert(node.end(), members.begin(), members.end());
					// The size can be set only once the members are in place. A parameter and
					// three member words make six words in all, so the size word is 5.
					node[1] = uint16_t(node.size() - 1);
					ch.check(node);
				}
			}
		}
	}
	EXPECT_EQ(ch.failures, 0);
}

TEST_F(trigger_eval_forms, four_lane_value_modifiers_equal_the_scalar_ones_bit_for_bit) {
	auto& ws = *world;
	using trigger::association_eq;
	uint16_t const np = trigger::no_payload;
	auto const port = sys::commit_trigger_data(ws, {uint16_t(tc::port_province | association_eq | np)});
	auto const slave = sys::commit_trigger_data(ws, {uint16_t(tc::is_slave_province | association_eq | np)});
	// A condition reading `from`: the four-lane forms must see the empty slot, as the scalar callers do.
	auto const from_culture = sys::commit_trigger_data(ws,
		{uint16_t(trigger::scope_code::from_scope_nation), 3, uint16_t(tc::is_primary_culture_nation | association_eq), 0});
	// Infinity and NaN expose shortcuts: 0 times infinity is NaN, so a lane that treats a zero
	// product as final differs from one that goes on multiplying.
	float const inf = std::numeric_limits<float>::infinity();
	float const nan = std::numeric_limits<float>::quiet_NaN();
	// The lists also hold a negative zero, which only its bits tell from zero, an empty segment
	// list, small fractions whose rounding depends on the order of operations, and two factors of
	// 1e30 whose product overflows a float.
	std::vector<dcon::value_modifier_key> keys = {
		eval_test::add_value_modifier(ws, 2.0f, 1.0f, {{0.5f, port}, {-0.25f, slave}, {3.0f, dcon::trigger_key{}}}),
		eval_test::add_value_modifier(ws, 1.0f, 0.0f, {{0.0f, port}, {inf, slave}, {2.0f, from_culture}}),
		eval_test::add_value_modifier(ws, nan, 1.0f, {{2.0f, port}, {0.0f, slave}}),
		eval_test::add_value_modifier(ws, 0.0f, -0.0f, {{inf, port}}),
		eval_test::add_value_modifier(ws, 1.5f, 2.0f, {}),
		eval_test::add_value_modifier(ws, 1.0f, 0.1f, {{0.1f, port}, {0.2f, slave}, {0.3f, from_culture}, {1e30f, port},
			{1e30f, slave}}),
	};
	int failures = 0;
	for(auto key : keys) {
		for(int32_t pb : primary_blocks)
			for(int32_t tb : this_blocks) {
				auto const mul = trigger::evaluate_multiplicative_modifier_contiguous(ws, key, trigger::contiguous_slots(pb),
					trigger::contiguous_slots(tb));
				auto const add = trigger::evaluate_additive_modifier_contiguous(ws, key, trigger::contiguous_slots(pb),
					trigger::contiguous_slots(tb));
				for(int k = 0; k < 4; ++k) {
					float const m = trigger::evaluate_multiplicative_modifier(ws, key, pb + k, tb + k, -1);
					float const a = trigger::evaluate_additive_modifier(ws, key, pb + k, tb + k, -1);
					// Bits are compared because a NaN never equals itself as a float, while 0.0
					// and -0.0 compare equal although they differ.
					if(std::bit_cast<uint32_t>(mul[k]) != std::bit_cast<uint32_t>(m) ||
						std::bit_cast<uint32_t>(add[k]) != std::bit_cast<uint32_t>(a)) {
						if(++failures < 10)
							ADD_FAILURE() << "modifier " << key.value << " lane " << k << " block " << pb << "/" << tb << ": "
										  << mul[k] << " vs " << m << ", " << add[k] << " vs " << a;
					}
				}
			}
	}
	EXPECT_EQ(failures, 0);
}

TEST_F(trigger_eval_forms, every_table_has_an_entry_for_every_code) {
	// The range includes undefined codes. The tables are called without a null check, so each
	// index needs a function.
	for(int c = 0; c < trigger::code_count; ++c) {
		EXPECT_NE(trigger::scalar_trigger_functions[c], nullptr);
		EXPECT_NE(trigger::contiguous_trigger_functions[c], nullptr);
		EXPECT_NE(trigger::contiguous_this_trigger_functions[c], nullptr);
		EXPECT_NE(trigger::broadcast_trigger_functions[c], nullptr);
		EXPECT_NE(trigger::gathered_trigger_functions[c], nullptr);
		EXPECT_NE(trigger::gathered_contiguous_this_trigger_functions[c], nullptr);
	}
}

} // namespace

} // namespace trigger_eval_forms_test
