// The event windows, their pools, their option rows and the texts of the event they show.
#include "gui/windows/events/event_window.hpp"
#include "gui/windows/events/election_lists.hpp"

#include <algorithm>
#include <cmath>

#include "commands/event_choices.hpp"
#include "core/interface/interface_records.hpp"
#include "core/settings/user_settings.hpp"
#include "core/state.hpp"
#include "descriptions/conditions/value_modifiers.hpp"
#include "descriptions/descriptions.hpp"
#include "graphics/sound.hpp"
#include "mapview/map_view.hpp"
#include "gui/elements/flags.hpp"
#include "gui/elements/script_buttons.hpp"
#include "gui/elements/sounds.hpp"
#include "gui/frame/game_updates.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/interface_state.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/values/nation_values.hpp"
#include "gui/windows/politics/issue_support.hpp"
#include "gui/windows/politics/politics_messages.hpp"
#include "queries/demographics.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"
#include "text/shaping.hpp"

namespace ui {

namespace {

using event::event_texts;
using event::pending_kind;
using event::texts_of;

// A kind outside 0 to 3 selects none of the event's members. Substitutions, choices, the icons'
// tooltips and the expiry test ask this first, so an event of no known kind is neither answered
// nor timed.
bool valid_kind(event::pending_event const& e) noexcept {
	return uint8_t(e.kind) <= 3;
}

// Null when the event has no option array or the index reaches max_event_options. A slot inside
// the array is returned even when it is unused, so a non-null result does not promise a name or an
// effect.
sys::event_option const* option_of(sys::state const& s, event::pending_event const& e, uint32_t option) noexcept {
	auto const t = texts_of(s, e);
	return t.options && option < sys::max_event_options ? &t.options[option] : nullptr;
}

// An unknown kind gives a default date, which is why the window's expiry test checks the kind
// before it adds its 30 days.
sys::date date_of(event::pending_event const& e) noexcept {
	switch(e.kind) {
	case pending_kind::national: return e.national.date;
	case pending_kind::free_national: return e.free_national.date;
	case pending_kind::provincial: return e.provincial.date;
	case pending_kind::free_provincial: return e.free_provincial.date;
	}
	return sys::date{};
}

// Null for the two national kinds, which the callers take as "no province": there is then no
// owner, no link text and no map jump.
dcon::province_id province_of(event::pending_event const& e) noexcept {
	if(e.kind == pending_kind::provincial)
		return e.provincial.p;
	if(e.kind == pending_kind::free_provincial)
		return e.free_provincial.p;
	return {};
}

// The index is checked before the ownership column is read, so a null province or one beyond the
// table yields no nation.
dcon::nation_id owner_of(sys::state const& s, dcon::province_id p) noexcept {
	if(!p || uint32_t(p.index()) >= s.container.province_size())
		return {};
	return s.container.province_ownership.nation[p];
}

// The nation the event is about: its own for national events, the province's owner now for
// provincial ones.
dcon::nation_id nation_of(sys::state const& s, event::pending_event const& e) noexcept {
	switch(e.kind) {
	case pending_kind::national: return e.national.n;
	case pending_kind::free_national: return e.free_national.n;
	// Ownership is looked up at each call. If the province passes from nation 3 to nation 5 while
	// the window is open, this gives 5, and answer_event then drops a choice made by the player of
	// 3.
	case pending_kind::provincial:
	case pending_kind::free_provincial: return owner_of(s, province_of(e));
	}
	return {};
}

// The slots the descriptions get: those execution will use (a slot of type none is none).
struct scope_triple {
	// A slot of -1 means that the scope is absent. Zero cannot serve for that, because it is the
	// index of the first nation or province.
	int32_t primary = -1;
	int32_t this_slot = -1;
	int32_t from = -1;
	// Copied unchanged from the event and handed on to effect_description along with the slots.
	uint32_t r_lo = 0;
	uint32_t r_hi = 0;
};
// Slot 7 of type none becomes -1, while slot 7 of any other type stays 7.
constexpr int32_t slot_argument(int32_t slot, event::slot_type t) noexcept {
	return t == event::slot_type::none ? -1 : slot;
}
// "This" is the nation for national events and the province for provincial ones. Only the two
// fixed kinds can have a from slot, and only a national event's primary can differ from its
// "this": for nation 5 with a primary of type none the slots are -1 and 5. A free event in
// province 12 gives 12, 12 and -1.
scope_triple scope_of(event::pending_event const& e) noexcept {
	switch(e.kind) {
	case pending_kind::national:
		return {slot_argument(e.national.primary_slot, e.national.pt), e.national.n.index(),
			slot_argument(e.national.from_slot, e.national.ft), e.national.r_lo, e.national.r_hi};
	case pending_kind::free_national:
		return {e.free_national.n.index(), e.free_national.n.index(), -1, e.free_national.r_lo, e.free_national.r_hi};
	case pending_kind::provincial:
		return {e.provincial.p.index(), e.provincial.p.index(), slot_argument(e.provincial.from_slot, e.provincial.ft),
			e.provincial.r_lo, e.provincial.r_hi};
	case pending_kind::free_provincial:
		return {e.free_provincial.p.index(), e.free_provincial.p.index(), -1, e.free_provincial.r_lo,
			e.free_provincial.r_hi};
	}
	return {};
}

// The question climbs from the given element until event_window::on_message answers it with its
// event. Children keep no copy of their own, so a window taken from the pool serves a new event
// without touching them.
event::pending_event target_of(sys::state& s, element* e) {
	return query_up<event::pending_event>(s, e);
}
// The buttons start this question at their parent, the option row, since the number of the option
// belongs to the row and not to the window.
uint32_t option_index_of(sys::state& s, element* e) {
	return query_up<event_option_index>(s, e).value;
}

// The map stays empty for an unknown kind, so text is still resolved, just without the event's
// variables.
text::substitution_map substitutions_of(sys::state& s, event::pending_event const& e) {
	text::substitution_map map;
	if(valid_kind(e))
		event::fill_event_substitutions(s, map, e);
	return map;
}

// Returns a writable reference into the column of the event's kind. When found is false the
// reference is to a static byte shared by all failed lookups, so callers must test found before
// writing. The columns are indexed here without a range check of their own; the test for an option
// array comes first.
uint8_t& auto_choice_of(sys::state& s, event::pending_event const& e, bool& found) noexcept {
	static uint8_t none = 0;
	auto& c = s.container;
	found = false;
	auto const t = texts_of(s, e);
	if(!t.options)
		return none;
	found = true;
	switch(e.kind) {
	case pending_kind::national: return c.national_event.auto_choice[e.national.e];
	case pending_kind::free_national: return c.free_national_event.auto_choice[e.free_national.e];
	case pending_kind::provincial: return c.provincial_event.auto_choice[e.provincial.e];
	case pending_kind::free_provincial: return c.free_provincial_event.auto_choice[e.free_provincial.e];
	}
	found = false;
	return none;
}

} // namespace

// The order of the tests decides: a major event gets the major window even if an election also
// starts it. Next, the first election entry with this event makes it an election window if the
// entry has an issue group, otherwise a plain national one. Provincial events have no major form
// here.
event_window_kind window_kind_of(sys::state const& state, event::pending_event const& e) noexcept {
	auto const& c = state.container;
	switch(e.kind) {
	case pending_kind::national: {
		auto const id = e.national.e;
		if(id && uint32_t(id.index()) < c.national_event_size() && c.national_event.is_major.get(id))
			return event_window_kind::major;
		for(auto const& entry : state.national_definitions.on_election_tick) {
			if(entry.id == id)
				return entry.issue_group ? event_window_kind::election : event_window_kind::national;
		}
		return event_window_kind::national;
	}
	case pending_kind::free_national: {
		auto const id = e.free_national.e;
		bool const major = id && uint32_t(id.index()) < c.free_national_event_size() && c.free_national_event.is_major.get(id);
		return major ? event_window_kind::major : event_window_kind::national;
	}
	case pending_kind::provincial:
	case pending_kind::free_provincial: return event_window_kind::provincial;
	}
	return event_window_kind::national;
}

// A choice goes out as a command only if the event's nation is the local player's at this moment.
// Otherwise nothing is sent, and the caller still closes the window.
void answer_event(sys::state& state, event::pending_event const& e, uint8_t option) {
	auto const local = state.local_player_nation;
	if(!local || nation_of(state, e) != local)
		return;
	switch(e.kind) {
	case pending_kind::national: command::post::make_national_event_choice(state, e.national, option); break;
	case pending_kind::free_national: command::post::make_free_national_event_choice(state, e.free_national, option); break;
	case pending_kind::provincial: command::post::make_provincial_event_choice(state, e.provincial, option); break;
	case pending_kind::free_provincial:
		command::post::make_free_provincial_event_choice(state, e.free_provincial, option);
		break;
	}
}

// ---- Option buttons

void event_option_button::on_update(sys::state& state) {
	// The label is cleared when the row's option no longer exists, so that a reused row does not
	// keep the wording of an earlier event.
	auto const target = target_of(state, parent);
	auto const* option = option_of(state, target, option_index_of(state, parent));
	if(!option) {
		set_button_text(state, "");
		return;
	}
	auto const map = substitutions_of(state, target);
	set_button_text(state, text::resolve_string(state, option->name, map));
}
tooltip_behavior event_option_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void event_option_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const target = target_of(state, parent);
	auto const index = option_index_of(state, parent);
	auto const* option = option_of(state, target, index);
	if(!option)
		return;
	// An event left unanswered takes its first option by itself 30 days after it fired.
	if(index == 0)
		text::add_line_with_variable(state, contents, "event_taken_auto", text::variable::date,
			text::substitution{date_of(target) + 30});
	// The effect is described with the slots and the r values of this very event, so two events of
	// the same definition can read differently.
	auto const scope = scope_of(target);
	effect_description(state, contents, option->effect, scope.primary, scope.this_slot, scope.from, scope.r_lo,
		scope.r_hi);
}
// The event and the index are read before anything else, because the close at the end takes the
// window off the root. That close is sent even when the choice was not valid, so a click on the
// button dismisses the window either way.
void event_option_button::button_action(sys::state& state) {
	auto const target = target_of(state, parent);
	auto const index = option_index_of(state, parent);
	if(valid_kind(target) && index < sys::max_event_options) {
		// The narrowing to a byte follows the test against max_event_options; an index that fails
		// the test is never sent.
		answer_event(state, target, uint8_t(index));
		if(auto* set = sound::get_sound_set(state))
			sound::play_effect_sound(state, set->event_sound, sound::interface_volume(state));
	}
	(void)send_up(parent, state, event_window_close{0});
}
ui::click_sound event_option_button::click_sound(sys::state&, int32_t, int32_t) {
	return ui::click_sound::none; // the event's own sound plays on the choice
}

