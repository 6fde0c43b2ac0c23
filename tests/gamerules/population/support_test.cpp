// The pops' ideology and issue support: weights and blends against hand values, slices, a new pop's
// shares, and the same bytes for one and four workers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "gamerules/population/demographics.hpp"
#include "gamerules/population/pop_day.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "platform/parallel.hpp"
#include "script/trigger/codes.hpp"
#include "script/trigger/eval/pop_groups.hpp"
#include "script/trigger/store.hpp"
#include "sums_world.hpp"
#include "tests/gamerules/own_share_weights.hpp"

namespace population_support_test {

using namespace population_test;

namespace {

dcon::value_modifier_key constant(sys::state& s, float factor) {
	sys::value_modifier_description d;
	d.factor = factor;
	s.value_modifiers.push_back(d);
	return dcon::value_modifier_key(uint16_t(s.value_modifiers.size()));
}

auto ideology(int32_t i) {
	return nth<dcon::ideology_id>(i);
}
auto option(int32_t o) {
	return nth<dcon::issue_option_id>(o);
}
auto pop_type(int32_t t) {
	return nth<dcon::pop_type_id>(t);
}

// Ideology 0 is open to all, 1 only to civilised nations' pops, 2 is not enabled. Pop type 0 is drawn
// to them by 2, 6 and 100; type 1 to ideology 0 by 1 only; type 2 to none. Issue options (0 party,
// 1-2 political, 3-5 social, the social issue next step only) draw type 0 by 1, 3, 2, 6, 4, 8.
// Nation 0 is civilised, with political reform desire +1, social -0.5, its social option 3;
// nation 1 is not. Both change issues at (1 + 1.5) x 0.1 = 0.25 a blend.
struct support_world : world {
	support_world() {
		c.ideology.enabled.set(ideology(0), true);
		c.ideology.enabled.set(ideology(1), true);
		c.ideology.is_civilized_only.set(ideology(1), true);
		float const ideology_factors[3] = { 2.0f, 6.0f, 100.0f };
		for(int32_t i = 0; i < 3; ++i)
			c.pop_type.ideology.get(pop_type(0), ideology(i)) = constant(s, ideology_factors[i]);
		c.pop_type.ideology.get(pop_type(1), ideology(0)) = constant(s, 1.0f);
		float const option_factors[6] = { 1.0f, 3.0f, 2.0f, 6.0f, 4.0f, 8.0f };
		for(int32_t o = 0; o < 6; ++o)
			c.pop_type.issues.get(pop_type(0), option(o)) = constant(s, option_factors[o]);
		c.issue.is_next_step_only.set(nth<dcon::issue_id>(2), true);
		c.nation.is_civilized.set(nation(0), true);
		c.nation.issues.get(nation(0), nth<dcon::issue_id>(2)) = option(3);
		modifier(0, sys::national_mod_offsets::political_reform_desire) = 1.0f;
		modifier(0, sys::national_mod_offsets::social_reform_desire) = -0.5f;
		modifier(0, sys::national_mod_offsets::issue_change_speed) = 1.5f;
		modifier(1, sys::national_mod_offsets::issue_change_speed) = 1.5f;
		s.defines.bramo_ideology_base_change_rate = 0.25f;
	}
	float& modifier(int32_t n, sys::national_mod_offsets offset) {
		return c.nation.modifier_values.get(nation(n), dcon::national_modifier_value_key(uint32_t(offset)));
	}
	dcon::pop_id add_pop(int32_t type, int32_t province, float share) {
		auto const p = c.create_pop();
		c.pop.poptype[p] = pop_type(type);
		c.pop.size[p] = 100.0f;
		c.pop_set_province(p, prov(province));
		for(uint32_t k = 1; k <= demographics::pop_demographics_size(s); ++k)
			c.pop.demographics.values(k)[p.value] = share;
		return p;
	}
	float share(dcon::pop_id p, dcon::ideology_id i) {
		return c.pop.demographics.get(p, demographics::pop_key(s, i));
	}
	float share(dcon::pop_id p, dcon::issue_option_id o) {
		return c.pop.demographics.get(p, demographics::pop_key(s, o));
	}
	// 300 pops of random types and provinces with random shares.
	void add_varied_pops(uint64_t seed) {
		generator g{ seed };
		for(int32_t i = 0; i < 300; ++i) {
			auto const p = add_pop(g.below(3), g.below(12), 0.0f);
			for(uint32_t k = 1; k <= demographics::pop_demographics_size(s); ++k)
				c.pop.demographics.values(k)[p.value] = g.unit(1.0f);
		}
	}
	// Every share of every pop, key by key.
	std::vector<float> all_shares() {
		std::vector<float> out;
		for(uint32_t k = 1; k <= demographics::pop_demographics_size(s); ++k)
			out.insert(out.end(), c.pop.demographics.values(k) + 1, c.pop.demographics.values(k) + 1 + c.pop_size());
		return out;
	}
	void blend_all(uint32_t slice, uint32_t slices) {
		demographics::update_ideology_weights(s, slice, slices);
		demographics::update_issue_weights(s, slice, slices);
		for(auto i : c.ideology_range())
			demographics::blend_ideology_support(s, i, slice, slices);
		for(auto o : c.issue_option_range())
			demographics::blend_issue_support(s, o, slice, slices);
	}
};

TEST(support, ideology_blend_against_hand_values) {
	support_world w;
	auto const civilised = w.add_pop(0, 0, 0.5f);   // weights 2, 6 (total 8)
	auto const uncivilised = w.add_pop(0, 3, 0.5f); // 2, and 0 for the civilised-only ideology
	auto const other_type = w.add_pop(1, 1, 0.5f);  // 1, 0
	auto const unattracted = w.add_pop(2, 2, 0.5f); // no weights: keeps its shares
	w.blend_all(0, 1);
	struct expectation {
		dcon::pop_id pop;
		float shares[3];
	} const expected[] = {
		{ civilised, { 0.4375f, 0.5625f, 0.5f } }, // 2/8 x 0.25 + 0.75 x 0.5; 6/8 x 0.25 + 0.375
		{ uncivilised, { 0.625f, 0.375f, 0.5f } },
		{ other_type, { 0.625f, 0.375f, 0.5f } },
		{ unattracted, { 0.5f, 0.5f, 0.5f } },
	};
	for(auto const& e : expected)
		for(int32_t i = 0; i < 3; ++i)
			EXPECT_EQ(w.share(e.pop, ideology(i)), e.shares[i]) << "pop " << e.pop.index() << " ideology " << i;
}

TEST(support, issue_blend_against_hand_values) {
	support_world w;
	auto const civilised = w.add_pop(0, 0, 0.5f);
	auto const uncivilised = w.add_pop(0, 3, 0.5f);
	w.blend_all(0, 1);
	// Civilised: weights 1, 3 x 2, 2 x 2, 6 x 0.5, 4 x 0.5 and 0 for option 5 (not next to option 3):
	// total 16. Uncivilised: the party option alone.
	float const civilised_shares[6] = { 0.390625f, 0.46875f, 0.4375f, 0.421875f, 0.40625f, 0.375f };
	float const uncivilised_shares[6] = { 0.625f, 0.375f, 0.375f, 0.375f, 0.375f, 0.375f };
	for(int32_t o = 0; o < 6; ++o) {
		EXPECT_EQ(w.share(civilised, option(o)), civilised_shares[o]) << "option " << o;
		EXPECT_EQ(w.share(uncivilised, option(o)), uncivilised_shares[o]) << "option " << o;
	}
}

TEST(support, a_rate_of_one_replaces_the_shares_with_the_weights) {
	support_world w;
	w.s.defines.bramo_ideology_base_change_rate = 1.0f;
	auto const p = w.add_pop(0, 0, 0.9f);
	w.blend_all(0, 1);
	EXPECT_EQ(w.share(p, ideology(0)), 0.25f);
	EXPECT_EQ(w.share(p, ideology(1)), 0.75f);
}

TEST(support, an_infinite_total_keeps_the_shares) {
	support_world w;
	auto const huge = constant(w.s, 3.0e38f);
	w.c.pop_type.ideology.get(pop_type(2), ideology(0)) = huge;
	w.c.pop_type.ideology.get(pop_type(2), ideology(1)) = huge;
	auto const p = w.add_pop(2, 0, 0.5f);
	w.blend_all(0, 1);
	EXPECT_EQ(w.share(p, ideology(0)), 0.5f);
	EXPECT_EQ(w.share(p, ideology(1)), 0.5f);
}

// Pops blended four at a time and the rest one by one, with infinite totals among them in both: each
// of those keeps its shares, each of the others gets its blend.
TEST(support, infinite_totals_among_blended_pops_keep_their_shares) {
	support_world w;
	auto const huge = constant(w.s, 3.0e38f);
	w.c.pop_type.ideology.get(pop_type(2), ideology(0)) = huge;
	w.c.pop_type.ideology.get(pop_type(2), ideology(1)) = huge;
	struct row {
		int32_t type, province;
		float shares[2];
	} const rows[] = {
		{ 0, 0, { 0.4375f, 0.5625f } }, { 2, 0, { 0.5f, 0.5f } }, { 1, 1, { 0.625f, 0.375f } }, { 2, 0, { 0.5f, 0.5f } },
		{ 2, 0, { 0.5f, 0.5f } }, { 0, 0, { 0.4375f, 0.5625f } },
	};
	std::vector<dcon::pop_id> pops;
	for(auto const& r : rows)
		pops.push_back(w.add_pop(r.type, r.province, 0.5f));
	w.blend_all(0, 1);
	for(size_t i = 0; i < pops.size(); ++i)
		for(int32_t k = 0; k < 2; ++k)
			EXPECT_EQ(w.share(pops[i], ideology(k)), rows[i].shares[k]) << "pop " << i << " ideology " << k;
}

TEST(support, a_slice_touches_only_its_blocks) {
	support_world w;
	std::vector<dcon::pop_id> pops;
	for(int32_t i = 0; i < 40; ++i) // blocks 0-15, 16-31, 32-39
		pops.push_back(w.add_pop(0, 0, 0.5f));
	w.blend_all(1, 2);
	for(int32_t i = 0; i < 40; ++i) {
		bool const in_slice = i >= 16 && i < 32;
		EXPECT_EQ(w.share(pops[i], ideology(0)), in_slice ? 0.4375f : 0.5f) << "pop " << i;
		EXPECT_EQ(w.share(pops[i], option(0)), in_slice ? 0.390625f : 0.5f) << "pop " << i;
	}
	// Slice 0 of 2 takes the first and the third block.
	w.blend_all(0, 2);
	EXPECT_EQ(w.share(pops[39], ideology(0)), 0.4375f);
	EXPECT_EQ(w.share(pops[0], ideology(0)), 0.4375f);
}

// Every blend marks the pops of its slice as changed and no other: whole blocks, and a short last
// block whose last byte of marks also holds rows past the last pop (which stay clear), on one and
// on four workers.
TEST(support, blends_mark_the_pops_of_their_slice) {
	for(uint32_t const workers : { 1u, 4u }) {
		SCOPED_TRACE(testing::Message() << workers << " workers");
		parallel::set_worker_count(workers);
		support_world w;
		for(int32_t i = 0; i < 45; ++i) // blocks 0-15, 16-31, 32-44
			(void)w.add_pop(0, 0, 0.5f);
		struct blend_case {
			char const* name;
			void (*blend)(sys::state&, uint32_t, uint32_t);
			bool (*marked)(dcon::data_container const&, dcon::pop_id);
		} const cases[] = {
			{ "ideology support", demographics::blend_all_ideology_support,
				[](dcon::data_container const& c, dcon::pop_id p) { return c.pop.ideology_support_changed.get(p); } },
			{ "issue support", demographics::blend_all_issue_support,
				[](dcon::data_container const& c, dcon::pop_id p) { return c.pop.issue_support_changed.get(p); } },
		};
		for(uint32_t const slice : { 0u, 1u }) {
			for(int32_t i = 0; i < 48; ++i) {
				w.c.pop.ideology_support_changed.set(nth<dcon::pop_id>(i), false);
				w.c.pop.issue_support_changed.set(nth<dcon::pop_id>(i), false);
			}
			demographics::update_ideology_weights(w.s, slice, 2);
			demographics::update_issue_weights(w.s, slice, 2);
			for(auto const& bc : cases) {
				bc.blend(w.s, slice, 2);
				for(int32_t i = 0; i < 48; ++i) {
					bool const in_slice = i < 45 && (i / 16) % 2 == int32_t(slice);
					EXPECT_EQ(bc.marked(w.c, nth<dcon::pop_id>(i)), in_slice) << bc.name << ", slice " << slice << ", row " << i;
				}
			}
		}
	}
	parallel::set_worker_count(0);
}

TEST(support, a_new_pop_starts_with_its_normalised_weights) {
	support_world w;
	auto const civilised = w.add_pop(0, 0, 0.3f);
	auto const uncivilised = w.add_pop(0, 3, 0.3f);
	auto const unowned = w.add_pop(0, 11, 0.3f);
	auto const unattracted = w.add_pop(2, 0, 0.3f);
	for(auto p : { civilised, uncivilised, unowned, unattracted })
		demographics::set_initial_support(w.s, p);
	struct expectation {
		dcon::pop_id pop;
		float ideologies[3];
		float options[6];
	} const expected[] = {
		{ civilised, { 0.25f, 0.75f, 0.0f }, { 1.0f / 16, 6.0f / 16, 4.0f / 16, 3.0f / 16, 2.0f / 16, 0.0f } },
		{ uncivilised, { 1.0f, 0.0f, 0.0f }, { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f } },
		{ unowned, { 1.0f, 0.0f, 0.0f }, { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f } },
		{ unattracted, { 0.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f } },
	};
	for(auto const& e : expected) {
		for(int32_t i = 0; i < 3; ++i)
			EXPECT_EQ(w.share(e.pop, ideology(i)), e.ideologies[i]) << "pop " << e.pop.index() << " ideology " << i;
		for(int32_t o = 0; o < 6; ++o)
			EXPECT_EQ(w.share(e.pop, option(o)), e.options[o]) << "pop " << e.pop.index() << " option " << o;
	}
}

// New pops weighed together (rows side by side, four at a time and the rest one by one) get the
// shares each gets weighed alone, bit for bit: pops of every type, of civilised, uncivilised and no
// owners, with the next-step-only options and reform desires that scale by less than 1 and below 0
// (the uncivilised owner's, whose pops take no political option), in runs of a whole lane set, of
// whole quads and a rest, and shorter than a quad, then all rows at once at one and four workers;
// with weights that read no shares, and with a type's ideology weights that read the pop's own
// shares beside the other types' and the options' weights, which do not.
TEST(support, new_pops_weighed_together_get_their_own_shares) {
	for(bool const reading : { false, true }) {
		SCOPED_TRACE(reading ? "weights that read the shares" : "weights that read no shares");
		support_world w;
		w.modifier(1, sys::national_mod_offsets::political_reform_desire) = -3.0f;
		if(reading)
			gamerules_test::weigh_by_own_share(w.s, pop_type(0), ideology(0), ideology(1));
		w.add_varied_pops(7);
		auto bits_of = [&](uint32_t row) {
			std::vector<uint32_t> out;
			for(uint32_t k = 1; k <= demographics::pop_demographics_size(w.s); ++k) {
				uint32_t b;
				std::memcpy(&b, w.c.pop.demographics.values(k) + 1 + row, sizeof b);
				out.push_back(b);
			}
			return out;
		};
		struct run {
			uint32_t first;
			uint32_t count;
		};
		run const runs[] = { { 0, 64 }, { 64, 61 }, { 125, 6 }, { 131, 3 }, { 134, 1 }, { 135, 3 }, { 138, 2 }, { 140, 3 },
			{ 143, 3 }, { 146, 2 } };
		trigger::pop_group_conditions conditions(w.s);
		for(auto const r : runs) {
			std::vector<std::vector<uint32_t>> alone;
			for(uint32_t row = r.first; row < r.first + r.count; ++row) {
				demographics::set_initial_support(w.s, dcon::pop_id::from_index(int32_t(row)), demographics::pop_weighing::per_pop);
				alone.push_back(bits_of(row));
				for(uint32_t k = 1; k <= demographics::pop_demographics_size(w.s); ++k)
					w.c.pop.demographics.values(k)[1 + row] = -7.0f;
			}
			demographics::set_initial_support(w.s, r.first, r.first + r.count, conditions);
			for(uint32_t row = r.first; row < r.first + r.count; ++row)
				EXPECT_EQ(bits_of(row), alone[row - r.first]) << "row " << row << " of the run from " << r.first;
		}
		uint32_t const pops = w.c.pop_size();
		std::vector<std::vector<uint32_t>> alone;
		for(uint32_t row = 0; row < pops; ++row) {
			demographics::set_initial_support(w.s, dcon::pop_id::from_index(int32_t(row)), demographics::pop_weighing::per_pop);
			alone.push_back(bits_of(row));
		}
		for(uint32_t const workers : { 1u, 4u }) {
			parallel::set_worker_count(workers);
			for(uint32_t row = 0; row < pops; ++row)
				for(uint32_t k = 1; k <= demographics::pop_demographics_size(w.s); ++k)
					w.c.pop.demographics.values(k)[1 + row] = -7.0f;
			demographics::set_initial_support(w.s, 0, pops);
			for(uint32_t row = 0; row < pops; ++row)
				EXPECT_EQ(bits_of(row), alone[row]) << "row " << row << " of all at " << workers << " workers";
		}
		parallel::set_worker_count(0);
	}
}

// New pops made one by one while their support is weighed on four workers: 64 pops of type 1 in
// province 0 (rows 0 to 63, one whole block, weighed while the rest are made), then one of type 2
// there, made only after a pause. Type 1 weighs ideology 1 by 1 and ideology 0 by 1, or, with a
// weight that walks the province's pops, by 3 where a pop of type 2 lives there. That weight must
// see the last pop however late it is made: 0.75 and 0.25, where the plain weights give 0.5 each.
TEST(support, new_pops_weighed_while_they_are_made) {
	for(bool const walking : { false, true }) {
		SCOPED_TRACE(walking ? "a weight that walks the province's pops" : "plain weights");
		support_world w;
		auto& c = w.c;
		c.pop_type.ideology.get(pop_type(1), ideology(1)) = constant(w.s, 1.0f);
		if(walking) {
			// In the pop's province, any pop of type 2.
			auto const any_type_2_here = sys::commit_trigger_data(w.s,
				{ uint16_t(trigger::codes::location_scope), 5, uint16_t(trigger::codes::x_pop_scope_province | trigger::is_existence_scope),
					3, uint16_t(trigger::codes::has_pop_type_pop | trigger::association_eq), uint16_t(pop_type(2).value) });
			sys::value_modifier_description d;
			d.factor = 1.0f;
			d.first_segment_offset = uint16_t(w.s.value_modifier_segments.size());
			d.segments_count = 1;
			w.s.value_modifier_segments.push_back(sys::value_modifier_segment{ 3.0f, any_type_2_here });
			w.s.value_modifiers.push_back(d);
			c.pop_type.ideology.get(pop_type(1), ideology(0)) = dcon::value_modifier_key(uint16_t(w.s.value_modifiers.size()));
		}
		constexpr uint32_t pops = 65;
		for(uint32_t i = 0; i < pops; ++i)
			(void)c.create_pop();
		parallel::set_worker_count(4);
		demographics::make_with_initial_support(w.s, 0, pops, [&](uint32_t row) {
			if(row == pops - 1)
				std::this_thread::sleep_for(std::chrono::milliseconds(20));
			auto const p = dcon::pop_id::from_index(int32_t(row));
			c.pop.poptype[p] = pop_type(row == pops - 1 ? 2 : 1);
			c.pop_set_province(p, prov(0));
		});
		parallel::set_worker_count(0);
		for(uint32_t row = 0; row + 1 < pops; ++row) {
			auto const p = dcon::pop_id::from_index(int32_t(row));
			EXPECT_EQ(w.share(p, ideology(0)), walking ? 0.75f : 0.5f) << "row " << row;
			EXPECT_EQ(w.share(p, ideology(1)), walking ? 0.25f : 0.5f) << "row " << row;
			EXPECT_TRUE(c.pop.ideology_support_changed.get(p)) << "row " << row;
		}
	}
}

// The daily weights grouped are the per-pop ones bit for bit, weights and totals: pops of every type,
// of civilised, uncivilised and no owners, with the next-step-only options and an owner whose
// reform desire scales below 0 (the uncivilised one, whose pops weigh no political option: their 0
// stays +0).
TEST(support, grouped_weights_are_the_per_pop_weights) {
	std::vector<float> tables[2];
	demographics::pop_weighing const hows[2] = { demographics::pop_weighing::per_pop, demographics::pop_weighing::grouped };
	for(int32_t run = 0; run < 2; ++run) {
		support_world w;
		w.modifier(1, sys::national_mod_offsets::political_reform_desire) = -3.0f;
		w.add_varied_pops(11);
		demographics::update_ideology_weights(w.s, 0, 1, hows[run]);
		demographics::update_issue_weights(w.s, 0, 1, hows[run]);
		for(auto const* table : { &w.s.ideology_support_weights, &w.s.issue_support_weights })
			tables[run].insert(tables[run].end(), table->weights,
				table->weights + size_t(table->row_capacity) * (table->candidates + 1));
	}
	ASSERT_EQ(tables[0].size(), tables[1].size());
	EXPECT_EQ(std::memcmp(tables[0].data(), tables[1].data(), tables[0].size() * sizeof(float)), 0);
}

TEST(support_death, a_slice_outside_the_slice_count_stops) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	support_world w;
	(void)w.add_pop(0, 0, 0.5f);
	EXPECT_DEATH(demographics::update_ideology_weights(w.s, 3, 3), "slice");
	EXPECT_DEATH(demographics::blend_issue_support(w.s, option(0), 0, 0), "slice");
	// The table holds the weights of the slice its pass computed, and no other.
	demographics::update_issue_weights(w.s, 0, 3);
	EXPECT_DEATH(demographics::blend_issue_support(w.s, option(0), 1, 3), "weights pass");
}

// Each slice's table rows go to the slice's own pops: the three slices in turn give the bytes of one
// pass over every pop (the weights read no shares, so the order of the blends does not matter).
// A new pop's weights that read its own ideology shares see the shares written before each weight,
// grouped as per pop: ideology 0 weighs 2 and ideology 1 weighs 6, each halved where the pop's share
// of ideology 0 is at least 1. Ideology 0's weight is taken with its share just cleared (no halving
// member holds), ideology 1's after ideology 0's share was written as 2: 2 and 3 over 5.
TEST(support, a_new_pop_s_weights_read_the_shares_written_before_them) {
	for(auto const how : { demographics::pop_weighing::per_pop, demographics::pop_weighing::grouped }) {
		SCOPED_TRACE(how == demographics::pop_weighing::grouped ? "grouped" : "per pop");
		support_world w;
		auto& s = w.s;
		gamerules_test::weigh_by_own_share(s, pop_type(0), ideology(0), ideology(1));
		auto const p = w.add_pop(0, 0, 0.3f);
		demographics::set_initial_support(w.s, p, how);
		EXPECT_FLOAT_EQ(w.share(p, ideology(0)), 0.4f);
		EXPECT_FLOAT_EQ(w.share(p, ideology(1)), 0.6f);
		EXPECT_EQ(w.share(p, ideology(2)), 0.0f);
	}
}

TEST(support, three_slices_in_turn_equal_one_pass_over_every_pop) {
	std::vector<float> results[2];
	for(int32_t run = 0; run < 2; ++run) {
		support_world w;
		w.add_varied_pops(99);
		if(run == 0) {
			w.blend_all(0, 1);
		} else {
			for(uint32_t day : { 2u, 0u, 1u })
				w.blend_all(day, 3);
		}
		results[run] = w.all_shares();
	}
	ASSERT_EQ(results[0].size(), results[1].size());
	EXPECT_EQ(std::memcmp(results[0].data(), results[1].data(), results[0].size() * sizeof(float)), 0);
}

TEST(support, one_and_four_workers_write_the_same_bytes) {
	std::vector<float> results[2];
	uint32_t const workers[2] = { 1, 4 };
	for(int32_t run = 0; run < 2; ++run) {
		parallel::set_worker_count(workers[run]);
		support_world w;
		w.add_varied_pops(2024);
		for(uint32_t day = 0; day < 3; ++day)
			w.blend_all(day, 3);
		results[run] = w.all_shares();
	}
	parallel::set_worker_count(0);
	ASSERT_EQ(results[0].size(), results[1].size());
	EXPECT_EQ(std::memcmp(results[0].data(), results[1].data(), results[0].size() * sizeof(float)), 0);
}

// Blending every candidate of a block in one task gives the bytes of one blend per candidate, on
// pops of every type (one without weights), owned and unowned, with varied shares and change speeds.
TEST(support, blending_all_candidates_at_once_equals_one_blend_per_candidate) {
	for(uint32_t workers : { 1u, 4u }) {
		parallel::set_worker_count(workers);
		std::vector<float> results[2];
		for(int32_t run = 0; run < 2; ++run) {
			support_world w;
			generator g{ 77 };
			for(int32_t n = 0; n < nation_count; ++n)
				w.modifier(n, sys::national_mod_offsets::issue_change_speed) = g.unit(3.0f) - 1.0f;
			w.s.defines.bramo_ideology_base_change_rate = 0.3f;
			w.add_varied_pops(78);
			for(uint32_t day = 0; day < 3; ++day) {
				demographics::update_ideology_weights(w.s, day, 3);
				demographics::update_issue_weights(w.s, day, 3);
				if(run == 0) {
					for(auto i : w.c.ideology_range())
						demographics::blend_ideology_support(w.s, i, day, 3);
					for(auto o : w.c.issue_option_range())
						demographics::blend_issue_support(w.s, o, day, 3);
				} else {
					demographics::blend_all_ideology_support(w.s, day, 3);
					demographics::blend_all_issue_support(w.s, day, 3);
				}
			}
			results[run] = w.all_shares();
		}
		ASSERT_EQ(results[0].size(), results[1].size());
		EXPECT_EQ(std::memcmp(results[0].data(), results[1].data(), results[0].size() * sizeof(float)), 0)
			<< workers << " workers";
	}
	parallel::set_worker_count(0);
}

} // namespace
} // namespace population_support_test
