// A new scenario's political start: the first option of everything for every nation, and pops'
// opinions from their pop types.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "gamerules/culture/reforms.hpp"
#include "platform/parallel.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "script/trigger/store.hpp"
#include "tests/gamerules/culture/reforms_world.hpp"
#include "tests/gamerules/own_share_weights.hpp"

namespace culture_initial_options_test {

namespace {

using namespace reforms_test;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

TEST(set_default_issue_and_reform_options, every_nation_slot_on_the_first_option_of_everything) {
	world w;
	auto& c = w.c;
	c.nation.issues.get(nation(1), w.political) = w.a[3];
	c.nation.reforms.get(nation(2), w.military) = dcon::reform_option_id{};
	// An issue and a reform added after the tables were sized get their columns.
	std::vector<dcon::issue_option_id> late_options;
	auto const late = w.add_issue(culture::issue_category::social, 2, late_options);
	std::vector<dcon::reform_option_id> late_reform_options;
	auto const late_reform = w.add_reform(culture::issue_category::economic, 2, late_reform_options);
	culture::set_default_issue_and_reform_options(w.s);
	ASSERT_EQ(c.nation.issues.key_count(), c.issue_size());
	ASSERT_EQ(c.nation.reforms.key_count(), c.reform_size());
	for(int32_t n = 0; n < 4; ++n) {
		SCOPED_TRACE(n);
		EXPECT_EQ(c.nation.issues.get(nation(n), w.party), w.p[0]);
		EXPECT_EQ(c.nation.issues.get(nation(n), w.political), w.a[0]);
		EXPECT_EQ(c.nation.issues.get(nation(n), w.social), w.b[0]);
		EXPECT_EQ(c.nation.issues.get(nation(n), late), late_options[0]);
		EXPECT_EQ(c.nation.reforms.get(nation(n), w.military), w.m[0]);
		EXPECT_EQ(c.nation.reforms.get(nation(n), w.economic), w.e[0]);
		EXPECT_EQ(c.nation.reforms.get(nation(n), late_reform), late_reform_options[0]);
	}
}

// One clergy pop in nation 0 (civilised) whose pop type values the three ideologies as given; the
// shares are the values over their sum when the sum is finite and not 0.
TEST(init_pop_ideology_and_issue_support, ideology_shares_from_the_pop_type) {
	struct ideology_case {
		char const* name;
		float values[3];
		bool civilized;
		float shares[3];
	};
	// The pop's old share of the civilised-only ideology is 0.5: an entry that is not written (under an
	// uncivilised owner) is still scaled with the others.
	ideology_case const cases[] = {
		{"three and one", {3.0f, 1.0f, 0.0f}, true, {0.75f, 0.25f, 0.0f}},
		{"a civilised-only ideology in a civilised nation", {1.0f, 1.0f, 2.0f}, true, {0.25f, 0.25f, 0.5f}},
		{"a civilised-only ideology in an uncivilised nation", {1.0f, 1.0f, 2.0f}, false, {0.5f, 0.5f, 0.25f}},
		{"all zero: nothing divided", {0.0f, 0.0f, 0.0f}, true, {0.0f, 0.0f, 0.0f}},
		{"a negative finite sum is divided", {-1.0f, -3.0f, 0.0f}, true, {0.25f, 0.75f, 0.0f}},
		{"a NaN sum divides nothing", {nan, 1.0f, 0.0f}, true, {nan, 1.0f, 0.0f}},
		{"an infinite sum divides nothing", {inf, 1.0f, 0.0f}, true, {inf, 1.0f, 0.0f}},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		world w;
		auto& c = w.c;
		c.nation.is_civilized.set(nation(0), k.civilized);
		auto const type = nth<dcon::pop_type_id>(clergy);
		for(int32_t i = 0; i < 3; ++i)
			c.pop_type.ideology.get(type, ideology(i)) = w.constant(k.values[i]);
		auto const q = w.add_pop(0, clergy);
		w.support(q, ideology(2)) = 0.5f;
		culture::init_pop_ideology_and_issue_support(w.s);
		for(int32_t i = 0; i < 3; ++i) {
			if(std::isnan(k.shares[i]))
				EXPECT_TRUE(std::isnan(w.support(q, ideology(i)))) << i;
			else
				EXPECT_FLOAT_EQ(w.support(q, ideology(i)), k.shares[i]) << i;
		}
	}
}

// Weights that read the pop's own ideology shares see the rows written before them, as evaluating
// each weight on its own does: ideology 0 weighs 2 and ideology 1 weighs 6, each halved where the
// pop's share of ideology 0 is at least 1. Ideology 1's weight is taken after ideology 0's row was written
// as 2: 2 and 3 over 5.
TEST(init_pop_ideology_and_issue_support, weights_read_the_rows_written_before_them) {
	world w;
	auto& s = w.s;
	w.c.nation.is_civilized.set(nation(0), true);
	gamerules_test::weigh_by_own_share(s, nth<dcon::pop_type_id>(clergy), ideology(0), ideology(1));
	auto const q = w.add_pop(0, clergy);
	culture::init_pop_ideology_and_issue_support(w.s);
	EXPECT_FLOAT_EQ(w.support(q, ideology(0)), 0.4f);
	EXPECT_FLOAT_EQ(w.support(q, ideology(1)), 0.6f);
}

TEST(init_pop_ideology_and_issue_support, disabled_ideologies_and_empty_pops_are_left_alone) {
	world w;
	auto& c = w.c;
	auto const type = nth<dcon::pop_type_id>(clergy);
	c.pop_type.ideology.get(type, ideology(0)) = w.constant(1.0f);
	c.pop_type.ideology.get(type, ideology(1)) = w.constant(3.0f);
	c.ideology.enabled.set(ideology(1), false);
	auto const q = w.add_pop(0, clergy);
	auto const empty = w.add_pop(0, clergy, 0.0f);
	w.support(empty, ideology(0)) = 0.3f;
	w.support(empty, ideology(1)) = 0.7f;
	culture::init_pop_ideology_and_issue_support(w.s);
	EXPECT_FLOAT_EQ(w.support(q, ideology(0)), 1.0f);
	EXPECT_FLOAT_EQ(w.support(q, ideology(1)), 0.0f);
	EXPECT_FLOAT_EQ(w.support(empty, ideology(0)), 0.3f);
	EXPECT_FLOAT_EQ(w.support(empty, ideology(1)), 0.7f);
}

// Every option is worth 1 to clergy. Which options take part depends on the owner's status and, for
// the next-step-only political issue, on the owner's current option (the second of five here).
TEST(init_pop_ideology_and_issue_support, issue_shares_of_the_options_the_owner_may_move_to) {
	struct owner_case {
		char const* name;
		int32_t province;
		bool civilized;
		float party;     // each party option's share
		float political[5];
		float social;    // each social option's share
	};
	float const seventh = 1.0f / 7.0f; // 2 party + 3 political + 2 social options take part
	owner_case const cases[] = {
		{"civilised owner", 0, true, seventh, {seventh, seventh, seventh, 0.0f, 0.0f}, seventh},
		{"uncivilised owner: party issues only", 0, false, 0.5f, {}, 0.0f},
		{"no owner: party issues only", 5, true, 0.5f, {}, 0.0f},
	};
	for(auto const& k : cases) {
		SCOPED_TRACE(k.name);
		world w;
		auto& c = w.c;
		c.nation.is_civilized.set(nation(0), k.civilized);
		c.nation.issues.get(nation(0), w.political) = w.a[1];
		auto const type = nth<dcon::pop_type_id>(clergy);
		for(auto o : c.issue_option_range())
			c.pop_type.issues.get(type, o) = w.constant(1.0f);
		auto const q = w.add_pop(k.province, clergy);
		culture::init_pop_ideology_and_issue_support(w.s);
		for(auto o : w.p)
			EXPECT_FLOAT_EQ(w.support(q, o), k.party);
		for(size_t i = 0; i < 5; ++i)
			EXPECT_FLOAT_EQ(w.support(q, w.a[i]), k.political[i]) << i;
		for(auto o : w.b)
			EXPECT_FLOAT_EQ(w.support(q, o), k.social);
	}
}

// The value modifiers see the pop in the primary slot: a segment that holds only for pops of a
// civilised owner's province doubles the value.
TEST(init_pop_ideology_and_issue_support, modifiers_are_evaluated_for_the_pop) {
	world w;
	auto& c = w.c;
	auto const type = nth<dcon::pop_type_id>(clergy);
	sys::value_modifier_description d;
	d.factor = 1.0f;
	d.first_segment_offset = uint16_t(w.s.value_modifier_segments.size());
	d.segments_count = 1;
	sys::value_modifier_segment doubled;
	doubled.factor = 2.0f;
	doubled.condition = sys::commit_trigger_data(w.s,
		{uint16_t(trigger::codes::civilized_pop | trigger::association_eq | trigger::no_payload)});
	w.s.value_modifier_segments.push_back(doubled);
	w.s.value_modifiers.push_back(d);
	c.pop_type.ideology.get(type, ideology(0)) = dcon::value_modifier_key(uint16_t(w.s.value_modifiers.size()));
	c.pop_type.ideology.get(type, ideology(1)) = w.constant(2.0f);
	c.nation.is_civilized.set(nation(1), false);
	auto const civilised = w.add_pop(0, clergy);
	auto const uncivilised = w.add_pop(2, clergy);
	culture::init_pop_ideology_and_issue_support(w.s);
	EXPECT_FLOAT_EQ(w.support(civilised, ideology(0)), 0.5f);
	EXPECT_FLOAT_EQ(w.support(uncivilised, ideology(0)), 1.0f / 3.0f);
}

// The plain form: one pop at a time, its ideologies (evaluated and scaled) before its issue options.
void shares_one_pop_at_a_time(sys::state& s) {
	auto& c = s.container;
	auto divides = [](float t) { return std::isfinite(t) && t != 0.0f; };
	for(auto q : c.pop_range()) {
		if(!(c.pop.size[q] > 0.0f))
			continue;
		auto const owner = c.province_ownership.nation[c.pop_location.province[q]];
		bool const civilized = owner && c.nation.is_civilized.get(owner);
		auto const type = c.pop.poptype[q];
		float sum = 0.0f;
		for(auto d : c.ideology_range()) {
			if(!c.ideology.enabled.get(d) || (c.ideology.is_civilized_only.get(d) && !civilized))
				continue;
			if(auto const m = c.pop_type.ideology.get(type, d)) {
				float const v = trigger::evaluate_multiplicative_modifier(s, m, q.index(), q.index(), -1);
				c.pop.demographics.get(q, demographics::pop_key(s, d)) = v;
				sum += v;
			}
		}
		if(divides(sum))
			for(auto d : c.ideology_range())
				c.pop.demographics.get(q, demographics::pop_key(s, d)) *= 1.0f / sum;
		float total = 0.0f;
		for(auto o : c.issue_option_range()) {
			auto const issue = c.issue_option.parent_issue[o];
			if(!issue || (!civilized && c.issue.issue_type[issue] != uint8_t(culture::issue_category::party)))
				continue;
			if(c.issue.is_next_step_only.get(issue)) {
				auto const current = owner ? c.nation.issues.get(owner, issue) : dcon::issue_option_id{};
				if(std::abs(o.index() - current.index()) > 1)
					continue;
			}
			if(auto const m = c.pop_type.issues.get(type, o)) {
				float const v = trigger::evaluate_multiplicative_modifier(s, m, q.index(), q.index(), -1);
				c.pop.demographics.get(q, demographics::pop_key(s, o)) = v;
				total += v;
			}
		}
		if(divides(total))
			for(auto o : c.issue_option_range())
				c.pop.demographics.get(q, demographics::pop_key(s, o)) *= 1.0f / total;
		c.pop.ideology_support_changed.set(q, true);
		c.pop.issue_support_changed.set(q, true);
	}
}

// Pops of every type and owner, in several blocks of pops and a part of one, with empty pops among
// them and a modifier that reads the pop: the shares and change bits of every pop are the plain
// form's, bit for bit, for any worker count.
TEST(init_pop_ideology_and_issue_support, many_pops_get_what_one_pop_at_a_time_gives) {
	auto make = [](world& w) {
		auto& c = w.c;
		c.nation.is_civilized.set(nation(1), false);
		c.nation.issues.get(nation(0), w.political) = w.a[2];
		sys::value_modifier_description d;
		d.factor = 1.5f;
		d.first_segment_offset = uint16_t(w.s.value_modifier_segments.size());
		d.segments_count = 1;
		sys::value_modifier_segment doubled;
		doubled.factor = 2.0f;
		doubled.condition = sys::commit_trigger_data(w.s,
			{uint16_t(trigger::codes::civilized_pop | trigger::association_eq | trigger::no_payload)});
		w.s.value_modifier_segments.push_back(doubled);
		w.s.value_modifiers.push_back(d);
		auto const reading_the_pop = dcon::value_modifier_key(uint16_t(w.s.value_modifiers.size()));
		for(int32_t t = 0; t < 4; ++t) {
			auto const type = nth<dcon::pop_type_id>(t);
			for(int32_t i = 0; i < 3; ++i)
				c.pop_type.ideology.get(type, ideology(i)) = (i + t) % 3 == 0 ? reading_the_pop : w.constant(0.1f * float(1 + i + 3 * t));
			int32_t k = 0;
			for(auto o : c.issue_option_range())
				if(++k % 4 != t)
					c.pop_type.issues.get(type, o) = w.constant(0.37f * float(k) + float(t));
		}
		for(int32_t i = 0; i < 700; ++i) {
			auto const q = w.add_pop(i % 6, i % 4, i % 9 == 4 ? 0.0f : 100.0f + float(i));
			w.support(q, ideology(1)) = 0.25f;
			w.support(q, w.b[1]) = 0.5f;
		}
	};
	auto rows = [](world& w) {
		std::vector<float> out;
		for(auto q : w.c.pop_range()) {
			for(auto d : w.c.ideology_range())
				out.push_back(w.support(q, d));
			for(auto o : w.c.issue_option_range())
				out.push_back(w.support(q, o));
			out.push_back(w.c.pop.ideology_support_changed.get(q) ? 1.0f : 0.0f);
			out.push_back(w.c.pop.issue_support_changed.get(q) ? 1.0f : 0.0f);
		}
		return out;
	};
	world plain;
	make(plain);
	shares_one_pop_at_a_time(plain.s);
	auto const expected = rows(plain);
	for(uint32_t workers : {1u, 3u, 0u}) {
		SCOPED_TRACE(workers);
		parallel::set_worker_count(workers);
		world w;
		make(w);
		culture::init_pop_ideology_and_issue_support(w.s);
		parallel::set_worker_count(0);
		auto const got = rows(w);
		ASSERT_EQ(got.size(), expected.size());
		EXPECT_EQ(std::memcmp(got.data(), expected.data(), got.size() * sizeof(float)), 0);
	}
}

} // namespace

} // namespace culture_initial_options_test