tooltip_behavior event_auto_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::built_on_arrival;
}
void event_auto_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	text::add_key_name_line(state, contents, "event_auto", 0);
}
// Does two things at once: it records the option for later events of this definition and answers
// the present one with it. Unlike the option button it does not play the event sound itself.
void event_auto_button::button_action(sys::state& state) {
	auto const target = target_of(state, parent);
	auto const index = option_index_of(state, parent);
	if(valid_kind(target) && index < sys::max_event_options) {
		bool found = false;
		auto& choice = auto_choice_of(state, target, found);
		// A derived column outside the save and the checksum, written under the frame's shared hold.
		if(found)
			choice = uint8_t(index + 1);
		// The present event gets the plain index, while the stored choice is one higher: option 0
		// is stored as 1 and option 2 as 3, so a stored 0 stands for no option.
		answer_event(state, target, uint8_t(index));
	}
	(void)send_up(parent, state, event_window_close{0});
}

// ---- Option rows and list

namespace {

// Maps the child names of the row definitions to the classes made for them. All three row
// definitions that on_create chooses from go through this one table.
constexpr child_row<event_option_row> option_row_children[] = {
	{"opt_button", &child_of<event_option_row, event_option_button>},
	{"auto_button", &child_of<event_option_row, event_auto_button>},
};
static_assert(child_names_unique(option_row_children));

} // namespace

