// The pair key map against a plain hash map: the same lookups after any mix of assignments and
// removals, in a table small enough that runs collide and wrap past the last slot.
#include "core/container/pair_map.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

namespace pair_map_test {

namespace {

using row_id = dcon::id16<struct row_id_tag>;

// 40 keys at most: a table of 64 slots, filled to 0.625.
constexpr uint32_t capacity = 40;
using map_type = dcon::pair_key_map<row_id, capacity>;
static_assert(map_type::slot_count == 64);

void expect_same(map_type const& m, std::unordered_map<uint32_t, uint16_t> const& ref, std::vector<uint32_t> const& keys) {
	ASSERT_EQ(m.size(), ref.size());
	for(uint32_t k : keys) {
		auto const it = ref.find(k);
		ASSERT_EQ(m.find(k).value, it == ref.end() ? 0 : it->second) << "key " << k;
		ASSERT_EQ(m.contains(k), it != ref.end()) << "key " << k;
	}
}

// Random assignments and removals (some naming another row than the key holds, which must leave
// the key), checked against the reference after every step. The key pool is larger than the
// capacity, so removals make room; keys that differ by multiples of a power of two share homes
// under a poor hash, and any homes collide in 64 slots.
TEST(pair_key_map, lookups_match_a_plain_map_through_assignments_and_removals) {
	std::vector<uint32_t> keys;
	for(uint32_t i = 0; i < 60; ++i)
		keys.push_back((i % 20) << 16 | (i / 20) * 64);
	keys.push_back(0); // key 0 is a key like any other
	std::mt19937 gen(7);
	for(int round = 0; round < 20; ++round) {
		map_type m;
		std::unordered_map<uint32_t, uint16_t> ref;
		for(int step = 0; step < 400; ++step) {
			uint32_t const key = keys[gen() % keys.size()];
			uint16_t const row = uint16_t(1 + gen() % 200);
			bool const erase = ref.size() == capacity || gen() % 3 == 0;
			if(erase) {
				auto const it = ref.find(key);
				// Half the removals name the row the key holds.
				uint16_t const named = it != ref.end() && gen() % 2 ? it->second : row;
				bool const names = it != ref.end() && it->second == named;
				ASSERT_EQ(m.erase_if_names(key, row_id(named)), names);
				if(names)
					ref.erase(it);
			} else {
				m.assign(key, row_id(row));
				ref[key] = row;
			}
			expect_same(m, ref, keys);
		}
		m.clear();
		ref.clear();
		expect_same(m, ref, keys);
	}
}

// Removing from a run that wraps past the last slot moves back the entries whose homes lie
// before the gap and leaves those whose homes lie after it, on either side of the wrap: every other
// key stays reachable, whichever order the run was filled in and whichever key goes.
TEST(pair_key_map, removals_inside_a_wrapped_run_keep_every_other_key) {
	std::vector<uint32_t> run;
	for(uint32_t home : { 61u, 62u, 63u, 0u, 1u }) {
		int found = 0;
		for(uint32_t k = 1; found < 2; ++k)
			if(map_type::home_slot(k) == home && ++found)
				run.push_back(k);
	}
	std::mt19937 gen(3);
	for(int order = 0; order < 40; ++order) {
		std::shuffle(run.begin(), run.end(), gen);
		for(size_t victim = 0; victim < run.size(); ++victim) {
			map_type m;
			std::unordered_map<uint32_t, uint16_t> ref;
			for(size_t i = 0; i < run.size(); ++i) {
				m.assign(run[i], row_id(uint16_t(i + 1)));
				ref[run[i]] = uint16_t(i + 1);
			}
			ASSERT_TRUE(m.erase_if_names(run[victim], row_id(uint16_t(victim + 1))));
			ref.erase(run[victim]);
			expect_same(m, ref, run);
		}
	}
}

TEST(pair_key_map, swap_exchanges_contents) {
	map_type a;
	map_type b;
	a.assign(5, row_id(1));
	a.assign(9, row_id(2));
	b.assign(7, row_id(3));
	a.swap(b);
	EXPECT_EQ(a.size(), 1u);
	EXPECT_EQ(a.find(7).value, 3);
	EXPECT_FALSE(a.contains(5));
	EXPECT_EQ(b.size(), 2u);
	EXPECT_EQ(b.find(9).value, 2);
	EXPECT_FALSE(b.contains(7));
}

} // namespace

} // namespace pair_map_test
