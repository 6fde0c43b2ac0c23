// Scenario and save file layouts, read with every field checked against the file size.
#include "serialization/file_headers.hpp"

#include <algorithm>
#include <cstring>
#include <memory>

#include "serialization/byte_io.hpp"
#include "serialization/compressed_section.hpp"

namespace sys {

namespace {

// Reads [u32 L][L header bytes], keeping the first min(L, sizeof(H)) bytes in a zeroed header.
template<typename H>
bool read_stated_header(byte_reader& in, H& out) {
	uint32_t length = 0;
	if(!in.value(length))
		return false;
	auto bytes = in.view(length);
	if(!bytes)
		return false;
	// A length below sizeof(H) leaves the last fields zero, and one above it loses its surplus
	// here; the view has already taken all the stated bytes, so the next read starts behind them
	// either way.
	uint8_t raw[sizeof(H)] = {};
	std::memcpy(raw, bytes, std::min<size_t>(length, sizeof(H)));
	std::memcpy(static_cast<void*>(&out), raw, sizeof(H));
	return true;
}

bool read_mod_path(byte_reader& in, std::string& out) {
	uint32_t units = 0;
	if(!in.value(units))
		return false;
	// Widened before doubling: in 32 bits a count of 0x80000000 would wrap to 0 and pass as an
	// empty path.
	auto text = in.view(size_t(units) * 2);
	if(!text)
		return false;
	out.assign(reinterpret_cast<char const*>(text), size_t(units) * 2);
	return true;
}

} // namespace

bool build_scenario_file(scenario_header const& header, std::string const& mod_path_utf16le,
	uint8_t const* scenario_section, uint64_t scenario_size, uint8_t const* save_section, uint64_t save_size,
	std::vector<uint8_t>& out) {
	// Counted in 16-bit units, so an odd last byte is dropped: 7 bytes give n = 3 and 6 bytes
	// written.
	uint64_t const n = mod_path_utf16le.size() / 2;
	// Room for the worst case, not zero-filled: only the bytes produced are kept.
	auto const room = size_t(4 + 80 + 4 + 2 * n + compressed_section_bound(scenario_size) + compressed_section_bound(save_size));
	auto buffer = std::make_unique_for_overwrite<uint8_t[]>(room);
	byte_writer w{ buffer.get() };
	w.value(uint32_t(80));
	w.value(header);
	w.value(uint32_t(n));
	w.put(mod_path_utf16le.data(), size_t(2 * n));
	// From here the position travels in p, not in the writer: each section starts where the one
	// before ended, and a null p returns with out still unchanged.
	auto p = write_compressed_section(w.pos, scenario_section, scenario_size);
	if(!p)
		return false;
	p = write_compressed_section(p, save_section, save_size);
	if(!p)
		return false;
	out.assign(buffer.get(), p);
	return true;
}

bool parse_scenario_file(uint8_t const* data, size_t size, scenario_file_parts& out, scenario_sections which,
	section_check const* scenario_check, section_check const* save_check) {
	// 84 is the length word plus the 80 header bytes the builder writes; at least one byte must
	// follow.
	if(size <= 84)
		return false;
	byte_reader in(data, data + size);
	if(!read_stated_header(in, out.header) || out.header.version != scenario_file_version)
		return false;
	if(!read_mod_path(in, out.mod_path_utf16le))
		return false;
	if(which == scenario_sections::both) {
		if(!read_compressed_section(in, out.scenario_section, max_section_raw_size, scenario_check))
			return false;
	} else {
		// Emptied so that a reused out does not keep another file's scenario section. The skip
		// relies on the stated compressed size alone, so damage inside that section goes unnoticed
		// in this mode.
		out.scenario_section.clear();
		if(!skip_compressed_section(in))
			return false;
	}
	return read_compressed_section(in, out.save_section, max_section_raw_size, save_check);
}

scenario_list_entry read_scenario_header(uint8_t const* data, size_t size) {
	scenario_list_entry entry;
	if(size < 85)
		return entry;
	byte_reader in(data, data + size);
	scenario_header h;
	if(!read_stated_header(in, h) || h.version != scenario_file_version)
		return entry;
	entry.timestamp = h.timestamp;
	entry.count = h.count;
	std::string path;
	// The path is kept only if the next section's first size word could still follow it; otherwise
	// the entry keeps its timestamp and count without a path.
	if(read_mod_path(in, path) && in.remaining() >= 4)
		entry.mod_path_utf16le = std::move(path);
	return entry;
}

bool build_save_file(save_header const& header, uint8_t const* save_section, uint64_t save_size, std::vector<uint8_t>& out) {
	auto buffer = std::make_unique_for_overwrite<uint8_t[]>(size_t(4 + 120 + compressed_section_bound(save_size)));
	byte_writer w{ buffer.get() };
	w.value(uint32_t(120));
	w.value(header);
	auto p = write_compressed_section(w.pos, save_section, save_size);
	if(!p)
		return false;
	out.assign(buffer.get(), p);
	return true;
}

bool parse_save_header(uint8_t const* data, size_t size, save_header& out) {
	return parse_save_header_start(data, size, size, out);
}

// Works on just the first bytes of a file, with the full size given separately, so a listing need
// not load whole saves.
bool parse_save_header_start(uint8_t const* start, size_t start_size, uint64_t file_size, save_header& out) {
	if(file_size <= 124 || start_size > file_size || start_size < 4)
		return false;
	// As the stated header of the whole file reads: its length must fit the file; only the header's
	// own bytes are kept.
	uint32_t length = 0;
	std::memcpy(&length, start, 4);
	// The first check put file_size above 124, so this subtraction cannot wrap.
	if(uint64_t(length) > file_size - 4)
		return false;
	size_t const kept = std::min<size_t>(length, sizeof(save_header));
	if(start_size - 4 < kept)
		return false;
	uint8_t raw[sizeof(save_header)] = {};
	std::memcpy(raw, start + 4, kept);
	std::memcpy(static_cast<void*>(&out), raw, sizeof(save_header));
	// out is already overwritten when the version is refused, so its fields count only on true.
	return out.version == save_file_version;
}

bool parse_save_file(uint8_t const* data, size_t size, checksum_key const& scenario_checksum, save_header& header,
	std::vector<uint8_t>& save_section, section_check const* check) {
	if(size <= 124)
		return false;
	byte_reader in(data, data + size);
	// The save loads only against the scenario whose checksum it carries. A refusal here leaves
	// save_section as it was, though header may already be filled.
	if(!read_stated_header(in, header) || header.version != save_file_version || !(header.checksum == scenario_checksum))
		return false;
	return read_compressed_section(in, save_section, max_section_raw_size, check);
}

void set_save_name(save_header& h, std::string const& name) {
	// Zeroed first so that a shorter name leaves no tail of the previous one; a 40-byte name keeps
	// its first 31 bytes.
	std::memset(h.name, 0, sizeof(h.name));
	std::memcpy(h.name, name.data(), std::min<size_t>(name.size(), 31));
}

} // namespace sys