owned_element event_option_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<event_option_row>(option_row_children, *this, state, name, id);
}

// The name is handed in when the list is made, so one list class can serve the provincial,
// election and national button rows.
std::string_view event_option_list::row_definition_name() {
	return row_name;
}
// Rows end at the first option with neither name nor effect. With options 0 and 1 filled, 2 empty
// and 3 filled, two rows appear and option 3 is not reached. An option that has only an effect
// still gets its row. The items are bare indices; the buttons look the option up again through the
// window.
void event_option_list::on_update(sys::state& state) {
	auto const target = target_of(state, parent);
	auto const t = texts_of(state, target);
	items.clear();
	for(uint32_t i = 0; t.options && i < sys::max_event_options; ++i) {
		if(!t.options[i].name && !t.options[i].effect)
			break;
		items.push_back(event_option_index{i});
	}
	update_rows(state);
}

// ---- Texts

void event_title_text::on_create(sys::state& state) {
	// The base class sets the element up first; then the height is worked out once here and again
	// whenever the text is reset, since it depends on the font.
	multiline_text::on_create(state);
	black_text = true;
	on_reset_text(state);
}
void event_title_text::on_reset_text(sys::state& state) {
	// Makes the box two lines high. A line height of 17.2 counts as 18, so with a leading of 2 the
	// box is 2 * (18 + 2) = 40 high. A height that is not positive, is not a number or reaches
	// 30000 counts as 0, and the outer max keeps a negative leading from giving a negative size.
	float const height = text::line_height(state, definition_font(base_data));
	int32_t const whole = height > 0.0f && height < 30000.0f ? int32_t(std::ceil(height)) : 0;
	base_data.size_y = int16_t(std::max(0, 2 * (whole + leading)));
}
void event_title_text::on_update(sys::state& state) {
	auto const target = target_of(state, parent);
	// The same element shows one event after another, so the chunks and the line count of the last
	// title go before the new one is laid out.
	text_layout.chunks.clear();
	text_layout.number_of_lines = 0;
	auto p = box_layout_parameters(state, base_data, true);
	p.leading = leading;
	p.alignment = text::alignment::centre;
	p.suppress_links = 1;
	text::stacked_layout writer(state, text_layout, p);
	auto const map = substitutions_of(state, target);
	auto box = text::open_layout_box(writer, 0);
	if(auto const name = texts_of(state, target).name)
		text::add_parsed_text_to_box(state, writer, box, state.key_to_localised_text_view(name), map);
	writer.close_box(box);
}

