// Replacing a machine's state: from a save section (a stream, a reload from itself, a save file or
// the scenario's start), always checked in full in a scratch state before the state is touched.
#include "network/save_stream.hpp"
#include <atomic>
#include "core/make_state.hpp"
#include "core/network/network_state.hpp"
#include "core/map_state.hpp"

#include "scenario/refresh.hpp"
#include "commands/commands.hpp"
#include "network/network.hpp"
#include "core/interface/popup_request.hpp"
#include "platform/user_folders.hpp"
#include "serialization/checksum.hpp"
#include "serialization/file_headers.hpp"
#include "serialization/game_files.hpp"
#include "serialization/sections.hpp"
#include "platform/file_system.hpp"

#include <sys/random.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

namespace network {

namespace {

// The state's own scratch state for its replacements, made on first use.
template<typename Read>
bool with_scratch(sys::state& s, Read&& read) {
	auto& scratch = s.network_data.reload_scratch;
	if(!scratch)
		scratch.reset(sys::make_state().release(), [](sys::state* made) { delete made; });
	return read(*scratch);
}

// What each machine keeps of its own across a replacement: the nations its players control, its
// own nation, and whether the game has started.
struct kept_players {
	std::vector<dcon::nation_id> controlled;
	dcon::nation_id local;
	uint8_t game_started = 0;
};

kept_players remember_players(sys::state const& s) {
	kept_players k;
	auto const& c = s.container;
	for(auto n : c.nation_range())
		if(c.nation_is_valid(n) && c.nation.is_player_controlled.get(n))
			k.controlled.push_back(n);
	k.local = s.local_player_nation;
	k.game_started = s.game_started;
	return k;
}

// The players' nations are marked before the refresh, which derives the computer players' choices
// and must not take a person's nation for a computer's.
void restore_controlled(sys::state& s, kept_players const& k) {
	auto& c = s.container;
	for(auto n : k.controlled)
		if(c.nation_is_valid(n))
			c.nation.is_player_controlled.set(n, true);
}

// The machine's own nation after the refresh, whose requests and events still waiting for an answer
// are offered to its player again: the refresh emptied the interface's rings, and a request nobody
// is shown would only expire as a refusal.
void restore_local_player(sys::state& s, kept_players const& k) {
	s.local_player_nation = s.container.nation_is_valid(k.local) ? k.local : dcon::nation_id{};
	s.game_started = k.game_started;
	if(s.local_player_nation)
		sys::reoffer_local_player_items(s);
}

// While the game thread replaces the state the pending-load byte reads replacing (the interface skips
// its refresh); a load the interface has queued meanwhile stays queued.
struct replacing_mark {
	sys::state& s;
	bool marked = false;
	explicit replacing_mark(sys::state& st) : s(st) {
		auto idle = sys::load_request::idle;
		marked = s.pending_load.compare_exchange_strong(idle, sys::load_request::replacing);
	}
	~replacing_mark() {
		if(marked) {
			auto replacing = sys::load_request::replacing;
			(void)s.pending_load.compare_exchange_strong(replacing, sys::load_request::idle);
		}
	}
};

void raise_refresh_flags(sys::state& s) {
	s.map_view.selected_province = dcon::province_id{};
	s.ui_refresh_requested.store(1);
	s.map_labels_dirty.store(1);
	s.province_labels_dirty.store(1);
}

uint32_t fresh_seed() {
	uint32_t seed = 0;
	for(int tries = 0; tries < 8; ++tries)
		if(getrandom(&seed, sizeof(seed), 0) == ssize_t(sizeof(seed)))
			return seed;
	return uint32_t(std::chrono::steady_clock::now().time_since_epoch().count());
}

sys::checksum_key as_key(std::array<uint8_t, 64> const& a) {
	sys::checksum_key k;
	std::memcpy(k.data, a.data(), 64);
	return k;
}

// The save section of a save file of the loaded scenario, and its header; false for a missing or
// refused file.
bool save_file_section(sys::state const& s, native_string const& name, std::vector<uint8_t>& section, sys::save_header& h) {
	auto const file = fs::open_file(fs::save_games_folder(), name);
	if(!file)
		return false;
	auto const bytes = file->contents();
	sys::section_scan scan{ s, false };
	auto const check = scan.check();
	return sys::parse_save_file(reinterpret_cast<uint8_t const*>(bytes.data), size_t(bytes.file_size),
		as_key(s.scenario_checksum), h, section, &check);
}

// The starting game of the loaded scenario's file, when its checksum is the loaded scenario's.
bool scenario_start_section(sys::state const& s, std::vector<uint8_t>& section) {
	auto const file = fs::open_file(fs::scenarios_folder(), s.loaded_scenario_file);
	if(!file)
		return false;
	auto const bytes = file->contents();
	sys::scenario_file_parts parts;
	sys::section_scan scan{ s, false };
	auto const check = scan.check();
	if(!sys::parse_scenario_file(reinterpret_cast<uint8_t const*>(bytes.data), size_t(bytes.file_size), parts,
			sys::scenario_sections::save_only, nullptr, &check))
		return false;
	if(!(parts.header.checksum == as_key(s.scenario_checksum)))
		return false;
	section = std::move(parts.save_section);
	return true;
}

// Single player: the nation that now holds the identity the save was made as becomes the player's,
// as a pick in the front end's list makes it, so that the loaded game starts at once. An identity
// outside the table (the header is outside input) or without a holder leaves the player as kept.
void play_the_saved_nation(sys::state& s, uint16_t saved_identity) {
	auto& c = s.container;
	if(saved_identity == 0 || saved_identity > c.national_identity_size())
		return;
	auto const n = c.identity_holder.nation[dcon::national_identity_id(saved_identity)];
	if(c.nation_is_valid(n) && n != s.local_player_nation) {
		play_nation_locally(s, n);
		sys::reoffer_local_player_items(s);
	}
}

} // namespace

bool replace_state_from_section(sys::state& s, uint8_t const* section, size_t size) {
	return with_scratch(s, [&](sys::state& scratch) {
		dcon::property_mask read;
		if(!sys::accept_save_section(s, scratch, section, size, read))
			return false;

		auto const kept = remember_players(s);
		sys::reset_state(s);
		sys::apply_accepted_save(s, scratch, read);
		s.local_player_nation = dcon::nation_id{};
		restore_controlled(s, kept);
		sys::fill_unsaved_data(s);
		restore_local_player(s, kept);
		network::state_replaced(s);
		return true;
	});
}

void reload_own_state(sys::state& s) {
	replacing_mark mark(s);
	auto const local = s.local_player_nation;
	s.local_player_nation = dcon::nation_id{};
	auto const sizes = sys::sizeof_save_section(s);
	std::vector<uint8_t> section(size_t(sizes.total));
	auto const end = sys::write_save_section(section.data(), s);
	s.local_player_nation = local;
	// A section the state cannot read back leaves the state as it was, on every machine alike.
	if(!replace_state_from_section(s, section.data(), size_t(end - section.data())))
		ui::set_pending_popup(s, "Network Error", "the state could not be rebuilt from itself");
	raise_refresh_flags(s);
}

void load_pending_save(sys::state& s, native_string const& name, bool is_scenario) {
	std::vector<uint8_t> section;
	bool loaded = false;
	if(is_scenario) {
		loaded = scenario_start_section(s, section) && replace_state_from_section(s, section.data(), section.size());
		if(loaded) {
			s.loaded_save_file.clear();
			s.game_seed = fresh_seed();
		}
	} else {
		sys::save_header header;
		loaded = save_file_section(s, name, section, header) && replace_state_from_section(s, section.data(), section.size());
		if(loaded) {
			s.loaded_save_file = name;
			if(s.network_mode == sys::network_mode_type::single_player)
				play_the_saved_nation(s, header.tag);
		} else {
			ui::set_pending_popup(s, "Save Error", "Save file " + std::string(name) + " could not be loaded.");
			s.save_list_changed.store(1);
			loaded = scenario_start_section(s, section) && replace_state_from_section(s, section.data(), section.size());
			if(loaded) {
				s.loaded_save_file.clear();
				s.game_seed = fresh_seed();
			}
		}
	}
	if(!loaded) {
		// Nothing was read, so the state is still the one before the request and the game goes on.
		ui::set_pending_popup(s, "Scenario Error", "Scenario file " + std::string(s.loaded_scenario_file) + " could not be loaded.");
	} else {
		std::atomic_ref<uint8_t>(s.network_data.is_new_game).store(0);
		if(s.network_mode == sys::network_mode_type::host) {
			auto const host = s.local_player_nation;
			if(prepare_save_for_transfer(s)) {
				auto r = command::make_record(command::command_type::notify_save_loaded, host);
				auto& nd = s.network_data;
				send_save_to_clients(s, r, nd.current_save_buffer.data(), nd.current_save_length, nd.current_save_checksum);
			}
		}
	}
	raise_refresh_flags(s);
}

void resync_clients(sys::state& s) {
	if(s.network_mode != sys::network_mode_type::host)
		return;
	replacing_mark mark(s);
	if(!prepare_save_for_transfer(s))
		return;
	auto& nd = s.network_data;
	// The host takes the state from the very bytes it sends, as every client will; a stream it
	// cannot read itself is not sent.
	std::vector<uint8_t> section;
	if(!decode_save_stream(nd.current_save_buffer.data(), nd.current_save_length, section, &s)
		|| !replace_state_from_section(s, section.data(), section.size())) {
		ui::set_pending_popup(s, "Network Error", "the host could not read back its own save stream");
		nd.current_save_buffer.clear();
		nd.current_save_length = 0;
		return;
	}
	raise_refresh_flags(s);
	auto r = command::make_record(command::command_type::notify_save_loaded, s.local_player_nation);
	send_save_to_clients(s, r, nd.current_save_buffer.data(), nd.current_save_length, nd.current_save_checksum);
	// The host's own flags clear as the clients' do when they run the record.
	nd.out_of_sync = 0;
	nd.reported_oos = 0;
	s.network_state_checksum = nd.current_save_checksum;
}

// ---- The pending load

bool request_pending_load(sys::state& s, native_string const& name, bool is_scenario) {
	for(;;) {
		auto seen = s.pending_load.load();
		if(seen == sys::load_request::requested)
			return false; // one load is queued already
		// Seen idle or replacing: the game thread does not read the path and flag now.
		s.pending_load_path = name;
		s.pending_load_is_scenario = is_scenario ? 1 : 0;
		if(s.pending_load.compare_exchange_strong(seen, sys::load_request::requested))
			return true;
		// The game thread moved the byte from replacing to idle meanwhile: try again from what it is now.
	}
}

bool run_pending_load(sys::state& s) {
	if(s.pending_load.load() != sys::load_request::requested)
		return false;
	native_string const name = s.pending_load_path;
	bool const is_scenario = s.pending_load_is_scenario != 0;
	s.pending_load.store(sys::load_request::replacing);
	load_pending_save(s, name, is_scenario);
	auto replacing = sys::load_request::replacing;
	(void)s.pending_load.compare_exchange_strong(replacing, sys::load_request::idle);
	return true;
}

} // namespace network
