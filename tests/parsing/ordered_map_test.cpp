// The building context's dictionaries: insertion order, lookups, growth past the load limit.
#include "parsing/context/ordered_map.hpp"
#include "core/make_state.hpp"

#include <gtest/gtest.h>

#include <set>

#include "core/state.hpp"
#include "parsing/context/building_context.hpp"

namespace ordered_map_test {

namespace {

TEST(ordered_map, iterates_in_insertion_order_through_growth) {
	parsers::ordered_map<std::string, int> m;
	std::vector<std::string> inserted;
	for(int i = 0; i < 1000; ++i) {
		// Names whose hash order differs from their insertion order.
		auto name = "n" + std::to_string((i * 7919) % 1000);
		ASSERT_TRUE(m.try_emplace(name, i).second);
		inserted.push_back(name);
	}
	EXPECT_EQ(m.size(), 1000u);
	size_t k = 0;
	for(auto const& [name, value] : m) {
		EXPECT_EQ(name, inserted[k]);
		EXPECT_EQ(value, int(k));
		++k;
	}
	for(size_t i = 0; i < inserted.size(); ++i)
		ASSERT_EQ(*m.find(inserted[i]), int(i));
	EXPECT_EQ(m.find("absent"), nullptr);
	EXPECT_FALSE(m.contains(""));
	// A hash made once finds what the plain lookup finds, in a dictionary of the same key type too.
	parsers::ordered_map<std::string, char> other;
	other.try_emplace("n7", 'x');
	for(std::string_view key : {"n0", "n7", "n999", "absent", ""}) {
		auto const hash = parsers::ordered_map<std::string, int>::hash_of(key);
		EXPECT_EQ(m.find(key, hash), m.find(key)) << key;
		EXPECT_EQ(other.find(key, hash), other.find(key)) << key;
	}
	EXPECT_NE(other.find("n7", parsers::ordered_map<std::string, int>::hash_of("n7")), nullptr);
}

TEST(ordered_map, every_byte_and_the_length_of_a_name_change_its_hash) {
	// Names of each length up to three pieces of eight bytes, and each with one byte changed: a byte
	// that the hash left out, in a piece or in the last bytes, would give two of them one hash.
	using map = parsers::ordered_map<std::string, int>;
	std::set<size_t> hashes;
	size_t names = 0;
	for(size_t length = 0; length <= 24; ++length) {
		std::string const name(length, 'a');
		hashes.insert(map::hash_of(name));
		++names;
		for(size_t at = 0; at < length; ++at) {
			auto changed = name;
			changed[at] = 'A';
			hashes.insert(map::hash_of(changed));
			++names;
		}
	}
	EXPECT_EQ(hashes.size(), names);
	// Equal names hash alike wherever their bytes lie.
	std::string const padded = "xxfarmersxx";
	EXPECT_EQ(map::hash_of(std::string_view(padded).substr(2, 7)), map::hash_of("farmers"));
}

TEST(ordered_map, existing_keys_keep_their_place) {
	parsers::ordered_map<uint32_t, char> m;
	EXPECT_TRUE(m.try_emplace(30, 'a').second);
	EXPECT_TRUE(m.try_emplace(10, 'b').second);
	auto [v, inserted] = m.try_emplace(30, 'z');
	EXPECT_FALSE(inserted);
	EXPECT_EQ(*v, 'a');
	m.insert_or_assign(30, 'c');
	m.insert_or_assign(20, 'd');
	std::string order;
	for(auto const& e : m)
		order += e.second;
	EXPECT_EQ(order, "cbd");
}

TEST(building_context, starts_empty_and_registers_interface_text_through_the_state) {
	auto s = sys::make_state();
	parsers::scenario_building_context ctx(*s);
	EXPECT_TRUE(ctx.map_of_national_tags.empty());
	EXPECT_FALSE(ctx.ocean_terrain.is_valid());
	EXPECT_EQ(ctx.number_of_commodities_seen, 0u);
	auto const key = ctx.gfx_context.state.add_key_win1252("GFX_x");
	EXPECT_EQ(s->to_string_view(dcon::text_key(key)), "GFX_x");
	EXPECT_EQ(ctx.gfx_context.state.name_to_font_id("garamond_14"), 0x008E);
}

} // namespace

} // namespace ordered_map_test
