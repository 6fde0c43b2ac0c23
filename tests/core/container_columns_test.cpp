// Tests of typed ids, property columns, row iteration with free lists and scratch buffers.
#include "core/container/columns.hpp"
#include "core/data_container_support.hpp"
#include "core/container/rows.hpp"
#include "core/container/scratch_buffer.hpp"
#include "core/container/zeroed_block.hpp"
#include "core/ve/ve.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace container_columns_test {

namespace {

using nation_id = dcon::id16<struct nation_id_tag>;
using province_id = dcon::id16<struct province_id_tag>;
using commodity_id = dcon::id8<struct commodity_id_tag>;
using pop_id = dcon::id32<struct pop_id_tag>;

static_assert(!std::is_convertible_v<nation_id, province_id> && !std::is_constructible_v<province_id, nation_id>);
static_assert(!std::is_convertible_v<commodity_id, nation_id> && !std::is_convertible_v<pop_id, uint32_t>);

// Sizes the layout fixes: header raised to 64 bytes, data area raised to whole 64-byte lines.
using key = dcon::id32<struct key_tag>;
static_assert(dcon::column<float, nation_id, 2000>::total_bytes == 8064);
static_assert(dcon::column<uint16_t, nation_id, 2000>::total_bytes == 4096);
static_assert(dcon::column<uint8_t, nation_id, 2000>::total_bytes == 2112);
static_assert(dcon::column<std::array<uint8_t, 112>, province_id, 10000>::header_bytes == 128);
static_assert(dcon::column<std::array<uint8_t, 112>, province_id, 10000>::total_bytes == 128 + 1120000);
static_assert(dcon::array_property<float, nation_id, key, 2000>::stride == 8128);
static_assert(dcon::array_property<uint8_t, nation_id, key, 2000>::stride == 2112);
static_assert(dcon::array_property<float, province_id, key, 17000>::stride == 68096);

TEST(container_ids, index_value_and_null) {
	auto const id = nation_id::from_index(4);
	EXPECT_EQ(id.value, 5);
	EXPECT_EQ(id.index(), 4);
	EXPECT_TRUE(id.is_valid());
	EXPECT_FALSE(nation_id::null().is_valid());
	EXPECT_EQ(nation_id::null().index(), -1);
	EXPECT_EQ(nation_id{}, nation_id::null());
	EXPECT_NE(id, nation_id::from_index(5));
	EXPECT_LT(id, nation_id::from_index(5));
	EXPECT_EQ(pop_id::from_index(299999).value, 300000u);
	EXPECT_EQ(commodity_id::from_index(125).value, 126);

	struct container { } c;
	EXPECT_TRUE(dcon::make_bound_id16(c, id).is_valid());
	EXPECT_EQ(dcon::make_bound_id16(c, id).container, &c);
	EXPECT_FALSE(dcon::make_bound_id8(c, commodity_id{}).is_valid());
}

struct record {
	int32_t a = 7;
	float b[3] = {};
};

struct columns_fixture {
	dcon::column<float, province_id, 2001> floats;
	dcon::column<record, nation_id, 10> records;
	dcon::bit_column<nation_id, 100> bits;
	dcon::array_property<float, nation_id, commodity_id, 100> per_key;
	dcon::bit_array_property<nation_id, commodity_id, 100> bits_per_key;
	dcon::index_list_column<uint16_t, nation_id, 100> lists;
};

class container_columns : public testing::Test {
protected:
	std::unique_ptr<columns_fixture> f = std::make_unique<columns_fixture>();
};

TEST_F(container_columns, null_slot_reads_zero_and_the_last_group_stays_inside) {
	auto& c = f->floats;
	EXPECT_EQ(reinterpret_cast<uintptr_t>(c.rows()) % 64, 0u);
	for(int32_t i = 0; i < 2001; ++i)
		c[province_id::from_index(i)] = float(i + 1);
	EXPECT_EQ(c[province_id::null()], 0.0f);
	EXPECT_EQ(c.values()[2001], 2001.0f);

	// The last group of four starts at row 2000; its three dead lanes read the zeroed padding.
	auto const v = ve::load(ve::partial_contiguous_tags<province_id>(2000, 1), c.rows());
	EXPECT_EQ(v[0], 2001.0f);
	EXPECT_EQ(v[1], 0.0f);
	EXPECT_EQ(v[3], 0.0f);
	static_assert(dcon::column<float, province_id, 2001>::data_bytes >= 2004 * sizeof(float));

	c.move_row(2000, 3);
	EXPECT_EQ(c.rows()[3], 2001.0f);
	EXPECT_EQ(c.rows()[2000], 0.0f);
	c.zero_rows(0, 2);
	EXPECT_EQ(c.rows()[0], 0.0f);
	EXPECT_EQ(c.rows()[1], 0.0f);
	EXPECT_EQ(c.rows()[2], 3.0f);
}

TEST_F(container_columns, record_columns_hold_the_default_record_including_the_null_slot) {
	auto& c = f->records;
	EXPECT_EQ(c.values()[0].a, 7);
	EXPECT_EQ(c.rows()[9].a, 7);
	c.rows()[2].a = 1;
	c.rows()[2].b[1] = 5.0f;
	c.zero_rows(2, 1);
	EXPECT_EQ(c.rows()[2].a, 7);
	EXPECT_EQ(c.rows()[2].b[1], 0.0f);
}

TEST_F(container_columns, bit_columns) {
	auto& b = f->bits;
	for(int32_t i = 0; i < 100; ++i)
		b.set(nation_id::from_index(i), true);
	EXPECT_FALSE(b.get(nation_id::null()));
	EXPECT_EQ(b.bits()[-1], 0); // the null id's bit 7 lives in the last header byte
	EXPECT_EQ(b.bits()[0], 0xFF);

	b.zero_rows(3, 18); // part of byte 0, all of byte 1, part of byte 2
	std::vector<int32_t> set_rows;
	for(int32_t i = 0; i < 24; ++i) {
		if(b.get(nation_id::from_index(i)))
			set_rows.push_back(i);
	}
	EXPECT_EQ(set_rows, (std::vector<int32_t>{0, 1, 2, 21, 22, 23}));

	b.move_row(99, 5);
	EXPECT_TRUE(b.get(nation_id::from_index(5)));
	EXPECT_FALSE(b.get(nation_id::from_index(99)));
}

TEST_F(container_columns, array_key_count_changes_keep_remaining_keys_and_zero_new_ones) {
	auto& p = f->per_key;
	auto const n = nation_id::from_index(10);
	EXPECT_EQ(p.key_count(), 0u);

	p.set_key_count(3);
	for(uint8_t k = 0; k <= 3; ++k)
		EXPECT_EQ(p.get(n, commodity_id(k)), 0.0f);
	EXPECT_EQ(reinterpret_cast<uintptr_t>(p.values(2) + 1) % 64, 0u);
	for(uint8_t k = 1; k <= 3; ++k)
		p.get(n, commodity_id(k)) = float(k);

	struct step {
		uint32_t key_count;
		std::vector<float> expected; // keys 1 .. key_count
	};
	step const steps[] = {
		{5, {1, 2, 3, 0, 0}},
		{2, {1, 2}},
		{4, {1, 2, 0, 0}},
	};
	for(auto const& s : steps) {
		SCOPED_TRACE(s.key_count);
		p.set_key_count(s.key_count);
		EXPECT_EQ(p.key_count(), s.key_count);
		EXPECT_EQ(p.get(n, commodity_id::null()), 0.0f);
		EXPECT_EQ(p.get(nation_id::null(), commodity_id(1)), 0.0f);
		for(uint32_t k = 1; k <= s.key_count; ++k)
			EXPECT_EQ(p.get(n, commodity_id(uint8_t(k))), s.expected[k - 1]);
	}

	p.move_row(10, 20);
	EXPECT_EQ(p.get(nation_id::from_index(20), commodity_id(2)), 2.0f);
	EXPECT_EQ(p.get(n, commodity_id(2)), 0.0f);
	p.zero_rows(15, 10);
	EXPECT_EQ(p.get(nation_id::from_index(20), commodity_id(1)), 0.0f);

	p.set_key_count(0);
	EXPECT_EQ(p.key_count(), 0u);

	auto& bp = f->bits_per_key;
	bp.set_key_count(2);
	bp.set(n, commodity_id(2), true);
	bp.set_key_count(3);
	EXPECT_TRUE(bp.get(n, commodity_id(2)));
	EXPECT_FALSE(bp.get(n, commodity_id(3)));
	EXPECT_FALSE(bp.get(nation_id::null(), commodity_id(2)));
	bp.set_key_count(1);
	bp.set_key_count(2);
	EXPECT_FALSE(bp.get(n, commodity_id(2)));
}

TEST_F(container_columns, pooled_columns_start_empty_and_move_rows_with_their_vectors) {
	auto& l = f->lists;
	EXPECT_EQ(l.handle_values()[0], dcon::empty_vector_handle);
	EXPECT_EQ(l.handle_values()[100], dcon::empty_vector_handle);
	EXPECT_TRUE(l.get(nation_id::null()).empty());

	auto const a = nation_id::from_index(1);
	auto const last = nation_id::from_index(7);
	l.push_back(a, uint16_t(3));
	l.push_back(last, uint16_t(4));
	l.push_back(last, uint16_t(5));
	EXPECT_EQ(l.storage.minimum_capacity, dcon::index_list_minimum);

	auto const a_block = l.handle(a);
	l.move_row(uint32_t(last.index()), uint32_t(a.index()));
	EXPECT_EQ(std::vector<uint16_t>(l.get(a).begin(), l.get(a).end()), (std::vector<uint16_t>{4, 5}));
	EXPECT_EQ(l.handle(last), dcon::empty_vector_handle);

	// The replaced row's block went back to the storage: the next vector takes it.
	l.push_back(last, uint16_t(9));
	EXPECT_EQ(l.handle(last), a_block);

	l.release_rows(0, 10);
	EXPECT_EQ(l.handle(a), dcon::empty_vector_handle);
	EXPECT_EQ(l.size(last), 0u);
}

// A reset visits only the rows below the highest one ever given a vector: every way of giving a
// row its vector must raise that bound, or a reset over the whole capacity leaves the vector behind.
TEST(pooled_columns, a_reset_over_the_capacity_empties_every_row_however_it_got_its_vector) {
	using lists_type = dcon::index_list_column<uint16_t, pop_id, 4000>;
	auto const row = [](int32_t i) { return pop_id::from_index(i); };
	static constexpr uint16_t items[] = { 1, 2 };
	struct case_t {
		char const* what;
		void (*give)(lists_type&);
	};
	case_t const cases[] = {
		{ "push_back", [](lists_type& l) { l.push_back(pop_id::from_index(3990), uint16_t(1)); } },
		{ "assign", [](lists_type& l) { l.assign(pop_id::from_index(2500), std::span<uint16_t const>(items, 2)); } },
		{ "resize", [](lists_type& l) { l.resize(pop_id::from_index(3999), 3); } },
		{ "move_row to a higher row", [](lists_type& l) {
			 l.push_back(pop_id::from_index(10), uint16_t(1));
			 l.move_row(10, 3000);
		 } },
		{ "a handle taken", [](lists_type& l) {
			 dcon::stable_vector_resize(l.storage, l.handle(pop_id::from_index(1234)), 2);
		 } },
		{ "the handles of some rows", [](lists_type& l) {
			 dcon::stable_vector_resize(l.storage, l.handle_values_of_rows(700)[700], 2);
		 } },
		{ "every handle", [](lists_type& l) {
			 dcon::stable_vector_resize(l.storage, l.handle_values()[3800], 2);
		 } },
	};
	for(auto const& t : cases) {
		auto l = std::make_unique<lists_type>();
		l->push_back(row(0), uint16_t(7));
		t.give(*l);
		// A reset above the lowest rows keeps them.
		l->release_rows(1, 3999);
		EXPECT_EQ(l->size(row(0)), 1u) << t.what;
		for(uint32_t i = 1; i < 4000; ++i)
			ASSERT_EQ(l->get(row(int32_t(i))).size(), 0u) << t.what << ", row " << i;
		t.give(*l);
		l->release_rows(0, 4000);
		for(uint32_t i = 0; i < 4000; ++i)
			ASSERT_EQ(l->get(row(int32_t(i))).size(), 0u) << t.what << ", row " << i;
		EXPECT_EQ(l->rows_bound(), 0u) << t.what;
		// The blocks went back to the storage: the next vector reuses one instead of a fresh block.
		uint32_t const fresh_before = dcon::global_pool.next_free.load();
		l->push_back(row(5), uint16_t(1));
		EXPECT_EQ(dcon::global_pool.next_free.load(), fresh_before) << t.what;
	}
}

template<typename id_type>
std::vector<int32_t> rows_in_use(id_type const* index_rows, uint32_t size) {
	std::vector<int32_t> out;
	for(auto id : dcon::free_list_rows(index_rows, size))
		out.push_back(id.index());
	return out;
}

// A free-list kind of capacity 10: `_index` column, first-free field and size.
struct free_list_kind {
	dcon::column<nation_id, nation_id, 10> index;
	nation_id first_free;
	uint32_t size = 0;
	free_list_kind() {
		dcon::free_list_build(index.rows(), 10, first_free);
	}
	nation_id create() {
		return dcon::free_list_take(index.rows(), first_free, size);
	}
	void remove(int32_t value) {
		dcon::free_list_give_back(index.rows(), first_free, size, nation_id(uint16_t(value)));
	}
	std::vector<int32_t> free_values() const {
		std::vector<int32_t> out;
		for(auto v = first_free; v.is_valid(); v = index.rows()[v.index()])
			out.push_back(v.value);
		return out;
	}
};

TEST(container_rows, free_list_creation_deletion_and_iteration) {
	free_list_kind k;
	EXPECT_EQ(k.first_free.value, 1);
	EXPECT_TRUE(rows_in_use(k.index.rows(), k.size).empty());
	for(int32_t i = 1; i <= 5; ++i)
		EXPECT_EQ(k.create().value, i);
	EXPECT_EQ(rows_in_use(k.index.rows(), k.size), (std::vector<int32_t>{0, 1, 2, 3, 4}));

	k.remove(1); // the first row
	EXPECT_EQ(rows_in_use(k.index.rows(), k.size), (std::vector<int32_t>{1, 2, 3, 4}));
	EXPECT_EQ(k.size, 5u);
	EXPECT_EQ(k.create().value, 1);

	k.remove(5);
	EXPECT_EQ(k.size, 4u);
	k.remove(2);
	k.remove(4);
	EXPECT_EQ(k.size, 3u); // dropped past the free row 4
	auto const free_values = k.free_values();
	// Lowest free row first, whatever the order of the deletions, as a reader rebuilds the list.
	EXPECT_EQ((std::vector<int32_t>(free_values.begin(), free_values.begin() + 4)), (std::vector<int32_t>{2, 4, 5, 6}));
	EXPECT_EQ(k.create().value, 2);
	EXPECT_EQ(k.create().value, 4);
	EXPECT_EQ(k.size, 4u);
	k.remove(4);
	k.remove(1);
	k.remove(2);
	auto const refreed = k.free_values();
	EXPECT_EQ((std::vector<int32_t>(refreed.begin(), refreed.begin() + 4)), (std::vector<int32_t>{1, 2, 4, 5}));
	for(int32_t v : {1, 2, 4})
		EXPECT_EQ(k.create().value, v);

	// Every row below the size free: begin equals end.
	for(int32_t v : {1, 2, 3})
		k.remove(v);
	EXPECT_EQ(k.size, 4u);
	k.remove(4);
	EXPECT_EQ(k.size, 0u);
	auto r = dcon::free_list_rows(k.index.rows(), 3);
	EXPECT_EQ(r.begin(), r.end());
	EXPECT_EQ(r.begin().index, 3u);

	auto dense = dcon::dense_rows<nation_id>(0);
	EXPECT_EQ(dense.begin(), dense.end());
}

TEST(container_rows, resize_rebuilds_the_free_list_in_ascending_order) {
	free_list_kind k;
	for(int i = 0; i < 5; ++i)
		k.create();
	k.remove(2);
	k.remove(4);

	dcon::free_list_rebuild(k.index.rows(), 10, k.size, 8, k.first_free);
	k.size = 8;
	EXPECT_EQ(k.free_values(), (std::vector<int32_t>{2, 4, 6, 7, 8, 9, 10}));
	EXPECT_EQ(rows_in_use(k.index.rows(), k.size), (std::vector<int32_t>{0, 2, 4}));
	EXPECT_EQ(k.create().value, 2);

	dcon::free_list_rebuild(k.index.rows(), 10, k.size, 2, k.first_free);
	k.size = 2;
	EXPECT_EQ(k.free_values(), (std::vector<int32_t>{3, 4, 5, 6, 7, 8, 9, 10}));
	EXPECT_EQ(rows_in_use(k.index.rows(), k.size), (std::vector<int32_t>{0, 1}));
}

TEST(container_scratch, buffers_are_aligned_and_zero_from_the_null_slot_to_the_end) {
	struct row {
		uint32_t element_bytes, count;
		size_t allocation;
	};
	row const rows[] = {{4, 17, 192}, {2, 33, 192}, {1, 64, 128}, {4, 0, 64}, {1, 1, 128}};
	for(auto const& r : rows) {
		SCOPED_TRACE(testing::Message() << r.element_bytes << " x " << r.count);
		std::byte const* block = nullptr;
		size_t bytes = 0;
		auto check = [&](auto const& buffer) {
			block = buffer.allocation();
			bytes = buffer.allocation_bytes(r.count);
			EXPECT_EQ(buffer.size(), r.count);
			EXPECT_EQ(buffer.values()[0], 0);
			EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.rows()) % 64, 0u);
			EXPECT_EQ(bytes, r.allocation);
			for(size_t i = 64 - r.element_bytes; i < bytes; ++i)
				EXPECT_EQ(block[i], std::byte{0}) << "byte " << i;
		};
		if(r.element_bytes == 4)
			check(dcon::make_aligned_float_buffer<pop_id>(r.count));
		else if(r.element_bytes == 2)
			check(dcon::make_aligned_u16_buffer<pop_id>(r.count));
		else
			check(dcon::make_aligned_byte_buffer<pop_id>(r.count));
	}

	auto b = dcon::make_aligned_float_buffer<province_id>(3);
	b[province_id::from_index(2)] = 1.5f;
	EXPECT_EQ(b.values()[3], 1.5f);
	auto moved = std::move(b);
	EXPECT_EQ(moved.rows()[2], 1.5f);
}

