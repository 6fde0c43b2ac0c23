// The stores' window index against the plain first-occurrence scan it replaced: on seeded random
// stores with many repeats and overlaps, every offset the search returns and every key and word a
// commit writes must be the same.
#include <gtest/gtest.h>
#include "core/make_state.hpp"

#include <algorithm>
#include <random>
#include <utility>

#include "core/state.hpp"
#include "script/effect/store.hpp"
#include "script/trigger/store.hpp"
#include "tests/script/trigger/plain_store.hpp"

namespace trigger_store_index_test {

namespace {

using store_reference::words;
using store_reference::reference_commit;
using store_reference::reference_find;


// Words from a small alphabet, now and then a rare one: long runs of repeats and overlaps.
struct word_source {
	std::mt19937 rng;
	uint16_t alphabet;

	uint16_t word() {
		if(rng() % 50 == 0)
			return uint16_t(rng());
		return uint16_t(0x1000 + rng() % alphabet);
	}
	words random(size_t n) {
		words w(n);
		for(auto& x : w)
			x = word();
		return w;
	}
	// A piece of `text`, often altered in one word, or a fresh random run.
	words pattern_from(words const& text) {
		size_t const m = 1 + rng() % 10;
		if(text.size() <= m || rng() % 4 == 0)
			return random(m);
		size_t const at = rng() % (text.size() - m + 1);
		words p(text.begin() + int64_t(at), text.begin() + int64_t(at + m));
		if(rng() % 3 == 0)
			p[rng() % m] = word();
		return p;
	}
};

TEST(store_index, finds_the_first_occurrence_as_the_plain_scan_does_while_the_store_grows) {
	for(uint32_t seed = 1; seed <= 12; ++seed) {
		word_source src{std::mt19937(seed), uint16_t(2 + seed % 5)};
		words text{0x6934};
		std::vector<int32_t> keys{0};
		sys::word_store_index index;
		while(text.size() < 3000) {
			auto const more = src.random(1 + src.rng() % 40);
			text.insert(text.end(), more.begin(), more.end());
			index.sync(text, keys);
			for(int i = 0; i < 20; ++i) {
				auto const p = src.pattern_from(text);
				ASSERT_EQ(index.find_first(text, p), reference_find(text, 1, p)) << "seed " << seed << ", size " << text.size();
			}
		}
		// Word 0 is never matched, and a pattern running past the end is not found.
		EXPECT_EQ(index.find_first(text, words{0x6934}), reference_find(text, 1, words{0x6934}));
		words past(text.end() - 3, text.end());
		past.push_back(text.back());
		EXPECT_EQ(index.find_first(text, past), reference_find(text, 1, past));
	}
}

// Commits random conditions and effects, many of them pieces of what is stored; after each, the key
// and both vectors must equal the plain commit's. Midway the stores are cut back and replaced by a
// copy elsewhere, as a reused fixture does, and the commits go on.
TEST(store_index, commits_give_the_same_keys_and_stores_as_the_plain_scan) {
	for(uint32_t seed = 1; seed <= 6; ++seed) {
		auto s = sys::make_state();
		word_source src{std::mt19937(seed * 7919), uint16_t(3 + seed % 4)};
		words ref_triggers, ref_effects;
		std::vector<int32_t> ref_trigger_keys, ref_effect_keys;
		for(int step = 0; step < 1500; ++step) {
			if(step == 700) {
				size_t const words_kept = s->trigger_data.size() / 2;
				size_t const keys_kept = size_t(std::find_if(ref_trigger_keys.begin(), ref_trigger_keys.end(),
					[&](int32_t k) { return size_t(k) >= words_kept; }) - ref_trigger_keys.begin());
				s->trigger_data.resize(words_kept);
				s->trigger_data_indices.resize(keys_kept);
				ref_triggers.resize(words_kept);
				ref_trigger_keys.resize(keys_kept);
				words moved = s->effect_data;
				moved.reserve(moved.size() * 2);
				s->effect_data.swap(moved);
			}
			bool const effect = src.rng() % 2 == 0;
			auto const w = src.pattern_from(effect ? ref_effects : ref_triggers);
			if(effect) {
				auto const expected = reference_commit(ref_effects, ref_effect_keys, 0x4000, w);
				ASSERT_EQ(sys::commit_effect_data(*s, w).value, expected) << "seed " << seed << ", step " << step;
			} else {
				auto const expected = reference_commit(ref_triggers, ref_trigger_keys, 0x6934, w);
				ASSERT_EQ(sys::commit_trigger_data(*s, w).value, expected) << "seed " << seed << ", step " << step;
			}
			ASSERT_EQ(s->trigger_data, ref_triggers) << "seed " << seed << ", step " << step;
			ASSERT_EQ(s->trigger_data_indices, ref_trigger_keys) << "seed " << seed << ", step " << step;
			ASSERT_EQ(s->effect_data, ref_effects) << "seed " << seed << ", step " << step;
			ASSERT_EQ(s->effect_data_indices, ref_effect_keys) << "seed " << seed << ", step " << step;
		}
	}
}

TEST(store_index, a_full_key_list_gives_key_0_and_stores_nothing_while_stored_words_keep_their_keys) {
	auto s = sys::make_state();
	for(uint32_t i = 1; i <= 0xFFFF; ++i)
		ASSERT_EQ(sys::commit_trigger_data(*s, {uint16_t(i >> 8), uint16_t(i)}).value, i);
	auto const words_before = s->trigger_data.size();
	EXPECT_EQ(sys::commit_trigger_data(*s, {0xABCD, 0xABCD, 0xABCD}).value, 0);
	// A piece of stored words that no key reads yet would need a new key as well.
	EXPECT_EQ(sys::commit_trigger_data(*s, {uint16_t(0x1234), uint16_t(0x12)}).value, 0);
	EXPECT_EQ(sys::commit_trigger_data(*s, {uint16_t(0x1234 >> 8), uint16_t(0x1234)}).value, 0x1234);
	EXPECT_EQ(s->trigger_data.size(), words_before);
	EXPECT_EQ(s->trigger_data_indices.size(), 0x10000u);
}

} // namespace

} // namespace trigger_store_index_test
