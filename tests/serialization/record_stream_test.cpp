// The container's record stream: golden sizes, exact sizes, byte-identical round trips, rebuilt
// indexes, and the refusals of hostile streams.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "serialization/checksum.hpp"
#include "serialization/record_header.hpp"
#include "tests/serialization/stream_fixture.hpp"

namespace record_stream_test {

namespace {

using stream_test::populate;
using stream_test::read_stream;
using stream_test::write_stream;

dcon::property_mask mask_of(std::initializer_list<uint32_t> bits) {
	dcon::property_mask m;
	for(auto b : bits)
		m.set(b);
	return m;
}

uint64_t header_and_data(std::string const& type, std::string const& object, std::string const& property, uint64_t data) {
	return 11 + type.size() + object.size() + property.size() + data;
}

TEST(record_stream, golden_sizes) {
	auto dc = std::make_unique<dcon::data_container>();
	ASSERT_TRUE(dc->religion_resize(12));
	ASSERT_TRUE(dc->pop_resize(5));
	ASSERT_TRUE(dc->culture_resize(2));
	ASSERT_TRUE(dc->national_identity_resize(2));
	ASSERT_TRUE(dc->locale_resize(3));
	dcon::culture_id first = dcon::culture_id::from_index(0);
	dcon::unit_name_id names[3] = { dcon::unit_name_id(1), dcon::unit_name_id(2), dcon::unit_name_id(3) };
	dc->culture.first_names.assign(first, std::span<dcon::unit_name_id const>(names, 3));
	dc->national_identity.government_color.set_key_count(5);
	uint8_t text[5] = { 'a', 'b', 'c', 'd', 'e' };
	dc->locale.display_name.assign(dcon::locale_id::from_index(0), std::span<uint8_t const>(text, 5));
	dc->locale.display_name.assign(dcon::locale_id::from_index(2), std::span<uint8_t const>(text, 1));

	struct case_t {
		char const* what;
		dcon::property_mask mask;
		uint64_t bytes;
	};
	case_t const cases[] = {
		{ "empty mask", {}, 0 },
		{ "religion $size, 12 rows", mask_of({ 29 }), 36 },
		{ "pop $size alone", mask_of({ 845 }), 31 },
		{ "pop_location head over 5 pops", mask_of({ 864 }), 74 + 39 + 2 * 5 },
		{ "pop_location link bit alone", mask_of({ 866 }), 0 },
		{ "never-written bit alone", mask_of({ 45 }), 0 },
		{ "bit column of 12 rows", mask_of({ 33 }), header_and_data("bitfield", "religion", "is_pagan", 2) },
		{ "pooled names 3 and 0", mask_of({ 42 }), header_and_data("stable_mk_2_tag", "culture", "first_names", 29) },
		{ "array of width 5 over 2 rows", mask_of({ 13 }),
			header_and_data("$array", "national_identity", "government_color", 51) },
		{ "1-byte lists of 5, 0 and 1", mask_of({ 932 }), header_and_data("stable_mk_2_tag", "locale", "display_name", 20) },
	};
	for(auto const& t : cases) {
		EXPECT_EQ(dcon::serialize_size(*dc, t.mask), t.bytes) << t.what;
		EXPECT_EQ(write_stream(*dc, t.mask).size(), t.bytes) << t.what;
	}
	ASSERT_TRUE(dc->religion_resize(9));
	EXPECT_EQ(dcon::serialize_size(*dc, mask_of({ 33 })), header_and_data("bitfield", "religion", "is_pagan", 2));
	ASSERT_TRUE(dc->religion_resize(8));
	EXPECT_EQ(dcon::serialize_size(*dc, mask_of({ 33 })), header_and_data("bitfield", "religion", "is_pagan", 1));
}

// Every record of the catalogue is found at its own place whichever record was found before it
// (the finder starts where the last search ended), so two records never share a name; names the
// catalogue lacks are found nowhere.
TEST(record_stream, finder_places_every_record_whatever_came_before) {
	auto const& cat = dcon::container_catalogue();
	auto const header_of = [&](uint32_t i) {
		auto const& r = cat.records[i];
		return dcon::record_header(0, "uint32_t", cat.kinds[r.kind].name, r.property);
	};
	uint32_t const n = cat.record_count;
	uint32_t const orders[][2] = { { 0, 1 }, { n - 1, n - 1 }, { 5, 7 }, { 3, 389 } }; // first, step mod n
	for(auto const& order : orders) {
		dcon::stream::record_finder finder;
		for(uint32_t k = 0, i = order[0]; k < n; ++k, i = (i + order[1]) % n) {
			auto const at = finder.find(cat, header_of(i));
			ASSERT_EQ(at.kind, int32_t(cat.records[i].kind)) << "record " << i;
			ASSERT_EQ(at.record, int32_t(i)) << "record " << i;
		}
	}
	dcon::stream::record_finder finder;
	auto const pop_size = finder.find(cat, dcon::record_header(4, "uint32_t", "pop", "$size"));
	ASSERT_GE(pop_size.kind, 0);
	EXPECT_EQ(std::string_view(cat.kinds[pop_size.kind].name), "pop");
	struct case_t {
		char const* object;
		char const* property;
		bool kind_known;
	};
	case_t const unknown[] = { { "po", "$size", false }, { "popx", "$size", false }, { "", "$size", false },
		{ "pop", "$siz", true }, { "pop", "$sizes", true }, { "pop", "", true } };
	for(auto const& c : unknown) {
		auto const at = finder.find(cat, dcon::record_header(4, "uint32_t", c.object, c.property));
		EXPECT_EQ(at.kind >= 0, c.kind_known) << c.object << "." << c.property;
		EXPECT_EQ(at.record, -1) << c.object << "." << c.property;
	}
}

// The free list rebuilt from slots against a plain walk of every slot from the top, for each id
// width, capacities below, at and off a multiple of the 16-slot blocks, and slot patterns from all
// in use through runs to all free (free slots holding stale ids or zero alike).
TEST(record_stream, free_list_rebuild_matches_a_walk_of_every_slot) {
	auto const reference = [](std::vector<uint32_t>& slots) {
		uint32_t head = 0;
		for(uint32_t s = uint32_t(slots.size()); s-- > 0;) {
			if(slots[s] != s + 1) {
				slots[s] = head;
				head = s + 1;
			}
		}
		return head;
	};
	stream_test::rng r(5);
	for(uint8_t width : { 1, 2, 4 }) {
		for(uint32_t capacity : { 1u, 15u, 16u, 17u, 64u, 200u, 250u }) {
			// In-use chance out of 8 per slot (0 all free, 8 all in use); 9: runs of 1 to 40 alike.
			for(uint32_t density = 0; density <= 9; ++density) {
				std::vector<uint32_t> expected(capacity);
				bool run_in_use = false;
				uint32_t run_left = 0;
				for(uint32_t s = 0; s < capacity; ++s) {
					bool in_use = r.below(8) < density;
					if(density == 9) {
						if(run_left == 0) {
							run_in_use = !run_in_use;
							run_left = 1 + r.below(40);
						}
						--run_left;
						in_use = run_in_use;
					}
					expected[s] = in_use ? s + 1 : (r.below(2) ? 0 : r.below(capacity + 1));
					if(!in_use && expected[s] == s + 1)
						expected[s] = 0;
				}
				std::vector<uint8_t> bytes(size_t(capacity) * width);
				for(uint32_t s = 0; s < capacity; ++s)
					std::memcpy(bytes.data() + size_t(s) * width, &expected[s], width);
				uint32_t const head = dcon::stream::rebuild_free_list(bytes.data(), width, capacity);
				uint32_t const expected_head = reference(expected);
				SCOPED_TRACE(testing::Message() << "width " << int(width) << " capacity " << capacity << " density " << density);
				ASSERT_EQ(head, expected_head);
				for(uint32_t s = 0; s < capacity; ++s) {
					uint32_t v = 0;
					std::memcpy(&v, bytes.data() + size_t(s) * width, width);
					ASSERT_EQ(v, expected[s]) << "slot " << s;
				}
			}
		}
	}
}

// One populated game and a second container that reads it back as a game load does: the
// scenario section first, then the save section over it.
struct round_trip : ::testing::Test {
	static inline std::unique_ptr<dcon::data_container> original;
	static inline std::unique_ptr<dcon::data_container> loaded;
	static inline dcon::property_mask scenario, save, unsaved;
	static inline std::vector<uint8_t> scenario_bytes, save_bytes, unsaved_bytes;
	static inline bool scenario_ok = false, save_ok = false, unsaved_ok = false;
	static inline dcon::property_mask save_read;
	static inline std::vector<uint8_t> scenario_again, save_again, unsaved_again;