void event_description_box::on_create(sys::state& state) {
	// The size is changed before make_parts runs, so the parts are built for the final box and not
	// for the definition's.
	base_data.size_x = int16_t(base_data.size_x - 11);
	base_data.size_y = 200;
	make_parts(state);
}
// Lays out the description and then the immediate effect in one text, so both scroll together.
// Either may be missing. Without a text area there is nothing to fill.
void event_description_box::on_update(sys::state& state) {
	if(!text_area)
		return;
	auto const target = target_of(state, parent);
	auto& area = *text_area;
	area.text_layout.chunks.clear();
	area.text_layout.number_of_lines = 0;
	auto p = box_layout_parameters(state, area.base_data, true);
	p.suppress_links = 1;
	text::stacked_layout writer(state, area.text_layout, p);
	auto const t = texts_of(state, target);
	auto const map = substitutions_of(state, target);
	auto box = text::open_layout_box(writer, 0);
	if(t.description)
		text::add_parsed_text_to_box(state, writer, box, state.key_to_localised_text_view(t.description), map);
	writer.close_box(box);
	if(t.immediate) {
		auto const scope = scope_of(target);
		effect_description(state, writer, t.immediate, scope.primary, scope.this_slot, scope.from, scope.r_lo,
			scope.r_hi);
		// The describer writes for light tooltips: its white runs take the box's dark text.
		for(auto& chunk : area.text_layout.chunks) {
			// The loop covers the whole layout, so white runs of the description turn black too
			// when there is an immediate effect. Runs of other colours keep theirs.
			if(chunk.colour == text::text_colour::white)
				chunk.colour = text::text_colour::black;
		}
	}
	// Comes last because the number of lines is known only after both parts have been laid out.
	update_scrollbar(state);
}

// Only national events bring a picture; the provincial window hides the element in on_create. The
// sprite is written only when the definition is of the image kind, since data.image is meaningful
// for that kind alone.
void event_picture::on_update(sys::state& state) {
	auto const target = target_of(state, parent);
	if(target.kind != pending_kind::national && target.kind != pending_kind::free_national)
		return;
	auto const image_id = texts_of(state, target).image;
	if(image_id && get_kind(base_data) == element_kind::image)
		base_data.data.image.sprite = uint16_t(image_id.value);
}

void event_date_text::on_update(sys::state& state) {
	set_text(state, text::date_to_string(state, date_of(target_of(state, parent))));
}
// For a provincial event this is the province's owner at the time of the update. The text is empty
// when there is none.
void event_nation_name_text::on_update(sys::state& state) {
	auto const n = nation_of(state, target_of(state, parent));
	set_text(state, n ? text::key_to_plain_string(state, text::get_name(state, n)) : std::string());
}
void event_population_text::on_update(sys::state& state) {
	auto const n = nation_of(state, target_of(state, parent));
	auto const& d = state.container.nation.demographics;
	// The demographics columns may have no keys yet, so that is tested along with the nation
	// before the total is read.
	if(!n || uint32_t(n.index()) >= state.container.nation_size() || d.key_count() == 0) {
		set_text(state, "");
		return;
	}
	float const total = d.get(n, demographics::key(demographics::total));
	// The total is a float, and the cast to int64_t is undefined outside that type's range, whose
	// top is about 9.22e18. A total that is negative, not a number or 9.0e18 and more is therefore
	// shown as 0.
	set_text(state, text::format_large_number(total > 0.0f && total < 9.0e18f ? int64_t(total) : int64_t(0)));
}
// The window answers with the issue of the election that started its event. Other events give a
// null issue and so an empty text.
void election_issue_name_text::on_update(sys::state& state) {
	auto const issue = query_up<dcon::issue_id>(state, parent);
	set_text(state, issue && uint32_t(issue.index()) < state.container.issue_size()
		? text::key_to_plain_string(state, state.container.issue.name[issue])
		: std::string());
}
void event_province_link::on_update(sys::state& state) {
	auto const target = target_of(state, parent);
	auto const p = province_of(target);
	if(p && uint32_t(p.index()) < state.container.province_size())
		set_text(state, text::key_to_plain_string(state, state.container.province.name[p]));
}

// The link takes clicks and hovering but lets the wheel probe pass, so it does not swallow
// scrolling.
message_result event_province_link::test_mouse(sys::state&, int32_t, int32_t, mouse_probe probe) {
	return probe == mouse_probe::scroll ? message_result::unseen : message_result::consumed;
}
tooltip_behavior event_province_link::tooltip_kind(sys::state&) {
	return tooltip_behavior::no_tooltip;
}
// Sea provinces take the indices from first_sea_province up: if that is 2000, province 1999 can be
// shown and 2000 cannot. With no first sea province set, each valid province counts as land. The
// click is consumed in either case.
message_result event_province_link::on_lbutton_down(sys::state& state, int32_t, int32_t, sys::key_modifiers) {
	auto const p = province_of(target_of(state, parent));
	auto const sea = state.province_definitions.first_sea_province;
	bool const land = p && uint32_t(p.index()) < state.container.province_size() && (!sea || p.index() < sea.index());
	if(land) {
		play_default_click(state);
		auto& view = state.map_view;
		// The comparison has to come before the assignment below, or the change would go
		// unnoticed.
		if(view.selected_province != p)
			view.selection_changed = true;
		view.selected_province = p;
		set_selected_province(state, p); // shows the province window, drops the unit selections
		// Zooms in to at least 8: a view at 3 goes to 8, one at 12 stays at 12.
		view.zoom = std::max(view.zoom, 8.0f);
		map::center_map_on_province(state, p);
	}
	return message_result::consumed;
}

