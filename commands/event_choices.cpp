// A player's choice among an event's options, and the local save.
#include "commands/event_choices.hpp"

#include "core/interface/popup_request.hpp"

#include "gamerules/events/events.hpp"
#include "commands/command_table.hpp"
#include "commands/save_notices.hpp"
#include "platform/assertion.hpp"
#include "platform/window_sdl.hpp"
#include "gamerules/effects/interpreter.hpp"
#include "serialization/game_files.hpp"

#include <vector>

namespace command {

namespace {

// A slot of type none is the empty slot, whatever integer the record holds.
constexpr int32_t slot_argument(int32_t slot, event::slot_type t) noexcept {
	return t == event::slot_type::none ? -1 : slot;
}

// The option's effect when it is an option at all (a name or an effect), else nothing chosen.
struct chosen_option {
	bool exists = false;
	dcon::effect_key effect;
};
chosen_option option_of(std::array<sys::event_option, sys::max_event_options> const& options, uint8_t option) noexcept {
	if(option >= sys::max_event_options)
		return {};
	auto const& o = options[option];
	return chosen_option{bool(o.name) || bool(o.effect), o.effect};
}

// Finds the last record matching `same`, from the end of the list towards its start.
template<typename R, typename Same>
size_t find_from_end(std::vector<R> const& list, Same&& same) noexcept {
	for(size_t i = list.size(); i-- > 0;)
		if(same(list[i]))
			return i;
	return list.size();
}

// The list's last record takes the place of the removed one.
template<typename R>
void remove_at(std::vector<R>& list, size_t i) {
	list[i] = list.back();
	list.pop_back();
}

} // namespace

// ---- Posting

void post::make_national_event_choice(sys::state& s, event::pending_national_event const& e, uint8_t option) {
	national_event_choice_data d;
	d.r_lo = e.r_lo;
	d.r_hi = e.r_hi;
	d.primary_slot = e.primary_slot;
	d.from_slot = e.from_slot;
	d.date = e.date;
	d.e = e.e;
	d.option = option;
	d.pt = e.pt;
	d.ft = e.ft;
	add_to_command_queue(s, make_record(command_type::make_national_event_choice, e.n, d));
}

void post::make_free_national_event_choice(sys::state& s, event::pending_free_national_event const& e, uint8_t option) {
	free_national_event_choice_data d;
	d.r_lo = e.r_lo;
	d.r_hi = e.r_hi;
	d.date = e.date;
	d.e = e.e;
	d.option = option;
	add_to_command_queue(s, make_record(command_type::make_free_national_event_choice, e.n, d));
}

void post::make_provincial_event_choice(sys::state& s, event::pending_provincial_event const& e, uint8_t option) {
	provincial_event_choice_data d;
	d.r_lo = e.r_lo;
	d.r_hi = e.r_hi;
	d.from_slot = e.from_slot;
	d.date = e.date;
	d.e = e.e;
	d.p = e.p;
	d.option = option;
	d.ft = e.ft;
	auto const owner = e.p ? s.container.province_ownership.nation[e.p] : dcon::nation_id{};
	add_to_command_queue(s, make_record(command_type::make_provincial_event_choice, owner, d));
}

void post::make_free_provincial_event_choice(sys::state& s, event::pending_free_provincial_event const& e, uint8_t option) {
	free_provincial_event_choice_data d;
	d.r_lo = e.r_lo;
	d.r_hi = e.r_hi;
	d.date = e.date;
	d.e = e.e;
	d.p = e.p;
	d.option = option;
	auto const owner = e.p ? s.container.province_ownership.nation[e.p] : dcon::nation_id{};
	add_to_command_queue(s, make_record(command_type::make_free_provincial_event_choice, owner, d));
}

// ---- Executing

void execute_make_national_event_choice(sys::state& s, dcon::nation_id source, national_event_choice_data const& c) {
	ENGINE_ASSERT(s.container.nation_is_valid(source), "a command acts for an existing nation");
	auto& list = s.pending_national_events;
	size_t const i = find_from_end(list, [&](event::pending_national_event const& r) {
		return r.r_lo == c.r_lo && r.r_hi == c.r_hi && r.primary_slot == c.primary_slot && r.from_slot == c.from_slot &&
			r.date == c.date && r.e == c.e && r.n == source && r.pt == c.pt && r.ft == c.ft;
	});
	if(i < list.size()) {
		auto const r = list[i];
		auto const chosen = option_of(s.container.national_event.options[r.e], c.option);
		if(chosen.exists) {
			remove_at(list, i);
			if(chosen.effect)
				effect::execute(s, chosen.effect, slot_argument(r.primary_slot, r.pt), r.n.index(),
					slot_argument(r.from_slot, r.ft), r.r_lo, r.r_hi);
		}
	}
	event::fire_delayed_events(s);
}

void execute_make_free_national_event_choice(sys::state& s, dcon::nation_id source, free_national_event_choice_data const& c) {
	ENGINE_ASSERT(s.container.nation_is_valid(source), "a command acts for an existing nation");
	auto& list = s.pending_free_national_events;
	size_t const i = find_from_end(list, [&](event::pending_free_national_event const& r) {
		return r.r_lo == c.r_lo && r.r_hi == c.r_hi && r.date == c.date && r.e == c.e && r.n == source;
	});
	if(i < list.size()) {
		auto const r = list[i];
		auto const chosen = option_of(s.container.free_national_event.options[r.e], c.option);
		if(chosen.exists) {
			remove_at(list, i);
			if(chosen.effect)
				effect::execute(s, chosen.effect, r.n.index(), r.n.index(), -1, r.r_lo, r.r_hi);
		}
	}
	event::fire_delayed_events(s);
}

void execute_make_provincial_event_choice(sys::state& s, dcon::nation_id source, provincial_event_choice_data const& c) {
	ENGINE_ASSERT(s.container.nation_is_valid(source), "a command acts for an existing nation");
	// The province's owner at execution answers; a command of its old owner is ignored.
	if(!c.p || s.container.province_ownership.nation[c.p] != source)
		return;
	auto& list = s.pending_provincial_events;
	size_t const i = find_from_end(list, [&](event::pending_provincial_event const& r) {
		return r.r_lo == c.r_lo && r.r_hi == c.r_hi && r.from_slot == c.from_slot && r.date == c.date && r.e == c.e &&
			r.p == c.p && r.ft == c.ft;
	});
	if(i < list.size()) {
		auto const r = list[i];
		auto const chosen = option_of(s.container.provincial_event.options[r.e], c.option);
		if(chosen.exists) {
			remove_at(list, i);
			if(chosen.effect)
				effect::execute(s, chosen.effect, r.p.index(), r.p.index(), slot_argument(r.from_slot, r.ft), r.r_lo, r.r_hi);
		}
	}
	event::fire_delayed_events(s);
}

void execute_make_free_provincial_event_choice(sys::state& s, dcon::nation_id source,
	free_provincial_event_choice_data const& c) {
	ENGINE_ASSERT(s.container.nation_is_valid(source), "a command acts for an existing nation");
	if(!c.p || s.container.province_ownership.nation[c.p] != source)
		return;
	auto& list = s.pending_free_provincial_events;
	size_t const i = find_from_end(list, [&](event::pending_free_provincial_event const& r) {
		return r.r_lo == c.r_lo && r.r_hi == c.r_hi && r.date == c.date && r.e == c.e && r.p == c.p;
	});
	if(i < list.size()) {
		auto const r = list[i];
		auto const chosen = option_of(s.container.free_provincial_event.options[r.e], c.option);
		if(chosen.exists) {
			remove_at(list, i);
			if(chosen.effect)
				effect::execute(s, chosen.effect, r.p.index(), r.p.index(), -1, r.r_lo, r.r_hi);
		}
	}
	event::fire_delayed_events(s);
}

// ---- Saving

void execute_save_game(sys::state& s, dcon::nation_id, save_game_data const& d) {
	bool const close_window = d.close_window != 0;
	// The file is named after this machine's player; an observer (no nation) writes a save without a tag.
	sys::save_outcome outcome;
	if(!sys::write_save_file(s, sys::save_kind::normal, std::string{}, outcome)) {
		// The game goes on (and a save-and-quit stays open): the player learns that nothing was saved.
		ui::set_pending_popup(s, "Save Error", "The game could not be saved.");
		return;
	}
	notification::tell_game_saved(s, outcome.file_name);
	// Save and quit: the program closes once the save is on disk (a save is made only by this machine).
	if(close_window)
		window::request_close();
}

void post::save_game(sys::state& s, dcon::nation_id source, bool close_window) {
	add_to_command_queue(s, make_record(command_type::save_game, source, save_game_data{uint8_t(close_window ? 1 : 0)}));
}

} // namespace command