// Blocks of array rows across the heap and mapped sizes: kept bytes survive, added bytes read zero,
// also where a shrink cut a page in two and a growth brought the page's tail back, and a resize to
// the same size (which keeps the block as it is).
TEST(zeroed_block, resizes_keep_leading_bytes_and_zero_the_rest) {
	auto pattern = [](size_t i) { return std::byte((i * 7 + 3) & 0xFF); };
	size_t const mib = size_t(1) << 20;
	size_t const sizes[] = { 100, 100, 3 * mib, 3 * mib, 2 * mib + 10, 5 * mib, mib - 64, 200, 0, 3 * mib, 0 };
	std::byte* block = nullptr;
	size_t old_size = 0;
	for(size_t size : sizes) {
		SCOPED_TRACE(size);
		block = dcon::resize_zeroed_block(block, old_size, size);
		ASSERT_EQ(block == nullptr, size == 0);
		if(size != 0) {
			EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 64, 0u);
		}
		size_t const kept = std::min(old_size, size);
		size_t wrong_kept = 0, wrong_zero = 0;
		for(size_t i = 0; i < kept; ++i)
			wrong_kept += block[i] != pattern(i);
		for(size_t i = kept; i < size; ++i)
			wrong_zero += block[i] != std::byte(0);
		EXPECT_EQ(wrong_kept, 0u);
		EXPECT_EQ(wrong_zero, 0u);
		for(size_t i = 0; i < size; ++i)
			block[i] = pattern(i);
		old_size = size;
	}
}