// ---- Requirement and odds icons

namespace {

void heading(sys::state& state, text::multi_column_layout& contents, std::string_view key) {
	auto box = text::open_layout_box(contents, 0);
	text::add_key_name_text_to_box(state, contents, box, key);
	contents.close_box(box);
}

// Writes the event's kind and its stored id value on one line. Free national events add their
// legacy id, which reads 0 when the id lies outside the table.
void id_line(sys::state& state, text::multi_column_layout& contents, event::pending_event const& e) {
	auto box = text::open_layout_box(contents, 0);
	auto add = [&](std::string_view t) {
		text::add_unparsed_text_to_box(state, contents, box, t, text::text_colour::white, text::substitution{});
	};
	auto space = [&]() { (void)text::add_space_to_box(state, contents, box); };
	switch(e.kind) {
	case pending_kind::provincial:
		add("Province Event ID:");
		space();
		add(std::to_string(e.provincial.e.value));
		break;
	case pending_kind::national:
		add("Nation Event ID:");
		space();
		add(std::to_string(e.national.e.value));
		break;
	case pending_kind::free_provincial:
		add("Free Province Event ID:");
		space();
		add(std::to_string(e.free_provincial.e.value));
		break;
	case pending_kind::free_national: {
		add("Free Nation Event ID:");
		space();
		add(std::to_string(e.free_national.e.value));
		space();
		add("Legacy:");
		space();
		auto const id = e.free_national.e;
		bool const known = id && uint32_t(id.index()) < state.container.free_national_event_size();
		add(std::to_string(known ? uint32_t(state.container.free_national_event.legacy_id[id]) : 0u));
		break;
	}
	}
	contents.close_box(box);
}

// The free event's condition and mean time, with its nation's or province's slot; none for fixed events.
struct free_event_scripts {
	// Stays true for a free event whose id is outside the table; its trigger and mean time are
	// then null.
	bool free = false;
	dcon::trigger_key trigger;
	dcon::value_modifier_key mtth;
	int32_t slot = -1;
};
// The slot is a nation index or a province index, depending on the kind. Both tooltips pass it as
// primary and as "this", in line with what scope_of gives for free events.
free_event_scripts free_scripts_of(sys::state const& state, event::pending_event const& e) noexcept {
	auto const& c = state.container;
	free_event_scripts r;
	if(e.kind == pending_kind::free_national) {
		r.free = true;
		r.slot = e.free_national.n.index();
		if(auto const id = e.free_national.e; id && uint32_t(id.index()) < c.free_national_event_size()) {
			r.trigger = c.free_national_event.trigger[id];
			r.mtth = c.free_national_event.mtth[id];
		}
	} else if(e.kind == pending_kind::free_provincial) {
		r.free = true;
		r.slot = e.free_provincial.p.index();
		if(auto const id = e.free_provincial.e; id && uint32_t(id.index()) < c.free_provincial_event_size()) {
			r.trigger = c.free_provincial_event.trigger[id];
			r.mtth = c.free_provincial_event.mtth[id];
		}
	}
	return r;
}

} // namespace

message_result event_requirements_icon::test_mouse(sys::state& state, int32_t, int32_t, mouse_probe probe) {
	return tooltip_probe_only(state, *this, probe);
}
tooltip_behavior event_requirements_icon::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void event_requirements_icon::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const target = target_of(state, parent);
	if(!valid_kind(target))
		return;
	heading(state, contents, "event_show_requirements");
	if(state.console_cheats.show_ids_in_tooltips)
		id_line(state, contents, target);
	// A fixed event has no condition of its own to show, so it gets a single line instead. A free
	// event without a trigger leaves just the heading.
	auto const scripts = free_scripts_of(state, target);
	if(!scripts.free) {
		heading(state, contents, "event_only_other_requirements");
		return;
	}
	if(scripts.trigger) {
		trigger_description(state, contents, scripts.trigger, scripts.slot, scripts.slot, -1);
	}
}

message_result event_odds_icon::test_mouse(sys::state& state, int32_t, int32_t, mouse_probe probe) {
	return tooltip_probe_only(state, *this, probe);
}
tooltip_behavior event_odds_icon::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
// Takes the same path as the requirements tooltip, but describes the mean time, whose modifiers
// multiply.
void event_odds_icon::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const target = target_of(state, parent);
	if(!valid_kind(target))
		return;
	heading(state, contents, "event_show_odds");
	auto const scripts = free_scripts_of(state, target);
	if(!scripts.free) {
		heading(state, contents, "event_only_other_requirements");
		return;
	}
	// An event without a mean time is always possible. Free events have no from slot: -1, as the
	// requirements tooltip, never the first nation.
	if(!scripts.mtth) {
		text::add_key_name_line(state, contents, "always", 0);
		return;
	}
	multiplicative_value_modifier_description(state, contents, scripts.mtth, scripts.slot, scripts.slot, -1);
}