	// Reads the scenario's and the save's streams into the container, as a load does, and gives every
	// property either read.
	[[nodiscard]] static bool read_scenario_and_save(dcon::data_container& into, dcon::property_mask& read) {
		dcon::property_mask save_part;
		if(!read_stream(into, scenario_bytes, scenario, false, &read) || !read_stream(into, save_bytes, save, true, &save_part))
			return false;
		for(uint32_t k = 0; k < dcon::property_mask_bit_count; ++k) {
			if(save_part.test(k))
				read.set(k);
		}
		return true;
	}

	static void SetUpTestSuite() {
		dcon::make_scenario_mask(scenario);
		dcon::make_save_mask(save);
		dcon::make_unsaved_mask(unsaved);
		original = std::make_unique<dcon::data_container>();
		populate(*original, 7, 40);
		scenario_bytes = write_stream(*original, scenario);
		save_bytes = write_stream(*original, save);
		unsaved_bytes = write_stream(*original, unsaved);
		loaded = std::make_unique<dcon::data_container>();
		scenario_ok = read_stream(*loaded, scenario_bytes, scenario, false);
		save_ok = read_stream(*loaded, save_bytes, save, true, &save_read);
		scenario_again = write_stream(*loaded, scenario);
		save_again = write_stream(*loaded, save);
		// The unsaved dump is read into a copy of the game of its own: its relationship sizes
		// clear the relationships' columns of the other masks.
		auto dump = std::make_unique<dcon::data_container>();
		EXPECT_TRUE(read_stream(*dump, scenario_bytes, scenario, false));
		EXPECT_TRUE(read_stream(*dump, save_bytes, save, true));
		unsaved_ok = read_stream(*dump, unsaved_bytes, unsaved, false);
		unsaved_again = write_stream(*dump, unsaved);
	}
	static void TearDownTestSuite() {
		original.reset();
		loaded.reset();
	}
};

TEST_F(round_trip, sizes_match_the_bytes_written_for_fixed_and_random_masks) {
	for(auto const* m : { &scenario, &save, &unsaved })
		EXPECT_EQ(dcon::serialize_size(*original, *m), write_stream(*original, *m).size());
	stream_test::rng r(11);
	for(int i = 0; i < 40; ++i) {
		dcon::property_mask m;
		for(uint32_t k = 0; k < dcon::property_mask_bit_count; ++k) {
			if(r.below(3) == 0)
				m.set(k);
		}
		auto size = dcon::serialize_size(*original, m);
		std::vector<uint8_t> buf(size_t(size) + 64, 0xCD);
		uint8_t* cursor = buf.data();
		dcon::serialize(*original, cursor, m);
		EXPECT_EQ(uint64_t(cursor - buf.data()), size) << i;
		EXPECT_EQ(buf[size_t(size)], 0xCD) << i;
	}
}

TEST_F(round_trip, rewrites_byte_for_byte_and_keeps_the_checksum) {
	ASSERT_TRUE(scenario_ok);
	ASSERT_TRUE(save_ok);
	ASSERT_TRUE(unsaved_ok);
	EXPECT_EQ(scenario_again, scenario_bytes);
	EXPECT_EQ(save_again, save_bytes);
	EXPECT_EQ(unsaved_again, unsaved_bytes);
	EXPECT_EQ(sys::blake2b_512(save_bytes.data(), save_bytes.size()), sys::blake2b_512(save_again.data(), save_again.size()));
	// Writing twice gives the same bytes.
	EXPECT_EQ(write_stream(*original, save), save_bytes);
}

TEST_F(round_trip, read_mask_is_the_save_mask_less_its_never_written_bits) {
	ASSERT_TRUE(save_ok);
	auto const& cat = dcon::container_catalogue();
	dcon::property_mask expected;
	for(uint32_t i = 0; i < cat.record_count; ++i) {
		auto b = cat.records[i].bit;
		if(b != dcon::stream::no_bit && save.test(b))
			expected.set(b);
	}
	EXPECT_EQ(save_read, expected);
	EXPECT_EQ(save.count() - expected.count(), 39u);
}

// What derives from the links, through the container's own lookups: index lists in order, reverse
// columns and pair maps.
void expect_same_links(dcon::data_container& a, dcon::data_container& b) {
	auto same = [](auto x, auto y) { return std::equal(x.begin(), x.end(), y.begin(), y.end()); };
	for(auto p : a.province_range()) {
		EXPECT_TRUE(same(a.province_adjacency_of_connected_provinces(p), b.province_adjacency_of_connected_provinces(p)));
		EXPECT_TRUE(same(a.core_of_province(p), b.core_of_province(p)));
		EXPECT_TRUE(same(a.pop_location_of_province(p), b.pop_location_of_province(p)));
	}
	for(auto n : a.nation_range()) {
		EXPECT_TRUE(same(a.army_control_of_controller(n), b.army_control_of_controller(n)));
		EXPECT_TRUE(same(a.diplomatic_relation_of_related_nations(n), b.diplomatic_relation_of_related_nations(n)));
		EXPECT_EQ(a.identity_holder_of_nation(n), b.identity_holder_of_nation(n));
	}
	for(auto g : a.culture_group_range())
		EXPECT_TRUE(same(a.culture_group_membership_of_group(g), b.culture_group_membership_of_group(g)));
	for(auto r : a.core_range())
		EXPECT_EQ(b.find_core(a.core_get_province(r), a.core_get_identity(r)), a.find_core(a.core_get_province(r), a.core_get_identity(r)));
	for(auto r : a.diplomatic_relation_range()) {
		auto x = a.diplomatic_relation_get_related_nations(r, 0);
		auto y = a.diplomatic_relation_get_related_nations(r, 1);
		EXPECT_EQ(b.find_diplomatic_relation(x, y), a.find_diplomatic_relation(x, y));
	}
}

TEST_F(round_trip, reverse_indexes_and_key_maps_are_rebuilt) {
	ASSERT_TRUE(scenario_ok && save_ok);
	expect_same_links(*original, *loaded);
	EXPECT_EQ(loaded->nation.m_first_free, original->nation.m_first_free);
}

// A read moved over a container holding another, larger world: the moved relationships hold what a
// rebuild from their links gives, and the container they were read into keeps consistent links.
TEST_F(round_trip, moved_relationships_hold_what_a_rebuild_of_their_links_gives) {
	auto scratch = std::make_unique<dcon::data_container>();
	auto target = std::make_unique<dcon::data_container>();
	populate(*target, 9, 70);
	dcon::property_mask read;
	ASSERT_TRUE(read_scenario_and_save(*scratch, read));
	ASSERT_TRUE(dcon::move_read_records(*scratch, *target, read));
	expect_same_links(*original, *target);
	auto const& cat = dcon::container_catalogue();
	for(uint32_t k = 0; k < cat.kind_count; ++k) {
		if(cat.kinds[k].rebuild_links) {
			ASSERT_TRUE(cat.kinds[k].rebuild_links(target.get()));
		}
	}
	expect_same_links(*original, *target);
	EXPECT_EQ(write_stream(*target, save), save_bytes);
	// The scratch container may read again: its moved relationships kept their rows, not their links.
	EXPECT_EQ(scratch->diplomatic_relation_size(), original->diplomatic_relation_size());
	for(auto n : scratch->nation_range())
		EXPECT_TRUE(scratch->diplomatic_relation_of_related_nations(n).empty());
	ASSERT_TRUE(read_stream(*scratch, scenario_bytes, scenario, false));
	ASSERT_TRUE(read_stream(*scratch, save_bytes, save, true));
	expect_same_links(*original, *scratch);
}

// Loads over one kept scratch container, as the game loads one save after another: the pooled
// lists and index lists change hands between the two containers each time, and every block either
// gives back is used again, so after the first loads the pool stops growing.
TEST_F(round_trip, loads_over_a_kept_scratch_reuse_the_pool) {
	auto scratch = std::make_unique<dcon::data_container>();
	auto target = std::make_unique<dcon::data_container>();
	populate(*target, 9, 70);
	std::vector<uint32_t> pool_ends;
	for(int load = 0; load < 5; ++load) {
		dcon::property_mask read;
		ASSERT_TRUE(read_scenario_and_save(*scratch, read));
		ASSERT_TRUE(dcon::move_read_records(*scratch, *target, read));
		pool_ends.push_back(dcon::global_pool.next_free.load());
	}
	EXPECT_EQ(write_stream(*target, save), save_bytes);
	for(size_t i = 3; i < pool_ends.size(); ++i)
		EXPECT_EQ(pool_ends[i], pool_ends[2]) << "load " << i;
}

// A save of a world whose pops and regiments were partly removed, read over a larger world whose
// high pop rows have regiments: every pop row of the whole capacity lists exactly the regiments
// that name it, in row order (what a rebuild over every row gives), and none past the pops read.
TEST(record_stream, pop_keyed_lists_read_over_a_larger_world_match_a_rebuild_over_every_row) {
	dcon::property_mask save;
	dcon::make_save_mask(save);
	auto const link = [](dcon::data_container& c, uint32_t pops, uint32_t regiments, uint32_t step) {
		for(uint32_t i = 0; i < pops; ++i)
			(void)c.create_pop();
		for(uint32_t i = 0; i < regiments; ++i)
			c.regiment_set_pop(c.create_regiment(), dcon::pop_id::from_index(int32_t((i * step) % pops)));
	};
	auto written = std::make_unique<dcon::data_container>();
	link(*written, 40, 30, 7);
	for(int32_t p : { 39, 12, 5, 30 })
		written->delete_pop(dcon::pop_id::from_index(p)); // the last pop moves into each removed row
	for(uint16_t r : { 3, 17 })
		written->delete_regiment(dcon::regiment_id(r));
	auto read = std::make_unique<dcon::data_container>();
	link(*read, 300, 60, 5);
	ASSERT_TRUE(read_stream(*read, write_stream(*written, save), save, false));
	ASSERT_EQ(read->pop_size(), 36u);

	std::vector<std::vector<uint32_t>> expected(dcon::detail::pop_kind::capacity);
	for(auto r : read->regiment_range())
		if(auto const p = read->regiment_get_pop(r))
			expected[size_t(p.index())].push_back(r.value);
	for(uint32_t p = 0; p < expected.size(); ++p) {
		std::vector<uint32_t> got;
		for(auto r : read->regiment_source_of_pop(dcon::pop_id::from_index(int32_t(p))))
			got.push_back(r.value);
		ASSERT_EQ(got, expected[p]) << "pop row " << p;
	}
	for(auto r : written->regiment_range())
		EXPECT_EQ(read->regiment_get_pop(r), written->regiment_get_pop(r));
}

// Streams that must be refused, each built from the real save stream or a small record.
std::vector<uint8_t> record(std::string const& type, std::string const& object, std::string const& property,
	std::vector<uint8_t> const& data) {
	std::vector<uint8_t> out(8);
	uint64_t size = data.size();
	std::memcpy(out.data(), &size, 8);
	for(auto const* s : { &type, &object, &property }) {
		out.insert(out.end(), s->begin(), s->end());
		out.push_back(0);
	}
	out.insert(out.end(), data.begin(), data.end());
	return out;
}
std::vector<uint8_t> u32(uint32_t v) {
	std::vector<uint8_t> b(4);
	std::memcpy(b.data(), &v, 4);
	return b;
}
std::vector<uint8_t> cat_bytes(std::initializer_list<std::vector<uint8_t>> parts) {
	std::vector<uint8_t> out;
	for(auto& p : parts)
		out.insert(out.end(), p.begin(), p.end());
	return out;
}

// A second stream shrinks the provinces after the first one read their adjacencies: the links to
// the removed provinces are emptied, and what the read hands over is still what a rebuild of the
// remaining links gives (rows with null ends included).
TEST_F(round_trip, a_shrink_after_a_relationship_was_read_hands_over_a_rebuild) {
	auto scratch = std::make_unique<dcon::data_container>();
	auto target = std::make_unique<dcon::data_container>();
	dcon::property_mask read;
	ASSERT_TRUE(read_stream(*scratch, scenario_bytes, scenario, false, &read));
	dcon::property_mask all;
	for(uint32_t k = 0; k < dcon::property_mask_bit_count; ++k)
		all.set(k);
	// Read as the second section of one file is: the mask goes on from the first.
	auto const shrink = record("uint32_t", "province", "$size", u32(30));
	auto const options = stream_test::section_options(*scratch, all, false);
	uint8_t const* cursor = shrink.data();
	ASSERT_TRUE(dcon::deserialize(*scratch, cursor, shrink.data() + shrink.size(), read, options));
	ASSERT_TRUE(dcon::move_read_records(*scratch, *target, read));
	auto lookups = [&] {
		std::vector<uint32_t> found;
		for(uint32_t a = 0; a <= 40; ++a)
			for(uint32_t b = a; b <= 40; ++b)
				found.push_back(target->find_province_adjacency(dcon::province_id(uint16_t(a)), dcon::province_id(uint16_t(b))).value);
		return found;
	};
	auto const moved = lookups();
	ASSERT_TRUE(target->province_adjacency_rebuild_links());
	EXPECT_EQ(moved, lookups());
}

// An array record read over a container already holding that array: each column the record's
// bytes reach takes them (the last one as far as they go) and the others keep what they held, for
// an array small enough to copy in one pass and one large enough to copy its columns in parallel,
// whole or cut off inside a column or at a column's end.
TEST(record_stream, array_columns_take_what_the_record_holds_and_keep_the_rest) {
	dcon::property_mask all;
	for(uint32_t k = 0; k < dcon::property_mask_bit_count; ++k)
		all.set(k);
	auto const& cat = dcon::container_catalogue();
	dcon::stream::record_finder finder;
	auto const at = finder.find(cat, dcon::record_header(0, "$array", "pop", "demographics"));
	ASSERT_GE(at.record, 0);
	auto const& rec = cat.records[at.record];
	struct case_t {
		uint32_t pops;
		uint32_t columns;
		uint64_t cut; // data bytes left out at the end
	};
	case_t const cases[] = { { 300, 3, 0 }, { 300, 3, 7 * 4 + 2 }, { 20000, 9, 0 }, { 20000, 9, 80000 * 3 + 40000 + 2 },
		{ 20000, 9, 80000 * 2 } };
	for(auto const& t : cases) {
		SCOPED_TRACE(testing::Message() << t.pops << " pops, cut " << t.cut);
		auto dc = std::make_unique<dcon::data_container>();
		ASSERT_TRUE(dc->pop_resize(t.pops));
		rec.set_array_width(dc.get(), t.columns);
		uint64_t const column = uint64_t(t.pops) * 4;
		for(uint32_t col = 0; col < t.columns; ++col)
			std::memset(rec.array_cells(dc.get(), col), 0xEE, size_t(column));
		std::vector<uint8_t> data = { 'f', 'l', 'o', 'a', 't', 0, uint8_t(t.columns), 0 };
		stream_test::rng r(t.pops + t.cut);
		std::vector<uint8_t> cells(size_t(column * t.columns - t.cut));
		stream_test::random_bytes(r, cells.data(), cells.size());
		data.insert(data.end(), cells.begin(), cells.end());
		auto const bytes = cat_bytes({ record("uint32_t", "pop", "$size", u32(t.pops)), record("$array", "pop", "demographics", data) });
		ASSERT_TRUE(read_stream(*dc, bytes, all, false));
		ASSERT_EQ(rec.array_width(dc.get()), t.columns);
		for(uint32_t col = 0; col < t.columns; ++col) {
			auto const* got = static_cast<uint8_t const*>(rec.array_cells(dc.get(), col));
			for(uint64_t i = 0; i < column; ++i) {
				uint64_t const at_byte = col * column + i;
				uint8_t const expected = at_byte < cells.size() ? cells[size_t(at_byte)] : uint8_t(0xEE);
				ASSERT_EQ(got[i], expected) << "column " << col << " byte " << i;
			}
		}
	}
}

TEST_F(round_trip, refuses_hostile_records) {
	dcon::property_mask all;
	for(uint32_t k = 0; k < dcon::property_mask_bit_count; ++k)
		all.set(k);
	struct case_t {
		char const* what;
		std::vector<uint8_t> bytes;
		dcon::property_mask const* accept;
		bool save;
	};
	std::vector<uint8_t> links = { 5, 0, 0xFF, 0xFF };
	// Records longer than the two rows just sized can hold (each would be read whole at one row fewer).
	auto const two_pops = record("uint32_t", "pop", "$size", u32(2));
	auto const two_provinces = record("uint32_t", "province", "$size", u32(2));
	std::vector<uint8_t> const modifier_lists = { 's', 'y', 's', ':', ':', 'd', 'a', 't', 'e', 'd', '_', 'm', 'o', 'd', 'i',
		'f', 'i', 'e', 'r', 0, 0, 0, 0, 0 };
	auto three_floats = cat_bytes({ u32(0), u32(0), u32(0) });
	case_t const cases[] = {
		{ "row count above capacity", record("uint32_t", "nation", "$size", u32(2001)), &all, false },
		{ "relationship row count above capacity", record("uint32_t", "core", "$size", u32(16001)), &all, false },
		{ "link above the target's rows",
			cat_bytes({ record("uint32_t", "army_control", "$size", u32(2)), record("uint16_t", "army_control", "controller", links),
				record("$", "army_control", "$index_end", {}) }),
			&all, false },
		{ "links without their size", record("uint16_t", "army_control", "controller", { 1, 0 }), &all, false },
		{ "index record without its size", record("$", "army_control", "$index_end", {}), &all, false },
		{ "size without its index record", record("uint32_t", "army_control", "$size", u32(2)), &all, false },
		{ "record of another mask", record("uint32_t", "religion", "$size", u32(3)), &save, true },
		// A save may not add commodities or ideologies: the scenario's arrays keyed by them
		// would then be narrower than the rows the rules walk.
		{ "save changing a definition count", record("uint32_t", "commodity", "$size", u32(11)), &save, true },
		{ "save shrinking a definition count", record("uint32_t", "ideology", "$size", u32(9)), &save, true },
		{ "process handle column", record("hb_language_t", "locale", "resolved_language", std::vector<uint8_t>(8, 1)), &all, false },
		{ "save array of another width", record("$array", "nation", "upper_house", cat_bytes({ { 'f', 'l', 'o', 'a', 't', 0, 1, 0 } })), &save, true },
		{ "scenario array above its key's capacity", record("$array", "commodity", "demand_by_category", { 'f', 'l', 'o', 'a', 't', 0, 9, 0 }), &all, false },
		{ "column past its rows", cat_bytes({ two_pops, record("float", "pop", "size", three_floats) }), &all, false },
		{ "ids past their rows", cat_bytes({ record("uint32_t", "army", "$size", u32(2)), record("uint8_t", "army", "_index", { 1, 2, 3 }) }), &all, false },
		{ "array past the columns it states",
			cat_bytes({ two_pops, record("$array", "pop", "demographics", cat_bytes({ { 'f', 'l', 'o', 'a', 't', 0, 1, 0 }, three_floats })) }),
			&all, false },
		{ "pooled list past the lists of its rows",
			cat_bytes({ two_provinces, record("stable_mk_2_tag", "province", "current_modifiers", cat_bytes({ modifier_lists, { 0 } })) }),
			&all, false },
		// A writer gives each record once; one read again and again would be held again and again.
		{ "a row count given twice", cat_bytes({ record("uint32_t", "religion", "$size", u32(3)), record("uint32_t", "religion", "$size", u32(3)) }), &all, false },
		{ "a column given twice", cat_bytes({ two_pops, record("float", "pop", "size", u32(0)), record("float", "pop", "size", u32(0)) }), &all, false },
		{ "stray bytes after the last record", cat_bytes({ record("uint32_t", "religion", "$size", u32(3)), { 1, 2, 3 } }), &all, false },
		// An element name cut off before its NUL: read as a name, it would empty the array.
		{ "bit array name without its NUL", record("$array", "province", "flag_variables", { 'b', 'i', 't', 'f', 'i', 'e', 'l', 'd' }), &all, false },
		{ "array name without its NUL", record("$array", "nation", "upper_house", { 'f', 'l', 'o', 'a', 't' }), &all, false },
		{ "list name without its NUL", record("stable_mk_2_tag", "province", "current_modifiers", { 's', 'y', 's' }), &all, false },
		{ "empty array record", record("$array", "nation", "upper_house", {}), &all, false },
		// Zeros are 11-byte records of no name: a section of them would be walked for minutes.
		{ "more unknown records than any version writes",
			std::vector<uint8_t>(11 * size_t(dcon::stream::max_passed_over_records + 1), 0), &all, false },
	};
	for(auto const& t : cases) {
		auto dc = std::make_unique<dcon::data_container>();
		populate(*dc, 3, 10);
		EXPECT_FALSE(read_stream(*dc, t.bytes, *t.accept, t.save)) << t.what;
		EXPECT_LE(dc->nation_size(), 2000u) << t.what;
	}
	// Unknown names and unaccepted stored types are passed over; the read still succeeds.
	auto dc = std::make_unique<dcon::data_container>();
	auto fine = cat_bytes({ record("uint32_t", "no_such_kind", "$size", u32(3)), record("uint32_t", "religion", "no_such", u32(3)),
		record("uint16_t", "political_party", "start_date", u32(3)), record("uint32_t", "religion", "$size", u32(3)) });
	EXPECT_TRUE(read_stream(*dc, fine, all, false));
	EXPECT_EQ(dc->religion_size(), 3u);
	EXPECT_TRUE(read_stream(*dc, std::vector<uint8_t>(11 * size_t(dcon::stream::max_passed_over_records), 0), all, false));
	// A save repeating the counts of the definitions, and changing a count of its own, is read.
	populate(*dc, 3, 10);
	auto same_counts = cat_bytes({ record("uint32_t", "commodity", "$size", u32(10)),
		record("uint32_t", "regiment", "$size", u32(11)) });
	dcon::property_mask save_mask;
	dcon::make_save_mask(save_mask);
	EXPECT_TRUE(read_stream(*dc, same_counts, save_mask, true));
	EXPECT_EQ(dc->regiment_size(), 11u);
}

// The data of passed-over records is held to a budget per kind (its rows and a fixed allowance)
// and one for kinds the reader does not know; records of a later version within it still read.
// A link names a row of its target, 1 to the target's count, or none (0): one past the count is
// refused wherever it stands in the column, and the count itself is read.
TEST_F(round_trip, a_link_column_is_refused_exactly_from_one_past_its_targets_rows) {
	dcon::property_mask all;
	for(uint32_t k = 0; k < dcon::property_mask_bit_count; ++k)
		all.set(k);
	struct case_t {
		char const* what;
		std::vector<uint16_t> links; // controllers of four army-control rows; the world holds ten nations
		bool accepted;
	};
	case_t const cases[] = {
		{ "every link at the count", { 10, 10, 10, 10 }, true },
		{ "links of none and in range", { 0, 1, 0, 10 }, true },
		{ "one past the count in the first row", { 11, 0, 0, 0 }, false },
		{ "one past the count in the last row", { 1, 2, 3, 11 }, false },
		{ "the widest id in the middle", { 1, 0xFFFF, 0, 2 }, false },
	};
	for(auto const& t : cases) {
		auto dc = std::make_unique<dcon::data_container>();
		populate(*dc, 3, 10);
		ASSERT_EQ(dc->nation_size(), 10u);
		std::vector<uint8_t> data(t.links.size() * 2);
		std::memcpy(data.data(), t.links.data(), data.size());
		auto const bytes = cat_bytes({ record("uint32_t", "army_control", "$size", u32(4)),
			record("uint16_t", "army_control", "controller", data), record("$", "army_control", "$index_end", {}) });
		EXPECT_EQ(read_stream(*dc, bytes, all, false), t.accepted) << t.what;
	}
}

TEST_F(round_trip, passed_over_records_are_held_to_their_budget) {
	dcon::property_mask all;
	for(uint32_t k = 0; k < dcon::property_mask_bit_count; ++k)
		all.set(k);
	using dcon::stream::passed_over_kind_bytes;
	using dcon::stream::passed_over_row_bytes;
	using dcon::stream::passed_over_unknown_kind_bytes;
	auto const zeros = [](uint64_t n) { return std::vector<uint8_t>(size_t(n), 0); };
	auto const two_pops = record("uint32_t", "pop", "$size", u32(2));
	auto const thousand_pops = record("uint32_t", "pop", "$size", u32(1000));
	uint64_t const two_pop_budget = passed_over_kind_bytes + 2 * passed_over_row_bytes;
	uint64_t const half = passed_over_unknown_kind_bytes / 2;
	struct case_t {
		char const* what;
		std::vector<uint8_t> bytes;
		bool read;
	};
	case_t const cases[] = {
		{ "an unknown pop property filling the budget", cat_bytes({ two_pops, record("float", "pop", "later", zeros(two_pop_budget)) }), true },
		{ "an unknown pop property one byte past it", cat_bytes({ two_pops, record("float", "pop", "later", zeros(two_pop_budget + 1)) }), false },
		// Two properties within the budget each, past it together; a stored form the reader does not
		// read draws on the same budget.
		{ "two unknown pop properties past it together",
			cat_bytes({ two_pops, record("float", "pop", "later", zeros(two_pop_budget / 2)),
				record("float", "pop", "later_still", zeros(two_pop_budget / 2 + 1)) }),
			false },
		{ "an unread stored form and an unknown property past it together",
			cat_bytes({ two_pops, record("std::string", "pop", "size", zeros(two_pop_budget / 2)),
				record("float", "pop", "later", zeros(two_pop_budget / 2 + 1)) }),
			false },
		{ "the budget grows with the rows",
			cat_bytes({ thousand_pops, record("float", "pop", "later", zeros(passed_over_kind_bytes + 1000 * passed_over_row_bytes)) }),
			true },
		{ "unknown kinds filling their budget",
			cat_bytes({ record("float", "later_kind", "a", zeros(half)), record("float", "other_kind", "b", zeros(half)) }), true },
		{ "unknown kinds one byte past it",
			cat_bytes({ record("float", "later_kind", "a", zeros(half)), record("float", "other_kind", "b", zeros(half + 1)) }), false },
		// Each kind has its own budget: a full one of pops leaves religions theirs.
		{ "budgets of two kinds",
			cat_bytes({ two_pops, record("float", "pop", "later", zeros(two_pop_budget)),
				record("uint32_t", "religion", "$size", u32(3)), record("float", "religion", "later", zeros(passed_over_kind_bytes)) }),
			true },
	};
	for(auto const& t : cases) {
		auto dc = std::make_unique<dcon::data_container>();
		populate(*dc, 3, 10);
		EXPECT_EQ(read_stream(*dc, t.bytes, all, false), t.read) << t.what;
	}
}

TEST_F(round_trip, mutated_and_truncated_streams_never_break_the_reader) {
	ASSERT_TRUE(scenario_ok && save_ok);
	auto target = std::make_unique<dcon::data_container>();
	ASSERT_TRUE(read_stream(*target, scenario_bytes, scenario, false));
	stream_test::rng r(99);
	int refused_truncations = 0;
	for(int i = 0; i < 300; ++i) {
		auto bytes = save_bytes;
		bool truncated = false;
		switch(i % 3) {
		case 0: { // cut inside the stream
			size_t cut = r.below(uint32_t(bytes.size()));
			truncated = true;
			bytes.resize(cut);
			break;
		}
		case 1: // flip bytes
			for(int k = 0; k < 4; ++k)
				bytes[r.below(uint32_t(bytes.size()))] ^= uint8_t(1 + r.below(255));
			break;
		default: { // overwrite a stretch with large values
			size_t at = r.below(uint32_t(bytes.size() - 8));
			std::memset(bytes.data() + at, 0xFF, 1 + r.below(8));
			break;
		}
		}
		bool ok = read_stream(*target, bytes, save, true);
		if(truncated && !ok)
			++refused_truncations;
		// The container stays usable: it can be written again whatever the read did.
		auto again = write_stream(*target, save);
		EXPECT_EQ(again.size(), dcon::serialize_size(*target, save));
	}
	// A cut that falls exactly on a record boundary before any open relationship may read fine;
	// nearly every other cut must be refused.
	EXPECT_GT(refused_truncations, 90);
}

} // namespace

} // namespace record_stream_test