// The index lists of a link's targets rebuilt from its cells: row order in each list, the lists held
// before released (also of targets above every one named now), and refused (every list empty) for a
// target id past the capacity or a target named by more rows than a list holds.
TEST(container_links, index_lists_are_rebuilt_in_row_order_or_refused) {
	using lists_type = dcon::pooled_column<pop_id, province_id, 10, dcon::index_list_minimum>;
	auto lists = std::make_unique<lists_type>();
	auto const p = [](int32_t i) { return province_id::from_index(i); };
	lists->push_back(p(9), pop_id::from_index(7));
	lists->push_back(p(2), pop_id::from_index(7));
	std::vector<province_id> cells = { p(2), province_id{}, p(0), p(2), p(4) };
	ASSERT_TRUE(dcon::detail::rebuild_index_lists<pop_id>(*lists, 10, cells.data(), uint32_t(cells.size())));
	auto const listed = [&](int32_t i) {
		std::vector<int32_t> out;
		for(auto r : lists->get(p(i)))
			out.push_back(r.index());
		return out;
	};
	EXPECT_EQ(listed(2), (std::vector<int32_t>{ 0, 3 }));
	EXPECT_EQ(listed(0), (std::vector<int32_t>{ 2 }));
	EXPECT_EQ(listed(4), (std::vector<int32_t>{ 4 }));
	EXPECT_TRUE(listed(9).empty());
	EXPECT_TRUE(listed(1).empty());

	cells[1] = province_id(11); // past the capacity of 10
	EXPECT_FALSE(dcon::detail::rebuild_index_lists<pop_id>(*lists, 10, cells.data(), uint32_t(cells.size())));
	for(int32_t i = 0; i < 10; ++i)
		EXPECT_TRUE(listed(i).empty()) << i;

	std::vector<province_id> crowded(size_t(dcon::max_vector_items) + 1, p(3));
	EXPECT_FALSE(dcon::detail::rebuild_index_lists<pop_id>(*lists, 10, crowded.data(), uint32_t(crowded.size())));
	crowded.pop_back();
	ASSERT_TRUE(dcon::detail::rebuild_index_lists<pop_id>(*lists, 10, crowded.data(), uint32_t(crowded.size())));
	EXPECT_EQ(lists->size(p(3)), dcon::max_vector_items);
}

} // namespace

} // namespace container_columns_test