// ---- The windows

std::string_view national_event_window::option_start_name() const noexcept {
	// Each window class supplies two answers: this name, from which on_create finds the place of
	// the option list, and its kind.
	return "event_country_option_start";
}
event_window_kind national_event_window::window_kind() const noexcept {
	// The kind must agree with the class that make_event_window builds for it. On closing it picks
	// the pool and the open count, so a wrong kind would let a window come back later under
	// another kind's definition.
	return event_window_kind::national;
}
std::string_view election_event_window::option_start_name() const noexcept {
	return "eew_event_option_start";
}
event_window_kind election_event_window::window_kind() const noexcept {
	return event_window_kind::election;
}
std::string_view major_event_window::option_start_name() const noexcept {
	return "event_major_option_start";
}
event_window_kind major_event_window::window_kind() const noexcept {
	return event_window_kind::major;
}
std::string_view provincial_event_window::option_start_name() const noexcept {
	return "event_province_option_start";
}
event_window_kind provincial_event_window::window_kind() const noexcept {
	return event_window_kind::provincial;
}

// Used both to build a window and to put a reused one back in place, so the two cannot name
// different definitions. An unknown kind gives an empty name.
std::string_view event_window_definition_name(event_window_kind kind) noexcept {
	switch(kind) {
	case event_window_kind::national: return "event_country_window";
	case event_window_kind::election: return "event_election_window";
	case event_window_kind::major: return "event_major_window";
	case event_window_kind::provincial: return "event_province_window";
	}
	return {};
}

namespace {

// The election's sort buttons.
template<issue_order Value>
constexpr auto sort_button = &child_with<event_window, politics_value_button, member_is<&politics_value_button::value, Value>>;

using window_row = child_row<event_window>;
// One table for all four window kinds: a definition makes only the children it contains, so
// entries such as the province link or the sort buttons go unused in windows that lack them.
constexpr window_row window_children[] = {
	{"background", &child_of<event_window, draggable_target>},
	{"title", &child_of<event_window, event_title_text>},
	{"description", &child_of<event_window, event_description_box>},
	// Kept so that on_create can bring it to the front (or hide it).
	{"event_images", &kept_child<event_window, event_picture, &event_window::picture>},
	{"event_separator_image", &child_of<event_window, image>},
	{"date", &child_of<event_window, event_date_text>},
	{"state_name", &child_of<event_window, event_nation_name_text>},
	{"subtitle", &child_of<event_window, election_issue_name_text>},
	{"population_amount", &child_of<event_window, event_population_text>},
	{"province", &child_of<event_window, event_province_link>},
	{"country_flag1", &child_of<event_window, nation_flag_button>},
	{"country_flag2", &child_of<event_window, nation_flag_button>},
	{"perc_of_parlament", &child_of<event_window, nation_ruling_ideology_text>},
	{"sort_by_issue_name", sort_button<issue_order::by_name>},
	{"sort_by_people", sort_button<issue_order::by_people>},
	{"sort_by_voters", sort_button<issue_order::by_voters>},
};
// Children are found by name, so a repeated name could never reach its second entry; here it stops
// the build.
static_assert(child_names_unique(window_children));

} // namespace

owned_element event_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	// The names of the window's own rows and of the election's children never overlap.
	if(auto made = make_child_from<event_window>(window_children, *this, state, name, id))
		return made;
	auto made = make_election_child(state, name, id);
	// Remembers the list without owning it; ownership goes to the caller with the return value.
	// The sort messages in on_message need this pointer.
	if(name == "issues_listbox")
		issues = made.get();
	return made;
}

