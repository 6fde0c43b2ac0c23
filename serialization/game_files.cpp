// Reading and writing scenario and save files against the game state.
#include "serialization/game_files.hpp"
#include "core/make_state.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <sys/random.h>

#include "core/state.hpp"
#include "platform/assertion.hpp"
#include "platform/file_system.hpp"
#include "platform/user_folders.hpp"
#include "serialization/bytecode_validation.hpp"
#include "serialization/record_validation.hpp"
#include "serialization/checksum.hpp"
#include "serialization/compressed_section.hpp"
#include "serialization/file_headers.hpp"
#include "serialization/sections.hpp"

namespace sys {

namespace {

// What names a bookmark's save: its scenario (the checksum) and its bookmark, never the time, so
// that every start of the same scenario writes the same file again instead of one more.
uint64_t bookmark_save_value(std::array<uint8_t, 64> const& scenario_checksum, std::string_view bookmark) {
	std::string bytes(scenario_checksum.begin(), scenario_checksum.end());
	bytes.append(bookmark);
	auto const digest = blake2b_512(bytes.data(), bytes.size());
	uint64_t value = 0;
	for(int i = 0; i < 8; ++i)
		value = (value << 8) | digest.data[i];
	return value;
}

uint64_t now_seconds() {
	return uint64_t(std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

uint32_t fresh_seed() {
	uint32_t seed = 0;
	for(int tries = 0; tries < 8; ++tries) {
		if(getrandom(&seed, sizeof(seed), 0) == ssize_t(sizeof(seed)))
			return seed;
	}
	// No system randomness: the clock still gives each game its own seed.
	return uint32_t(std::chrono::steady_clock::now().time_since_epoch().count());
}

native_string path_in(fs::folder const& f, native_string const& name) {
	return f.relative_path + "/" + name;
}

// The file opened (read or mapped), or nothing when the folder has no path, the name is unsafe or
// it cannot be read.
std::optional<fs::file> open_file(fs::folder const& f, native_string const& name) {
	if(f.relative_path.empty() || !fs::is_safe_file_name(name))
		return std::nullopt;
	return fs::file::open_path(path_in(f, name), true);
}
uint8_t const* bytes_of(fs::file const& file) {
	return reinterpret_cast<uint8_t const*>(file.contents().data);
}
size_t size_of(fs::file const& file) {
	return size_t(file.contents().file_size);
}

bool store_file(fs::folder const& f, native_string const& name, std::vector<uint8_t> const& bytes) {
	if(bytes.size() > 0xFFFF'FFFFu) {
		errno = EFBIG;
		return false;
	}
	return fs::write_file(f, name, reinterpret_cast<char const*>(bytes.data()), uint32_t(bytes.size()));
}

// While the economy dump is switched on, every save also writes the economy's dump texts.
bool write_economy_dumps(state const& s) {
	auto const& cc = s.console_cheats;
	if(!cc.economy_dump)
		return true;
	std::pair<char const*, std::string const*> const dumps[] = {
		{ "economy_dump.txt", &cc.economy_dump_text },
		{ "prices_dump.txt", &cc.prices_dump_text },
		{ "demand_dump.txt", &cc.demand_dump_text },
		{ "supply_dump.txt", &cc.supply_dump_text },
		{ "demand_by_category_dump.txt", &cc.demand_by_category_dump_text },
	};
	bool all_written = true;
	for(auto const& [file_name, text] : dumps) {
		std::vector<uint8_t> bytes(text->begin(), text->end());
		all_written = store_file(fs::data_dumps_folder(), file_name, bytes) && all_written;
	}
	return all_written;
}

checksum_key as_key(std::array<uint8_t, 64> const& a) {
	checksum_key k;
	std::memcpy(k.data, a.data(), 64);
	return k;
}

std::vector<uint8_t> whole_section(state& s, bool scenario) {
	auto sizes = scenario ? sizeof_scenario_section(s) : sizeof_save_section(s);
	std::vector<uint8_t> buf(size_t(sizes.total));
	auto end = scenario ? write_scenario_section(buf.data(), s) : write_save_section(buf.data(), s);
	buf.resize(size_t(end - buf.data()));
	return buf;
}

// A section written into a buffer that is not zero-filled first, as the writer fills every byte.
struct written_section {
	std::unique_ptr<uint8_t[]> bytes;
	size_t size = 0;
	uint64_t members = 0;
};
written_section write_section(state& s, bool scenario) {
	auto const sizes = scenario ? sizeof_scenario_section(s) : sizeof_save_section(s);
	written_section out;
	out.bytes = std::make_unique_for_overwrite<uint8_t[]>(size_t(sizes.total));
	auto end = scenario ? write_scenario_section(out.bytes.get(), s) : write_save_section(out.bytes.get(), s);
	out.size = size_t(end - out.bytes.get());
	out.members = sizes.members;
	ENGINE_ASSERT(out.size == sizes.total, "a section fills the size computed for it");
	return out;
}

// The scratch state of the readers by file name: made on the first read and kept, so that a read
// neither builds a state of 39 MB nor leaves one's pooled lists behind (the pool does not take
// back the blocks of a destroyed state). It costs one state's memory from the first read on.
template<typename Read>
bool with_scratch(Read&& read) {
	static std::mutex lock;
	static std::unique_ptr<state> scratch;
	std::lock_guard<std::mutex> guard(lock);
	if(!scratch)
		scratch = make_state();
	return read(*scratch);
}

} // namespace

bool make_scenario_file(state& s, uint32_t count, uint64_t timestamp, std::vector<uint8_t>& out) {
	scenario_header h;
	h.count = count;
	h.timestamp = timestamp;
	auto const scen = write_section(s, true);
	// Only the record stream is digested: the members part may change without changing the scenario.
	h.checksum = blake2b_512(scen.bytes.get() + scen.members, scen.size - size_t(scen.members));
	std::memcpy(s.scenario_checksum.data(), h.checksum.data, 64);
	s.scenario_time_stamp = int64_t(h.timestamp);
	s.scenario_counter = count;
	auto const save = write_section(s, false);
	return build_scenario_file(h, s.file_roots.roots_to_utf16le(), scen.bytes.get(), scen.size, save.bytes.get(), save.size, out);
}

bool write_scenario_file(state& s, native_string const& name, uint32_t count) {
	std::vector<uint8_t> file;
	return make_scenario_file(s, count, now_seconds(), file) && store_file(fs::scenarios_folder(), name, file);
}

namespace {

// The bytecode stores and raw records of a file that was read: a store the evaluator could not walk
// safely, or a record naming what does not exist, makes the file unreadable; the reason goes to the
// error output.
bool contents_accepted(state const& scratch) {
	auto checked = bytecode::validate_stores(scratch);
	if(checked.valid)
		checked = records::validate_records(scratch);
	if(!checked.valid)
		std::fprintf(stderr, "refused file: %s\n", checked.report.c_str());
	return checked.valid;
}

// The content roots of a scenario file: refused when the text is unsafe or names a folder that
// does not exist here (a damaged path would load the game from other roots).
bool roots_of_file(std::string const& mod_path_utf16le, fs::file_system& roots) {
	if(!roots.roots_from_utf16le(mod_path_utf16le))
		return false;
	auto const named = roots.roots();
	return std::all_of(named.begin(), named.end(), [&](native_string const& r) { return roots.names_folder(r); });
}

} // namespace

bool accept_save_section(state& s, state& scratch, uint8_t const* section, size_t size, dcon::property_mask& read) {
	ENGINE_ASSERT(&s != &scratch, "the scratch state is another state");
	copy_row_counts(s, scratch);
	lend_scenario_only_members(s, scratch);
	bool const accepted = read_save_section(section, section + size, scratch, nullptr, &read) && contents_accepted(scratch);
	lend_scenario_only_members(s, scratch);
	return accepted;
}

void apply_accepted_save(state& s, state& scratch, dcon::property_mask const& read) {
	bool const applied = move_read_records(scratch, s, read);
	ENGINE_ASSERT(applied, "records the scratch state accepted are accepted by the state they move to");
	swap_save_members(s, scratch);
	s.load_generation.fetch_add(1, std::memory_order_relaxed);
	s.game_state_changed();
}

// Every part of a file is read into the scratch state first, and the state itself changes only
// once the scratch state accepted all of it: a refused file changes nothing. Then the members move
// into the state by swapping and the records by moving them over: nothing is read twice.
bool read_scenario_file(state& s, uint8_t const* data, size_t size, native_string const& name, state& scratch) {
	ENGINE_ASSERT(&s != &scratch, "the scratch state is another state");
	// The decompressed sections are kept for the next read on this thread, so that their buffers
	// are neither allocated nor zero-filled again.
	thread_local scenario_file_parts parts;
	section_scan scen_scan{ scratch, true };
	section_scan save_scan{ scratch, false };
	auto const scen_check = scen_scan.check();
	auto const save_check = save_scan.check();
	if(!parse_scenario_file(data, size, parts, scenario_sections::both, &scen_check, &save_check))
		return false;
	fs::file_system roots;
	if(!roots_of_file(parts.mod_path_utf16le, roots))
		return false;
	auto const& scen = parts.scenario_section;
	auto const& save = parts.save_section;
	copy_row_counts(s, scratch);
	uint8_t const* scen_stream = nullptr;
	dcon::property_mask read;
	if(!read_scenario_section(scen.data(), scen.data() + scen.size(), scratch, &scen_stream, &read))
		return false;
	auto const digest = blake2b_512(scen_stream, size_t(scen.data() + scen.size() - scen_stream));
#ifdef ENGINE_FUZZ_DIGEST_FROM_INPUT
	// The fuzz build takes the digest of what it reads, so that mutations reach the readers
	// behind the check instead of nearly all stopping at it.
	parts.header.checksum = digest;
#endif
	if(!(digest == parts.header.checksum))
		return false;
	if(!read_save_section(save.data(), save.data() + save.size(), scratch, nullptr, &read) || !contents_accepted(scratch))
		return false;

	swap_section_members(s, scratch);
	bool const applied = move_read_records(scratch, s, read);
	ENGINE_ASSERT(applied, "records the scratch state accepted are accepted by the state they move to");
	// The roots come from the file; the program's own assets folder stays the program's.
	roots.take_assets_folder_from(s.file_roots);
	s.file_roots = std::move(roots);
	std::memcpy(s.scenario_checksum.data(), parts.header.checksum.data, 64);
	s.scenario_time_stamp = int64_t(parts.header.timestamp);
	s.scenario_counter = parts.header.count;
	s.loaded_save_file.clear();
	s.loaded_scenario_file = name;
	s.game_seed = fresh_seed();
	s.load_generation.fetch_add(1, std::memory_order_relaxed);
	s.game_state_changed();
	return true;
}

bool read_scenario_file(state& s, native_string const& name) {
	auto const file = open_file(fs::scenarios_folder(), name);
	if(!file)
		return false;
	return with_scratch([&](state& scratch) { return read_scenario_file(s, bytes_of(*file), size_of(*file), name, scratch); });
}

bool read_scenario_save_section(state& s, native_string const& name) {
	auto const file = open_file(fs::scenarios_folder(), name);
	scenario_file_parts parts;
	section_scan scan{ s, false };
	auto const check = scan.check();
	if(!file || !parse_scenario_file(bytes_of(*file), size_of(*file), parts, scenario_sections::save_only, nullptr, &check))
		return false;
	if(!(parts.header.checksum == as_key(s.scenario_checksum)))
		return false;
	fs::file_system roots;
	if(!roots_of_file(parts.mod_path_utf16le, roots))
		return false;
	auto const& save = parts.save_section;
	bool const read = with_scratch([&](state& scratch) {
		ENGINE_ASSERT(&s != &scratch, "the scratch state is another state");
		dcon::property_mask read;
		if(!accept_save_section(s, scratch, save.data(), save.size(), read))
			return false;
		apply_accepted_save(s, scratch, read);
		return true;
	});
	if(!read)
		return false;
	// The roots come from the file; the program's own assets folder stays the program's.
	roots.take_assets_folder_from(s.file_roots);
	s.file_roots = std::move(roots);
	s.loaded_save_file.clear();
	s.game_seed = fresh_seed();
	return true;
}

bool make_save_file(state& s, std::string const& name, uint64_t timestamp, std::vector<uint8_t>& out) {
	save_header h;
	h.count = s.scenario_counter;
	h.timestamp = timestamp;
	h.checksum = as_key(s.scenario_checksum);
	auto& c = s.container;
	auto const player = s.local_player_nation;
	if(c.nation_is_valid(player)) {
		h.tag = c.identity_holder_of_nation(player).value;
		h.government = c.nation.government_type[player].value;
	}
	h.date = s.current_date.to_raw_value();
	set_save_name(h, name);
	auto const section = write_section(s, false);
	return build_save_file(h, section.bytes.get(), section.size, out);
}

bool write_save_file(state& s, save_kind kind, std::string const& name) {
	save_outcome outcome;
	return write_save_file(s, kind, name, outcome);
}

std::string save_failure_reason(int32_t error) {
	if(error == save_outcome::cannot_make_save || error == 0)
		return "the save could not be made";
	return std::error_code(error, std::generic_category()).message();
}

bool write_save_file(state& s, save_kind kind, std::string const& name, save_outcome& outcome) {
	outcome = save_outcome{};
	auto const timestamp = now_seconds();
	std::vector<uint8_t> file;
	if(!make_save_file(s, name, timestamp, file)) {
		outcome.error = save_outcome::cannot_make_save;
		return false;
	}

	auto& c = s.container;
	dcon::national_identity_id identity;
	if(c.nation_is_valid(s.local_player_nation))
		identity = c.identity_holder_of_nation(s.local_player_nation);
	auto ymd = s.current_date.to_ymd(s.start_date);
	std::string tag = identity ? tag_letters(c.national_identity.identifying_int[identity]) : std::string("___");
	uint64_t const named_by = kind == save_kind::bookmark ? bookmark_save_value(s.scenario_checksum, name) : timestamp;
	auto const file_name = save_file_name(kind, named_by, tag, ymd.year, ymd.month, ymd.day, s.autosave_slot);
	auto const folder = fs::save_games_folder();
	outcome.file_name = file_name;
	if(!store_file(folder, file_name, file)) {
		outcome.error = errno != 0 ? errno : save_outcome::cannot_make_save;
		return false;
	}
	if(kind == save_kind::autosave)
		s.autosave_slot = (s.autosave_slot + 1) % autosave_slot_count;
	s.save_list_changed.store(1);
	return write_economy_dumps(s);
}

bool read_save_file(state& s, uint8_t const* data, size_t size, native_string const& name, state& scratch) {
	ENGINE_ASSERT(&s != &scratch, "the scratch state is another state");
	save_header h;
	thread_local std::vector<uint8_t> section; // kept, as read_scenario_file keeps its sections
	section_scan scan{ scratch, false };
	auto const check = scan.check();
	if(!parse_save_file(data, size, as_key(s.scenario_checksum), h, section, &check))
		return false;
	dcon::property_mask read;
	if(!accept_save_section(s, scratch, section.data(), section.size(), read))
		return false;
	apply_accepted_save(s, scratch, read);
	s.loaded_save_file = name;
	return true;
}

bool read_save_file(state& s, native_string const& name) {
	auto const file = open_file(fs::save_games_folder(), name);
	if(!file)
		return false;
	return with_scratch([&](state& scratch) { return read_save_file(s, bytes_of(*file), size_of(*file), name, scratch); });
}

uint32_t first_autosave_slot() {
	auto folder = fs::save_games_folder();
	uint32_t slot = 0;
	uint64_t newest = 0;
	bool found = false;
	for(uint32_t n = 0; n < autosave_slot_count; ++n) {
		auto const file = open_file(folder, "autosave_" + std::to_string(n) + ".bin");
		save_header h;
		if(!file || !parse_save_header(bytes_of(*file), size_of(*file), h))
			continue;
		if(!found || h.timestamp > newest) {
			found = true;
			newest = h.timestamp;
			slot = (n + 1) % autosave_slot_count;
		}
	}
	return slot;
}

bool write_out_of_sync_dump(state& s) {
	dcon::property_mask m;
	dcon::make_save_mask(m);
	auto folder = fs::oos_folder();
	bool a = store_file(folder, "save.bin", write_record_stream(s, m));
	bool b = store_file(folder, "all_save.bin", whole_section(s, false));
	return a && b;
}

bool write_scenario_dump(state& s) {
	dcon::property_mask m;
	dcon::make_scenario_mask(m);
	auto folder = fs::oos_folder();
	bool a = store_file(folder, "scen.bin", write_record_stream(s, m));
	bool b = store_file(folder, "all_scen.bin", whole_section(s, true));
	return a && b;
}

bool write_unsaved_dump(state& s) {
	dcon::property_mask m;
	dcon::make_unsaved_mask(m);
	return store_file(fs::oos_folder(), "unsaved.bin", write_record_stream(s, m));
}

} // namespace sys
