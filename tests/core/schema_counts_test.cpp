// Checks the container schema table against the known totals of the game world.
#include "tools/schema_reader/schema_reader.hpp"

#include <gtest/gtest.h>

#include <map>

namespace schema_counts_test {

namespace {

// The table is read once, on the first call, and shared by the tests that use it. A reading error
// is therefore reported in whichever test asks for it first.
schema::table const& table() {
	static schema::table t = [] {
		schema::table r;
		std::string errors;
		EXPECT_TRUE(schema::read_table(ENGINE_SCHEMA_DIR, r, errors)) << errors;
		return r;
	}();
	return t;
}

TEST(schema_counts, kinds_properties_links_and_storages) {
	auto& t = table();
	uint32_t objects = 0, relationships = 0, properties = 0, links = 0, vector_props = 0, index_lists = 0;
	uint32_t free_list_objects = 0, pair_keyed = 0, two_slot = 0, own_rows = 0, own_props = 0;
	std::map<schema::kept_in, uint32_t> kept;
	std::map<schema::shape, uint32_t> shapes;
	for(auto& k : t.kinds) {
		if(k.is_relationship) {
			++relationships;
			// A true comparison adds 1, so this counts the relationships whose rows are not keyed.
			// The property named "_index" is left out of the relationships' own properties.
			own_rows += k.row_kind != schema::rows::keyed;
			for(auto& p : k.properties)
				own_props += p.name != "_index";
		} else {
			++objects;
			properties += uint32_t(k.properties.size());
			free_list_objects += k.row_kind == schema::rows::free_list;
			for(auto& p : k.properties) {
				// Storage and shape are tallied for objects only, so each set of totals must add
				// up to the 704 properties: 289 + 290 + 102 + 23 by storage, and 91 + 63 + 16 +
				// 503 + 31 lists by shape.
				++kept[p.kept];
				++shapes[p.form];
				vector_props += p.form == schema::shape::list;
			}
		}
		pair_keyed += k.pair.present;
		for(auto& l : k.links) {
			++links;
			// Links that are not one-to-one count as index lists: 56 of the 66, which leaves 10
			// one-to-one.
			index_lists += !l.one_to_one;
			two_slot += l.two_slot;
		}
	}
	EXPECT_EQ(objects, 49u);
	EXPECT_EQ(relationships, 56u);
	EXPECT_EQ(t.kinds.size(), 105u);
	EXPECT_EQ(properties, 704u);
	EXPECT_EQ(links, 66u);
	EXPECT_EQ(two_slot, 3u);
	EXPECT_EQ(vector_props, 31u);
	EXPECT_EQ(index_lists, 56u);
	EXPECT_EQ(vector_props + index_lists, 87u);
	EXPECT_EQ(free_list_objects, 12u);
	EXPECT_EQ(t.find_kind("colonization")->row_kind, schema::rows::free_list);
	EXPECT_EQ(pair_keyed, 6u);
	EXPECT_EQ(own_rows, 13u);
	EXPECT_EQ(own_props, 30u);
	EXPECT_EQ(kept[schema::kept_in::scenario], 289u);
	EXPECT_EQ(kept[schema::kept_in::save], 290u);
	EXPECT_EQ(kept[schema::kept_in::derived], 102u);
	EXPECT_EQ(kept[schema::kept_in::not_stored], 23u);
	EXPECT_EQ(shapes[schema::shape::bit], 91u);
	EXPECT_EQ(shapes[schema::shape::array], 63u);
	EXPECT_EQ(shapes[schema::shape::bit_array], 16u);
	EXPECT_EQ(shapes[schema::shape::scalar], 503u);
}

TEST(schema_counts, row_disciplines_and_mended_core_key) {
	auto& t = table();
	// Deletion moves the last row for factories, although they were once listed as append only.
	EXPECT_EQ(t.find_kind("factory")->row_kind, schema::rows::move_last);
	EXPECT_TRUE(t.find_kind("commodity")->flags.pop_back);
	// The core key keeps provinces up to the province capacity apart.
	auto core = t.find_kind("core");
	ASSERT_TRUE(core->pair.present);
	// The comparison is strict so that a value equal to the capacity still fits in the shifted-off
	// bits. With a capacity of 8, for instance, a shift of 3 would fail and 4 would pass.
	EXPECT_GT(uint32_t(1) << core->pair.shift, t.find_kind("province")->capacity);
	// Misspelled names are file-format names and stay as they are.
	auto has = [&](char const* kind, char const* prop) {
		// Names are compared exactly, so a corrected spelling in the schema counts as a missing
		// property.
		for(auto& p : t.find_kind(kind)->properties)
			if(p.name == prop)
				return true;
		return false;
	};
	EXPECT_TRUE(has("nation", "averge_land_unit_score"));
}

TEST(schema_counts, reader_reports_inconsistent_tables) {
	std::string errors;
	schema::table t;
	// A folder that cannot be opened must give false and a message, not an empty table that looks
	// valid.
	EXPECT_FALSE(schema::read_table("/nonexistent-schema-folder", t, errors));
	EXPECT_NE(errors.find("cannot be opened"), std::string::npos);
}

} // namespace

} // namespace schema_counts_test
