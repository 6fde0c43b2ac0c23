// Keeping a container's records and putting them back, through the stream catalogue.
#include "serialization/kept_container.hpp"

#include <cstring>

#include "core/container/stable_pool.hpp"
#include "core/data_container.hpp"
#include "serialization/container_stream.hpp"

namespace sys {

namespace {

using dcon::stream::record_entry;
using dcon::stream::record_kind;

uint32_t rows_of_record(record_entry const& r, void const* c) {
	auto const& cat = dcon::container_catalogue();
	auto const& k = cat.kinds[r.kind];
	return k.key_kind != dcon::stream::no_kind ? cat.kinds[k.key_kind].size(c) : k.size(c);
}
bool linked(record_entry const& r) {
	return !r.never_read && r.width != 0 && (r.what == record_kind::link || r.what == record_kind::pair || r.what == record_kind::slot);
}
std::pair<uint8_t*, size_t> link_cells_of(record_entry const& r, void* c) {
	auto const& cat = dcon::container_catalogue();
	size_t const bytes = r.what == record_kind::slot ? size_t(cat.kinds[r.kind].capacity) * cat.kinds[r.kind].id_bytes
		: size_t(rows_of_record(r, c)) * r.width * (r.what == record_kind::pair ? 2 : 1);
	return {static_cast<uint8_t*>(r.cells(c)), bytes};
}
bool plain(record_entry const& r) {
	if(r.never_read)
		return false;
	if(r.what == record_kind::bits || r.what == record_kind::bit_array)
		return true;
	return r.width != 0 && (r.what == record_kind::column || r.what == record_kind::array);
}
bool bitwise(record_entry const& r) {
	return r.what == record_kind::bits || r.what == record_kind::bit_array;
}
bool array_record(record_entry const& r) {
	return r.what == record_kind::array || r.what == record_kind::bit_array;
}
std::pair<uint8_t*, size_t> cells_of(record_entry const& r, uint32_t column, void* c) {
	uint32_t const rows = rows_of_record(r, c);
	size_t const bytes = bitwise(r) ? (size_t(rows) + 7) >> 3 : size_t(rows) * r.width;
	void* const p = column == ~0u ? r.cells(c) : r.array_cells(c, column);
	return {static_cast<uint8_t*>(p), bytes};
}

} // namespace

void kept_container::keep(dcon::data_container const& container) {
	auto const& cat = dcon::container_catalogue();
	// The catalogue's accessors take the container without const; keeping only reads it.
	void* const c = const_cast<dcon::data_container*>(&container);
	kept.clear();
	kept_rows.assign(cat.kind_count, 0);
	kept_widths.assign(cat.record_count, 0);
	for(uint32_t k = 0; k < cat.kind_count; ++k)
		kept_rows[k] = cat.kinds[k].size(c);
	for(uint32_t i = 0; i < cat.record_count; ++i) {
		auto const& r = cat.records[i];
		if(!plain(r))
			continue;
		bool const array = array_record(r);
		uint32_t const columns = array ? r.array_width(c) : 1;
		kept_widths[i] = columns;
		for(uint32_t col = 0; col < columns; ++col) {
			auto const [p, n] = cells_of(r, array ? col : ~0u, c);
			kept.push_back({i, array ? col : ~0u, n != 0 ? std::vector<uint8_t>(p, p + n) : std::vector<uint8_t>()});
		}
	}
	kept_link_cells.clear();
	kept_lists.clear();
	for(uint32_t i = 0; i < cat.record_count; ++i) {
		auto const& r = cat.records[i];
		if(linked(r)) {
			auto const [p, n] = link_cells_of(r, c);
			kept_link_cells.push_back({i, std::vector<uint8_t>(p, p + n)});
		} else if(r.what == record_kind::pooled && !r.never_read && r.width != 0) {
			auto* const handles = r.handles(c);
			kept_list list{i, {}};
			for(uint32_t row = 0; row < rows_of_record(r, c); ++row) {
				auto const* items = reinterpret_cast<uint8_t const*>(dcon::global_pool.items(handles[row]));
				size_t const n = size_t(dcon::stable_vector_size(handles[row])) * r.width;
				list.rows.emplace_back(n != 0 ? std::vector<uint8_t>(items, items + n) : std::vector<uint8_t>());
			}
			kept_lists.push_back(std::move(list));
		}
	}
	kept_free_heads.assign(cat.kind_count, {});
	for(uint32_t k = 0; k < cat.kind_count; ++k)
		if(cat.kinds[k].free_head) {
			auto const* h = static_cast<uint8_t const*>(cat.kinds[k].free_head(c));
			kept_free_heads[k].assign(h, h + cat.kinds[k].id_bytes);
		}
}

bool kept_container::put_back(dcon::data_container& container) {
	auto const& cat = dcon::container_catalogue();
	void* const c = &container;
	// A keyed relationship follows its key's rows.
	relink.assign(cat.kind_count, 0);
	for(bool relationships : {false, true})
		for(uint32_t k = 0; k < cat.kind_count; ++k) {
			auto const& kind = cat.kinds[k];
			if(kind.relationship != relationships || (relationships && kind.key_kind != dcon::stream::no_kind))
				continue;
			if(kind.size(c) != kept_rows[k]) {
				if(!kind.resize(c, kept_rows[k]))
					return false;
				relink[k] = 1;
			}
		}
	for(uint32_t k = 0; k < cat.kind_count; ++k)
		if(cat.kinds[k].size(c) != kept_rows[k])
			return false;
	for(auto const& k : kept_link_cells) {
		auto const& r = cat.records[k.record];
		auto const [p, n] = link_cells_of(r, c);
		if(n != k.bytes.size())
			return false;
		if(n != 0 && std::memcmp(p, k.bytes.data(), n) != 0) {
			std::memcpy(p, k.bytes.data(), n);
			relink[r.kind] = 1;
		}
	}
	for(uint32_t k = 0; k < cat.kind_count; ++k)
		if(!kept_free_heads[k].empty())
			std::memcpy(cat.kinds[k].free_head(c), kept_free_heads[k].data(), kept_free_heads[k].size());
	for(auto const& l : kept_lists) {
		auto const& r = cat.records[l.record];
		auto* const handles = r.handles(c);
		for(uint32_t row = 0; row < l.rows.size(); ++row) {
			auto const& want = l.rows[row];
			size_t const n = size_t(dcon::stable_vector_size(handles[row])) * r.width;
			if(n == want.size() && (n == 0 || std::memcmp(dcon::global_pool.items(handles[row]), want.data(), n) == 0))
				continue;
			dcon::stable_vector_assign_bytes(*r.pool(c), handles[row], want.data(), uint32_t(want.size() / r.width));
		}
	}
	for(uint32_t k = 0; k < cat.kind_count; ++k)
		if(relink[k] && cat.kinds[k].relationship && !cat.kinds[k].rebuild_links(c))
			return false;
	for(uint32_t i = 0; i < cat.record_count; ++i) {
		auto const& r = cat.records[i];
		if(plain(r) && array_record(r) && r.array_width(c) != kept_widths[i])
			return false;
	}
	for(auto const& k : kept) {
		auto const [p, n] = cells_of(cat.records[k.record], k.column, c);
		if(n != k.bytes.size())
			return false;
		if(n != 0 && std::memcmp(p, k.bytes.data(), n) != 0)
			std::memcpy(p, k.bytes.data(), n);
	}
	return true;
}

} // namespace sys