// The base class makes the children of the definition first; the picture, the separator and the
// option start can be looked up only after that. The icons and the option list come from
// definitions of their own and are added by hand.
void event_window::on_create(sys::state& state) {
	window::on_create(state);
	bool const provincial = window_kind() == event_window_kind::provincial;
	if(picture) {
		// Done before the icons and the list are added, each of which goes to the front in turn.
		// They therefore lie above the picture, and the list, added last, above the icons.
		move_child_to_front(picture);
		if(provincial)
			picture->set_visible(state, false);
	}
	// Any of the three elements may come back null, so each is tested before it is placed and
	// added; the window then opens without it.
	auto requirements = make_element<event_requirements_icon>(state, definition_or_report(state, "bramo_event_requirements"));
	auto odds = make_element<event_odds_icon>(state, definition_or_report(state, "bramo_event_odds"));
	std::string_view const list_name = provincial ? "bramo_povince_event_opts_list"
		: window_kind() == event_window_kind::election ? "bramo_election_event_opts_list"
		: "bramo_nation_event_opts_list";
	std::string_view const row_name = provincial ? "bramo_prov_event_button"
		: window_kind() == event_window_kind::election ? "bramo_election_event_button"
		: "bramo_nation_event_button";
	auto list = make_element<event_option_list>(state, definition_or_report(state, list_name), row_name);
	// The option start is a piece of the window's own definition (its made child has its position)
	// or, as in a game's own files, a position of its own beside the windows.
	auto* start_child = find_child_by_name(state, option_start_name());
	element_definition const* start = start_child ? &start_child->base_data
		: definition_of(state, find_definition_by_name(state, option_start_name()));
	// The separator is placed by the province option start in every window that has one, whatever
	// its kind: with that start at y 480 it goes to 480 - 150 = 330.
	if(auto* separator = find_child_by_name(state, "event_separator_image")) {
		auto* province_start = find_child_by_name(state, "event_province_option_start");
		auto const* top = province_start ? &province_start->base_data
			: definition_of(state, find_definition_by_name(state, "event_province_option_start"));
		if(top)
			separator->base_data.position_y = int16_t(top->position_y - 150);
	}
	// With a definition x of 10 and a width of 30, the icon goes to 10 + 140 + 30 = 180 in the
	// provincial window and to 10 + 30 = 40 in the others.
	if(requirements) {
		auto& d = requirements->base_data;
		d.position_y = provincial ? 355 : 20;
		d.position_x = int16_t(d.position_x + (provincial ? 140 + d.size_x : d.size_x));
	}
	// With the same numbers this icon goes to 10 + 2 * (30 + 70) = 210, or to 10 + 60 = 70: one
	// icon width to the right of the requirements icon in both layouts, provided the two
	// definitions share x and width.
	if(odds) {
		auto& d = odds->base_data;
		d.position_y = provincial ? 355 : 20;
		d.position_x = int16_t(d.position_x + (provincial ? 2 * (d.size_x + 70) : 2 * d.size_x));
	}
	// Without the start definition the list keeps its own position.
	if(list && start) {
		list->base_data.position_x = start->position_x;
		// A provincial start at y 480 puts the list at 480 + 22 - 150 = 352, which is 22 below the
		// separator. In other windows the list begins 5 below the start.
		list->base_data.position_y = int16_t(start->position_y + (provincial ? 22 - 150 : 5));
	}
	if(requirements) {
		// The parent link is what the children's questions climb by; it is set before the pointer
		// is moved into the child list.
		requirements->parent = this;
		add_child_to_front(std::move(requirements));
	}
	if(odds) {
		odds->parent = this;
		add_child_to_front(std::move(odds));
	}
	if(list) {
		list->parent = this;
		add_child_to_front(std::move(list));
	}
}

// Only queues the window, because closing it here would change the root's children during the
// update. For an event dated day 100 it does nothing on day 129 and queues on day 130. Repeated
// updates may queue it again; close removes all its entries.
void event_window::on_update(sys::state& state) {
	// An event left unanswered for 30 days closes at the next game update.
	if(valid_kind(event) && state.current_date >= date_of(event) + 30) {
		auto& queue = state.ui_data.event_windows_to_close;
		queue.push_back(this);
	}
}

message_result event_window::on_broadcast(sys::state& state, typed_payload& payload) {
	if(!payload.holds<game_replaced>())
		return message_result::unseen;
	// The ids in the old event belong to the game that was replaced, so they are dropped at once
	// and not left until the window closes.
	event = event::pending_event{};
	// Closed at the next game update: the broadcast walks the root's children, which a close changes.
	set_visible(state, false);
	state.ui_data.event_windows_to_close.push_back(this);
	return message_result::seen;
}

// Answers what the children ask and carries out what they order. The nation it answers with is the
// local player's, not the one nation_of finds for the event.
message_result event_window::on_message(sys::state& state, typed_payload& payload) {
	if(answer(payload, state.local_player_nation))
		return message_result::consumed;
	if(auto const* order = payload.get<politics_issue_sort>()) {
		// Only a window with an issue list sorts; the order is the player's nation's.
		if(auto* list = dynamic_cast<election_issues_list*>(issues)) {
			// Sorts the list's items in place, then refreshes the rows from them. A sort order
			// sent to a window without an issue list is consumed with no effect.
			sort_issue_options(state, state.local_player_nation, list->items, order->value);
			list->update_rows(state);
		}
		return message_result::consumed;
	}
	// The election's issue group, for a national event started by an election.
	auto const election_issue = [&] {
		// Walks the election entries for this event and takes the issue of the first match; any
		// other event gives a null issue, which empties the subtitle.
		if(event.kind == pending_kind::national)
			for(auto const& entry : state.national_definitions.on_election_tick)
				if(entry.id == event.national.e)
					return dcon::issue_id(entry.issue_group);
		return dcon::issue_id{};
	};
	if(answer(payload, election_issue) || answer(payload, event::pending_event(event)))
		return message_result::consumed;
	if(payload.holds<event_window_close>()) {
		(void)close(state);
		// The window has moved to its pool and has not been deleted, so the button that sent the
		// message still exists when the call returns to it.
		return message_result::consumed;
	}
	return message_result::unseen;
}

