// The state checksum, the save stream, joining a game and the client's side of a stream.
#include "network/save_stream.hpp"
#include <atomic>
#include "core/network/network_state.hpp"
#include "core/map_state.hpp"

#include "scenario/refresh.hpp"
#include "network/network.hpp"
#include "network/notices.hpp"
#include "core/interface/popup_request.hpp"
#include "platform/message_box.hpp"
#include "platform/user_folders.hpp"
#include "serialization/bytecode_validation.hpp"
#include "serialization/checksum.hpp"
#include "serialization/compressed_section.hpp"
#include "serialization/container_stream.hpp"
#include "serialization/file_headers.hpp"
#include "serialization/game_files.hpp"
#include "serialization/record_validation.hpp"
#include "serialization/sections.hpp"
#include "platform/file_system.hpp"
#include "platform/parallel.hpp"
#include "core/threads.hpp"

#include <algorithm>
#include <optional>
#include <cstring>
#include <string>

namespace network {

namespace {

void append(std::vector<uint8_t>& out, void const* bytes, size_t n) {
	auto const* p = static_cast<uint8_t const*>(bytes);
	out.insert(out.end(), p, p + n);
}

// A record as it goes over the wire: its first wire_size bytes.
void append_record(std::vector<uint8_t>& out, command::command_record const& r) {
	append(out, &r, command::wire_size(r.type));
}

bool joined(client_data const& cl) {
	return cl.socket_fd >= 0 && cl.handshake == 0;
}

void network_error(sys::state& s, std::string const& text) {
	ui::set_pending_popup(s, "Network Error", text);
	s.game_speed.exchange(0);
}

// The stream and the record announcing it, queued for one slot.
void queue_stream(client_data& cl, command::command_record r, uint8_t const* bytes, uint32_t length) {
	std::memcpy(r.data.data() + 64, &length, sizeof(length));
	cl.save_stream_size = length;
	append(cl.send_buffer, &r, sizeof(r));
	cl.save_stream_offset = cl.total_sent_bytes + cl.send_buffer.size();
	append(cl.send_buffer, bytes, length);
}

command::command_record joins_record(dcon::nation_id n, name_block const& name) {
	return command::make_record(command::command_type::notify_player_joins, n, command::player_name_data{ name });
}

name_block handshake_name(client_data const& cl) {
	name_block b{};
	std::memcpy(b.data(), cl.hshake_buffer.data(), b.size());
	return b;
}

// Appends a record to every joined slot and to `extra` (the joining one), then runs it on the host.
void broadcast_and_run(sys::state& s, size_t extra, command::command_record const& r) {
	auto& nd = s.network_data;
	for(size_t i = 0; i < nd.clients.size(); ++i)
		if(i == extra || joined(nd.clients[i]))
			append_record(nd.clients[i].send_buffer, r);
	command::execute_command(s, r);
}

// The console switches that game rules read, as the toggles that turn them on at a joiner whose
// switches are all still off; then one instant-research toggle per listed nation.
void append_console_switches(sys::state& s, client_data& cl) {
	auto const& cc = s.console_cheats;
	auto const host = s.local_player_nation;
	using ct = command::command_type;
	std::pair<uint8_t, ct> const switches[] = {
		{ cc.instant_army, ct::cheat_toggle_instant_army },
		{ cc.instant_industry, ct::cheat_toggle_instant_industry },
		{ cc.always_allow_wargoals, ct::cheat_toggle_always_allow_wargoals },
		{ cc.always_allow_reforms, ct::cheat_toggle_always_allow_reforms },
		{ cc.always_accept_deals, ct::cheat_toggle_always_accept_deals },
		{ cc.instant_navy, ct::cheat_toggle_instant_navy },
		{ cc.always_allow_decisions, ct::cheat_toggle_always_allow_decisions },
		{ cc.always_display_decisions, ct::cheat_toggle_always_display_decisions },
	};
	for(auto const& [on, type] : switches)
		if(on)
			append_record(cl.send_buffer, command::make_record(type, host));
	for(auto n : cc.instant_research_nations)
		append_record(cl.send_buffer, command::make_record(ct::cheat_toggle_instant_research, n));
}

// The nations whose players the host knows (its own, its joined slots', held seats): every
// player-controlled nation, in id order.
template<typename F>
void for_each_player_nation(sys::state const& s, F&& f) {
	auto const& c = s.container;
	for(auto n : c.nation_range())
		if(c.nation_is_valid(n) && c.nation.is_player_controlled.get(n))
			f(n);
}

// Every player the host knows to the newcomer alone (which posts no line of them), and the
// newcomer's own join, with the name the host holds for it, to everyone.
void announce_players(sys::state& s, size_t slot) {
	auto& nd = s.network_data;
	auto& cl = nd.clients[slot];
	auto const newcomer = cl.playing_as;
	for_each_player_nation(s, [&](dcon::nation_id n) {
		if(n != newcomer)
			append_record(cl.send_buffer, joins_record(n, nd.player_names[n]));
	});
	if(newcomer)
		broadcast_and_run(s, slot, joins_record(newcomer, handshake_name(cl)));
}

// Whether the host's state passes the checks that every machine's load of its stream makes on the
// records and the bytecode: a state that fails them cannot be sent.
bool state_can_be_sent(sys::state const& s) {
	auto checked = bytecode::validate_stores(s);
	if(checked.valid)
		checked = records::validate_records(s);
	if(!checked.valid)
		window::emit_error_message("Network Error: the host's state would be refused on load (" + checked.report +
			"); the join is refused", false);
	return checked.valid;
}

// The last stream compressed on this thread and the digest of the section it holds.
struct last_stream {
	sys::checksum_key key;
	std::vector<uint8_t> stream;
};

// A refused join leaves nothing queued for the slot, not even what was broadcast meanwhile.
void refuse_join(std::vector<uint8_t>& early, client_data& cl) {
	early.clear();
	cl.send_buffer.clear();
	cl.save_stream_size = 0;
	cl.save_stream_offset = 0;
}

} // namespace

// ---- Checksum

checksum_bytes state_checksum(sys::state const& s) {
	dcon::property_mask mask;
	dcon::make_save_mask(mask);
	// One buffer per thread, kept between days: the checksum runs monthly and on every join. The
	// saved members outside the container come first, as in the save section.
	thread_local std::vector<uint8_t> buffer;
	sys::write_shared_save_members(s, buffer);
	size_t const members = buffer.size();
	buffer.resize(members + size_t(dcon::serialize_size(s.container, mask)));
	uint8_t* cursor = buffer.data() + members;
	dcon::serialize(s.container, cursor, mask);
	auto const key = sys::blake2b_512(buffer.data(), size_t(cursor - buffer.data()));
	checksum_bytes out;
	std::memcpy(out.data(), key.data, out.size());
	return out;
}

bool is_zero(checksum_bytes const& c) noexcept {
	return std::all_of(c.begin(), c.end(), [](uint8_t b) { return b == 0; });
}

// ---- The stream

bool prepare_save_for_transfer(sys::state& s) {
	auto& nd = s.network_data;
	auto const local = s.local_player_nation;
	s.local_player_nation = dcon::nation_id{}; // every machine keeps its own nation
	auto const sizes = sys::sizeof_save_section(s);
	thread_local std::vector<uint8_t> section;
	section.resize(size_t(sizes.total));
	auto const end = sys::write_save_section(section.data(), s);
	auto const size = uint64_t(end - section.data());
	nd.current_save_checksum = state_checksum(s);
	s.local_player_nation = local;

	nd.current_save_buffer.clear();
	nd.current_save_length = 0;
	if(size == 0 || size > max_save_stream_raw_size)
		return false;
	// A section that has not changed since the last stream (a second join while the game is
	// paused, a resync right after a join) is sent as it was compressed then.
	auto const key = sys::blake2b_512(section.data(), size_t(size));
	thread_local last_stream last;
	if(last.key == key && !last.stream.empty()) {
		nd.current_save_buffer = last.stream;
		nd.current_save_length = uint32_t(last.stream.size());
		return true;
	}
	// The compression is most of a join's time and works on the copy alone: the game thread lets go
	// of its exclusive hold meanwhile, so the window goes on drawing the unchanged state, and the
	// game's idle workers compress the section in pieces.
	std::vector<uint8_t> stream(size_t(sys::compressed_section_bound(size)));
	uint8_t const* stream_end = nullptr;
	uint32_t const threads = std::max<uint32_t>(parallel::worker_count(), 1);
	sys::outside_write_hold([&] {
		stream_end = sys::write_compressed_section_in_pieces(stream.data(), section.data(), size, 22, threads);
		// A zstd built without threads takes no workers: the whole section in one piece then.
		if(!stream_end)
			stream_end = sys::write_compressed_section(stream.data(), section.data(), size, 22);
	});
	if(!stream_end || uint64_t(stream_end - stream.data()) >= max_save_stream_length)
		return false;
	stream.resize(size_t(stream_end - stream.data()));
	last.key = key;
	last.stream = stream;
	nd.current_save_length = uint32_t(stream.size());
	nd.current_save_buffer = std::move(stream);
	return true;
}

void send_save_to_clients(sys::state& s, command::command_record& r, uint8_t const* bytes, uint32_t length,
	checksum_bytes const& checksum) {
	std::memcpy(r.data.data(), checksum.data(), checksum.size());
	std::memcpy(r.data.data() + 64, &length, sizeof(length));
	dcon::nation_id target;
	std::memcpy(&target, r.data.data() + 68, sizeof(target));
	// Slots still in their handshake get the state when it completes.
	for(auto& cl : s.network_data.clients)
		if(joined(cl) && (!target || cl.playing_as == target))
			queue_stream(cl, r, bytes, length);
}

bool decode_save_stream(uint8_t const* bytes, size_t length, std::vector<uint8_t>& section, sys::state const* walked) {
	if(length < 8 || length >= max_save_stream_length)
		return false;
	uint32_t c = 0;
	uint32_t r = 0;
	std::memcpy(&c, bytes, 4);
	std::memcpy(&r, bytes + 4, 4);
	if(size_t(c) != length - 8 || r == 0 || r > max_save_stream_raw_size)
		return false;
	// The file reader's checks and steps: exactly one frame of exactly the stated size, and the
	// section followed while it is decompressed.
	sys::byte_reader in(bytes, bytes + length);
	std::optional<sys::section_scan> scan;
	sys::section_check check;
	if(walked) {
		scan.emplace(sys::section_scan{ *walked, false });
		check = scan->check();
	}
	// Straight into the caller's buffer: one kept from an earlier stream is neither allocated nor
	// zero-filled again. A refused stream empties it.
	return sys::read_compressed_section(in, section, max_save_stream_raw_size, walked ? &check : nullptr);
}

// ---- Joining

bool send_state_to_joining_client(sys::state& s, size_t slot) {
	auto& nd = s.network_data;
	if(slot >= nd.clients.size())
		return false;
	auto& cl = nd.clients[slot];
	auto const host = s.local_player_nation;
	auto const newcomer = cl.playing_as;

	// What was broadcast while the handshake was pending.
	std::vector<uint8_t> early;
	early.swap(cl.send_buffer);

	auto const scene = std::atomic_ref<ui::scene_id>(s.current_scene.id).load();
	if(scene == ui::scene_id::nation_picking) {
		if(!std::atomic_ref<uint8_t>(nd.is_new_game).load()) {
			if(nd.current_save_length == 0) {
				// No stream since the game left its start (a started game went back to the lobby):
				// the host takes a fresh one itself and sends it to every joined slot and this one.
				if(!state_can_be_sent(s)) {
					refuse_join(early, cl);
					return false;
				}
				resync_clients(s);
				if(nd.current_save_length == 0) {
					refuse_join(early, cl);
					return false;
				}
				if(!joined(cl)) {
					auto r = command::make_record(command::command_type::notify_save_loaded, host);
					std::memcpy(r.data.data(), nd.current_save_checksum.data(), 64);
					queue_stream(cl, r, nd.current_save_buffer.data(), nd.current_save_length);
				}
			} else {
				command::save_loaded_data d{};
				d.checksum = nd.current_save_checksum;
				d.target = newcomer;
				auto r = command::make_record(command::command_type::notify_save_loaded, host, d);
				queue_stream(cl, r, nd.current_save_buffer.data(), nd.current_save_length);
			}
		}
		announce_players(s, slot);
		append_console_switches(s, cl);
		// The newcomer gets what was broadcast meanwhile after the state; in the lobby no game
		// command has run, so nothing is doubled.
		append(cl.send_buffer, early.data(), early.size());
	} else if(scene == ui::scene_id::in_game || scene == ui::scene_id::state_selection) {
		// A state that the host could not read back from its own stream is not sent, and nothing
		// of the join is announced.
		if(!state_can_be_sent(s)) {
			refuse_join(early, cl);
			return false;
		}
		// A seat held for the newcomer is player-controlled already; it stays so if the join fails.
		bool const seat_was_held = newcomer && s.container.nation.is_player_controlled.get(newcomer);
		announce_players(s, slot);
		broadcast_and_run(s, slot, command::make_record(command::command_type::notify_start_game, host));
		// Host and clients all reload the state the stream carries.
		resync_clients(s);
		if(nd.current_save_length == 0) {
			// The stream failed after all: every machine still holds the state it had, and the
			// newcomer, announced everywhere, leaves again; a new seat goes back to the computer, a
			// held one stays held.
			if(newcomer) {
				broadcast_and_run(s, nd.clients.size(),
					command::make_record(command::command_type::notify_player_leaves, newcomer, uint8_t(seat_was_held ? 0 : 1)));
			}
			refuse_join(early, cl);
			return false;
		}
		if(!joined(cl)) {
			auto r = command::make_record(command::command_type::notify_save_loaded, host);
			std::memcpy(r.data.data(), nd.current_save_checksum.data(), 64);
			queue_stream(cl, r, nd.current_save_buffer.data(), nd.current_save_length);
		}
		append_console_switches(s, cl);
		// What was broadcast while the handshake was pending is already part of the state the
		// stream carries: sending it too would run it twice at the newcomer.
	}
	return true;
}

// ---- The client side

namespace {

bool check_scenario(sys::state& s) {
	auto& nd = s.network_data;
	auto const& hs = nd.server_handshake;
	if(std::memcmp(hs.data(), s.scenario_checksum.data(), 64) != 0) {
		bool found = false;
		for(auto const& f : fs::list_files(fs::scenarios_folder(), ".bin")) {
			auto const file = f.open();
			if(!file)
				continue;
			auto const bytes = file->contents();
			auto const* data = reinterpret_cast<uint8_t const*>(bytes.data);
			auto const size = size_t(bytes.file_size);
			if(size <= 84)
				continue;
			uint32_t stated = 0;
			std::memcpy(&stated, data, 4);
			// The header as it is stated, at most 80 bytes, into zeroes: version first, checksum at 16.
			std::array<uint8_t, sizeof(sys::scenario_header)> h{};
			std::memcpy(h.data(), data + 4, std::min<size_t>({ stated, h.size(), size - 4 }));
			uint32_t version = 0;
			std::memcpy(&version, h.data(), sizeof(version));
			if(version != sys::scenario_file_version || std::memcmp(h.data() + 16, hs.data(), 64) != 0)
				continue;
			if(sys::read_scenario_file(s, f.name())) {
				sys::fill_unsaved_data(s);
				found = true;
				break;
			}
		}
		if(!found) {
			window::emit_error_message(
				"Could not find a scenario with a matching checksum!"
				"This is most likely a false positive, so just ask the host for their"
				"scenario file and it should work. Or you haven't clicked on 'Make scenario'!\n"
				"Host should give you the scenario from:\n"
				"'" + std::string(fs::scenarios_folder().relative_path) + "/<Most recent scenario>'"
				"And you place it on:\n"
				"'" + std::string(fs::scenarios_folder().relative_path) + "/'\n",
				true);
			return false;
		}
	}
	dcon::nation_id nation;
	std::memcpy(&nation, hs.data() + 132, sizeof(nation));
	if(nation && !s.container.nation_is_valid(nation)) {
		network_error(s, "the host assigned a nation that does not exist");
		return false;
	}
	std::memcpy(s.network_state_checksum.data(), hs.data() + 64, 64);
	std::memcpy(&s.game_seed, hs.data() + 128, sizeof(s.game_seed));
	s.local_player_nation = nation;
	if(nation)
		s.container.nation.is_player_controlled.set(nation, true);

	std::array<uint8_t, 112> mine{};
	std::memcpy(mine.data(), nd.player_name.data(), 48);
	std::memcpy(mine.data() + 48, nd.password.data(), 16);
	append(nd.send_buffer, mine.data(), mine.size());
	// The password has left for the host: no copy stays in memory.
	std::fill(mine.begin(), mine.end(), uint8_t(0));
	std::fill(nd.password.begin(), nd.password.end(), uint8_t(0));
	nd.handshake = 0;
	nd.receiving_header = 1;
	nd.hearing_roster = 1;
	s.map_view.selected_province = dcon::province_id{};
	s.map_labels_dirty.store(1);
	return true;
}

} // namespace

bool client_check_scenario(sys::state& s) {
	// It may read a scenario over the state and takes the host's seed and nation: frames must not
	// read meanwhile, and one may be waiting on the outgoing ring.
	write_hold_queueing_posts const hold(s);
	return check_scenario(s);
}

bool client_handle_message(sys::state& s) {
	auto& nd = s.network_data;
	command::command_record r;
	r.type = nd.recv_buffer[0];
	std::memcpy(&r.source, nd.recv_buffer.data() + 2, sizeof(r.source));
	// Only the type's wire size came from the host: the rest of the payload stays zero.
	auto const wire = std::min<uint32_t>(command::wire_size(r.type), uint32_t(sizeof(r)));
	if(wire > 4)
		std::memcpy(r.data.data(), nd.recv_buffer.data() + 4, wire - 4);
	command::execute_command(s, r);
	using ct = command::command_type;
	if(r.type != uint8_t(ct::notify_player_joins) && r.type != uint8_t(ct::notify_player_picks_nation)
		&& r.type != uint8_t(ct::notify_save_loaded))
		nd.hearing_roster = 0;
	if(r.type != uint8_t(ct::notify_save_loaded))
		return true;
	// The stream follows the record whether or not the record could run.
	uint32_t length = 0;
	std::memcpy(&length, r.data.data() + 64, sizeof(length));
	if(length >= max_save_stream_length) {
		network_error(s, "Network save stream too big: " + std::to_string(length));
		return false;
	}
	if(length < 8) {
		network_error(s, "Network save stream too short: " + std::to_string(length));
		return false;
	}
	std::atomic_ref<uint8_t>(nd.save_stream).store(1); // the interface reads it through an atomic view
	nd.save_data.assign(length, 0);
	return true;
}

bool client_load_received_save(sys::state& s) {
	auto& nd = s.network_data;
	// Kept for the next stream on this thread, as the file readers keep their sections: a join or
	// resync neither allocates nor zero-fills a section's room again.
	thread_local std::vector<uint8_t> section;
	// Decompressing and following the section only read the state, which no other thread writes:
	// frames go on drawing meanwhile. Replacing it waits for them.
	bool const decoded = decode_save_stream(nd.save_data.data(), nd.save_data.size(), section, &s);
	nd.save_data.clear();
	nd.save_data.shrink_to_fit();
	std::atomic_ref<uint8_t>(nd.save_stream).store(0);
	write_hold_queueing_posts const hold(s);
	if(!decoded || !replace_state_from_section(s, section.data(), section.size())) {
		// The state is not the host's: it must never run a day, be saved or be sent.
		network_error(s, "the host's save stream could not be read");
		std::atomic_ref<ui::scene_id>(s.current_scene.id).store(ui::scene_id::game_over);
		return false;
	}
	s.ui_refresh_requested.store(1);
	s.map_labels_dirty.store(1);
	s.province_labels_dirty.store(1);
	return true;
}

} // namespace network
