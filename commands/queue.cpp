// Posting records and the single-player drain of the game thread's queue, the interface's ring and
// the ring's overflow.
#include "commands/commands.hpp"
#include "core/command_overflow.hpp"
#include "core/network/network_state.hpp"

#include "gamerules/nations/nations.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "core/interface/interface_members.hpp"

#include <atomic>
#include <thread>

namespace command {

namespace {

bool passes_scene_test(uint8_t type) {
	return (type >= uint8_t(command_type::notify_player_ban) && type <= uint8_t(command_type::notify_reload))
		|| type == uint8_t(command_type::chat_message);
}

bool scene_accepts_commands(sys::state const& s) {
	auto const id = std::atomic_ref<ui::scene_id const>(s.current_scene.id).load();
	return id == ui::scene_id::in_game || id == ui::scene_id::state_selection;
}

// The scene test shared by both posting paths: true when the record may go on.
bool admit(sys::state& s, command_record const& r) {
	if(passes_scene_test(r.type))
		return true;
	if(!scene_accepts_commands(s))
		return false;
	// The host's network code reads it on the game thread while the interface posts on the main one.
	std::atomic_ref<uint8_t>(s.network_data.is_new_game).store(0); // the game no longer holds its untouched start
	return true;
}

// The poster's side of the overflow: once one record waits there, every later one follows it, so
// the ring never holds a record newer than one of the overflow's.
void post_single_player(sys::state& s, command_record const& r) {
	auto& o = s.command_overflow;
	if(o.waiting.load(std::memory_order_acquire) == 0 && s.command_queue.push(r))
		return;
	std::lock_guard const hold(o.guard);
	o.records.push_back(r);
	o.waiting.store(uint32_t(o.records.size()), std::memory_order_release);
}

} // namespace

void add_to_command_queue(sys::state& s, command_record const& r) {
	if(!admit(s, r))
		return;
	switch(s.network_mode) {
	case sys::network_mode_type::single_player:
		post_single_player(s, r);
		return;
	case sys::network_mode_type::client:
	case sys::network_mode_type::host:
		// The game thread drains this ring, so the wait ends; once networking has finished nobody
		// will, and the record is dropped.
		while(!s.network_data.outgoing_commands.push(r)) {
			if(std::atomic_ref<uint8_t>(s.network_data.finished).load())
				return;
			std::this_thread::yield();
		}
		return;
	}
}

void post_from_game_thread(sys::state& s, command_record const& r, int16_t origin) {
	if(!admit(s, r))
		return;
	s.game_thread_commands.push_back(queued_command{ r, origin });
}

void update_after_commands(sys::state& s) {
	provinces::update_connected_regions(s);
	if(s.province_statistics_dirty) {
		s.province_statistics_dirty = 0;
		provinces::update_nation_province_statistics(s);
	}
	if(s.relation_counts_dirty) {
		s.relation_counts_dirty = 0;
		nations::update_relation_counts(s);
	}
	s.ui_refresh_requested.store(1);
}

bool interface_posts_waiting(sys::state const& s) {
	return s.command_queue.read_available() != 0 || s.command_overflow.waiting.load(std::memory_order_acquire) != 0;
}

size_t take_interface_posts(sys::state& s, parallel::function_ref<void(command_record const&)> take) {
	size_t count = 0;
	command_record r;
	while(s.command_queue.pop(r)) {
		take(r);
		++count;
	}
	auto& o = s.command_overflow;
	if(o.waiting.load(std::memory_order_acquire) == 0)
		return count;
	o.draining.clear();
	{
		std::lock_guard const hold(o.guard);
		// While the overflow holds records the poster leaves the ring alone, and what the ring took
		// before the first of them comes before them.
		while(s.command_queue.pop(r))
			o.draining.push_back(r);
		o.draining.insert(o.draining.end(), o.records.begin(), o.records.end());
		o.records.clear();
		o.waiting.store(0, std::memory_order_release);
	}
	// Outside the guard: a post meanwhile goes to the ring again, after these.
	for(auto const& d : o.draining)
		take(d);
	count += o.draining.size();
	o.draining.clear();
	return count;
}

size_t run_single_player_commands(sys::state& s) {
	size_t count = 0;
	// A command may post further game-thread records; they run in this batch, after the earlier ones.
	while(!s.game_thread_commands.empty()) {
		auto const q = s.game_thread_commands.front();
		s.game_thread_commands.pop_front();
		execute_command(s, q.record);
		++count;
	}
	count += take_interface_posts(s, [&](command_record const& r) { execute_command(s, r); });
	if(count != 0)
		update_after_commands(s);
	return count;
}

} // namespace command
