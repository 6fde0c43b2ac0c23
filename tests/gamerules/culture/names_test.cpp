// Names of building types and technology categories, flag variants, and moving identity cores.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "gamerules/culture/research.hpp"
#include "tests/gamerules/military/war_world.hpp"

namespace culture_names_test {

namespace {

using war_test::nation;
using war_test::prov;

TEST(culture_names, building_types_and_categories_with_a_fallback_past_the_last) {
	using bt = economy::province_building_type;
	struct row {
		uint8_t type;
		std::string_view name, level;
	};
	row const buildings[] = {{uint8_t(bt::railroad), "railroad", "railroad_level"}, {uint8_t(bt::fort), "fort", "fort_level"},
		{uint8_t(bt::naval_base), "naval_base", "naval_base_level"}, {uint8_t(bt::bank), "bank", "bank_level"},
		{uint8_t(bt::university), "university", "university_level"}, {uint8_t(bt::mine), "mine", "mine_level"},
		{uint8_t(bt::farmland), "farmland", "farmland_level"}, {uint8_t(bt::urban_center), "urban_center", "urban_center_level"},
		{8, "???", "???"}, {255, "???", "???"}};
	for(auto const& r : buildings) {
		EXPECT_EQ(economy::province_building_type_get_name(bt(r.type)), r.name) << int(r.type);
		EXPECT_EQ(economy::province_building_type_get_level_name(bt(r.type)), r.level) << int(r.type);
	}
	// The position in this array is the category's numeric value, so the order matters. Values 9
	// and 10 both read "none": the name also serves as the fallback. The loop bound below must
	// match the number of entries.
	std::string_view const categories[] = {"army_tech", "navy_tech", "commerce_tech", "culture_tech", "industry_tech",
		"military_theory_tech", "population_tech", "diplomacy_tech", "flavor_tech", "none", "none"};
	for(uint8_t k = 0; k < 11; ++k)
		EXPECT_EQ(culture::get_tech_category_name(culture::tech_category(k)), categories[k]) << int(k);
}

// An override is stored as flag type plus one, so 3 gives flag 2. An entry left untouched counts
// as no override, and the government type's own flag is used, as for nation 0.
TEST(culture_flags, a_nation_is_drawn_with_its_identitys_override_or_its_governments_flag) {
	war_test::world w;
	auto& c = w.con();
	auto const monarchy = c.create_government_type();
	auto const republic = c.create_government_type();
	// The override table is keyed by government type, so it is sized after both types exist and
	// before an entry is written.
	dcon::size_all_arrays(w.state());
	c.government_type.flag[monarchy] = 4;
	c.government_type.flag[republic] = 1;
	auto const identity_of = [&](int32_t n) { return c.identity_holder_of_nation(nation(n)); };
	// Nation 1's identity overrides the monarchy with 3, meaning flag type 2.
	c.national_identity.government_flag_type.get(identity_of(1), monarchy) = 3;
	for(int32_t n = 0; n < war_test::nation_count; ++n)
		c.nation.government_type[nation(n)] = monarchy;
	c.nation.government_type[nation(2)] = republic;
	c.nation.government_type[nation(3)] = dcon::government_type_id{};

	struct row {
		char const* what;
		int32_t nation;
		uint8_t flag;
	};
	// Nation 5 is still a monarchy, so its 0 comes from owning no province and not from its
	// government. Nation 3's 0 comes from the invalid government id.
	row const rows[] = {
		{"government flag", 0, 4},
		{"identity override 3", 1, 2},
		{"another government", 2, 1},
		{"no government", 3, 0},
		{"owns no province", 5, 0},
	};
	for(auto const& r : rows) {
		SCOPED_TRACE(r.what);
		// The lookup by nation and the lookup by the identity it holds must agree in each case.
		EXPECT_EQ(culture::get_flag_type_of_nation(w.state(), nation(r.nation)), r.flag);
		EXPECT_EQ(culture::get_flag_type_of_identity(w.state(), identity_of(r.nation)), r.flag);
	}
	// The override belongs to the monarchy only.
	c.nation.government_type[nation(1)] = republic;
	// The entry for the monarchy is still 3, but the republic has no entry, so the answer changes
	// from 2 to the republic's own flag 1.
	EXPECT_EQ(culture::get_flag_type_of_nation(w.state(), nation(1)), 1);
	// An identity that no nation holds.
	auto const unheld = c.create_national_identity();
	// With no holder there is no government to ask, so the result falls back to 0.
	EXPECT_EQ(culture::get_flag_type_of_identity(w.state(), unheld), 0);
}

// Sorted, so that results compare without regard to the order of the cores. Duplicates are kept:
// two cores of one identity in a province would show up as a repeated number.
std::vector<int32_t> core_provinces(dcon::data_container const& c, dcon::national_identity_id i) {
	std::vector<int32_t> out;
	for(auto core : c.core_of_identity(i))
		out.push_back(c.core.province[core].index());
	std::sort(out.begin(), out.end());
	return out;
}

TEST(culture_cores, moving_cores_unites_them_under_the_new_identity) {
	auto const id = [](int32_t i) { return dcon::national_identity_id::from_index(i); };
	struct row {
		char const* what;
		// from_cores are given to identity 0 and to_cores to identity 1. to_after is read only
		// when the target is identity 1; the other rows leave it empty.
		std::vector<int32_t> from_cores, to_cores;
		int32_t to; // -1: none
		std::vector<int32_t> to_after;
	};
	// In the shared row province 1 starts with a core of each identity. The move must end with {0,
	// 1, 2} and not {0, 1, 1, 2}.
	std::vector<row> const rows = {
		{"disjoint", {0, 1}, {5}, 1, {0, 1, 5}},
		{"a shared province stays one core", {0, 1, 2}, {1}, 1, {0, 1, 2}},
		{"nothing to move", {}, {3, 4}, 1, {3, 4}},
		{"no target: the cores only go", {0, 1}, {3}, -1, {}},
		{"onto itself: the cores go", {0, 1}, {}, 0, {}},
	};
	for(auto const& r : rows) {
		SCOPED_TRACE(r.what);
		war_test::world w;
		auto& c = w.con();
		for(int32_t p : r.from_cores)
			(void)c.create_core(prov(p), id(0));
		for(int32_t p : r.to_cores)
			(void)c.create_core(prov(p), id(1));
		(void)c.create_core(prov(7), id(2)); // a bystander
		// A target of -1 is passed as the invalid id; a target of 0 makes source and target the
		// same identity.
		culture::copy_identity_cores(w.state(), id(0), r.to < 0 ? dcon::national_identity_id{} : id(r.to));
		EXPECT_TRUE(c.core_of_identity(id(0)).empty());
		if(r.to == 1) {
			EXPECT_EQ(core_provinces(c, id(1)), r.to_after);
		} else {
			// Identity 1 was not the target here, so it must still have exactly the cores it
			// started with.
			EXPECT_EQ(core_provinces(c, id(1)), r.to_cores);
		}
		EXPECT_EQ(core_provinces(c, id(2)), std::vector<int32_t>{7});
		// Looking up each remaining core by its province and identity must lead back to that same
		// row. A stale index entry or a second core for the pair would fail here.
		for(int32_t p = 0; p < war_test::province_count; ++p)
			for(auto core : c.core_of_province(prov(p)))
				EXPECT_TRUE(c.find_core(prov(p), c.core.identity[core]) == core) << "province " << p;
	}
}

// With every core row taken the move still completes: each core of the old identity makes room for
// its replacement.
TEST(culture_cores, a_full_core_table_still_moves_every_core) {
	war_test::world w;
	auto& c = w.con();
	auto const from = dcon::national_identity_id::from_index(0);
	auto const to = dcon::national_identity_id::from_index(1);
	(void)c.create_core(prov(0), from);
	(void)c.create_core(prov(1), from);
	(void)c.create_core(prov(2), from);
	(void)c.create_core(prov(2), to);
	// Fill the table with cores of the other identities.
	for(int32_t i = 2; c.core_size() < dcon::detail::core_kind::capacity; ++i)
		for(int32_t p = 0; p < war_test::province_count && c.core_size() < dcon::detail::core_kind::capacity; ++p)
			ASSERT_TRUE(c.create_core(prov(p), dcon::national_identity_id::from_index(i)));
	culture::copy_identity_cores(w.state(), from, to);
	EXPECT_TRUE(c.core_of_identity(from).empty());
	EXPECT_EQ(core_provinces(c, to), (std::vector<int32_t>{0, 1, 2}));
	// The four cores of the two identities became three, because province 2 already had a core of
	// the target. That leaves one row free in a table that was full.
	EXPECT_EQ(c.core_size(), dcon::detail::core_kind::capacity - 1);
}

// Provinces 2^14 apart of one identity are two cores: the core index key keeps 15 bits for the
// province, so it tells every one of the possible 17000 provinces apart.
TEST(culture_cores, provinces_past_16384_keep_cores_of_their_own) {
	war_test::world w;
	auto& c = w.con();
	// 16386 provinces make 16384 a valid index.
	while(c.province_size() < 16386)
		(void)c.create_province();
	auto const low = prov(0);
	auto const high = prov(16384);
	auto const from = dcon::national_identity_id::from_index(0);
	auto const to = dcon::national_identity_id::from_index(1);
	(void)c.create_core(low, from);
	(void)c.create_core(high, from);
	culture::copy_identity_cores(w.state(), from, to);
	// With only 14 bits for the province, 16384 would have the same key as 0 and one of the two
	// cores would be lost.
	EXPECT_EQ(core_provinces(c, to), (std::vector<int32_t>{0, 16384}));
	EXPECT_TRUE(c.find_core(low, to));
	EXPECT_TRUE(c.find_core(high, to));
	EXPECT_NE(c.find_core(low, to), c.find_core(high, to));
}

} // namespace

} // namespace culture_names_test