// Takes the window from the root into the pool of its kind. Returns false, with pool and count
// untouched, when the window is not a child of the root, as on a second close.
bool event_window::close(sys::state& state) {
	auto& ui = state.ui_data;
	// Hiding is also what makes open_event_window restore the position and show the window again
	// when it is reused.
	if(is_visible())
		set_visible(state, false);
	// A window answered before its queued expiry ran must not be closed again once reused.
	auto& queue = ui.event_windows_to_close;
	queue.erase(std::remove(queue.begin(), queue.end(), this), queue.end());
	if(!ui.root || parent != ui.root.get())
		return false;
	// Done while the window is still in the tree, so the interface state keeps no pointer to an
	// element that is about to leave it.
	clear_pointers_into(ui, this);
	auto owned = ui.root->remove_child(this);
	if(!owned)
		return false;
	// With no parent, another close of the pooled window stops at the root test above and cannot
	// lower the count twice.
	owned->parent = nullptr;
	auto const k = size_t(window_kind());
	// Ownership passes from one smart pointer type to the other, so the pool entry carries its own
	// deleter for windows that are never reused.
	ui.event_window_pools[k].push_back(ui::state::pooled_element(owned.release(), [](element* e) { delete e; }));
	ui.event_window_open_counts[k].fetch_sub(1);
	return true;
}

namespace {

std::unique_ptr<event_window> make_event_window(sys::state& state, event_window_kind kind, element_definition_id id) {
	switch(kind) {
	case event_window_kind::national: return make_element<national_event_window>(state, id);
	case event_window_kind::election: return make_element<election_event_window>(state, id);
	case event_window_kind::major: return make_element<major_event_window>(state, id);
	case event_window_kind::provincial: return make_element<provincial_event_window>(state, id);
	}
	return nullptr;
}

} // namespace

// Reuses a window from the pool of this kind or makes one when the pool is empty. Returns false
// when the kind is out of range, there is no root or no window could be made. The open counts are
// left to the caller.
bool open_event_window(sys::state& state, event::pending_event const& e, event_window_kind kind) {
	auto& ui = state.ui_data;
	auto const k = size_t(kind);
	if(k >= event_window_kind_count || !ui.root)
		return false;
	owned_element window;
	auto& pool = ui.event_window_pools[k];
	if(pool.empty()) {
		auto const id = definition_or_report(state, event_window_definition_name(kind));
		auto made = make_event_window(state, kind, id);
		if(!made)
			return false;
		// Event and parent must be set before the update: the children ask the window for its
		// event while they fill their texts.
		made->event = e;
		made->parent = ui.root.get();
		made->dispatch_update(state);
		window = std::move(made);
	} else {
		// The cast relies on close being what fills these pools, with event windows of the
		// matching kind. The released entry is then an empty pointer and is popped.
		auto* w = static_cast<event_window*>(pool.back().release());
		pool.pop_back();
		window.reset(w);
		// As with a new window, the event is in place before the window is shown.
		w->event = e;
		w->parent = ui.root.get();
		if(!w->is_visible()) {
			// A window dragged away opens again where its definition puts it.
			if(auto const* d = definition_of(state, find_definition_by_name(state, event_window_definition_name(kind)))) {
				w->base_data.position_x = d->position_x;
				w->base_data.position_y = d->position_y;
			}
			w->set_visible(state, true);
		}
	}
	// The newest window goes on top of those already open.
	ui.root->add_child_to_front(std::move(window));
	return true;
}

bool open_pending_event_windows(sys::state& state, event::pending_event const& e) {
	auto const kind = window_kind_of(state, e);
	if(!open_event_window(state, e, kind))
		return false;
	// Raised only after the window has really opened; close takes the one off again. A window
	// meant to count towards pausing has to be opened through here.
	state.ui_data.event_window_open_counts[size_t(kind)].fetch_add(1);
	return true;
}

void close_queued_event_windows(sys::state& state) {
	// Each close takes the window's entries off the list, so take them one at a time from the front.
	auto& queue = state.ui_data.event_windows_to_close;
	while(!queue.empty()) {
		auto* w = queue.front();
		// The entry is removed before the message goes out, so the loop ends even if the close has
		// no effect. With A, B, A queued, the first A is taken, its close drops the second one,
		// and B is next.
		queue.erase(queue.begin());
		(void)send_up(w, state, event_window_close{0});
	}
}

// A kind pauses the game when its setting has the pause bit and at least one of its windows is
// open. The counts are atomic and are read one by one.
bool events_pause_game(sys::state const& state) noexcept {
	auto const& handling = state.user_settings.self_message_settings;
	auto const& open = state.ui_data.event_window_open_counts;
	// A mask, not a level: a setting of 6 contains it, a setting of 3 does not.
	constexpr uint8_t pause_bit = 4;
	bool const provincial = (handling[24] & pause_bit) && open[size_t(event_window_kind::provincial)].load() > 0;
	bool const national = (handling[25] & pause_bit) && open[size_t(event_window_kind::national)].load() > 0;
	bool const major = (handling[26] & pause_bit) && open[size_t(event_window_kind::major)].load() > 0;
	return provincial || national || major;
}

} // namespace ui
